/*
 * Draws every frame side by side into one opaque 24-bit bitmap and writes it as a BMP or a PNG.
 * Each frame is scaled by nearest neighbour and then copied into its own column with the alpha
 * dropped. Progress advances once per frame, with one step left over for the final encoding.
 */
#include "export/encoders.h"
#include "platform/bmp.h"
#include "platform/error_texts.h"
#include "platform/png_io.h"

namespace torvel {
namespace {

// The frames side by side in one opaque picture, the form Paste Special reads back as a strip.
class TStripEncoder : public TAnimationEncoder {
 public:
  explicit TStripEncoder(bool bmp) : bmp_(bmp) {}

  bool EncodeFrames(const TExportFrames& frames, const TExportOptions& options,
                    const TExportProgress& progress, std::vector<uint8_t>& file,
                    std::string& error) override {
    const int scale = options.Scale;
    // Computed in 64 bits so that a long strip fails the check instead of overflowing. For
    // example, a 1000-pixel frame at scale 8 over 300 frames gives 2,400,000.
    const int64_t width = int64_t{frames.Width} * scale * frames.Count();
    Bitmap strip;
    if (width > INT32_MAX || !strip.Resize(static_cast<int>(width), frames.Height * scale)) {
      return false;
    }
    std::vector<uint8_t> made, scaled;
    for (int k = 0; k < frames.Count(); ++k) {
      ScaleNearest(frames.Frame(k, made).data(), frames.Width, frames.Height, 4, scale, scaled);
      PutFrame(scaled, k * frames.Width * scale, frames.Width * scale, strip);
      // The total is Count() + 1, so the last step belongs to the encoding below.
      if (!KeepGoing(progress, k + 1, frames.Count() + 1, error)) {
        return false;
      }
    }
    // Set before encoding so that a failure of either encoder returns with this reason.
    error = kOutOfMemory;
    file = bmp_ ? EncodeBmp(strip) : std::vector<uint8_t>();
    return bmp_ ? !file.empty() : EncodePng(strip, file);
  }

 private:
  // The strip's rows are 3 bytes per pixel in blue, green, red order. The scaled frame is width
  // pixels wide and as tall as the strip.
  static void PutFrame(const std::vector<uint8_t>& rgba, int left, int width, Bitmap& strip) {
    for (int y = 0; y < strip.Height(); ++y) {
      const uint8_t* from = rgba.data() + size_t(y) * width * 4;
      uint8_t* to = strip.Row(y) + size_t(left) * 3;
      for (int x = 0; x < width; ++x, from += 4, to += 3) {
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
      }
    }
  }

  bool bmp_;
};

}  // namespace

std::unique_ptr<TAnimationEncoder> MakeStripEncoder(bool bmp) {
  return std::make_unique<TStripEncoder>(bmp);
}

}  // namespace torvel
