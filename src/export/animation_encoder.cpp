/*
 * Chooses an encoder for each export format, runs it over the frames and writes the file, and
 * estimates an export's size by encoding a sample of the frames. Encode is the shared entry point:
 * it checks that there are frames and that the scaled size is allowed before calling the format's
 * EncodeFrames. ExportAnimationFile and EstimateExportBytes both go through MakeEncoder and
 * Encode, and each of them catches allocation failure itself.
 */
#include "export/animation_encoder.h"

#include <algorithm>
#include <new>

#include "cells/animation_io.h"
#include "export/encoders.h"
#include "platform/error_texts.h"
#include "services/general.h"
#include "services/paths.h"

namespace torvel {

bool TAnimationEncoder::Encode(const TExportFrames& frames, const TExportOptions& options,
                               const TExportProgress& progress, std::vector<uint8_t>& file,
                               std::string& error) {
  // Set before the checks, so an empty animation or a refused scaled size returns false with the
  // out-of-memory text; EncodeFrames may replace it with its own reason.
  error = kOutOfMemory;
  return frames.Count() > 0 && ScaledSizeAllowed(frames, options.Scale) &&
         EncodeFrames(frames, options, progress, file, error);
}

std::unique_ptr<TAnimationEncoder> MakeEncoder(TExportFormat format) {
  switch (format) {
    case TExportFormat::Gif:
      return MakeGifEncoder();
    case TExportFormat::WebP:
      return MakeWebPEncoder();
    case TExportFormat::Apng:
      return MakeApngEncoder();
    case TExportFormat::PngStrip:
      return MakeStripEncoder(false);
    case TExportFormat::BmpStrip:
      return MakeStripEncoder(true);
  }
  return nullptr;
}

bool FormatOfFileName(const std::string& fileName, bool preferStrip, TExportFormat& format) {
  const std::string extension = UpperCase(TPaths::ExtensionOf(fileName));
  if (extension == "GIF") {
    format = TExportFormat::Gif;
  } else if (extension == "WEBP") {
    format = TExportFormat::WebP;
  } else if (extension == "APNG") {
    format = TExportFormat::Apng;
  } else if (extension == "PNG") {
    // A .png name may be either an image strip or an animated PNG, and preferStrip decides which
    // one.
    format = preferStrip ? TExportFormat::PngStrip : TExportFormat::Apng;
  } else if (extension == "BMP") {
    format = TExportFormat::BmpStrip;
  } else {
    return false;
  }
  return true;
}

bool KeepGoing(const TExportProgress& progress, int done, int total, std::string& error) {
  // An empty progress callback never cancels; a callback that returns false stops the encoding and
  // leaves the cancelled text in error.
  if (progress && !progress(done, total)) {
    error = kTaskCancelled;
    return false;
  }
  return true;
}

bool ExportAnimationFile(const TExportFrames& frames, const TExportOptions& options,
                         TExportFormat format, const std::string& fileName,
                         const TExportProgress& progress, std::string& error) {
  error = kOutOfMemory;
  try {
    std::vector<uint8_t> file;
    std::unique_ptr<TAnimationEncoder> encoder = MakeEncoder(format);
    if (!encoder || !encoder->Encode(frames, options, progress, file, error)) {
      return false;
    }
    return WriteFileReporting(fileName, file, error);
  } catch (const std::bad_alloc&) {
    error = kOutOfMemory;
    return false;
  }
}

namespace {

// The first count frames of an animation, made as the whole animation makes them.
TExportFrames FirstFrames(const TExportFrames& frames, int count) {
  TExportFrames first;
  first.Width = frames.Width;
  first.Height = frames.Height;
  first.Transparent = frames.Transparent;
  // Frames made on demand share the maker and only limit how many are made; stored frames are
  // copied, so count must not exceed the number stored.
  if (frames.Make) {
    first.Make = frames.Make;
    first.MadeCount = count;
  } else {
    first.Rgba.assign(frames.Rgba.begin(), frames.Rgba.begin() + count);
  }
  return first;
}

// As many frames as the pixels allow are encoded, not just a few: a palette learnt from a few
// frames serves them more closely than the whole animation's serves all, so a short sample
// stores more of each frame than the file does.

}  // namespace

int64_t EstimateExportBytes(const TExportFrames& frames, const TExportOptions& options,
                            TExportFormat format, int64_t pixels) {
  if (frames.Count() < 1) {
    return -1;
  }
  const int64_t framePixels = std::max<int64_t>(int64_t(frames.PixelCount()), 1);
  const int most = frames.Count();
  // Samples as many frames as the pixel budget holds, at least two when there are two, and at most
  // all of them; e.g. 100x100 frames, 10 frames and pixels 50000 give a sample of 5.
  const int sample =
      static_cast<int>(std::clamp<int64_t>(pixels / framePixels, std::min(2, most), most));
  const auto bytesOf = [&](int count) -> int64_t {
    std::vector<uint8_t> file;
    std::string error;
    std::unique_ptr<TAnimationEncoder> encoder = MakeEncoder(format);
    try {
      return encoder && encoder->Encode(FirstFrames(frames, count), options, nullptr, file, error)
                 ? int64_t(file.size())
                 : -1;
    } catch (const std::bad_alloc&) {
      return -1;
    }
  };
  const int64_t all = bytesOf(sample);
  // A sample covering every frame gives the exact size; a failed encode gives -1.
  if (sample >= frames.Count() || all < 0) {
    return all;
  }
  // The first frame is stored whole; the others mostly as what changed.
  const int64_t first = bytesOf(1);
  // The sample holds at least two frames here, so the division is never by zero. With all = 5000
  // bytes for 5 frames and first = 2000, each later frame costs 750 bytes, so 10 frames estimate
  // 5000 + 750 * 5 = 8750 bytes. If the single-frame encode fails, the sample's average per frame
  // is used instead.
  const double later = first < 0 ? double(all) / sample : double(all - first) / (sample - 1);
  return all + static_cast<int64_t>(later * (frames.Count() - sample));
}

}  // namespace torvel
