/*
 * Decides whether a picture or a stored animation file can be pasted, with both refused while
 * automatic paste is on, and reads the clipboard picture after checking its size, leaving an error
 * text on failure. Automatic paste keeps a fingerprint of the picture left on the clipboard:
 * StartAutomatic empties the clipboard and remembers what stays, HasNewPicture is polled, and
 * TakeNewPicture reads, empties and remembers again.
 */
#include "editor/clipboard_import.h"

#include <zlib.h>

#include "platform/error_texts.h"
#include "platform/files.h"
#include "platform/platform_ui.h"
#include "services/services.h"
#include "services/translate.h"

namespace torvel {
namespace {

// Tells pictures apart without keeping a copy of them: their size and zlib's checksum of their
// rows.
uint64_t PictureFingerprint(const Bitmap& picture) {
  uLong sum = crc32(0, nullptr, 0);
  for (int y = 0; y < picture.Height(); ++y) {
    // Sums 3 bytes per pixel of each row.
    sum = crc32(sum, picture.Row(y), static_cast<uInt>(3 * picture.Width()));
  }
  // The width sits 16 bits above the height and the pair above the 32-bit checksum; example: 640 x
  // 480 gives (640 << 16 ^ 480) << 32 ^ sum.
  const uint64_t size = static_cast<uint64_t>(picture.Width()) << 16 ^ picture.Height();
  return size << 32 ^ sum;
}

}  // namespace

bool TClipboardImport::CanPastePicture() const {
  TPlatformUi* ui = PlatformUi();
  return !automatic_ && ui != nullptr && ui->ClipboardHasPicture();
}

bool TClipboardImport::CanPasteAnimation(const std::string& format) const {
  return !automatic_ && Paths() != nullptr && FileExists(AnimationFile(format));
}

std::string TClipboardImport::AnimationFile(const std::string& format) {
  TPaths* paths = Paths();
  // An empty path without the Paths service; CanPasteAnimation checks for the service first.
  return paths != nullptr ? paths->ClipboardObjectFile(format) : std::string();
}

bool TClipboardImport::ReadPicture(Bitmap& picture, std::string& error) {
  TPlatformUi* ui = PlatformUi();
  // Out of memory stays the error when the size cannot be had or the final read fails.
  error = kOutOfMemory;
  TSize size;
  if (ui == nullptr || !ui->ClipboardPictureSize(size)) {
    return false;
  }
  if (!Bitmap::IsDecodableSize(size.Width, size.Height)) {
    error = kCapacityReached;
    return false;
  }
  if (size.Width < 1 || size.Height < 1) {
    error = kUnexpectedError;  // nothing to paste
    return false;
  }
  return ui->ReadClipboardPicture(picture);
}

void TClipboardImport::StartAutomatic(const std::string& caption) {
  TPlatformUi* ui = PlatformUi();
  if (ui == nullptr) {
    return;
  }
  if (!ui->SeesClipboardWithoutFocus() && !toldNeedsFocus_) {
    // Shown at most once per object.
    toldNeedsFocus_ = true;  // once a run is enough
    ui->ShowMessage(Translate("This desktop shows the clipboard to a program only while one of "
                              "its windows has the focus, so automatic paste takes only the "
                              "picture copied last, once you return to Torvel."),
                    caption, TMessageIcon::Information, TMessageButtons::Ok);
  }
  // The clipboard may refuse to be emptied, so whatever stays is fingerprinted next.
  ui->ClearClipboard();
  RememberPictureLeft();
  automatic_ = true;
}

void TClipboardImport::RememberPictureLeft() {
  left_.reset();
  Bitmap picture;
  std::string error;
  TPlatformUi* ui = PlatformUi();
  // The error is dropped; an unreadable picture leaves nothing remembered.
  if (ui != nullptr && ui->ClipboardHasPicture() && ReadPicture(picture, error)) {
    left_ = PictureFingerprint(picture);
  }
}

bool TClipboardImport::HasNewPicture() {
  TPlatformUi* ui = PlatformUi();
  if (ui == nullptr || !ui->ClipboardHasPicture()) {
    left_.reset();
    return false;
  }
  if (!left_) {
    return true;
  }
  Bitmap picture;
  std::string error;
  // A picture that cannot be read counts as new here; TakeNewPicture then reports the read
  // failure.
  if (ReadPicture(picture, error) && PictureFingerprint(picture) == *left_) {
    return false;
  }
  left_.reset();  // the clipboard has moved on
  return true;
}

bool TClipboardImport::TakeNewPicture(Bitmap& picture, std::string& error) {
  if (!ReadPicture(picture, error)) {
    return false;
  }
  // Not null here, since ReadPicture fails without the platform UI.
  PlatformUi()->ClearClipboard();  // so that the same picture is not taken twice
  RememberPictureLeft();
  return true;
}

}  // namespace torvel
