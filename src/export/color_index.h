#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace torvel {

// Every pixel of alpha 0 is shown alike: as this one colour.
constexpr uint32_t kClearPixel = 0;

// A pixel of packed RGBA (red in the low byte) as a viewer shows it.
inline uint32_t ShownPixel(uint32_t pixel) {
  return (pixel >> 24) == 0 ? kClearPixel : pixel;
}

// Up to 256 distinct colours, each with its palette index in the order they were added: a small
// open-addressing table, as most palettes are looked up a pixel at a time.
class TColorIndex {
 public:
  static constexpr size_t kMostColors = 256;

  // False once a colour beyond the 256th turns up.
  bool Add(uint32_t color) {
    const size_t slot = Slot(color);
    if (used_[slot]) {
      return true;
    }
    if (colors_.size() == kMostColors) {
      return false;
    }
    used_[slot] = true;
    keys_[slot] = color;
    indices_[slot] = static_cast<uint8_t>(colors_.size());
    colors_.push_back(color);
    return true;
  }
  // Adds a palette's colours with their own indices; of colours listed twice, the first counts.
  void AddPalette(const std::vector<uint32_t>& palette) {
    for (size_t i = 0; i < palette.size() && i < kMostColors; ++i) {
      const size_t slot = Slot(palette[i]);
      if (!used_[slot]) {
        used_[slot] = true;
        keys_[slot] = palette[i];
        indices_[slot] = static_cast<uint8_t>(i);
      }
    }
  }
  // The colour's index, or -1 when it was never added.
  int Find(uint32_t color) const {
    const size_t slot = Slot(color);
    return used_[slot] ? indices_[slot] : -1;
  }
  // The colours given to Add, in their order.
  const std::vector<uint32_t>& Colors() const { return colors_; }

 private:
  static constexpr size_t kSlots = 1024;
  size_t Slot(uint32_t color) const {
    size_t slot = (color * 2654435761u) >> 22;
    while (used_[slot] && keys_[slot] != color) {
      slot = (slot + 1) % kSlots;
    }
    return slot;
  }
  std::array<bool, kSlots> used_{};
  std::array<uint32_t, kSlots> keys_{};
  std::array<uint8_t, kSlots> indices_{};
  std::vector<uint32_t> colors_;
};

}  // namespace torvel
