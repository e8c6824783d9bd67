#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "export/gif_palette.h"
#include "platform/geometry.h"

namespace torvel {

struct TMapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using TMapPtr = std::unique_ptr<ColorMapObject, TMapDeleter>;

// A GIF colour map of the palette, padded to a power of two entries.
TMapPtr MakeMap(const TGifPalette& palette);

// A giflib writer into memory, closed however the export ends.
class TGifWriter {
 public:
  explicit TGifWriter(std::vector<uint8_t>& out);
  ~TGifWriter() { Close(); }
  TGifWriter(const TGifWriter&) = delete;
  TGifWriter& operator=(const TGifWriter&) = delete;

  bool Close();
  bool PutScreen(int width, int height, const ColorMapObject* map);
  bool PutLoop();
  bool PutControl(int disposal, int delay, int transparent);
  // An image block encoded before, from its descriptor to its last data block.
  void PutEncodedImage(const std::vector<uint8_t>& block) {
    out_.insert(out_.end(), block.begin(), block.end());
  }
  bool PutImage(const TRect& area, const ColorMapObject* map, std::vector<uint8_t>& pixels);

 private:
  std::vector<uint8_t>& out_;
  GifFileType* gif_ = nullptr;
};

// The image block (descriptor, colour map, compressed pixels) of a rectangle of palette indices,
// encoded alone, so that the smaller of two ways to store a frame can be written as it is: with
// its own map, or null for the global one. Empty when memory runs out.
std::vector<uint8_t> EncodeImage(std::vector<uint8_t>& pixels, const TRect& area,
                                 const ColorMapObject* global, const ColorMapObject* own);

}  // namespace torvel
