#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/bitmap.h"

namespace torvel {

// What comes in through the clipboard: the picture another program copied, the animation file
// that Copy All leaves, and automatic paste, which takes every picture copied while it is on.
// Automatic paste keeps whether the user was told that this desktop shows the clipboard only to
// the focused window, and the picture it must not take again: the clipboard belongs to another
// program and may refuse to be emptied, so a picture that stays there was copied before
// automatic paste started (or was just taken) and is not taken again until the clipboard holds
// another.
class TClipboardImport {
 public:
  // Paste and Paste Animation wait while automatic paste is on.
  bool CanPastePicture() const;
  bool CanPasteAnimation(const std::string& format) const;
  // The file Copy All leaves an animation of that format in.
  static std::string AnimationFile(const std::string& format);
  // Reads the clipboard's picture, refusing one too large to hold before it is converted;
  // false with the reason in error.
  static bool ReadPicture(Bitmap& picture, std::string& error);

  bool IsAutomatic() const { return automatic_; }
  // Starting empties the clipboard; the first start on a desktop that shows the clipboard only
  // to the focused window tells the user so, in a message box of that caption.
  void StartAutomatic(const std::string& caption);
  void StopAutomatic() { automatic_ = false; }
  // Whether the clipboard holds a picture for automatic paste to take.
  bool HasNewPicture();
  // Takes the clipboard's picture and empties the clipboard; false with the reason in error.
  bool TakeNewPicture(Bitmap& picture, std::string& error);

 private:
  void RememberPictureLeft();

  bool automatic_ = false;
  bool toldNeedsFocus_ = false;
  std::optional<uint64_t> left_;  // the fingerprint of the picture not to take
};

}  // namespace torvel
