#pragma once

#include <span>

namespace torvel {

class TAnimationEdit;

// What the commands ask of the main window itself; the window implements it.
class TCommandWindow {
 public:
  virtual ~TCommandWindow() = default;
  virtual void AskToExtractSupportFiles() = 0;
  virtual void CloseProgram() = 0;
  virtual bool IsOnTop() const = 0;
  virtual void SetOnTop(bool on) = 0;
  virtual void ShowAbout() = 0;
  // A web page whose address is kept in stored form; the homepage adds its page name.
  virtual void OpenWebPage(const char* storedAddress, bool homepage) = 0;
};

// What a command works on: the editor, and the window where there is one. An editor without a
// window (its own tests) still runs the toolbar's commands, none of which needs the window.
struct TCommandTarget {
  TAnimationEdit& Editor;
  TCommandWindow* Window = nullptr;
};

// One entry of the command table: a menu, a separator or an item, where it shows (main menu,
// popup, toolbar), its keys, what it does and when it is available. Adding a command is one
// entry; the menus, the popup, the toolbar, the shortcuts and their rules follow from it.
struct TCommand {
  enum class TKind { Menu, Separator, Item };
  TKind Kind = TKind::Item;
  const char* Menu = nullptr;      // the object name of the menu it is in; none: the menu bar
  const char* Name = nullptr;      // its object name
  const char* Caption = nullptr;   // English; translated at start-up
  const char* Key = nullptr;       // an item's shortcut, shown beside its caption
  const char* OtherKey = nullptr;  // a second shortcut, not shown
  // What the item does; false when it failed, and the editor's error is shown.
  bool (*Run)(const TCommandTarget&) = nullptr;
  bool (*Enabled)(const TCommandTarget&) = nullptr;  // none: always available
  bool (*Checked)(const TCommandTarget&) = nullptr;  // none: not a checkable item
  bool FillsItself = false;  // a menu that makes its items afresh as it opens (Open Recent)
  // Its twin in the cell list's popup menu: the twin's object name and, where it differs, its
  // caption; a separator marked InPopup shows there too.
  const char* PopupName = nullptr;
  const char* PopupCaption = nullptr;
  bool InPopup = false;
  int ToolbarButton = -1;  // its toolbar button (TAnimationEdit::TToolbarCommand), if any
};

// Every command, in the order of the menus.
std::span<const TCommand> Commands();
// The command of a toolbar button, or none.
const TCommand* ToolbarCommand(int button);
// Whether the command's rule lets it run now.
bool IsEnabled(const TCommand& command, const TCommandTarget& target);
// Runs the command; a failure (running it against its rule among them) shows the editor's error
// box. Menus and buttons check the rule first, by being disabled.
void RunCommand(const TCommand& command, const TCommandTarget& target);

}  // namespace torvel
