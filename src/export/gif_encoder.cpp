#include <algorithm>
#include <cmath>

#include "export/encoders.h"
#include "export/gif_canvas.h"
#include "export/gif_palette.h"
#include "export/gif_writer.h"
#include "platform/error_texts.h"

namespace torvel {
namespace {

// Each frame's delay in hundredths of a second, rounded so that the total time stays right.
int DelayOf(int frame, int delayMs) {
  const auto at = [delayMs](int k) { return std::lround(int64_t{k} * delayMs / 10.0); };
  return static_cast<int>(at(frame + 1) - at(frame));
}

class TGifEncoder : public TAnimationEncoder {
 public:
  bool EncodeFrames(const TExportFrames& frames, const TExportOptions& options,
                    const TExportProgress& progress, std::vector<uint8_t>& file,
                    std::string& error) override {
    const int steps = 2 * frames.Count();
    const TGifColorChoices choices{options.Quality, options.Dither};
    std::unique_ptr<TGifColorMapper> mapper =
        MakeGifColorMapper(frames, choices, progress, steps, error);
    if (!mapper) {
      return false;
    }
    scale_ = options.Scale;
    error = kOutOfMemory;
    file.clear();
    TGifWriter writer(file);
    global_ = mapper->GlobalPalette();
    globalMap_ = MakeMap(global_);
    if (!globalMap_ ||
        !writer.PutScreen(frames.Width * scale_, frames.Height * scale_, globalMap_.get()) ||
        (options.Loop && !writer.PutLoop())) {
      return false;
    }
    TGifCanvas canvas(frames.Width, frames.Height, choices);
    TFrameLookahead walk(frames);
    for (int k = 0; k < frames.Count(); ++k) {
      const std::vector<uint8_t>& frame = walk.Move(k);
      TGifFramePlan plan;
      if (!canvas.Draw(frame.data(), walk.Next() ? walk.Next()->data() : nullptr, *mapper, plan) ||
          !Put(writer, plan, DelayOf(k, options.DelayMs)) ||
          !KeepGoing(progress, frames.Count() + k + 1, steps, error)) {
        return false;
      }
    }
    return writer.Close();
  }

 private:
  // Writes the frame the smaller of its two ways, at the export's scale.
  bool Put(TGifWriter& writer, TGifFramePlan& plan, int delay) const {
    const TMapPtr ownMap = plan.Palette == global_ ? nullptr : MakeMap(plan.Palette);
    const TRect& a = plan.Area;
    const TRect scaled{a.Left * scale_, a.Top * scale_, a.Right * scale_, a.Bottom * scale_};
    std::vector<uint8_t> best;
    for (std::vector<uint8_t>* pixels : {&plan.Keyed, &plan.Plain}) {
      if (pixels->empty()) {
        continue;
      }
      std::vector<uint8_t> enlarged;
      if (scale_ > 1) {
        ScaleNearest(pixels->data(), a.Width(), a.Height(), 1, scale_, enlarged);
        pixels->swap(enlarged);
      }
      std::vector<uint8_t> block = EncodeImage(*pixels, scaled, globalMap_.get(), ownMap.get());
      if (block.empty()) {
        return false;
      }
      if (best.empty() || block.size() < best.size()) {
        best.swap(block);
      }
    }
    if (!writer.PutControl(plan.ClearAfter ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT, delay,
                           plan.Palette.Transparent)) {
      return false;
    }
    writer.PutEncodedImage(best);
    return true;
  }

  int scale_ = 1;
  TGifPalette global_;
  TMapPtr globalMap_;
};

}  // namespace

std::unique_ptr<TAnimationEncoder> MakeGifEncoder() {
  return std::make_unique<TGifEncoder>();
}

}  // namespace torvel
