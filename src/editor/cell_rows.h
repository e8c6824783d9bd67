#pragma once

#include <QString>

class QPainter;
class QRect;

namespace torvel {

class TAnimationStrip;
class TCellListWidget;

// What the cell list shows of the store: a row a cell, numbered, with its thumbnail (over the
// row's colour where the animation is transparent, as the preview shows it), the End row after
// the last, the marker at the current cell, and each row's name for screen readers.
class TCellRows {
 public:
  // Draws the list's rows from now on; the list and the store outlive it.
  TCellRows(TCellListWidget& list, const TAnimationStrip& strip);

  // The list's rows follow the store's count, the selected row kept where it can be. The rows
  // are drawn from the store by their number, so only their count has to follow it: an edit
  // costs the rows it adds or removes, however long the animation.
  void FollowCount();
  // Wide enough for the largest row number, in steps, so that the list does not jitter.
  int NumberColumnWidth() const;
  // Moves the marker to the current cell.
  void MarkCurrent();
  // Repaints the thumbnails when the animation's transparency changed since they were drawn.
  void FollowTransparency();
  // "Cell 3 of 13", and "End" for the row after the last cell.
  QString RowName(int row) const;

 private:
  void DrawRow(QPainter& painter, int row, const QRect& rect, bool selected) const;

  TCellListWidget& list_;
  const TAnimationStrip& strip_;
  int markedRow_ = -1;
  bool drawnTransparent_ = false;
};

}  // namespace torvel
