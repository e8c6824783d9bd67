// The cell list, the status refresh and the playback tick (the panels' texts: status_panels.cpp).
#include <QComboBox>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

#include "editor/animation_edit.h"
#include "platform/qt/qt_text.h"
#include "platform/ticks.h"
#include "services/translate.h"
#include "widgets/cell_list_widget.h"
#include "widgets/preview_widget.h"

namespace torvel {
bool TAnimationEdit::IsCellPosition(int row) const {
  return row >= 0 && row < strip_->Table.Count;
}

int TAnimationEdit::GetSelection() const {
  return std::max(cellList_->currentRow(), 0);
}

void TAnimationEdit::RefreshCellList() {
  cellRows_->FollowCount();
  LayoutControls();
  ShowChangesSoon();
}

void TAnimationEdit::ShowChangesSoon() {
  positionDue_ = true;  // the count may have changed under an unchanged position
  if (timer_) {
    timer_->TickSoon();
  }
}

void TAnimationEdit::SelectCell(int row) {
  if (row == GetCurrentPosition() || !IsCellPosition(row) || !strip_->HasCells()) {
    return;
  }
  strip_->SetCurrent(row);
  if (cellList_->currentRow() != row) {
    const QSignalBlocker quiet(cellList_);
    cellList_->setCurrentRow(row);
  }
  SyncControls();
  UpdateCaption();
}

void TAnimationEdit::PlaybackTick() {
  bool shown = false;
  if (strip_->IsFrameDue()) {
    strip_->ShowFrame(true);
    shown = true;
  } else if (!strip_->ShowsCurrentCell()) {  // an edit put another cell at the current position
    strip_->ShowFrame(false);
    shown = true;
  }
  if (shown) {
    DrawCurrentMarker();
  }
  bool refreshed = false;
  if (TickDifference(GetTickCount(), lastStatusTick_) >= kStatusRefreshMs) {
    RefreshStatus();
    lastStatusTick_ = GetTickCount();
    refreshed = true;
  }
  if (shown || refreshed || std::exchange(positionDue_, false)) {
    ShowPosition();
  }
  if (speedBox_->currentIndex() < 0) {
    SyncControls();
  }
  // The timer rests until the next frame or status refresh falls due (it starts a tick only after
  // more than the rest has passed: one less lands on time); changes wake it sooner.
  timer_->DelayNextTick(MillisecondsUntilDue() - 1);
}

// How long nothing can fall due: neither the next frame nor the next status refresh.
int TAnimationEdit::MillisecondsUntilDue() const {
  const uint32_t now = GetTickCount();
  auto remaining = [now](uint32_t since, int period) {
    const int64_t left = int64_t{period} - TickDifference(now, since);
    return static_cast<int>(std::max<int64_t>(left, 0));
  };
  int due = remaining(lastStatusTick_, kStatusRefreshMs);
  const TCellTable& table = strip_->Table;
  if (!strip_->ShowsCurrentCell()) {
    return 0;
  }
  if (!strip_->IsStill()) {
    due = std::min(due, remaining(table.LastTick, table.Interval));
  }
  return due;
}

void TAnimationEdit::RefreshStatus() {
  statusPanels_->Refresh(*strip_, GetPaused(), clipboard_.IsAutomatic());
  DescribePreview();
  UpdateToolbar();  // the buttons follow the clipboard and the selection
  // Another operation may be running in a nested event loop: the step waits for the next refresh.
  if (clipboard_.IsAutomatic() && !busy_ && !PollClipboard()) {
    ShowLastError();
  }
}

// What the preview shows, for assistive technology: told with the status panels, twice a
// second rather than with every frame.
void TAnimationEdit::DescribePreview() {
  const TCellTable& table = strip_->Table;
  QString text = Q(Translate("No cells"));
  if (table.Count > 0) {
    text =
        cellRows_->RowName(table.Current) +
        QString(", %1 x %2, ").arg(table.CellWidth).arg(table.CellHeight) +
        (table.Interval < 1 || table.Count < 2 ? Q(Translate("still")) : speedBox_->currentText());
    if (GetPaused() && table.Interval >= 1 && table.Count >= 2) {
      text += ", " + Q(Translate("paused"));
    }
  }
  if (previewWindow_->accessibleDescription() != text) {
    previewWindow_->setAccessibleDescription(text);
  }
}

void TAnimationEdit::ShowPosition() {
  statusPanels_->ShowPosition(strip_->Table);
}

}  // namespace torvel
