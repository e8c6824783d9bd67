#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "export/animation_encoder.h"

namespace torvel {

// A GIF colour table: packed RGBA entries (red in the low byte), and the entry that is
// transparent, or -1 when the table has none.
struct TGifPalette {
  std::vector<uint32_t> Colors;
  int Transparent = -1;

  // The entry of exactly this colour, or -1.
  int IndexOf(uint32_t color) const;
};

inline bool operator==(const TGifPalette& a, const TGifPalette& b) {
  return a.Colors == b.Colors && a.Transparent == b.Transparent;
}

// The pixels of one frame that are stored: a rectangle of RGBA rows in which the pixels the
// viewer already shows, and the transparent ones, have alpha 0.
struct TGifPart {
  const uint8_t* Rgba = nullptr;
  int Width = 0;
  int Height = 0;
};

// Gives the stored parts of the frames palette indices, one frame after the other. An
// animation of at most 256 colours keeps them exactly in one palette. Others are quantized with
// libimagequant: one palette for the whole animation, and where colours drift from frame to
// frame, palettes that follow them (made for a frame and kept for the frames after it while they
// serve them well), chosen by the error each gives. Every palette keeps an entry for
// transparency where it can, and alpha-0 pixels are given it.
class TGifColorMapper {
 public:
  virtual ~TGifColorMapper() = default;
  // The palette written as the file's global colour table.
  virtual const TGifPalette& GlobalPalette() const = 0;
  // The mean squared error per channel of the parts mapped so far; 0 when colours are exact.
  virtual double Error() const = 0;
  // Maps the part into indices with the palette chosen for it; false when memory runs out.
  virtual bool Map(const TGifPart& part, TGifPalette& palette, std::vector<uint8_t>& indices) = 0;
  // A mapper of its own for another thread, with the same global palette and nothing mapped
  // yet; null when it cannot be had.
  virtual std::unique_ptr<TGifColorMapper> Fork() const = 0;
  // Whether frame k changed nearly all over since the frame before, so that storing it whole
  // costs little more than storing what changed. Never for exact colours, which are cheap.
  virtual bool ChangesNearlyAll(int k) const = 0;
};

// How closely colours are kept. Quality 100 keeps them as closely as a GIF can. Lower values
// give up colour for size in four ways at once: libimagequant may use fewer colours, dithering
// (which costs many bytes) grows weaker, a pixel that changed a little is left as it was drawn,
// and a pixel close enough to its left or upper neighbour's colour takes that neighbour's index,
// which makes runs that compress well.
struct TGifColorChoices {
  int Quality = 100;
  bool Dither = true;

  float DitherLevel() const;
  // libimagequant's quality target for the palettes.
  int PaletteQuality() const;
  // The change in any channel below which a pixel is left as drawn, or taken from its neighbour.
  int ChangeTolerance() const;
  int RunTolerance() const;
  // How far (in any channel) from a changed pixel what the viewer shows may be and still stay,
  // given the mean squared error per channel of the palette.
  int ShownTolerance(double paletteError) const;
};

// Looks at every frame once (one progress step each) and makes the mapper for the animation;
// null with the reason when memory runs out or the progress cancels.
std::unique_ptr<TGifColorMapper> MakeGifColorMapper(const TExportFrames& frames,
                                                    const TGifColorChoices& choices,
                                                    const TExportProgress& progress, int totalSteps,
                                                    std::string& error);

}  // namespace torvel
