#pragma once

#include <cstdint>
#include <vector>

#include "export/gif_palette.h"
#include "platform/geometry.h"

namespace torvel {

// One frame as it is stored: its rectangle, what becomes of it before the next frame, its
// palette, and its pixels as palette indices in two ways that show the same.
struct TGifFramePlan {
  TRect Area;
  bool ClearAfter = false;  // the rectangle is cleared once the frame has been shown
  TGifPalette Palette;
  // Pixels the viewer shows already, and transparent ones, are the transparent entry; empty
  // when the palette has none.
  std::vector<uint8_t> Keyed;
  // Pixels the viewer shows already are their own colour where the palette has it exactly;
  // empty when no pixel is.
  std::vector<uint8_t> Plain;
};

// What a viewer shows of the GIF so far, and the frame pixels it was drawn from. It decides
// which pixels each frame stores: those that changed since they were drawn, unless what the
// viewer shows is as close to the new pixel as the palettes come anyway. With a tolerance, a
// pixel that changed by at most that much in each channel stays as drawn; as the change is
// measured from the pixel that was drawn, slow drifts are stored once they add up. With a run
// tolerance, a stored pixel that close to its left or upper neighbour's colour takes its index.
class TGifCanvas {
 public:
  TGifCanvas(int width, int height, const TGifColorChoices& choices);

  // Plans the frame (RGBA), given the frame after it (null after the last) and shows it.
  // False when memory runs out.
  bool Draw(const uint8_t* frame, const uint8_t* next, TGifColorMapper& mapper,
            TGifFramePlan& plan);

 private:
  bool Changed(uint32_t now, uint32_t drawnFrom) const;
  bool TurnsClear(const uint32_t* frame, const uint32_t* next) const;
  TRect StoredArea(const uint32_t* frame, bool clearAfter);
  void CutPart(const uint32_t* frame, const TRect& area);
  void Show(const uint32_t* frame, TGifFramePlan& plan);
  void MakePlain(const TRect& area, TGifFramePlan& plan) const;

  TGifColorChoices choices_;
  int width_;
  int height_;
  int tolerance_;
  int shownTolerance_ = 0;  // follows the mapper's error so far
  int runTolerance_;
  bool first_ = true;
  std::vector<uint32_t> shown_;      // what the viewer shows; kClearPixel where nothing
  std::vector<uint32_t> drawnFrom_;  // the frame pixel each shown pixel was drawn from
  std::vector<uint8_t> stored_;      // whether the frame being planned stores each pixel
  std::vector<uint8_t> part_;        // the stored rectangle's RGBA
};

}  // namespace torvel
