#include "editor/document.h"

#include "platform/files.h"

namespace torvel {

std::string TDocument::Folder() const {
  return FolderPart(fileName_);
}

void TDocument::SetUpDialogs(const std::string& folder, const std::string& saveFilter,
                             const std::string& openFilter) {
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

}  // namespace torvel
