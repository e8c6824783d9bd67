/*
 * Carries out TPlatformUi's desktop services with Qt widgets: message boxes, text input, file and
 * colour dialogs, progress windows, busy cursor, and opening files, programs and web addresses,
 * with clipboard calls handed to TQtClipboard. Every box and dialog is parented to owner_, a
 * QPointer, which turns null once the main window is destroyed. Button captions go through
 * translate_ when one is set. File dialogs take the program's "Description|patterns" filter string
 * and 1-based filter index, and give the user's choice back in the same form.
 */
#include "platform/qt/qt_platform_ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QSpacerItem>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "platform/qt/bitmap_image.h"
#include "platform/qt/progress_window.h"
#include "platform/qt/qt_text.h"

namespace torvel {
namespace {

// Information lands on the return after the switch.
QMessageBox::Icon BoxIcon(TMessageIcon icon) {
  switch (icon) {
    case TMessageIcon::Error:
      return QMessageBox::Critical;
    case TMessageIcon::Warning:
      return QMessageBox::Warning;
    case TMessageIcon::Question:
      return QMessageBox::Question;
    case TMessageIcon::Information:
      break;
  }
  return QMessageBox::Information;
}

// "Description|*.a;*.b|..." as Qt's name filters "Description (*.a *.b)".
QStringList NameFilters(const std::string& filter) {
  // For example "Pictures|*.png;*.jpg|All|*.*" gives "Pictures (*.png *.jpg)" and "All (*.*)"; a
  // trailing description without patterns is dropped, and one already holding "(" is kept as it
  // stands.
  const QStringList parts = Q(filter).split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = QString(parts[i + 1]).replace(';', ' ');
    filters << (parts[i].contains('(') ? parts[i] : parts[i] + " (" + patterns + ")");
  }
  return filters;
}

// Opens the address with the desktop's opener and tells whether that worked. The opener is given
// a moment to say it found no handler (xdg-open then ends with an error); one still running after
// it has handed the address on, or is the handler itself, and is left to finish on its own.
// Without the opener, Qt's own way of opening addresses is tried.
bool RunDesktopOpener(const QUrl& url, const QString& opener) {
  constexpr int kVerdictMs = 2000;
  auto* process = new QProcess;
  // Local files go to the opener as paths, other addresses as their text.
  process->start(opener, {url.isLocalFile() ? url.toLocalFile() : url.toString()});
  // An opener that cannot be started, for one not installed, leaves the address to Qt.
  if (!process->waitForStarted()) {
    delete process;
    return QDesktopServices::openUrl(url);
  }
  // Finished within the limit: only a normal exit with code 0 counts as opened.
  if (process->waitForFinished(kVerdictMs)) {
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return opened;
  }
  // Never deleted while it runs, so that quitting the program does not end the handler too.
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  // Still running after the limit counts as opened.
  return true;
}

}  // namespace

QString TQtPlatformUi::ButtonText(const char* english) const {
  // Without a translator the English caption is used as it stands.
  return Q(translate_ ? translate_(english) : std::string(english));
}

void TQtPlatformUi::SetUpButtons(QMessageBox& box, TMessageButtons buttons) const {
  switch (buttons) {
    case TMessageButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case TMessageButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case TMessageButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case TMessageButtons::YesCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
      break;
  }
  // Captions are set after setStandardButtons, because only buttons the box shows exist;
  // box.button returns null for the others, which are skipped.
  const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
      {QMessageBox::Ok, "OK"},
      {QMessageBox::Yes, "&Yes"},
      {QMessageBox::No, "&No"},
      {QMessageBox::Cancel, "Cancel"}};
  for (const auto& [button, caption] : captions) {
    if (QAbstractButton* shown = box.button(button)) {
      shown->setText(ButtonText(caption));
    }
  }
}

