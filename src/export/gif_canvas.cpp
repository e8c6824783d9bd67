#include "export/gif_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "export/color_index.h"
#include "export/frame_area.h"

namespace torvel {
namespace {

int ChannelDistance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  }
  return most;
}

int SquaredDistance(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

}  // namespace

TGifCanvas::TGifCanvas(int width, int height, const TGifColorChoices& choices)
    : choices_(choices),
      width_(width),
      height_(height),
      tolerance_(choices.ChangeTolerance()),
      runTolerance_(choices.RunTolerance()),
      shown_(size_t(width) * height, kClearPixel),
      drawnFrom_(size_t(width) * height, kClearPixel),
      stored_(size_t(width) * height, 0) {}

bool TGifCanvas::Changed(uint32_t now, uint32_t drawnFrom) const {
  return tolerance_ == 0 ? now != drawnFrom : ChannelDistance(now, drawnFrom) > tolerance_;
}

// Whether a pixel the frame shows is transparent in the next: only clearing can show that.
bool TGifCanvas::TurnsClear(const uint32_t* frame, const uint32_t* next) const {
  for (size_t i = 0; next != nullptr && i < shown_.size(); ++i) {
    if (ShownPixel(next[i]) == kClearPixel && ShownPixel(frame[i]) != kClearPixel) {
      return true;
    }
  }
  return false;
}

// Marks the pixels the frame stores and gives the rectangle that holds them: the whole first
// frame; then the visible pixels that nothing shows yet or that changed. A frame cleared after
// it is shown clears its rectangle, which must then hold everything it shows.
TRect TGifCanvas::StoredArea(const uint32_t* frame, bool clearAfter) {
  TRect area = first_ ? TRect{0, 0, width_, height_} : TRect{};
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const size_t i = size_t(y) * width_ + x;
      const uint32_t pixel = ShownPixel(frame[i]);
      const bool visible = pixel != kClearPixel;
      stored_[i] =
          visible &&
          (shown_[i] == kClearPixel ||
           (Changed(pixel, drawnFrom_[i]) && ChannelDistance(pixel, shown_[i]) > shownTolerance_));
      if (stored_[i] || (clearAfter && visible)) {
        IncludePixel(area, x, y);
      }
    }
  }
  return area.IsEmpty() ? TRect{0, 0, 1, 1} : area;
}

bool TGifCanvas::Draw(const uint8_t* frame, const uint8_t* next, TGifColorMapper& mapper,
                      TGifFramePlan& plan) {
  const auto* pixels = reinterpret_cast<const uint32_t*>(frame);
  plan.ClearAfter = TurnsClear(pixels, reinterpret_cast<const uint32_t*>(next));
  shownTolerance_ = choices_.ShownTolerance(mapper.Error());
  plan.Area = StoredArea(pixels, plan.ClearAfter);
  CutPart(pixels, plan.Area);
  if (!mapper.Map({part_.data(), plan.Area.Width(), plan.Area.Height()}, plan.Palette,
                  plan.Keyed)) {
    return false;
  }
  Show(pixels, plan);
  MakePlain(plan.Area, plan);
  if (plan.Palette.Transparent < 0) {  // a full palette of opaque colours: all stored as such
    if (plan.Plain.empty()) {
      plan.Plain.swap(plan.Keyed);
    }
    plan.Keyed.clear();
  }
  if (plan.ClearAfter) {
    std::fill(shown_.begin(), shown_.end(), kClearPixel);
    std::fill(drawnFrom_.begin(), drawnFrom_.end(), kClearPixel);
  }
  first_ = false;
  return true;
}

// The stored pixels of the rectangle as RGBA; all others are zero, alpha 0.
void TGifCanvas::CutPart(const uint32_t* frame, const TRect& area) {
  part_.assign(size_t(area.Width()) * area.Height() * 4, 0);
  auto* part = reinterpret_cast<uint32_t*>(part_.data());
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      const size_t i = size_t(y) * width_ + x;
      if (stored_[i]) {
        part[size_t(y - area.Top) * area.Width() + x - area.Left] = frame[i];
      }
    }
  }
}

// Settles each pixel's index and shows the stored ones: a pixel not stored is transparent; a
// stored one close enough to its left or upper neighbour's colour takes that index.
void TGifCanvas::Show(const uint32_t* frame, TGifFramePlan& plan) {
  const TRect& area = plan.Area;
  const int clear = plan.Palette.Transparent;
  const auto close = [&](uint32_t pixel, size_t neighbour) {
    return plan.Keyed[neighbour] != clear &&
           ChannelDistance(pixel, plan.Palette.Colors[plan.Keyed[neighbour]]) <= runTolerance_;
  };
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      const size_t i = size_t(y) * width_ + x;
      const size_t j = size_t(y - area.Top) * area.Width() + x - area.Left;
      uint8_t& index = plan.Keyed[j];
      if (!stored_[i]) {
        index = clear >= 0 ? static_cast<uint8_t>(clear) : index;
        continue;
      }
      const uint32_t pixel = ShownPixel(frame[i]);
      if (runTolerance_ > 0 && x > area.Left && close(pixel, j - 1)) {
        index = plan.Keyed[j - 1];
      } else if (runTolerance_ > 0 && y > area.Top && close(pixel, j - area.Width())) {
        index = plan.Keyed[j - area.Width()];
      }
      // What the viewer shows, drawn from an earlier palette, may come closer than this one.
      if (clear >= 0 && shown_[i] != kClearPixel &&
          SquaredDistance(pixel, shown_[i]) <= SquaredDistance(pixel, plan.Palette.Colors[index])) {
        index = static_cast<uint8_t>(clear);
        stored_[i] = 0;
      } else {
        shown_[i] = plan.Palette.Colors[index];
      }
      drawnFrom_[i] = pixel;
    }
  }
}

// The keyed pixels with those the viewer shows already given their own colour, where the
// palette has it: longer runs of one index compress better in some frames.
void TGifCanvas::MakePlain(const TRect& area, TGifFramePlan& plan) const {
  TColorIndex index;
  index.AddPalette(plan.Palette.Colors);
  plan.Plain = plan.Keyed;
  bool differs = false;
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      const size_t i = size_t(y) * width_ + x;
      const int own = stored_[i] || shown_[i] == kClearPixel ? -1 : index.Find(shown_[i]);
      if (own >= 0) {
        plan.Plain[size_t(y - area.Top) * area.Width() + x - area.Left] = static_cast<uint8_t>(own);
        differs = true;
      }
    }
  }
  if (!differs) {
    plan.Plain.clear();
  }
}

}  // namespace torvel
