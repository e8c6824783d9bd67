#include "editor/automatic_paste.h"

#include <zlib.h>

#include "platform/platform_ui.h"
#include "services/translate.h"

namespace torvel {
namespace {

// Tells pictures apart without keeping a copy of them: their size and zlib's checksum of their
// rows.
uint64_t PictureFingerprint(const Bitmap& picture) {
  uLong sum = crc32(0, nullptr, 0);
  for (int y = 0; y < picture.Height(); ++y) {
    sum = crc32(sum, picture.Row(y), static_cast<uInt>(3 * picture.Width()));
  }
  const uint64_t size = static_cast<uint64_t>(picture.Width()) << 16 ^ picture.Height();
  return size << 32 ^ sum;
}

}  // namespace

void TAutomaticPaste::Start(const std::string& caption) {
  TPlatformUi* ui = PlatformUi();
  if (ui == nullptr) {
    return;
  }
  if (!ui->SeesClipboardWithoutFocus() && !toldNeedsFocus_) {
    toldNeedsFocus_ = true;  // once a run is enough
    ui->ShowMessage(Translate("This desktop shows the clipboard to a program only while one of "
                              "its windows has the focus, so automatic paste takes only the "
                              "picture copied last, once you return to Torvel."),
                    caption, TMessageIcon::Information, TMessageButtons::Ok);
  }
  ui->ClearClipboard();
  RememberPictureLeft();
  on_ = true;
}

void TAutomaticPaste::RememberPictureLeft() {
  left_.reset();
  Bitmap picture;
  TPlatformUi* ui = PlatformUi();
  if (ui != nullptr && ui->ClipboardHasPicture() && read_(picture)) {
    left_ = PictureFingerprint(picture);
  }
}

bool TAutomaticPaste::HasNewPicture() {
  TPlatformUi* ui = PlatformUi();
  if (ui == nullptr || !ui->ClipboardHasPicture()) {
    left_.reset();
    return false;
  }
  if (!left_) {
    return true;
  }
  Bitmap picture;
  if (read_(picture) && PictureFingerprint(picture) == *left_) {
    return false;
  }
  left_.reset();  // the clipboard has moved on
  return true;
}

bool TAutomaticPaste::Take(Bitmap& picture) {
  if (!read_(picture)) {
    return false;
  }
  PlatformUi()->ClearClipboard();  // so that the same picture is not taken twice
  RememberPictureLeft();
  return true;
}

}  // namespace torvel
