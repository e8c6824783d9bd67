#include "export/gif_palette.h"

#include <libimagequant.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "export/color_index.h"
#include "export/encoders.h"
#include "export/frame_area.h"
#include "platform/error_texts.h"

namespace torvel {

int TGifPalette::IndexOf(uint32_t color) const {
  for (size_t i = 0; i < Colors.size(); ++i) {
    if (Colors[i] == color) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

float TGifColorChoices::DitherLevel() const {
  return Dither ? std::clamp((Quality - 40) / 60.0f, 0.0f, 1.0f) : 0.0f;
}

int TGifColorChoices::ChangeTolerance() const {
  return (100 - Quality) / 20;
}

// Runs are made sparingly: on photographs and artwork whose every pixel changes, runs taken
// from neighbours lose more colour than they save bytes (those files fell below gifski's
// quality-size curve with a quarter of the scale's distance from 100).
int TGifColorChoices::RunTolerance() const {
  return (100 - Quality) / 10;
}

// libimagequant drops colours fast below some 60 on its own scale, which costs photographs more
// colour than it saves bytes; the scale is laid over its upper part instead: 100 stays 100, 40
// asks for 64 and 1 for 40.
int TGifColorChoices::PaletteQuality() const {
  return 40 + Quality * 6 / 10;
}

int TGifColorChoices::ShownTolerance(double paletteError) const {
  if (paletteError <= 0) {
    return 0;  // exact colours stay exact
  }
  // Some 1.4 times the palette's typical error per channel: a pixel shown that close is as good
  // as a new one, and storing it would cost bytes.
  return static_cast<int>(1.4 * std::sqrt(paletteError)) + (100 - Quality) / 20;
}

namespace {

constexpr int kGifColors = 256;

// Gives the palette an entry for transparency when it has none and there is room.
void KeepRoomForTransparency(TGifPalette& palette) {
  palette.Transparent = palette.IndexOf(kClearPixel);
  if (palette.Transparent < 0 && palette.Colors.size() < kGifColors) {
    palette.Transparent = static_cast<int>(palette.Colors.size());
    palette.Colors.push_back(kClearPixel);
  }
}

// The animation's colours, each kept exactly in one palette.
class TExactMapper : public TGifColorMapper {
 public:
  // Null when the frames have more colours than one palette holds with room for transparency
  // (or than it holds at all, when nothing is transparent).
  static std::unique_ptr<TExactMapper> Make(const TExportFrames& frames) {
    auto mapper = std::make_unique<TExactMapper>();
    std::vector<uint8_t> made;
    for (int k = 0; k < frames.Count(); ++k) {
      const auto* pixels = reinterpret_cast<const uint32_t*>(frames.Frame(k, made).data());
      uint32_t last = ~ShownPixel(pixels[0]);
      for (size_t i = 0; i < frames.PixelCount(); ++i) {
        const uint32_t pixel = ShownPixel(pixels[i]);
        if (pixel != last && !mapper->index_.Add(pixel)) {
          return nullptr;
        }
        last = pixel;
      }
    }
    mapper->palette_.Colors = mapper->index_.Colors();
    KeepRoomForTransparency(mapper->palette_);
    return mapper;
  }

  const TGifPalette& GlobalPalette() const override { return palette_; }
  double Error() const override { return 0; }
  std::unique_ptr<TGifColorMapper> Fork() const override {
    return std::make_unique<TExactMapper>(*this);
  }
  bool ChangesNearlyAll(int) const override { return false; }

  bool Map(const TGifPart& part, TGifPalette& palette, std::vector<uint8_t>& indices) override {
    palette = palette_;
    const auto* pixels = reinterpret_cast<const uint32_t*>(part.Rgba);
    indices.resize(size_t(part.Width) * part.Height);
    const uint8_t clear = static_cast<uint8_t>(std::max(palette_.Transparent, 0));
    for (size_t i = 0; i < indices.size(); ++i) {
      const uint32_t pixel = ShownPixel(pixels[i]);
      indices[i] = pixel == kClearPixel ? clear : static_cast<uint8_t>(index_.Find(pixel));
    }
    return true;
  }

 private:
  TColorIndex index_;
  TGifPalette palette_;
};

struct TLiqDeleter {
  void operator()(liq_attr* p) const { liq_attr_destroy(p); }
  void operator()(liq_image* p) const { liq_image_destroy(p); }
  void operator()(liq_histogram* p) const { liq_histogram_destroy(p); }
  void operator()(liq_result* p) const { liq_result_destroy(p); }
};
template <typename T>
using TLiqPtr = std::unique_ptr<T, TLiqDeleter>;

// The palette of a quantization, as its latest mapping left it, with an entry for transparency.
TGifPalette PaletteOf(liq_result* result) {
  const liq_palette* entries = liq_get_palette(result);
  TGifPalette palette;
  for (unsigned i = 0; i < entries->count; ++i) {
    const liq_color& c = entries->entries[i];
    palette.Colors.push_back(c.a == 0 ? kClearPixel
                                      : uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 |
                                            uint32_t(255) << 24);
  }
  KeepRoomForTransparency(palette);
  return palette;
}

// The mean squared error per channel of the part's visible pixels as the indices show them.
double MeanSquaredError(const TGifPart& part, const TGifPalette& palette,
                        const std::vector<uint8_t>& indices) {
  const auto* pixels = reinterpret_cast<const uint32_t*>(part.Rgba);
  double squares = 0;
  size_t counted = 0;
  for (size_t i = 0; i < indices.size(); ++i) {
    if (ShownPixel(pixels[i]) == kClearPixel) {
      continue;
    }
    const uint32_t shown = palette.Colors[indices[i]];
    for (int shift = 0; shift < 24; shift += 8) {
      const int d = int((pixels[i] >> shift) & 0xFF) - int((shown >> shift) & 0xFF);
      squares += d * d;
    }
    ++counted;
  }
  return counted == 0 ? 0 : squares / (3.0 * counted);
}

// A frame whose error with the palettes at hand is at least this many times what a palette of
// its own gives gets that palette: a local colour table costs up to 768 bytes, which pays off
// when the colours come clearly closer.
constexpr double kOwnPaletteGain = 0.7;
// A palette made for one frame serves the frames after it until its error grows this much.
constexpr double kFollowedPaletteDrift = 1.3;
// Only where the shared palette's error (mean squared error per channel) is at least this, some
// 36 dB, is a palette of its own worth its bytes: below it, the colours already look right.
constexpr double kLeastVisibleError = 16.0;
// A part this small costs less to store than a colour table of its own.
constexpr int kLeastOwnPalettePixels = 4096;

const liq_color kClearColor{0, 0, 0, 0};

// The animation quantized with libimagequant: one palette from the colours of everything that
// changes, and palettes of their own for the frames that one serves clearly worse.
class TQuantizingMapper : public TGifColorMapper {
 public:
  explicit TQuantizingMapper(const TGifColorChoices& choices) : choices_(choices) {}

  bool Learn(const TExportFrames& frames, const TExportProgress& progress, int totalSteps,
             std::string& error) {
    attr_.reset(liq_attr_create());
    if (!attr_ || liq_set_max_colors(attr_.get(), kGifColors - 1) != LIQ_OK ||
        liq_set_quality(attr_.get(), 0, choices_.PaletteQuality()) != LIQ_OK) {
      return false;
    }
    histogram_.reset(liq_histogram_create(attr_.get()));
    if (!histogram_ || liq_histogram_add_fixed_color(histogram_.get(), kClearColor, 0) != LIQ_OK ||
        !CountChanges(frames, progress, totalSteps, error)) {
      return false;
    }
    error = kOutOfMemory;
    return QuantizeShared();
  }

  std::unique_ptr<TGifColorMapper> Fork() const override {
    auto fork = std::make_unique<TQuantizingMapper>(choices_);
    fork->attr_.reset(liq_attr_copy(attr_.get()));
    fork->nearlyAll_ = nearlyAll_;
    if (!fork->attr_ || !fork->TakePalette(global_)) {
      return nullptr;
    }
    return fork;
  }

  bool ChangesNearlyAll(int k) const override { return nearlyAll_->at(size_t(k)); }

  const TGifPalette& GlobalPalette() const override { return global_; }
  double Error() const override { return mapped_ == 0 ? 0 : errors_ / mapped_; }

  bool Map(const TGifPart& part, TGifPalette& palette, std::vector<uint8_t>& indices) override {
    double error = 0;
    if (!Choose(part, palette, indices, error)) {
      return false;
    }
    errors_ += error;
    ++mapped_;
    return true;
  }

 private:
  // Maps the part with the palette that serves it best, and gives the error of that.
  bool Choose(const TGifPart& part, TGifPalette& palette, std::vector<uint8_t>& indices,
              double& error) {
    if (!Remap(shared_.get(), part, indices, palette, error)) {
      return false;
    }
    if (!toGlobal_.empty() && palette == sharedOwn_) {
      for (uint8_t& index : indices) {
        index = toGlobal_[index];
      }
      palette = global_;
    }
    if (error < kLeastVisibleError || part.Width * part.Height < kLeastOwnPalettePixels) {
      return true;
    }
    const double sharedError = error;
    std::vector<uint8_t> own;
    TGifPalette ownPalette;
    double ownError = 0;
    if (followed_ && Remap(followed_.get(), part, own, ownPalette, ownError) &&
        ownError < kOwnPaletteGain * sharedError &&
        ownError < kFollowedPaletteDrift * followedError_) {
      palette = std::move(ownPalette);
      indices.swap(own);
      error = ownError;
      return true;
    }
    if (sharedError < kFollowedPaletteDrift * refusedAt_) {
      return true;  // a palette of its own did no better on a frame much like this one
    }
    TLiqPtr<liq_result> made = Quantize(part);
    if (!made || !Remap(made.get(), part, own, ownPalette, ownError)) {
      return false;
    }
    if (ownError < kOwnPaletteGain * sharedError) {
      palette = std::move(ownPalette);
      indices.swap(own);
      error = ownError;
      followed_ = std::move(made);
      followedError_ = ownError;
      refusedAt_ = 0;
    } else {
      refusedAt_ = sharedError;
    }
    return true;
  }

  // Adds the first frame and then what changed in each frame to the histogram; the frames are
  // made one after another and let go of.
  bool CountChanges(const TExportFrames& frames, const TExportProgress& progress, int totalSteps,
                    std::string& error) {
    auto nearlyAll = std::make_shared<std::vector<bool>>();
    nearlyAll_ = nearlyAll;
    TFrameWalk walk(frames);
    for (int k = 0; k < frames.Count(); ++k) {
      const std::vector<uint8_t>& frame = walk.Next(k);
      const TRect area =
          k == 0 ? TRect{0, 0, frames.Width, frames.Height}
                 : ChangedArea(reinterpret_cast<const uint32_t*>(walk.Previous()->data()),
                               reinterpret_cast<const uint32_t*>(frame.data()), frames.Width,
                               frames.Height);
      nearlyAll->push_back(int64_t(area.Width()) * area.Height() * 10 >=
                           int64_t(frames.PixelCount()) * 9);
      error = kOutOfMemory;
      if (!area.IsEmpty()) {
        std::vector<const uint8_t*> rows;
        for (int y = area.Top; y < area.Bottom; ++y) {
          rows.push_back(frame.data() + (size_t(y) * frames.Width + area.Left) * 4);
        }
        TLiqPtr<liq_image> image(liq_image_create_rgba_rows(
            attr_.get(), reinterpret_cast<void**>(const_cast<uint8_t**>(rows.data())), area.Width(),
            area.Height(), 0));
        if (!image ||
            liq_histogram_add_image(histogram_.get(), attr_.get(), image.get()) != LIQ_OK) {
          return false;
        }
      }
      if (!KeepGoing(progress, k + 1, totalSteps, error)) {
        return false;
      }
    }
    return true;
  }

  // A result of exactly the palette's colours, for a fork: a result is not to be used on two
  // threads at once, and a histogram gives only one. Its entries may come in another order; the
  // fork then gives its indices in the palette's.
  bool TakePalette(const TGifPalette& palette) {
    TLiqPtr<liq_histogram> histogram(liq_histogram_create(attr_.get()));
    if (!histogram ||
        liq_set_max_colors(attr_.get(), static_cast<int>(palette.Colors.size())) != LIQ_OK) {
      return false;
    }
    for (const uint32_t color : palette.Colors) {
      const liq_color c{uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16),
                        uint8_t(color >> 24)};
      if (liq_histogram_add_fixed_color(histogram.get(), c, 0) != LIQ_OK) {
        return false;
      }
    }
    // One counted colour besides, as libimagequant quantizes nothing without one.
    const uint32_t first = palette.Colors.front();
    const liq_histogram_entry counted{
        {uint8_t(first), uint8_t(first >> 8), uint8_t(first >> 16), uint8_t(first >> 24)}, 1};
    liq_result* result = nullptr;
    if (liq_histogram_add_colors(histogram.get(), attr_.get(), &counted, 1, 0) != LIQ_OK ||
        liq_histogram_quantize(histogram.get(), attr_.get(), &result) != LIQ_OK) {
      return false;
    }
    shared_.reset(result);
    global_ = palette;
    sharedOwn_ = PaletteOf(result);
    toGlobal_.clear();
    for (const uint32_t color : sharedOwn_.Colors) {
      const int index = palette.IndexOf(color);
      if (index < 0) {
        return false;
      }
      toGlobal_.push_back(static_cast<uint8_t>(index));
    }
    return liq_set_max_colors(attr_.get(), kGifColors - 1) == LIQ_OK;
  }

  // The shared palette from the histogram.
  bool QuantizeShared() {
    liq_result* result = nullptr;
    if (liq_histogram_quantize(histogram_.get(), attr_.get(), &result) != LIQ_OK) {
      return false;
    }
    shared_.reset(result);
    global_ = PaletteOf(result);
    return true;
  }

  TLiqPtr<liq_image> ImageOf(const TGifPart& part) const {
    return TLiqPtr<liq_image>(
        liq_image_create_rgba(attr_.get(), part.Rgba, part.Width, part.Height, 0));
  }

  // Maps the part with the result's palette; the error is measured on what the mapping gives,
  // as libimagequant reports it only for a result's first mapping.
  bool Remap(liq_result* result, const TGifPart& part, std::vector<uint8_t>& indices,
             TGifPalette& palette, double& error) {
    TLiqPtr<liq_image> image = ImageOf(part);
    indices.resize(size_t(part.Width) * part.Height);
    if (!image || liq_set_dithering_level(result, choices_.DitherLevel()) != LIQ_OK ||
        liq_write_remapped_image(result, image.get(), indices.data(), indices.size()) != LIQ_OK) {
      return false;
    }
    palette = PaletteOf(result);
    error = MeanSquaredError(part, palette, indices);
    return true;
  }

  TLiqPtr<liq_result> Quantize(const TGifPart& part) {
    TLiqPtr<liq_image> image = ImageOf(part);
    liq_result* result = nullptr;
    if (!image || liq_image_add_fixed_color(image.get(), kClearColor) != LIQ_OK ||
        liq_image_quantize(image.get(), attr_.get(), &result) != LIQ_OK) {
      return nullptr;
    }
    return TLiqPtr<liq_result>(result);
  }

  TGifColorChoices choices_;
  double errors_ = 0;  // of all parts mapped so far
  int mapped_ = 0;
  TLiqPtr<liq_attr> attr_;
  TLiqPtr<liq_histogram> histogram_;
  std::shared_ptr<const std::vector<bool>> nearlyAll_;  // per frame, see ChangesNearlyAll
  TLiqPtr<liq_result> shared_;
  TGifPalette global_;
  // A fork's shared result has the global palette's colours in its own order: sharedOwn_, with
  // each entry's index in the global palette.
  TGifPalette sharedOwn_;
  std::vector<uint8_t> toGlobal_;
  TLiqPtr<liq_result> followed_;  // the palette made for a frame, kept for the ones after it
  double followedError_ = 0;
  // The shared palette's error where a palette of its own last did no better; it is tried again
  // once the shared palette serves clearly worse.
  double refusedAt_ = 0;
};

}  // namespace

std::unique_ptr<TGifColorMapper> MakeGifColorMapper(const TExportFrames& frames,
                                                    const TGifColorChoices& choices,
                                                    const TExportProgress& progress, int totalSteps,
                                                    std::string& error) {
  error = kOutOfMemory;
  if (auto exact = TExactMapper::Make(frames)) {
    if (!KeepGoing(progress, frames.Count(), totalSteps, error)) {
      return nullptr;
    }
    return exact;
  }
  auto quantizing = std::make_unique<TQuantizingMapper>(choices);
  if (!quantizing->Learn(frames, progress, totalSteps, error)) {
    return nullptr;
  }
  return quantizing;
}

}  // namespace torvel
