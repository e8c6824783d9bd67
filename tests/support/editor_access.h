#pragma once

#include "editor/animation_edit.h"

namespace torvel {

// What tests may do to an editor that its users may not: fill its store directly, without the
// undo step and selection that the editor's own operations make.
struct TEditorAccess {
  static TAnimationStrip& Strip(TAnimationEdit& editor) { return *editor.strip_; }
};

}  // namespace torvel
