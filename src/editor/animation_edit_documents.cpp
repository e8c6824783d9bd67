// The document: reading and writing animation files, New, Open, Save, Save As, the question
// before closing, View Folder and Help, and the file name the caption shows.
#include <QSignalBlocker>

#include "cells/animation_io.h"
#include "editor/animation_edit.h"
#include "editor/busy_scope.h"
#include "platform/error_texts.h"
#include "platform/files.h"
#include "services/services.h"
#include "services/translate.h"
#include "widgets/cell_list_widget.h"

namespace torvel {
// --- animation files ---

bool TAnimationEdit::WriteAnimationStream(TStream& stream) {
  return WriteAnimation(strip_->Table, stream, lastError_);
}

// A long save shows its progress, and may be cancelled, leaving the previous file as it was.
bool TAnimationEdit::SaveAnimationFile(const std::string& fileName) {
  const TCellTable& table = strip_->Table;
  const bool saved = RunWithProgress(Translate("Saving") + " " + FilePart(fileName),
                                     [&](const TExportProgress& progress, std::string& error) {
                                       return SaveAnimation(table, fileName, error, progress);
                                     });
  if (!saved) {
    NameFileInError(fileName);
  }
  return saved;
}

void TAnimationEdit::NameFileInError(const std::string& fileName) {
  if (lastError_ != kTaskCancelled && lastError_.find('\n') == std::string::npos) {
    lastError_ += "\r\n" + fileName;
  }
}

bool TAnimationEdit::LoadAnimationFile(const std::string& fileName, bool append) {
  std::unique_ptr<TFileStream> file = OpenAnimationFile(fileName, lastError_);
  if (!file) {
    return false;
  }
  return ReadAnimationStream(*file, append);
}

// Everything that can be checked is checked before the store is emptied, so that a file that
// cannot be loaded leaves the animation on screen as it was.
//
// A file with more cells than the store holds opens with those that fit, when it replaces the
// animation (partlyRead_ tells the caller), and adds those that fit when appended.
bool TAnimationEdit::ReadAnimationStream(TStream& stream, bool append) {
  partlyRead_ = false;
  TAnimationContents contents;
  const TCellRoom room = append ? StoreRoom() : EmptyStoreRoom;
  // A long read shows its progress, and may be cancelled; the store is touched only after it.
  if (!RunWithProgress(Translate("Opening"),
                       [&](const TExportProgress& progress, std::string& error) {
                         return ReadAnimation(stream, contents, error, room, progress);
                       })) {
    return false;
  }
  const int n = contents.CellCount();
  if (n <= 0) {
    lastError_ = kUnsupportedFormat;  // no picture, or one narrower than a cell: nothing to open
    return false;
  }
  if (!append) {
    if (contents.Cells.empty()) {
      lastError_ = AcceptedCellsText(0, n, kCapacityReached);
      return false;
    }
    ResetCells();
  }
  const bool wasEmpty = !strip_->HasCells();
  const int selected = GetSelection();
  const int k = InsertCellPictures(contents.Cells, n, selected);
  if (k == 0 || (k != n && append)) {
    return false;
  }
  partlyRead_ = k != n;
  if (wasEmpty) {
    ApplyAnimationSettings(*strip_, contents.Record);
    strip_->ShowFrame(false);
    SyncControls();
  }
  if (append) {
    SelectRow(selected + k);
  }
  return true;
}

// --- document commands ---

bool TAnimationEdit::New(bool ask) {
  lastError_ = kUnexpectedError;
  if (ask && !QueryClose()) {
    return true;  // cancelled: nothing changes
  }
  TBusyScope busy(*this);
  if (!SaveUndo(TUndoKind::None)) {
    return false;
  }
  ResetCells();
  document_.StartUntitled();
  UpdateCaption();
  return true;
}

bool TAnimationEdit::Open(const std::string& startFolder) {
  lastError_ = kUnexpectedError;
  std::string chosen;
  if (!document_.ChooseFileToOpen(startFolder, chosen)) {
    return true;
  }
  // The file replaces the animation, so unsaved changes are offered for saving first.
  return OpenOverUnsavedWork(chosen);
}

bool TAnimationEdit::OpenOverUnsavedWork(const std::string& fileName) {
  const bool hadChanges = document_.IsModified();
  if (!QueryClose()) {
    return true;  // cancelled: nothing changes
  }
  TBusyScope busy(*this);
  if (OpenFile(fileName)) {
    return true;
  }
  // The animation is unchanged, so its changes are still unsaved, whatever was answered.
  document_.SetModified(hadChanges);
  UpdateCaption();
  return false;
}

bool TAnimationEdit::OpenFile(const std::string& fileName) {
  if (IsPictureDocument(fileName)) {
    const bool opened = OpenPictureFile(fileName);
    if (!opened) {
      NameFileInError(fileName);
    }
    UpdateCaption();
    return opened;
  }
  const bool result = LoadAnimationFile(fileName, false);
  if (!result && lastError_ == kTaskCancelled) {
    return true;  // the user stopped it: nothing changed
  }
  if (!result) {
    NameFileInError(fileName);
  }
  if (result && partlyRead_) {
    // Saving must never put the part over the whole: the part is a new, unnamed animation.
    const std::string accepted = lastError_;
    NameAfterPicture(fileName);
    lastError_ = accepted;
    ShowLastError();
  } else if (result) {
    SaveUndo(TUndoKind::None);  // nothing to undo after opening
    document_.OpenedOrSaved(fileName);
    NoteFileUsed(fileName);
  }
  UpdateCaption();
  return result;
}

TCellRoom TAnimationEdit::StoreRoom() const {
  if (!strip_->HasCells()) {
    return EmptyStoreRoom;
  }
  const int room = strip_->Table.Capacity - strip_->Table.Count;
  return [room](int, int) { return room; };
}

bool TAnimationEdit::Save() {
  TBusyScope busy(*this);
  return SaveToFile(document_.FileName());
}

bool TAnimationEdit::SaveToFile(const std::string& name) {
  const bool result = SaveAnimationFile(name);
  if (!result && lastError_ == kTaskCancelled) {
    return true;  // the user stopped it: the file and the document stay as they were
  }
  if (result) {
    document_.OpenedOrSaved(name);
    NoteFileUsed(name);
  }
  UpdateCaption();
  return result;
}

bool TAnimationEdit::SaveAs(const std::string& startFolder) {
  lastError_ = kUnexpectedError;
  if (!CanSaveAs()) {
    return false;
  }
  std::string chosen;
  if (!document_.ChooseFileToSave(startFolder, appName_, chosen)) {
    return true;
  }
  TBusyScope busy(*this);
  return SaveToFile(chosen);
}

bool TAnimationEdit::QueryClose() {
  if (!document_.IsModified()) {
    return true;
  }
  switch (document_.AskToSaveChanges(appName_)) {
    case TMessageAnswer::Yes:
      if (!SaveAs("")) {
        ShowLastError();
      }
      return !document_.IsModified();  // a cancelled Save As keeps the program open
    case TMessageAnswer::No:
      document_.SetModified(false);
      return true;
    default:
      return false;
  }
}

bool TAnimationEdit::CanViewFolder() const {
  return FolderExists(document_.Folder());
}

bool TAnimationEdit::ViewFolder() {
  lastError_ = kPathNotFound;
  TPaths* paths = Paths();
  if (!CanViewFolder() || paths == nullptr) {
    return false;
  }
  if (!paths->ShellOpen(document_.Folder(), "")) {
    lastError_ = TPaths::OpenFailedText(document_.Folder());
    return false;
  }
  return true;
}

bool TAnimationEdit::ShowHelp() {
  lastError_ = kUnexpectedError;
  if (!helpHandler_) {
    return false;
  }
  TBusyScope busy(*this);
  return helpHandler_(*this);
}

}  // namespace torvel
