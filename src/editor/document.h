#pragma once

#include <string>

#include "platform/platform_ui.h"
#include "services/file_dialogs.h"

namespace torvel {

// The document the editor works on: the file the animation belongs to, the name the caption
// shows, whether it has unsaved changes and whether Open or Save As gave it its name; and where
// the Open and Save As dialogs start, which follows the document.
class TDocument {
 public:
  static constexpr const char* kUntitled = "Untitled.san";

  const std::string& FileName() const { return fileName_; }
  const std::string& DisplayName() const { return displayName_; }
  std::string Folder() const;
  bool IsModified() const { return modified_; }
  bool IsNamed() const { return named_; }

  // The dialogs' filters; both start in the folder given, Save As with an untitled name.
  void SetUpDialogs(const std::string& folder, const std::string& saveFilter,
                    const std::string& openFilter);
  TOpenInfo& SaveDialog() { return saveDialog_; }
  TOpenInfo& OpenDialog() { return openDialog_; }
  const TOpenInfo& SaveDialog() const { return saveDialog_; }
  const TOpenInfo& OpenDialog() const { return openDialog_; }

  // Names the document after the file; Open's dialog starts in its folder, Save As's at it.
  void SetFileName(const std::string& name);
  // The file was just opened or saved as the document: named, with nothing unsaved.
  void OpenedOrSaved(const std::string& name);
  // A new untitled document in the folder of the last one.
  void StartUntitled();
  // Made from another program's picture: unsaved, and named only when Save may write the name
  // (no animation of that name is there yet).
  void NameAfter(const std::string& animation, bool named);
  void SetModified(bool on) { modified_ = on; }

  // "*walk.san - Torvel" (the star while changes are unsaved), or the program's name alone
  // before there is a document.
  std::string Caption(const std::string& appName) const;

  // The questions about the document's files, in boxes and dialogs of the program's caption.
  // Open's dialog starts at the document's name in the folder last opened; false when cancelled.
  bool ChooseFileToOpen(const std::string& startFolder, std::string& chosen);
  // Save As's dialog: the name gets the animation extension unless another filter was chosen,
  // and an existing file is chosen only once the user agrees to replace it; false when
  // cancelled.
  bool ChooseFileToSave(const std::string& startFolder, const std::string& caption,
                        std::string& chosen);
  static bool ConfirmReplace(const std::string& fileName, const std::string& caption);
  // The chosen name with the extension the filter asks for ("SAN"), unless it has it already
  // in any letter case.
  static std::string ForceExtension(const std::string& chosen, int filterIndex);
  // Whether to save the unsaved changes first: Yes, No, or Cancel (also without a desktop).
  TMessageAnswer AskToSaveChanges(const std::string& caption) const;

 private:
  std::string fileName_;
  std::string displayName_;
  bool modified_ = false;
  bool named_ = false;
  TOpenInfo saveDialog_;
  TOpenInfo openDialog_;
};

}  // namespace torvel
