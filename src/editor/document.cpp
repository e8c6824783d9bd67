/*
 * Keeps a document's file name, display name and its named and modified flags in step with where
 * the Open and Save As dialogs start, and asks the user the document's questions through the
 * platform's message boxes and file dialogs. SetFileName is the one place the name changes;
 * OpenedOrSaved, StartUntitled and NameAfter call it and then set the two flags their own way.
 * Without a file dialog service, choosing a file reports cancellation; without a desktop,
 * ConfirmReplace refuses and AskToSaveChanges answers Cancel.
 */
#include "editor/document.h"

#include "platform/files.h"
#include "services/general.h"
#include "services/paths.h"
#include "services/translate.h"

namespace torvel {

std::string TDocument::Folder() const {
  return FolderPart(fileName_);
}

void TDocument::SetUpDialogs(const std::string& folder, const std::string& saveFilter,
                             const std::string& openFilter) {
  // Filter index 1 is the animation filter, which ForceExtension relies on; the untitled name is
  // appended straight to folder, so folder must already end in a separator.
  saveDialog_ = {"SAN", kHideReadOnly | kPathMustExist, saveFilter, 1, folder + kUntitled, ""};
  openDialog_ = {"SAN", kHideReadOnly | kFileMustExist, openFilter, 1, folder, ""};
}

void TDocument::SetFileName(const std::string& name) {
  fileName_ = name;
  displayName_ = FilePart(name);
  openDialog_.FileName = FolderPart(name);
  saveDialog_.FileName = name;
}

void TDocument::OpenedOrSaved(const std::string& name) {
  named_ = true;
  SetFileName(name);
  modified_ = false;
}

void TDocument::StartUntitled() {
  modified_ = false;
  named_ = false;
  // Folder() is read before SetFileName replaces the name, so the new untitled name stays in the
  // previous document's folder.
  SetFileName(Folder() + kUntitled);
}

void TDocument::NameAfter(const std::string& animation, bool named) {
  SetFileName(animation);
  named_ = named;
  modified_ = true;
}

std::string TDocument::Caption(const std::string& appName) const {
  if (displayName_.empty()) {
    return appName;
  }
  return (modified_ ? "*" : "") + displayName_ + " - " + appName;
}

bool TDocument::ChooseFileToOpen(const std::string& startFolder, std::string& chosen) {
  // Rebuilds the start name from the folder of the file last opened plus the name the caption
  // shows, so the dialog opens at the current document's name in that folder.
  openDialog_.FileName = FolderPart(openDialog_.FileName) + displayName_;
  TOpenHandler* dialogs = FileDialogs();
  if (dialogs == nullptr ||
      !dialogs->RunFileDialog(openDialog_, TFileDialogKind::Open, chosen, startFolder)) {
    return false;
  }
  openDialog_.FileName = chosen;
  return true;
}

bool TDocument::ChooseFileToSave(const std::string& startFolder, const std::string& caption,
                                 std::string& chosen) {
  TOpenHandler* dialogs = FileDialogs();
  // Loops back to the dialog whenever the user declines to replace an existing file; only a
  // cancelled dialog or a missing dialog service ends the loop with false.
  for (;;) {
    if (dialogs == nullptr ||
        !dialogs->RunFileDialog(saveDialog_, TFileDialogKind::Save, chosen, startFolder)) {
      return false;
    }
    chosen = ForceExtension(chosen, saveDialog_.FilterIndex);
    if (!FileExists(chosen) || ConfirmReplace(chosen, caption)) {
      break;
    }
  }
  saveDialog_.FileName = chosen;
  return true;
}

bool TDocument::ConfirmReplace(const std::string& fileName, const std::string& caption) {
  TPlatformUi* ui = PlatformUi();
  const std::string text = fileName + "\n" + Translate("This file already exists.") + "\n\n" +
                           Translate("Replace existing file") + Translate("?");
  return ui != nullptr && ui->ShowMessage(text, caption, TMessageIcon::Warning,
                                          TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

std::string TDocument::ForceExtension(const std::string& chosen, int filterIndex) {
  if (filterIndex != 1) {
    return chosen;  // the only filter is that of animation files
  }
  // walk.san and walk.SAN are both kept as they are; walk.gif becomes walk.SAN, because the old
  // extension is stripped before the new one is added.
  if (UpperCase(TPaths::ExtensionOf(chosen)) == "SAN") {
    return chosen;
  }
  return TPaths::StripExtension(chosen) + ".SAN";
}

TMessageAnswer TDocument::AskToSaveChanges(const std::string& caption) const {
  TPlatformUi* ui = PlatformUi();
  if (ui == nullptr) {
    return TMessageAnswer::Cancel;
  }
  const std::string question = Translate("Save Changes to") + " " + FilePart(fileName_) + "?";
  return ui->ShowMessage(question, caption, TMessageIcon::Warning, TMessageButtons::YesNoCancel);
}

}  // namespace torvel