// A box with a short text is narrower than its caption and the window manager's buttons, which
// then cut the caption down to "E…r". QMessageBox sizes itself from its layout, so the least
// width goes in as a spacer across its grid.
void TQtPlatformUi::KeepCaptionWhole(QMessageBox& box) {
  constexpr int kTitleBarButtons = 160;  // close, maximise, minimise and the frame's margins
  // For example a title 100 pixels wide asks for 100 * 3 / 2 + 160 = 310 pixels.
  const int least =
      box.fontMetrics().horizontalAdvance(box.windowTitle()) * 3 / 2 + kTitleBarButtons;
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    // The spacer takes a new row across every column with zero height; a layout that is not a grid
    // leaves the box unchanged.
    grid->addItem(new QSpacerItem(least, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
}

TMessageAnswer TQtPlatformUi::ShowMessage(const std::string& text, const std::string& caption,
                                          TMessageIcon icon, TMessageButtons buttons) {
  // The program ends lines with CR LF; Qt's labels break at LF alone.
  const QString lines = Q(text).replace("\r\n", "\n");
  QMessageBox box(BoxIcon(icon), Q(caption), lines, QMessageBox::NoButton, owner_);
  SetUpButtons(box, buttons);
  KeepCaptionWhole(box);
  // exec returns the standard button that was clicked.
  switch (box.exec()) {
    case QMessageBox::Yes:
      return TMessageAnswer::Yes;
    case QMessageBox::No:
      return TMessageAnswer::No;
    case QMessageBox::Cancel:
      return TMessageAnswer::Cancel;
    // Also reached by OK and by closing the window.
    default:
      // Closing a box that offers Cancel cancels it.
      return buttons == TMessageButtons::YesNoCancel || buttons == TMessageButtons::YesCancel
                 ? TMessageAnswer::Cancel
                 : TMessageAnswer::Ok;
  }
}

bool TQtPlatformUi::InputText(const std::string& caption, const std::string& prompt,
                              std::string& value) {
  QInputDialog dialog(owner_);
  dialog.setWindowTitle(Q(caption));
  dialog.setLabelText(Q(prompt));
  dialog.setTextValue(Q(value));
  dialog.setOkButtonText(ButtonText("OK"));
  dialog.setCancelButtonText(ButtonText("Cancel"));
  // On cancel, value keeps what the caller gave.
  if (dialog.exec() != QDialog::Accepted) {
    return false;
  }
  value = dialog.textValue().toStdString();
  return true;
}

void TQtPlatformUi::SetUpFileDialog(QFileDialog& dialog, const TFileDialogRequest& request) {
  const bool save =
      request.Kind == TFileDialogKind::Save || request.Kind == TFileDialogKind::SaveWithPreview;
  const auto options = static_cast<uint32_t>(request.Options);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Opening always needs an existing file; saving only when kFileMustExist is set.
  const bool mustExist = !save || (options & kFileMustExist) != 0;
  dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // Overwriting is confirmed only when kOverwritePrompt is asked for.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, (options & kOverwritePrompt) == 0);
  dialog.setDefaultSuffix(Q(request.DefaultExt));
  if (!request.Title.empty()) {
    dialog.setWindowTitle(Q(request.Title));
  }
  const QStringList filters = NameFilters(request.Filter);
  dialog.setNameFilters(filters);
  // An index outside 1..count leaves Qt's choice, the first filter.
  if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size()) {
    dialog.selectNameFilter(filters[request.FilterIndex - 1]);
  }
  dialog.setDirectory(Q(request.Folder));
  if (!request.FileName.empty()) {
    dialog.selectFile(Q(request.FileName));
  }
}

bool TQtPlatformUi::RunFileDialog(const TFileDialogRequest& request, std::string& fileName,
                                  int& filterIndex) {
  QFileDialog dialog(owner_);
  SetUpFileDialog(dialog, request);
  const bool confirmed = dialog.exec() == QDialog::Accepted;
  // The file name and filter index are written even when the user cancels.
  const QStringList chosen = dialog.selectedFiles();
  fileName = chosen.isEmpty() ? std::string() : chosen.first().toStdString();
  // Back to 1-based: the second filter gives 2, and a filter not in the list gives 0.
  filterIndex = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
  return confirmed;
}

bool TQtPlatformUi::ChooseColor(TColor& color, TCustomColors& customColors) {
  // Qt's custom colours are shared by the whole application, so the caller's set is put in before
  // the dialog and read back after it, even on cancel.
  for (int i = 0; i < static_cast<int>(customColors.size()); ++i) {
    QColorDialog::setCustomColor(i, ToQColor(customColors[i]));
  }
  const QColor chosen = QColorDialog::getColor(ToQColor(color), owner_);
  for (int i = 0; i < static_cast<int>(customColors.size()); ++i) {
    customColors[i] = FromQColor(QColorDialog::customColor(i));
  }
  // An invalid colour means the dialog was cancelled, and color stays as given.
  if (!chosen.isValid()) {
    return false;
  }
  color = FromQColor(chosen);
  return true;
}

TQtPlatformUi::TQtPlatformUi() = default;
TQtPlatformUi::~TQtPlatformUi() = default;

bool TQtPlatformUi::ClipboardHasPicture() {
  return clipboard_.HasPicture();
}
bool TQtPlatformUi::ClipboardPictureSize(TSize& size) {
  return clipboard_.PictureSize(size);
}
bool TQtPlatformUi::ReadClipboardPicture(Bitmap& picture) {
  return clipboard_.ReadPicture(picture);
}
bool TQtPlatformUi::WriteClipboardPicture(const Bitmap& picture) {
  return clipboard_.WritePicture(picture);
}
void TQtPlatformUi::ClearClipboard() {
  clipboard_.Clear();
}
bool TQtPlatformUi::SeesClipboardWithoutFocus() {
  return clipboard_.SeesWithoutFocus();
}

bool TQtPlatformUi::ShellOpen(const std::string& target, const std::string& parameters,
                              const std::string& workingFolder) {
  const QString what = Q(target);
  const QFileInfo file(what);
  // An executable file is started on its own with the parameters split as a command line. Anything
  // else is opened through the desktop opener, and there the parameters and working folder play no
  // part.
  if (file.isFile() && file.isExecutable()) {
    return QProcess::startDetached(what, QProcess::splitCommand(Q(parameters)), Q(workingFolder));
  }
  // Only http and https count as web addresses; every other target is taken as a local path.
  const bool web = what.startsWith("http://") || what.startsWith("https://");
  const QUrl url = web ? QUrl(what) : QUrl::fromLocalFile(what);
  return RunDesktopOpener(url, opener_);
}

bool TQtPlatformUi::StartNewInstance() {
  // Starts this same executable, detached, with no arguments.
  return QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
}

void TQtPlatformUi::SetBusyCursor(bool busy) {
  // Qt stacks override cursors, so repeated calls with the same value are skipped to keep one set
  // matched by one restore.
  if (busy == busyCursor_) {
    return;
  }
  busyCursor_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

std::unique_ptr<TProgressWindow> TQtPlatformUi::OpenProgress(const std::string& caption,
                                                             const std::string& text,
                                                             const std::string& cancelText) {
  return OpenProgressWindow(caption, text, cancelText, owner_);
}

void TQtPlatformUi::ProcessPendingEvents() {
  // Lets the event loop run during long work, for repainting and the progress window's cancel.
  QCoreApplication::processEvents();
}

}  // namespace torvel
