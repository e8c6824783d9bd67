// The main window's menus, popup menu and shortcuts with their enable rules; the file named on
// the command line, OnTop, the shell's busy state and the close sequence.
#include "app/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenuBar>
#include <QSet>
#include <QShortcut>
#include <map>

#include "app/help.h"
#include "editor/animation_edit.h"
#include "platform/error_texts.h"
#include "platform/files.h"
#include "platform/platform_ui.h"
#include "services/services.h"
#include "services/translate.h"
#include "widgets/cell_list_widget.h"
#include "widgets/compact_splash.h"

namespace torvel {
TForm1::~TForm1() {
  splash_.reset();
  help_.reset();
  if (editor_) {
    takeCentralWidget();  // the editor owns its window
    editor_.reset();
  }
}

// A shortcut first brings the item up to date with its command's rule and then runs the
// command only when the item is enabled after that.
void TForm1::AddShortcut(QAction* item, const TCommand& command, const char* key) {
  auto* shortcut = new QShortcut(QKeySequence(key), this);
  connect(shortcut, &QShortcut::activated, this, [this, item, &command] {
    item->setEnabled(IsEnabled(command, {*editor_, this}));
    if (item->isEnabled()) {
      item->trigger();
    }
  });
}

namespace {

// The letter of a caption that Alt reaches it by, lower case, or none.
QChar MenuLetter(const QString& caption) {
  const qsizetype at = caption.indexOf('&');
  return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toLower() : QChar();
}

// Finds a letter of the caption of `item` that no fixed caption has and that is free or whose
// holder can move to another letter of its own (one step of a bipartite matching).
bool FindLetter(int item, const QStringList& captions, const QSet<QChar>& fixed,
                std::map<QChar, int>& holders, QSet<QChar>& tried) {
  for (const QChar c : captions[item]) {
    const QChar letter = c.toLower();
    if (!c.isLetter() || fixed.contains(letter) || tried.contains(letter)) {
      continue;
    }
    tried.insert(letter);
    const auto holder = holders.find(letter);
    if (holder == holders.end() || FindLetter(holder->second, captions, fixed, holders, tried)) {
      holders[letter] = item;
      return true;
    }
  }
  return false;
}

// Gives the items without a letter (a translation may lack the English one) letters of their
// own captions that no other item of the menu has, as many as can be, so that every item is
// reached from the keyboard in every language.
void GiveMissingLetters(const QList<QAction*>& items) {
  QSet<QChar> fixed;
  QList<QAction*> unlettered;
  QStringList captions;
  for (QAction* item : items) {
    if (item->isSeparator()) {
      continue;
    }
    const QChar letter = MenuLetter(item->text());
    if (letter.isNull()) {
      unlettered.push_back(item);
      captions.push_back(item->text());
    } else {
      fixed.insert(letter);
    }
  }
  std::map<QChar, int> holders;
  for (int k = 0; k < captions.size(); ++k) {
    QSet<QChar> tried;
    FindLetter(k, captions, fixed, holders, tried);
  }
  for (const auto& [letter, k] : holders) {
    QString text = captions[k];
    for (qsizetype at = 0; at < text.size(); ++at) {
      if (text[at].toLower() == letter) {
        unlettered[k]->setText(text.insert(at, '&'));
        break;
      }
    }
  }
}

// Captions are translated once, at start-up.
void TranslateMenu(const QList<QAction*>& items) {
  for (QAction* item : items) {
    if (!item->isSeparator()) {
      item->setText(QString::fromStdString(TranslateText(item->text().toStdString())));
    }
    if (QMenu* menu = item->menu()) {
      TranslateMenu(menu->actions());
    }
  }
  GiveMissingLetters(items);
}

}  // namespace

void TForm1::TranslateMenus() {
  TranslateMenu(menuBar()->actions());
  TranslateMenu(popup_->actions());
}

// The list is made afresh each time the menu opens: the files, newest first, numbered for the
// keyboard, and "Clear List".
void TForm1::OpenRecentMenuOpen() {
  QMenu* menu = fileMenu_->findChild<QMenu*>("OpenRecent1");
  menu->clear();
  const std::vector<std::string>& files = recent_.Files();
  for (size_t i = 0; i < files.size(); ++i) {
    const QString path = QString::fromStdString(files[i]);
    QAction* item = menu->addAction(QString("&%1 %2").arg(i + 1).arg(path));
    item->setObjectName(QString("Recent%1").arg(i + 1));
    connect(item, &QAction::triggered, this, [this, file = files[i]] { OpenRecent(file); });
  }
  menu->addSeparator();
  QAction* clear = menu->addAction(QString::fromStdString(TranslateText("&Clear List")));
  clear->setObjectName("ClearRecent1");
  clear->setEnabled(!files.empty());
  GiveMissingLetters(menu->actions());
  connect(clear, &QAction::triggered, this, [this] { recent_.Clear(); });
}

void TForm1::OpenRecent(const std::string& path) {
  if (!FileExists(path)) {
    recent_.Remove(path);
    if (TGeneral* general = General()) {
      general->ShowError(path + "\n" + kFileNotFound);
    }
    return;
  }
  Report(editor_->OpenOverUnsavedWork(path));
}

QAction* TForm1::Item(const QString& name) const {
  return findChild<QAction*>(name);
}

std::string TForm1::AbsolutePath(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

bool TForm1::OpenCommandLineFile(const std::string& argument) {
  const bool opened = editor_->OpenFile(AbsolutePath(argument));
  Report(opened);
  return opened;
}

void TForm1::Report(bool ok) {
  if (!ok) {
    editor_->ShowLastError();
  }
}

void TForm1::CreateMenus() {
  TMenus menus;
  for (const TCommand& command : Commands()) {
    AddCommand(command, menus, false);
  }
  fileMenu_ = menus.at("File1");
  editMenu_ = menus.at("edit1");
  helpMenu_ = menus.at("Help1");
}

// The popup holds the Edit menu's commands that have a popup twin, in the same order.
void TForm1::CreatePopupMenu() {
  popup_ = new QMenu(this);
  popup_->setObjectName("PopupMenu1");
  TMenus menus{{"edit1", popup_}};
  for (const TCommand& command : Commands()) {
    const bool inPopup = command.PopupName != nullptr || command.InPopup;
    if (inPopup && command.Menu != nullptr && menus.contains(command.Menu)) {
      AddCommand(command, menus, true);
    }
  }
  connect(popup_, &QMenu::aboutToShow, this, &TForm1::PopupMenuOpen);

  TCellListWidget* list = editor_->CellList();
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list, &QWidget::customContextMenuRequested, this,
          [this, list](const QPoint& at) { popup_->popup(list->mapToGlobal(at)); });
}

// Adds one entry of the command table to the menu it names (in the popup, to that menu's twin;
// menus are keyed by their main-menu names). Only the main menu's items carry the shortcuts.
void TForm1::AddCommand(const TCommand& command, TMenus& menus, bool popup) {
  QMenu* parent = command.Menu != nullptr ? menus.at(command.Menu) : nullptr;
  const char* name = popup ? command.PopupName : command.Name;
  const char* caption =
      popup && command.PopupCaption != nullptr ? command.PopupCaption : command.Caption;
  switch (command.Kind) {
    case TCommand::TKind::Menu: {
      QMenu* menu = parent != nullptr ? parent->addMenu(caption) : menuBar()->addMenu(caption);
      menu->setObjectName(name);
      menus[command.Name] = menu;
      if (command.FillsItself) {
        connect(menu, &QMenu::aboutToShow, this, &TForm1::OpenRecentMenuOpen);
      } else if (parent == nullptr) {
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { ApplyRules(menu); });
      }
      return;
    }
    case TCommand::TKind::Separator:
      parent->addSeparator();
      return;
    case TCommand::TKind::Item:
      break;
  }
  QAction* item = parent->addAction(caption);
  item->setObjectName(name);
  item->setCheckable(command.Checked != nullptr);
  commandOf_[item] = &command;
  connect(item, &QAction::triggered, this, [this, &command] {
    try {
      RunCommand(command, {*editor_, this});
    } catch (...) {
      // A failing command leaves the program running.
    }
  });
  if (popup) {
    return;
  }
  if (command.Key != nullptr) {
    // Shown beside the caption and told to assistive technology as the item's shortcut. The
    // window's own shortcut runs the command (see AddShortcut); the item's key counts only
    // while the menu bar has the focus, where it does the same.
    item->setShortcut(QKeySequence(command.Key));
    item->setShortcutContext(Qt::WidgetShortcut);
  }
  for (const char* key : {command.Key, command.OtherKey}) {
    if (key != nullptr) {
      AddShortcut(item, command, key);
    }
  }
}

