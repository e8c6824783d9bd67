// The editor's toolbar: its ten buttons; what each does and when each is available is its
// command's, in the command table.
#include "editor/animation_edit.h"
#include "editor/command_table.h"
#include "editor/toolbar_glyphs.h"
#include "services/translate.h"
#include "widgets/toolbar.h"

namespace torvel {
namespace {

struct TButton {
  const char* Hint;
  int GapAfter;
};

// In command-number order; the gaps make the groups New, Open, Save As; Undo, Cut, Copy,
// Copy All, Paste; Pause; Help.
constexpr TButton kButtons[TAnimationEdit::kToolbarCommands] = {
    {"New", 0},  {"Open", 0},     {"Save As", 5}, {"Undo", 0},  {"Cut", 0},
    {"Copy", 0}, {"Copy All", 0}, {"Paste", 5},   {"Pause", 5}, {"Help", 5}};

}  // namespace

void TAnimationEdit::CreateToolbar() {
  toolbar_ = std::make_unique<TToolbar>();
  toolbar_->Window()->setParent(window_);
  toolbar_->Window()->show();
  for (int command = 0; command < kToolbarCommands; ++command) {
    const TButton& button = kButtons[command];
    const int slot = toolbar_->AddButton("", Translate(button.Hint), button.GapAfter, command,
                                         kToolbarGlyphs[command]);
    toolbar_->SetLargeGlyphText(slot, kToolbarLargeGlyphs[command]);
  }
  toolbar_->SetItemGroup(kPauseCommand, 1);  // so that it stays down while paused
  toolbar_->SetCursorAll(Qt::PointingHandCursor);
  toolbar_->OnClick = [this](TToolbar& toolbar) { ControlClick(&toolbar); };
}

// Runs the command of a toolbar button, where its rule allows it.
void TAnimationEdit::RunToolbarCommand(int button) {
  const TCommand* command = ToolbarCommand(button);
  const TCommandTarget target{*this, commandWindow_};
  if (command != nullptr && IsEnabled(*command, target)) {
    RunCommand(*command, target);
  }
}

void TAnimationEdit::UpdateToolbar() {
  for (int button = 0; button < kToolbarCommands; ++button) {
    const TCommand* command = ToolbarCommand(button);
    toolbar_->SetItemEnabled(
        button, !busy_ && command != nullptr && IsEnabled(*command, {*this, commandWindow_}));
  }
}

}  // namespace torvel
