/*
 * Runs the program's open and save dialogs through the platform UI, with one TOpenHandler kept in
 * a file-level pointer, made by FileDialogs on first use and destroyed by ReleaseFileDialogs.
 * RunFileDialog turns a TOpenInfo into a TFileDialogRequest, retries a failed preview dialog as a
 * plain one, and writes the chosen filter index back into info.
 */
#include "services/file_dialogs.h"

#include "platform/files.h"
#include "services/lazy_service.h"
#include "services/usable_folder.h"

namespace torvel {
namespace {

std::unique_ptr<TOpenHandler> handler;

bool IsSave(TFileDialogKind kind) {
  return kind == TFileDialogKind::Save || kind == TFileDialogKind::SaveWithPreview;
}

TFileDialogKind PlainKind(TFileDialogKind kind) {
  return IsSave(kind) ? TFileDialogKind::Save : TFileDialogKind::Open;
}

}  // namespace

bool TOpenHandler::RunFileDialog(TOpenInfo& info, TFileDialogKind kind, std::string& fileName,
                                 const std::string& startFolder) {
  // Cleared first, so a failure that throws leaves no name behind.
  fileName.clear();
  try {
    return Run(info, kind, fileName, startFolder);
  } catch (...) {
    // A plain dialog that throws has nothing to fall back to.
    if (kind == PlainKind(kind)) {
      return false;
    }
  }
  // A dialog with a picture preview that fails gives way to the plain one.
  try {
    return Run(info, PlainKind(kind), fileName, startFolder);
  } catch (...) {
    return false;
  }
}

bool TOpenHandler::Run(TOpenInfo& info, TFileDialogKind kind, std::string& fileName,
                       const std::string& startFolder) {
  TPlatformUi* ui = PlatformUi();
  // Without a platform UI there is no dialog, and the call reports no choice.
  if (ui == nullptr) {
    return false;
  }
  TFileDialogRequest request;
  request.Kind = kind;
  request.DefaultExt = info.DefaultExt;
  request.Options = static_cast<int>(info.Options);
  request.Filter = info.Filter;
  request.FilterIndex = info.FilterIndex;
  request.Title = info.Title;
  // Only saving proposes a file name; opening starts from the folder alone.
  request.FileName = IsSave(kind) ? FilePart(info.FileName) : "";
  // A given start folder wins over the folder of info.FileName.
  request.Folder = UsableFolder(startFolder.empty() ? FolderPart(info.FileName) : startFolder);
  int filterIndex = info.FilterIndex;
  const bool confirmed = ui->RunFileDialog(request, fileName, filterIndex);
  // The filter index is written back even when the user cancels.
  info.FilterIndex = filterIndex;
  return confirmed;
}

TOpenHandler* FileDialogs() {
  return CreateOnFirstUse(handler);
}

void ReleaseFileDialogs() {
  handler.reset();
}

}  // namespace torvel
