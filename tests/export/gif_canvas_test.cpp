// Which pixels each GIF frame stores, and how, on small frames of a few exact colours.
#include "export/gif_canvas.h"

#include <gtest/gtest.h>

#include "export/color_index.h"

namespace torvel {
namespace {

constexpr uint32_t kOpaque = 0xFF000000;

// Frames of w x h pixels, all of one grey but for the pixels given per frame.
TExportFrames Frames(int w, int h, const std::vector<std::vector<std::pair<int, uint32_t>>>& dots) {
  TExportFrames frames;
  frames.Width = w;
  frames.Height = h;
  for (const auto& frameDots : dots) {
    std::vector<uint32_t> pixels(size_t(w) * h, kOpaque | 0x808080);
    for (const auto& [i, color] : frameDots) {
      pixels[size_t(i)] = color;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
    frames.Rgba.emplace_back(bytes, bytes + pixels.size() * 4);
  }
  return frames;
}

std::vector<TGifFramePlan> Plan(const TExportFrames& frames, int quality) {
  const TGifColorChoices choices{quality, false};
  std::string error;
  auto mapper = MakeGifColorMapper(frames, choices, nullptr, 1, error);
  EXPECT_TRUE(mapper) << error;
  TGifCanvas canvas(frames.Width, frames.Height, choices);
  std::vector<TGifFramePlan> plans(size_t(frames.Count()));
  for (int k = 0; k < frames.Count(); ++k) {
    const uint8_t* next = k + 1 < frames.Count() ? frames.Rgba[size_t(k) + 1].data() : nullptr;
    EXPECT_TRUE(canvas.Draw(frames.Rgba[size_t(k)].data(), next, *mapper, plans[size_t(k)]));
  }
  return plans;
}

// A pixel that drifts a level a frame stays as drawn until it is more than the tolerance away
// from the pixel it was drawn from; at quality 100 every change is stored.
TEST(GifCanvas, SlowDriftsAreStoredOnceTheyAddUp) {
  std::vector<std::vector<std::pair<int, uint32_t>>> dots;
  for (uint32_t level = 100; level <= 104; ++level) {
    dots.push_back({{5, kOpaque | level}});
  }
  const TExportFrames frames = Frames(4, 3, dots);
  const TRect dot{1, 1, 2, 2};
  const std::vector<TGifFramePlan> best = Plan(frames, 100);
  for (int k = 1; k < 5; ++k) {
    EXPECT_EQ(best[size_t(k)].Area, dot) << "frame " << k;
  }
  const std::vector<TGifFramePlan> coarse = Plan(frames, 60);  // changes of 2 levels stay
  const TRect nothing{0, 0, 1, 1};
  EXPECT_EQ(coarse[1].Area, nothing);
  EXPECT_EQ(coarse[2].Area, nothing);
  EXPECT_EQ(coarse[3].Area, dot) << "3 levels from the pixel drawn";
  EXPECT_EQ(coarse[4].Area, nothing) << "1 level from the pixel drawn anew";
}

// A pixel that turns transparent in the next frame can only be shown by clearing: the frame is
// cleared after it is shown, and so stores everything it shows.
TEST(GifCanvas, AFrameBeforeAPixelTurnsClearHoldsAllItShows) {
  const TExportFrames frames = Frames(4, 3, {{}, {{0, 0}}, {{0, 0}}});
  const std::vector<TGifFramePlan> plans = Plan(frames, 100);
  EXPECT_TRUE(plans[0].ClearAfter);
  EXPECT_FALSE(plans[1].ClearAfter);
  EXPECT_EQ(plans[1].Area, (TRect{0, 0, 4, 3})) << "all is stored again after the clearing";
  const int clear = plans[1].Palette.Transparent;
  ASSERT_GE(clear, 0);
  EXPECT_EQ(plans[1].Keyed[0], clear);
  EXPECT_EQ(plans[2].Area, (TRect{0, 0, 1, 1}));
}

// Pixels the viewer shows already are transparent in one way of storing the frame and their own
// colour in the other.
TEST(GifCanvas, UnchangedPixelsAreStoredTransparentOrAsTheirOwnColour) {
  constexpr uint32_t kRed = kOpaque | 0x0000FF;
  const TExportFrames frames =
      Frames(3, 1, {{}, {{1, kRed}}, {{0, kOpaque}, {1, kRed}, {2, kOpaque}}});
  const TGifFramePlan last = Plan(frames, 100)[2];
  ASSERT_EQ(last.Area, (TRect{0, 0, 3, 1}));
  const auto black = uint8_t(last.Palette.IndexOf(kOpaque));
  const auto red = uint8_t(last.Palette.IndexOf(kRed));
  const auto clear = uint8_t(last.Palette.Transparent);
  EXPECT_EQ(last.Keyed, (std::vector<uint8_t>{black, clear, black}));
  EXPECT_EQ(last.Plain, (std::vector<uint8_t>{black, red, black}));
}

TEST(ColorIndex, APaletteWithAColourTwiceFindsItsFirstEntry) {
  TColorIndex index;
  index.AddPalette({7, 9, 7, 3});
  EXPECT_EQ(index.Find(7), 0);
  EXPECT_EQ(index.Find(3), 3);
  EXPECT_EQ(index.Find(5), -1);
}

}  // namespace
}  // namespace torvel