void TForm1::ApplyRules(QMenu* menu) {
  const TCommandTarget target{*editor_, this};
  for (QAction* item : menu->actions()) {
    if (QMenu* submenu = item->menu()) {
      ApplyRules(submenu);  // Open Recent's items have no rules: it makes them as it opens
    }
    const auto found = commandOf_.find(item);
    if (found == commandOf_.end()) {
      continue;
    }
    const TCommand& command = *found->second;
    item->setEnabled(IsEnabled(command, target));
    if (command.Checked != nullptr) {
      item->setChecked(command.Checked(target));
    }
  }
}

// Paste Special's rules hold in the popup's twin too.
void TForm1::PasteSpecialOpen() {
  ApplyRules(editMenu_->findChild<QMenu*>("PasteSpecial1"));
  ApplyRules(popup_->findChild<QMenu*>("PasteSpecial2"));
}

void TForm1::ShowAbout() {
  if (splash_) {
    splash_->ShowAsAbout();
  }
}

void TForm1::RefreshProgramCopy(const std::string& programFile) {
  TPaths* paths = Paths();
  if (paths == nullptr) {
    return;
  }
  const std::string folder = paths->ProgramsCompanyFolder("Image Tools");
  if (!folder.empty()) {
    paths->CopyFileTo(programFile, folder + "Torvel" + ".EXE");
  }
}

bool TForm1::IsOnTop() const {
  return windowFlags() & Qt::WindowStaysOnTopHint;
}

void TForm1::SetOnTop(bool on) {
  if (on != IsOnTop()) {
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) {
      show();  // changing the flags hides the window
    }
  }
}

bool TForm1::IsShellBusy() const {
  return shellBusy_;
}

void TForm1::SetShellBusy(bool busy) {
  if (busy == shellBusy_) {
    return;
  }
  shellBusy_ = busy;
  TPlatformUi* ui = PlatformUi();
  if (ui) {
    ui->SetBusyCursor(busy);
  }
  for (QMenu* menu : {fileMenu_, editMenu_, helpMenu_}) {
    menu->setEnabled(!busy);
  }
  if (ui) {
    ui->ProcessPendingEvents();
  }
}

void TForm1::CloseProgram() {
  if (closing_ || !editor_) {
    return;
  }
  if (!editor_->QueryClose()) {
    return;  // the user kept the program running
  }
  closing_ = true;
  hide();
  SaveSettings();
  splash_.reset();
  help_.reset();  // removes the unpacked help pages
  takeCentralWidget();
  editor_.reset();
  EndProcess();
}

void TForm1::closeEvent(QCloseEvent* event) {
  event->ignore();  // the window closes only by ending the program
  CloseProgram();
}

}  // namespace torvel
