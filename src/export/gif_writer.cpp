/*
 * Writes a GIF into a byte vector in memory through giflib. TGifWriter opens giflib with a
 * callback that appends to the vector, and callers put the screen descriptor, the loop extension,
 * control extensions and images in file order before Close writes the trailer. MakeMap turns a
 * palette into a giflib colour map. EncodeImage runs a throwaway writer over a single rectangle
 * and cuts out just its image block, which PutEncodedImage can later splice into the real file.
 */
#include "export/gif_writer.h"

namespace torvel {
namespace {

// giflib's output callback: UserData is the vector passed to EGifOpen. Catching here keeps a
// failed allocation from unwinding through the C library.
int AppendToVector(GifFileType* gif, const GifByteType* bytes, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  try {
    out->insert(out->end(), bytes, bytes + size);
    return size;
  } catch (...) {
    return 0;  // giflib reports a write error
  }
}

}  // namespace

// The table is the smallest power of two that is at least 2 and holds every colour, so 5 colours
// give 8 entries, with the spare ones black. Red is taken from the low byte.
TMapPtr MakeMap(const TGifPalette& palette) {
  int size = 2;
  while (size < static_cast<int>(palette.Colors.size())) {
    size *= 2;
  }
  std::vector<GifColorType> colors(size, GifColorType{0, 0, 0});
  for (size_t i = 0; i < palette.Colors.size(); ++i) {
    const uint32_t c = palette.Colors[i];
    colors[i] = {GifByteType(c), GifByteType(c >> 8), GifByteType(c >> 16)};
  }
  return TMapPtr(GifMakeMapObject(size, colors.data()));
}

TGifWriter::TGifWriter(std::vector<uint8_t>& out) : out_(out) {
  int error = 0;
  // If EGifOpen fails, gif_ stays null, so PutScreen returns false and Close returns true. Version
  // 89 is set because the writer emits extensions.
  gif_ = EGifOpen(&out, AppendToVector, &error);
  if (gif_ != nullptr) {
    EGifSetGifVersion(gif_, true);
  }
}

bool TGifWriter::Close() {
  int error = 0;
  // Close can be called more than once, and the destructor calls it again.
  const bool closed = gif_ == nullptr || EGifCloseFile(gif_, &error) == GIF_OK;
  gif_ = nullptr;
  return closed;
}

bool TGifWriter::PutScreen(int width, int height, const ColorMapObject* map) {
  return gif_ != nullptr && EGifPutScreenDesc(gif_, width, height, 8, 0, map) == GIF_OK;
}

// This dereferences gif_ unchecked, like PutControl and PutImage, so it relies on PutScreen having
// succeeded. The NETSCAPE2.0 sub-block is 1 followed by a little-endian loop count of 0, which
// means loop forever.
bool TGifWriter::PutLoop() {
  const uint8_t forever[3] = {1, 0, 0};
  return EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(gif_, 3, forever) == GIF_OK &&
         EGifPutExtensionTrailer(gif_) == GIF_OK;
}

bool TGifWriter::PutControl(int disposal, int delay, int transparent) {
  // The fields are disposal, user input, delay in hundredths of a second, and the transparent
  // index, where -1 means none.
  GraphicsControlBlock control{disposal, false, delay, transparent};
  GifByteType bytes[4];
  EGifGCBToExtension(&control, bytes);
  return EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, bytes) == GIF_OK;
}

bool TGifWriter::PutImage(const TRect& area, const ColorMapObject* map,
                          std::vector<uint8_t>& pixels) {
  if (EGifPutImageDesc(gif_, area.Left, area.Top, area.Width(), area.Height(), false, map) !=
      GIF_OK) {
    return false;
  }
  for (int y = 0; y < area.Height(); ++y) {
    if (EGifPutLine(gif_, pixels.data() + size_t(y) * area.Width(), area.Width()) != GIF_OK) {
      return false;
    }
  }
  return true;
}

std::vector<uint8_t> EncodeImage(std::vector<uint8_t>& pixels, const TRect& area,
                                 const ColorMapObject* global, const ColorMapObject* own) {
  // The global map sets the code size of a frame without a map of its own.
  std::vector<uint8_t> out;
  TGifWriter writer(out);
  if (!writer.PutScreen(area.Right, area.Bottom, global) || !writer.PutImage(area, own, pixels) ||
      !writer.Close()) {
    return {};
  }
  // Skips 13 bytes (a 6-byte header plus the 7-byte screen descriptor) and 3 bytes per global
  // entry, so 256 entries give 781. The last byte dropped is the one-byte trailer.
  const size_t start = 13 + 3 * size_t(global->ColorCount);         // after header and screen
  return std::vector<uint8_t>(out.begin() + start, out.end() - 1);  // without the trailer
}

}  // namespace torvel
