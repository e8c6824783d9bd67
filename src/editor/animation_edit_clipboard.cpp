// Pictures from the clipboard become cells: Paste, Paste Image Strip and automatic paste.
#include <QSignalBlocker>

#include <algorithm>

#include "cells/animation_io.h"
#include "editor/animation_edit.h"
#include "editor/busy_scope.h"
#include "import/imported_cells.h"
#include "platform/error_texts.h"
#include "platform/files.h"
#include "platform/qt/bitmap_image.h"
#include "platform/ticks.h"
#include "services/services.h"
#include "services/translate.h"
#include "widgets/cell_list_widget.h"

namespace torvel {

bool TAnimationEdit::CanPaste() const {
  return clipboard_.CanPastePicture();
}

bool TAnimationEdit::CanPasteAnimation(const std::string& format) const {
  return clipboard_.CanPasteAnimation(format);
}

bool TAnimationEdit::PasteAnimation(const std::string& format) {
  lastError_ = kUnexpectedError;
  if (!CanPasteAnimation(format)) {
    return false;
  }
  TBusyScope busy(*this);
  const bool result = LoadAnimationFile(TClipboardImport::AnimationFile(format), true);
  UpdateCaption();
  return result || lastError_ == kTaskCancelled;  // a cancel is the user's choice
}

int TAnimationEdit::InsertCells(Bitmap* picture, int n, int position) {
  lastError_ = kIndexOutOfRange;
  if (n <= 0) {
    return 0;
  }
  SaveUndo(TUndoKind::Cells);
  const bool wasEmpty = !strip_->HasCells();
  const bool keyed = picture != nullptr && KeyedAtTopLefts(*picture, n);
  const int accepted = AddPieces(picture, n, position);
  FollowPastedTransparency(keyed, wasEmpty);
  return accepted;
}

// A picture read for pasting becomes the cell itself, without a copy, when it has the cell
// size.
int TAnimationEdit::InsertPicture(Bitmap&& picture, int position) {
  const bool wasEmpty = !strip_->HasCells();
  const bool keyed = KeyedAtTopLefts(picture, 1);
  picture.Transparent = false;  // its key colour is now a colour of the cell
  const int accepted =
      InsertCellPictures({std::make_shared<const Bitmap>(std::move(picture))}, 1, position);
  FollowPastedTransparency(keyed, wasEmpty);
  return accepted;
}

// Whether a picture with transparent parts has its key colour at the top left of each of its n
// pieces, where the preview looks for the colour it leaves out.
bool TAnimationEdit::KeyedAtTopLefts(const Bitmap& picture, int n) {
  const int width = n >= 1 ? picture.Width() / n : 0;
  if (!picture.Transparent || width < 1) {
    return false;
  }
  for (int k = 0; k < n; ++k) {
    if (picture.Pixel(k * width, 0) != picture.TransparentColor) {
      return false;
    }
  }
  return true;
}

// Pictures with transparent parts make a new animation transparent, as opening such a file
// does; cells added to an animation leave its setting alone.
void TAnimationEdit::FollowPastedTransparency(bool keyed, bool wasEmpty) {
  if (keyed && wasEmpty && strip_->HasCells() && !GetTransparent()) {
    strip_->SetTransparent(true);
    SyncControls();
  }
}

int TAnimationEdit::AddPieces(Bitmap* picture, int n, int position) {
  const int accepted = strip_->AddCells(picture, n, position);
  if (accepted != n) {
    lastError_ = AcceptedCellsText(accepted, n, strip_->LastError);
  }
  if (accepted > 0) {
    RefreshCellList();
  }
  strip_->ShowFrame(false);
  UpdateCaption();
  return accepted;
}

int TAnimationEdit::InsertCellPictures(const std::vector<TCellPicture>& cells, int offered,
                                       int position) {
  lastError_ = kIndexOutOfRange;
  if (offered <= 0) {
    return 0;
  }
  SaveUndo(TUndoKind::Cells);
  return AddCellPictures(cells, offered, position);
}

int TAnimationEdit::AddCellPictures(const std::vector<TCellPicture>& cells, int offered,
                                    int position) {
  const int accepted = strip_->AddPictures(cells, position);
  if (accepted != offered) {
    // Cells left out before the store saw them were left out for want of room.
    const bool refusedHere = accepted < static_cast<int>(cells.size());
    lastError_ =
        AcceptedCellsText(accepted, offered, refusedHere ? strip_->LastError : kCapacityReached);
  }
  if (accepted > 0) {
    RefreshCellList();
  }
  strip_->ShowFrame(false);
  UpdateCaption();
  return accepted;
}

// As many cells of the present size as fit, or for an empty store the smallest divisor of the
// width from 2 on.
int TAnimationEdit::ImageStripProposal(int pictureWidth) const {
  const int most = std::clamp(pictureWidth, 1, TCellTable::kSlots);
  if (strip_->HasCells()) {
    return std::clamp(pictureWidth / std::max<int>(strip_->Table.CellWidth, 1), 1, most);
  }
  for (int d = 2; d <= pictureWidth - 1; ++d) {
    if (pictureWidth % d == 0) {
      return d;
    }
  }
  return 1;
}

bool TAnimationEdit::Paste(bool imageStrip) {
  lastError_ = kUnexpectedError;
  if (!CanPaste()) {
    return false;
  }
  TBusyScope busy(*this);
  Bitmap picture;
  if (!TClipboardImport::ReadPicture(picture, lastError_)) {
    return false;
  }
  int n = 1;
  if (imageStrip && !AskCellCount(picture.Width(), ImageStripProposal(picture.Width()), n)) {
    return true;  // cancelled: nothing changes
  }
  return InsertAtSelection(&picture, n);
}

bool TAnimationEdit::PastePicture(Bitmap& picture) {
  lastError_ = kUnexpectedError;
  if (!CanPastePictureFiles()) {
    return false;
  }
  TBusyScope busy(*this);
  return InsertAtSelection(&picture, 1);
}

bool TAnimationEdit::InsertAtSelection(Bitmap* picture, int n) {
  const int selected = GetSelection();
  const int accepted =
      n == 1 ? InsertPicture(std::move(*picture), selected) : InsertCells(picture, n, selected);
  if (accepted == 0 || accepted != n) {
    return false;
  }
  SelectRow(selected + n);
  return true;
}

void TAnimationEdit::SelectRow(int row) {
  {
    const QSignalBlocker quiet(CellList());
    CellList()->setCurrentRow(row);
  }
  if (IsCellPosition(row)) {
    strip_->SetCurrent(row);
  }
  DrawCurrentMarker();
  ShowChangesSoon();
}

bool TAnimationEdit::PastePictureFiles(const std::vector<std::string>& fileNames) {
  lastError_ = kUnexpectedError;
  if (!CanPastePictureFiles() || fileNames.empty()) {
    return false;
  }
  TBusyScope busy(*this);
  std::vector<TImportedCells> pictures(fileNames.size());
  for (size_t i = 0; i < fileNames.size(); ++i) {
    std::string error;
    if (!ReadDroppedPicture(fileNames[i], pictures[i], error)) {
      lastError_ = FilePart(fileNames[i]) + "\n" + error;  // each line is translated when shown
      return false;
    }
  }
  const int selected = GetSelection();
  SaveUndo(TUndoKind::Cells);
  const bool wasEmpty = !strip_->HasCells();
  int pasted = 0;
  bool complete = true;
  for (TImportedCells& picture : pictures) {
    const int added = AddCellPictures(picture.Cells, picture.Offered, selected + pasted);
    pasted += added;
    if (added != picture.Offered) {
      complete = false;
      break;
    }
  }
  if (pasted > 0) {
    FollowPastedTransparency(pictures.front().Transparent, wasEmpty);
    SelectRow(selected + pasted);
  }
  return complete;
}

void TAnimationEdit::SetAutomaticPaste(bool on) {
  if (on) {
    clipboard_.StartAutomatic(appName_);
  } else {
    clipboard_.StopAutomatic();
  }
  ShowChangesSoon();
}

bool TAnimationEdit::PollClipboard() {
  lastError_ = kOutOfMemory;
  if (!clipboard_.HasNewPicture()) {
    return true;
  }
  if (strip_->Table.Count >= strip_->Table.Capacity) {
    lastError_ = kCapacityReached;
    SetAutomaticPaste(false);
    return false;
  }
  bool result = false;
  {
    TBusyScope busy(*this);
    ShowCaption(Translate("Working"));
    Bitmap picture;
    if (clipboard_.TakeNewPicture(picture, lastError_)) {
      const int selected = GetSelection();
      if (InsertPicture(std::move(picture), selected) == 1) {
        SelectRow(selected + 1);
        SleepMs(kAutoPastePauseMs);
        result = true;
      }
    }
    UpdateCaption();
  }
  return result;
}

}  // namespace torvel
