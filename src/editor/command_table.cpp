// Every command of the main window: its place in the menus, the cell list's popup and the
// toolbar, its keys, what it does and when it is available. A command is one entry here.
#include "editor/command_table.h"

#include "editor/animation_edit.h"
#include "platform/platform_ui.h"
#include "services/services.h"
#include "services/stored_texts.h"

namespace torvel {
namespace {

using K = TCommand::TKind;
using T = const TCommandTarget&;

// The folder that "Start Button" names: the maker's shared animations folder.
std::string SharedAnimationsFolder() {
  // Paths() may be null; the folder is then empty, the same argument the plain Open and Save As
  // commands pass.
  TPaths* paths = Paths();
  return paths != nullptr ? paths->ProgramsCompanyFolder("Animations") : std::string();
}

// A toggle of the editor's: the command turns it over, its check mark shows it.
template <bool (TAnimationEdit::*Get)() const, void (TAnimationEdit::*Set)(bool)>
bool Toggle(T t) {
  (t.Editor.*Set)(!(t.Editor.*Get)());
  // Always reports success, since turning a toggle over cannot fail, so RunCommand never shows an
  // error box for these commands.
  return true;
}
// Used as the Checked rule beside Toggle with the same getter, so the check mark always shows the
// state the command just turned over.
template <bool (TAnimationEdit::*Get)() const>
bool IsOn(T t) {
  return (t.Editor.*Get)();
}

// Runs a command that needs the window; an editor without one has nothing to do.
template <typename F>
bool OnWindow(T t, F run) {
  // A target without a window, as in the editor's own tests, skips the action silently instead of
  // failing.
  if (t.Window != nullptr) {
    run(*t.Window);
  }
  // True even when the action was skipped, so a missing window never raises the editor's error
  // box.
  return true;
}

// Entries are listed in menu order: every item and separator names in Menu the object Name of a
// menu entry listed before it (File1, Preferences1, edit1, PasteSpecial1, Help1), and entries
// without Menu sit on the menu bar. Kind defaults to Item, so only menus and separators state it;
// ToolbarButton values tie entries to TAnimationEdit's toolbar commands, and PopupName gives an
// entry a twin in the cell list's popup.
constexpr TCommand kCommands[] = {
    {.Kind = K::Menu, .Name = "File1", .Caption = "&File"},
    {.Menu = "File1",
     .Name = "New1",
     .Caption = "&New",
     .Key = "Ctrl+N",
     .Run = [](T t) { return t.Editor.New(true); },
     .ToolbarButton = TAnimationEdit::kNewCommand},
    {.Menu = "File1",
     .Name = "NewInstance1",
     .Caption = "New &Instance",
     .Run =
         [](T) {
           // PlatformUi() may be null when there is no desktop; the command then does nothing and
           // still counts as a success, so no error box follows.
           if (TPlatformUi* ui = PlatformUi()) {
             ui->StartNewInstance();
           }
           return true;
         }},
    {.Kind = K::Separator, .Menu = "File1"},
    {.Menu = "File1",
     .Name = "Open1",
     .Caption = "&Open...",
     .Key = "Ctrl+O",
     .Run = [](T t) { return t.Editor.Open(""); },
     .ToolbarButton = TAnimationEdit::kOpenCommand},
    {.Menu = "File1",
     .Name = "OpenfromStartButton1",
     .Caption = "Open from Start &Button...",
     .Run = [](T t) { return t.Editor.Open(SharedAnimationsFolder()); }},
    {.Kind = K::Menu,
     .Menu = "File1",
     .Name = "OpenRecent1",
     .Caption = "Open Re&cent",
     .FillsItself = true},
    {.Menu = "File1",
     .Name = "Save1",
     .Caption = "&Save",
     .Key = "Ctrl+S",
     .Run = [](T t) { return t.Editor.Save(); },
     .Enabled = [](T t) { return t.Editor.CanSave(); }},
    {.Menu = "File1",
     .Name = "SaveAs1",
     .Caption = "Save &As...",
     .Key = "Ctrl+A",
     .OtherKey = "Ctrl+Shift+S",  // the desktop's usual Save As key
     .Run = [](T t) { return t.Editor.SaveAs(""); },
     .Enabled = [](T t) { return t.Editor.CanSaveAs(); },
     .ToolbarButton = TAnimationEdit::kSaveAsCommand},
    {.Menu = "File1",
     .Name = "SavetoStartButton1",
     .Caption = "Save &to Start Button...",
     .Run = [](T t) { return t.Editor.SaveAs(SharedAnimationsFolder()); },
     .Enabled = [](T t) { return t.Editor.CanSaveAs(); }},
    {.Menu = "File1",
     .Name = "ExportAnimation1",
     .Caption = "&Export Animation...",
     .Key = "Ctrl+E",
     .Run = [](T t) { return t.Editor.ExportAnimation(); },
     .Enabled = [](T t) { return t.Editor.CanExport(); }},
    {.Kind = K::Menu, .Menu = "File1", .Name = "Preferences1", .Caption = "P&references"},
    {.Menu = "Preferences1",
     .Name = "ExtractSupportFiles1",
     .Caption = "&Extract Support Files...",
     .Run =
         [](T t) { return OnWindow(t, [](TCommandWindow& w) { w.AskToExtractSupportFiles(); }); }},
    {.Kind = K::Separator, .Menu = "File1"},
    {.Menu = "File1",
     .Name = "Exit1",
     .Caption = "E&xit",
     .OtherKey = "Ctrl+Q",  // the desktop's usual key to quit
     .Run = [](T t) { return OnWindow(t, [](TCommandWindow& w) { w.CloseProgram(); }); }},

    {.Kind = K::Menu, .Name = "edit1", .Caption = "&Edit"},
    {.Menu = "edit1",
     .Name = "Undo1",
     .Caption = "&Undo",
     .Key = "Ctrl+Z",
     .Run = [](T t) { return t.Editor.Undo(); },
     .Enabled = [](T t) { return t.Editor.CanUndo(); },
     .PopupName = "Undo2",
     .ToolbarButton = TAnimationEdit::kUndoCommand},
    {.Kind = K::Separator, .Menu = "edit1", .InPopup = true},
    {.Menu = "edit1",
     .Name = "cut1",
     .Caption = "Cu&t",
     .Key = "Ctrl+X",
     .Run = [](T t) { return t.Editor.DeleteCells(true); },
     .Enabled = [](T t) { return t.Editor.CanDelete(true); },
     .PopupName = "Cut2",
     .ToolbarButton = TAnimationEdit::kCutCommand},
    {.Menu = "edit1",
     .Name = "Copy1",
     .Caption = "&Copy",
     .Key = "Ctrl+C",
     .Run = [](T t) { return t.Editor.CopyCells(false); },
     .Enabled = [](T t) { return t.Editor.CanCopy(false); },
     .PopupName = "Copy2",
     .ToolbarButton = TAnimationEdit::kCopyCommand},
    {.Menu = "edit1",
     .Name = "CopyAll1",
     .Caption = "Cop&y All",
     .Run = [](T t) { return t.Editor.CopyCells(true); },
     .Enabled = [](T t) { return t.Editor.CanCopy(true); },
     .PopupName = "CopyAll2",
     .ToolbarButton = TAnimationEdit::kCopyAllCommand},
    {.Menu = "edit1",
     .Name = "Paste1",
     .Caption = "&Paste",
     .Key = "Ctrl+V",
     .Run = [](T t) { return t.Editor.Paste(false); },
     .Enabled = [](T t) { return t.Editor.CanPaste(); },
     .PopupName = "Paste2",
     .ToolbarButton = TAnimationEdit::kPasteCommand},
    {.Kind = K::Menu,
     .Menu = "edit1",
     .Name = "PasteSpecial1",
     .Caption = "Paste &Special",
     .PopupName = "PasteSpecial2",
     .PopupCaption = "Paste Special"},
    {.Menu = "PasteSpecial1",
     .Name = "Animation1",
     .Caption = "&Animation",
     .Key = "F3",
     .Run = [](T t) { return t.Editor.PasteAnimation("SAN"); },
     .Enabled = [](T t) { return t.Editor.CanPasteAnimation("SAN"); },
     .PopupName = "Animation2"},
    {.Menu = "PasteSpecial1",
     .Name = "ImageStrip1",
     .Caption = "&Image Strip...",
     .Key = "F4",
     .Run = [](T t) { return t.Editor.Paste(true); },
     .Enabled = [](T t) { return t.Editor.CanPaste(); },
     .PopupName = "ImageStrip2"},
    {.Kind = K::Separator, .Menu = "PasteSpecial1", .InPopup = true},
    {.Menu = "PasteSpecial1",
     .Name = "Automatic1",
     .Caption = "A&utomatic",
     .Key = "F5",
     .Run = Toggle<&TAnimationEdit::GetAutomaticPaste, &TAnimationEdit::SetAutomaticPaste>,
     .Checked = IsOn<&TAnimationEdit::GetAutomaticPaste>,
     .PopupName = "Automatic2"},
    {.Menu = "edit1",
     .Name = "Delete1",
     .Caption = "&Delete",
     .Key = "Del",
     .Run = [](T t) { return t.Editor.DeleteCells(false); },
     .Enabled = [](T t) { return t.Editor.CanDelete(false); },
     .PopupName = "Delete2"},
    {.Menu = "edit1",
     .Name = "Clear1",
     .Caption = "C&lear",
     .Run = [](T t) { return t.Editor.Clear(); },
     .Enabled = [](T t) { return t.Editor.CanClear(); }},
    {.Kind = K::Separator, .Menu = "edit1"},
    {.Menu = "edit1",
     .Name = "Reverse1",
     .Caption = "Re&verse",
     .Key = "F6",
     .Run = [](T t) { return t.Editor.Reverse(); },
     .Enabled = [](T t) { return t.Editor.CanReverse(); }},
    {.Menu = "edit1",
     .Name = "Mirror1",
     .Caption = "&Mirror",
     .Key = "F7",
     .Run = Toggle<&TAnimationEdit::GetMirror, &TAnimationEdit::SetMirror>,
     .Checked = IsOn<&TAnimationEdit::GetMirror>},
    {.Menu = "edit1",
     .Name = "Flip1",
     .Caption = "&Flip",
     .Key = "F8",
     .Run = Toggle<&TAnimationEdit::GetFlip, &TAnimationEdit::SetFlip>,
     .Checked = IsOn<&TAnimationEdit::GetFlip>},
    {.Kind = K::Separator, .Menu = "edit1"},
    {.Menu = "edit1",
     .Name = "BackgroundColor1",
     .Caption = "&Background Color...",
     .Run =
         [](T t) {
           // ChooseBackgroundColor returns nothing to report, so this command always counts as
           // having succeeded, even when the user cancels the colour choice.
           t.Editor.ChooseBackgroundColor();
           return true;
         }},
    {.Menu = "edit1",
     .Name = "Indicators1",
     .Caption = "&Indicators",
     .Key = "F9",
     .Run = Toggle<&TAnimationEdit::GetIndicators, &TAnimationEdit::SetIndicators>,
     .Checked = IsOn<&TAnimationEdit::GetIndicators>},
    {.Menu = "edit1",
     .Name = "Transparent1",
     .Caption = "T&ransparent",
     .Key = "F10",
     .Run = Toggle<&TAnimationEdit::GetTransparent, &TAnimationEdit::SetTransparent>,
     .Checked = IsOn<&TAnimationEdit::GetTransparent>},
    {.Menu = "edit1",
     .Name = "Pause1",
     .Caption = "Paus&e",
     .Key = "F11",
     .Run = Toggle<&TAnimationEdit::GetPaused, &TAnimationEdit::SetPaused>,
     .Checked = IsOn<&TAnimationEdit::GetPaused>,
     .ToolbarButton = TAnimationEdit::kPauseCommand},
    {.Kind = K::Separator, .Menu = "edit1"},
    {.Menu = "edit1",
     .Name = "ViewFolder1",
     .Caption = "Vie&w Folder",
     .Run = [](T t) { return t.Editor.ViewFolder(); },
     .Enabled = [](T t) { return t.Editor.CanViewFolder(); }},
    {.Menu = "edit1",
     .Name = "OnTop1",
     .Caption = "&OnTop",
     .Run = [](T t) { return OnWindow(t, [](TCommandWindow& w) { w.SetOnTop(!w.IsOnTop()); }); },
     .Checked = [](T t) { return t.Window != nullptr && t.Window->IsOnTop(); }},

    {.Kind = K::Menu, .Name = "Help1", .Caption = "&Help"},
    {.Menu = "Help1",
     .Name = "Help2",
     .Caption = "&Help",
     .Key = "F1",
     .Run = [](T t) { return t.Editor.ShowHelp(); },
     .Enabled = [](T t) { return t.Editor.CanShowHelp(); },
     .ToolbarButton = TAnimationEdit::kHelpCommand},
    {.Menu = "Help1",
     .Name = "About1",
     .Caption = "&About...",
     .Run = [](T t) { return OnWindow(t, [](TCommandWindow& w) { w.ShowAbout(); }); }},
    {.Kind = K::Separator, .Menu = "Help1"},
    {.Menu = "Help1",
     .Name = "TorvelHomepage1",
     .Caption = "T&orvel Homepage",
     .Run =
         [](T t) {
           // Only the homepage passes true, which per the window's interface adds its page name;
           // every address comes from stored_texts in stored form and is handed over unchanged.
           return OnWindow(
               t, [](TCommandWindow& w) { w.OpenWebPage(stored_texts::kHomepageAddress, true); });
         }},
    {.Menu = "Help1",
     .Name = "FreeSoftwareHomepage1",
     .Caption = "&Free Software Homepage",
     .Run =
         [](T t) {
           // Passes false, so the stored address is opened as it is, without a page name added.
           return OnWindow(t, [](TCommandWindow& w) {
             w.OpenWebPage(stored_texts::kFreeSoftwareAddress, false);
           });
         }},
    {.Menu = "Help1",
     .Name = "VisitOrvikEnterprises1",
     .Caption = "&Visit Orvik Enterprises",
     .Run =
         [](T t) {
           // Like the other web commands, it needs the window and quietly does nothing without
           // one.
           return OnWindow(
               t, [](TCommandWindow& w) { w.OpenWebPage(stored_texts::kMakerAddress, false); });
         }},
};

}  // namespace

// The span covers the whole constexpr array, so callers see every entry in table order, menus and
// separators included, for as long as the program runs.
std::span<const TCommand> Commands() {
  return kCommands;
}

// A linear scan in table order: the first entry carrying that button number is returned, and null
// when no entry has it.
const TCommand* ToolbarCommand(int button) {
  for (const TCommand& command : kCommands) {
    if (command.ToolbarButton == button) {
      return &command;
    }
  }
  return nullptr;
}

// A command without an Enabled rule, which includes every menu and separator here, is always
// available.
bool IsEnabled(const TCommand& command, const TCommandTarget& target) {
  return command.Enabled == nullptr || command.Enabled(target);
}

// A command without Run, such as a menu or separator, does nothing; otherwise a false result means
// the action failed and the editor shows its last error. The Enabled rule is not checked here;
// callers are expected to have disabled the command beforehand.
void RunCommand(const TCommand& command, const TCommandTarget& target) {
  if (command.Run != nullptr && !command.Run(target)) {
    target.Editor.ShowLastError();
  }
}

}  // namespace torvel
