#pragma once

#include <memory>

#include "cells/table_parts.h"

namespace torvel {

// The one level of undo: a snapshot of the part of the cell table that the last change altered,
// with the row that was selected. Undo swaps it with the table, so that a second Undo re-applies
// the change.
class TEditHistory {
 public:
  TUndoKind Kind() const { return kind_; }
  bool CanUndo() const { return kind_ != TUndoKind::None; }
  const TCellTable& Snapshot() const { return *snapshot_; }

  // Records the part of the table that the next change alters; None lets the last snapshot go.
  // False when there was no memory for it.
  bool Record(const TCellTable& table, TUndoKind kind, int selectedRow) {
    const bool copied = CopyTableParts(*snapshot_, table, kind);
    kind_ = kind;
    snapshot_->ListIndex = selectedRow;
    return copied;
  }
  // Exchanges the snapshot with the table's same part; the snapshot keeps the row selected now.
  void SwapWith(TCellTable& table, int selectedRow) {
    SwapTableParts(table, *snapshot_, kind_);
    snapshot_->ListIndex = selectedRow;
  }

 private:
  TUndoKind kind_ = TUndoKind::None;
  std::unique_ptr<TCellTable> snapshot_ = std::make_unique<TCellTable>();
};

}  // namespace torvel
