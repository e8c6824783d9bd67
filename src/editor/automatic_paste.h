#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/bitmap.h"

namespace torvel {

// Automatic paste's own state: whether it is on, whether the user was told that this desktop
// shows the clipboard only to the focused window, and the picture it must not take again. The
// clipboard belongs to another program and may refuse to be emptied; a picture that stays there
// was copied before automatic paste started (or was just taken), so it is not taken again until
// the clipboard holds another.
class TAutomaticPaste {
 public:
  // Reads the clipboard's picture; false when there is none that can be read.
  using TReader = std::function<bool(Bitmap&)>;
  explicit TAutomaticPaste(TReader read) : read_(std::move(read)) {}

  bool IsOn() const { return on_; }
  // Starting empties the clipboard; the first start on a desktop that shows the clipboard only
  // to the focused window tells the user so, in a message box of that caption.
  void Start(const std::string& caption);
  void Stop() { on_ = false; }
  // Whether the clipboard holds a picture to take.
  bool HasNewPicture();
  // Takes the clipboard's picture and empties the clipboard; false when it could not be read.
  bool Take(Bitmap& picture);

 private:
  void RememberPictureLeft();

  TReader read_;
  bool on_ = false;
  bool toldNeedsFocus_ = false;
  std::optional<uint64_t> left_;  // the fingerprint of the picture not to take
};

}  // namespace torvel
