/*
 * Installs the row drawing, marker and row-name callbacks on the list when constructed; after that
 * the editor calls FollowCount, MarkCurrent and FollowTransparency as the store changes. Rows are
 * painted on demand straight from the store's table by row number, with one extra row after the
 * last cell. markedRow_ and drawnTransparent_ hold what was last shown, so that repaints happen
 * only when the store differs from it.
 */
#include "editor/cell_rows.h"

#include <QPainter>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

#include "cells/animation_strip.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/qt_text.h"
#include "platform/raster.h"
#include "services/translate.h"
#include "widgets/cell_list_widget.h"

namespace torvel {

TCellRows::TCellRows(TCellListWidget& list, const TAnimationStrip& strip)
    : list_(list), strip_(strip) {
  // Leaves 2 pixels above and below the thumbnail box.
  list_.SetRowHeight(strip_.ThumbSize + 4);
  list_.resize(strip_.ThumbSize + 60, list_.height());
  list_.DrawRow = [this](QPainter& painter, int row, const QRect& rect, bool selected) {
    DrawRow(painter, row, rect, selected);
  };
  list_.MarkedRow = [this] { return markedRow_; };
  list_.RowName = [this](int row) { return RowName(row); };
}

void TCellRows::FollowCount() {
  const int remembered = list_.currentRow();
  // One row per cell plus the End row, so an empty store still has one row.
  const int rows = strip_.Table.Count + 1;
  const QSignalBlocker quiet(&list_);  // rebuilding is not the user choosing a row
  const bool grows = list_.count() < rows;
  while (list_.count() > rows) {
    delete list_.takeItem(list_.count() - 1);
  }
  while (list_.count() < rows) {
    list_.AddRow();
  }
  if (grows) {
    list_.doItemsLayout();  // the scroll bar, which widens the list, shows at once
  }
  list_.viewport()->update();
  // Example: row 9 was selected and the store shrinks to 5 cells, giving 6 rows; the selection
  // lands on row 5, the End row.
  list_.setCurrentRow(std::clamp(remembered, 0, rows - 1));
}

int TCellRows::NumberColumnWidth() const {
  // Example: 250 cells gives 250 / 100 + 2 = 4 '#' widths; from 300 cells on, the width stays at
  // 5.
  const int digits = std::min(strip_.Table.Count / 100 + 2, 5);
  return list_.fontMetrics().horizontalAdvance(QString(digits, '#')) + 2;
}

void TCellRows::MarkCurrent() {
  // -1 when there are no cells, so no row is marked.
  const int current = strip_.HasCells() ? strip_.GetCurrent() : -1;
  if (current != markedRow_) {
    // The old marked row is passed along with the new one so that both get repainted.
    list_.RepaintMarkers(std::exchange(markedRow_, current), current);
  }
}

void TCellRows::FollowTransparency() {
  const bool transparent = strip_.GetTransparent();
  // The remembered flag starts false, so a first call on an opaque strip repaints nothing.
  if (std::exchange(drawnTransparent_, transparent) != transparent) {
    list_.viewport()->update();  // the thumbnails show their key colour or the row
  }
}

QString TCellRows::RowName(int row) const {
  const int count = strip_.Table.Count;
  if (row >= count) {
    return Q(Translate("End"));
  }
  return Q(Translate("Cell")) + QString(" %1 ").arg(row + 1) + Q(Translate("of")) +
         QString(" %1").arg(count);
}

void TCellRows::DrawRow(QPainter& painter, int row, const QRect& rect, bool selected) const {
  const QPalette& colours = list_.palette();
  const QColor background = colours.color(selected ? QPalette::Highlight : QPalette::Base);
  painter.fillRect(rect, background);
  QRect shifted = rect.adjusted(TCellListWidget::kMarkerStrip, 0, 0, 0);
  painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
  const QPoint textAt(shifted.left() + 1, shifted.top() + 1 + painter.fontMetrics().ascent());
  const TCellTable& table = strip_.Table;
  if (row < 0 || row >= table.Count) {
    painter.drawText(textAt, Q(Translate("End")));
    return;
  }
  painter.drawText(textAt, QString::number(row + 1));
  // Order maps the row's position to a storage slot; sizes, thumbnails and cells are all indexed
  // by slot.
  const int slot = table.Order[row];
  const TThumbSize size = table.ThumbSizes[slot];
  const int box = strip_.ThumbSize;
  // Centres the thumbnail in its box; example: box 48 and width 32 put it 8 pixels past the number
  // column.
  const int x = shifted.left() + NumberColumnWidth() + (box - size.Width) / 2;
  // The box is centred in the row, then the thumbnail within the box.
  const int y = rect.top() + (list_.RowHeight() - box) / 2 + (box - size.Height) / 2;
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

}  // namespace torvel
