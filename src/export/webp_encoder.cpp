#include <webp/encode.h>
#include <webp/mux.h>

#include <new>

#include "export/encoders.h"
#include "platform/error_texts.h"

namespace torvel {
namespace {

struct TAnimEncoderCloser {
  void operator()(WebPAnimEncoder* encoder) const { WebPAnimEncoderDelete(encoder); }
};
using TAnimEncoderPtr = std::unique_ptr<WebPAnimEncoder, TAnimEncoderCloser>;

// One frame at the export scale in a WebPPicture, which frees itself.
class TWebPFrame {
 public:
  TWebPFrame() { WebPPictureInit(&picture_); }
  ~TWebPFrame() { WebPPictureFree(&picture_); }
  TWebPFrame(const TWebPFrame&) = delete;
  TWebPFrame& operator=(const TWebPFrame&) = delete;

  bool Import(const std::vector<uint8_t>& rgba, int width, int height) {
    WebPPictureFree(&picture_);
    picture_.use_argb = 1;
    picture_.width = width;
    picture_.height = height;
    return WebPPictureImportRGBA(&picture_, rgba.data(), width * 4) != 0;
  }
  WebPPicture* Get() { return &picture_; }

 private:
  WebPPicture picture_;
};

constexpr float kLosslessEffort = 25;

// Animated WebP through libwebp's animation encoder, which stores each frame as the rectangle
// that changed and picks the blending and disposal that make it smallest: lossless at quality
// 100, lossy below.
class TWebPEncoder : public TAnimationEncoder {
 public:
  bool EncodeFrames(const TExportFrames& frames, const TExportOptions& options,
                    const TExportProgress& progress, std::vector<uint8_t>& file,
                    std::string& error) override {
    const int scale = options.Scale;
    const int width = frames.Width * scale;
    const int height = frames.Height * scale;
    WebPAnimEncoderOptions animation;
    WebPConfig config;
    if (!WebPAnimEncoderOptionsInit(&animation) || !WebPConfigInit(&config)) {
      error = kUnexpectedError;
      return false;
    }
    animation.anim_params.loop_count = options.Loop ? 0 : 1;
    if (options.Quality >= TExportOptions::kBestQuality) {
      config.lossless = 1;
      // Lossless "quality" is the effort spent looking for a smaller encoding. With the
      // animation encoder choosing each frame's rectangle and blending, the effort of 25 gave
      // smaller files than the default of 75 on every animation of the export benchmark, in two
      // thirds the time.
      config.quality = kLosslessEffort;
    } else {
      // Lossy colour; the alpha of a transparent animation stays exact, as its key demands.
      config.lossless = 0;
      config.quality = static_cast<float>(options.Quality);
      config.alpha_quality = 100;
      config.alpha_compression = 1;
    }
    TAnimEncoderPtr encoder(WebPAnimEncoderNew(width, height, &animation));
    if (!encoder) {
      return false;
    }
    TWebPFrame frame;
    std::vector<uint8_t> made, scaled;
    int timestamp = 0;
    for (int k = 0; k < frames.Count(); ++k) {
      ScaleNearest(frames.Frame(k, made).data(), frames.Width, frames.Height, 4, scale, scaled);
      if (!frame.Import(scaled, width, height) ||
          !WebPAnimEncoderAdd(encoder.get(), frame.Get(), timestamp, &config)) {
        return false;
      }
      timestamp += options.DelayMs;
      if (!KeepGoing(progress, k + 1, frames.Count() + 1, error)) {
        return false;
      }
    }
    return Assemble(encoder.get(), timestamp, file, error);
  }

 private:
  static bool Assemble(WebPAnimEncoder* encoder, int endTime, std::vector<uint8_t>& file,
                       std::string& error) {
    WebPData data;
    WebPDataInit(&data);
    error = kOutOfMemory;
    if (!WebPAnimEncoderAdd(encoder, nullptr, endTime, nullptr) ||
        !WebPAnimEncoderAssemble(encoder, &data)) {
      return false;
    }
    bool copied = true;
    try {
      file.assign(data.bytes, data.bytes + data.size);
    } catch (const std::bad_alloc&) {
      copied = false;
    }
    WebPDataClear(&data);
    return copied;
  }
};

}  // namespace

std::unique_ptr<TAnimationEncoder> MakeWebPEncoder() {
  return std::make_unique<TWebPEncoder>();
}

}  // namespace torvel
