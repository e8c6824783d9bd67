// The cell list, the status refresh and the playback tick (the panels' texts: status_panels.cpp).
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "editor/animation_edit.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/qt_text.h"
#include "platform/raster.h"
#include "platform/ticks.h"
#include "services/translate.h"
#include "widgets/cell_list_widget.h"
#include "widgets/preview_widget.h"
#include "widgets/status_display.h"

#include <QComboBox>

namespace torvel {
bool TAnimationEdit::IsCellPosition(int row) const {
  return row >= 0 && row < strip_->Table.Count;
}

int TAnimationEdit::GetSelection() const {
  return std::max(cellList_->currentRow(), 0);
}

void TAnimationEdit::RefreshCellList() {
  const int remembered = cellList_->currentRow();
  const int rows = strip_->Table.Count + 1;
  const QSignalBlocker quiet(cellList_);  // rebuilding is not the user choosing a row
  // The rows are drawn from the store by their number, so only their count has to follow it:
  // an edit costs the rows it adds or removes, however long the animation.
  const bool grows = cellList_->count() < rows;
  while (cellList_->count() > rows) {
    delete cellList_->takeItem(cellList_->count() - 1);
  }
  while (cellList_->count() < rows) {
    cellList_->AddRow();
  }
  if (grows) {
    cellList_->doItemsLayout();  // the scroll bar, which widens the list, shows at once
  }
  cellList_->viewport()->update();
  cellList_->setCurrentRow(std::clamp(remembered, 0, rows - 1));
  LayoutControls();
  ShowChangesSoon();
}

void TAnimationEdit::ShowChangesSoon() {
  positionDue_ = true;  // the count may have changed under an unchanged position
  if (timer_) {
    timer_->TickSoon();
  }
}

int TAnimationEdit::NumberColumnWidth() const {
  const int digits = std::min(strip_->Table.Count / 100 + 2, 5);
  return cellList_->fontMetrics().horizontalAdvance(QString(digits, '#')) + 2;
}

void TAnimationEdit::DrawCellItem(QPainter& painter, int row, const QRect& rect, bool selected) {
  const QPalette& colours = cellList_->palette();
  const QColor background = colours.color(selected ? QPalette::Highlight : QPalette::Base);
  painter.fillRect(rect, background);
  QRect shifted = rect.adjusted(TCellListWidget::kMarkerStrip, 0, 0, 0);
  painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
  const QPoint textAt(shifted.left() + 1, shifted.top() + 1 + painter.fontMetrics().ascent());
  if (!IsCellPosition(row)) {
    painter.drawText(textAt, Q(Translate("End")));
    return;
  }
  painter.drawText(textAt, QString::number(row + 1));
  const TCellTable& table = strip_->Table;
  const int slot = table.Order[row];
  const TThumbSize size = table.ThumbSizes[slot];
  const int box = strip_->ThumbSize;
  const int x = shifted.left() + NumberColumnWidth() + (box - size.Width) / 2;
  const int y = rect.top() + (cellList_->RowHeight() - box) / 2 + (box - size.Height) / 2;
  if (table.Thumbnails[slot] == nullptr) {
    return;  // a store that makes no thumbnails
  }
  // On a scaled screen the item view's painter would blend the pixels of a small cell together.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (table.Transparent) {
    // As the preview shows it: the cell's top-left colour lets the row show through.
    const Bitmap& cell = *table.Cells[slot];
    Bitmap over(size.Width, size.Height);
    FillRect(over, over.Rect(), FromQColor(background));
    DrawLeavingOut(cell, cell.Pixel(0, 0), cell.Rect(), over, over.Rect());
    painter.drawImage(QPoint(x, y), ImageView(over));
  } else {
    painter.drawImage(QPoint(x, y), ImageView(*table.Thumbnails[slot]));
  }
}

void TAnimationEdit::DrawCurrentMarker() {
  const int current = strip_->HasCells() ? GetCurrentPosition() : -1;
  if (current != markedRow_) {
    cellList_->RepaintMarkers(std::exchange(markedRow_, current), current);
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
  statusPanels_->Refresh(*strip_, GetPaused(), automaticPaste_.IsOn());
  DescribePreview();
  UpdateToolbar();  // the buttons follow the clipboard and the selection
  // Another operation may be running in a nested event loop: the step waits for the next refresh.
  if (automaticPaste_.IsOn() && !busy_ && !PollClipboard()) {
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
        CellRowName(table.Current) +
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

// "Cell 3 of 13", and "End" for the row after the last cell.
QString TAnimationEdit::CellRowName(int row) const {
  const int count = strip_->Table.Count;
  if (row >= count) {
    return Q(Translate("End"));
  }
  return Q(Translate("Cell")) + QString(" %1 ").arg(row + 1) + Q(Translate("of")) +
         QString(" %1").arg(count);
}

void TAnimationEdit::ShowPosition() {
  statusPanels_->ShowPosition(strip_->Table);
}

}  // namespace torvel
