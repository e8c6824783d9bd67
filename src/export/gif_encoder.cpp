#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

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

// One frame as it is written: its control block's values and its image block.
struct TEncodedFrame {
  bool ClearAfter = false;
  int Transparent = -1;
  std::vector<uint8_t> Block;
};

// A run of frames encoded on a thread of its own, from a canvas that starts empty, with a mapper
// of its own.
struct TSegment {
  int First = 0;
  int End = 0;
  std::unique_ptr<TGifColorMapper> Mapper;
  std::vector<TEncodedFrame> Frames;
  std::atomic<bool> Done{false};
  bool Failed = false;
};

// A segment is at least this long: each begins with a frame stored whole.
constexpr int kLeastSegmentFrames = 8;

// Where segments begin, one a core: at frames of an opaque animation that changed nearly all
// over, which a new segment stores whole at little cost, as near as can be to even shares.
std::vector<int> SegmentStarts(const TExportFrames& frames, const TGifColorMapper& mapper) {
  std::vector<int> starts{0};
  const int count = frames.Count();
  const int cores = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  const int shares = std::min(cores, count / kLeastSegmentFrames);
  if (frames.Transparent || shares < 2) {
    return starts;
  }
  for (int s = 1; s < shares; ++s) {
    const int aim = s * count / shares;
    const int reach = count / (2 * shares);
    for (int d = 0; d <= reach; ++d) {
      const int k = mapper.ChangesNearlyAll(aim - d)                      ? aim - d
                    : aim + d < count && mapper.ChangesNearlyAll(aim + d) ? aim + d
                                                                          : -1;
      if (k >= starts.back() + kLeastSegmentFrames && count - k >= kLeastSegmentFrames) {
        starts.push_back(k);
        break;
      }
    }
  }
  return starts;
}

class TGifEncoder : public TAnimationEncoder {
 public:
  bool EncodeFrames(const TExportFrames& frames, const TExportOptions& options,
                    const TExportProgress& progress, std::vector<uint8_t>& file,
                    std::string& error) override {
    const int steps = 2 * frames.Count();
    choices_ = {options.Quality, options.Dither};
    std::unique_ptr<TGifColorMapper> mapper =
        MakeGifColorMapper(frames, choices_, progress, steps, error);
    if (!mapper) {
      return false;
    }
    scale_ = options.Scale;
    delayMs_ = options.DelayMs;
    error = kOutOfMemory;
    global_ = mapper->GlobalPalette();
    globalMap_ = MakeMap(global_);
    std::vector<std::unique_ptr<TSegment>> segments = Split(frames, std::move(mapper));
    if (!globalMap_ || segments.empty() || !EncodeSegments(frames, segments, progress, error)) {
      return false;
    }
    file.clear();
    TGifWriter writer(file);
    if (!writer.PutScreen(frames.Width * scale_, frames.Height * scale_, globalMap_.get()) ||
        (options.Loop && !writer.PutLoop())) {
      return false;
    }
    int k = 0;
    for (const auto& segment : segments) {
      for (TEncodedFrame& frame : segment->Frames) {
        if (!writer.PutControl(frame.ClearAfter ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT,
                               DelayOf(k++, delayMs_), frame.Transparent)) {
          return false;
        }
        writer.PutEncodedImage(frame.Block);
        std::vector<uint8_t>().swap(frame.Block);  // given back as it is written
      }
    }
    return writer.Close();
  }

 private:
  // The segments, each with its mapper; a single one when no other mapper can be had.
  static std::vector<std::unique_ptr<TSegment>> Split(const TExportFrames& frames,
                                                      std::unique_ptr<TGifColorMapper> mapper) {
    const std::vector<int> starts = SegmentStarts(frames, *mapper);
    std::vector<std::unique_ptr<TSegment>> segments;
    for (size_t s = 0; s < starts.size(); ++s) {
      auto segment = std::make_unique<TSegment>();
      segment->First = starts[s];
      segment->End = s + 1 < starts.size() ? starts[s + 1] : frames.Count();
      segment->Mapper = s == 0 ? nullptr : mapper->Fork();
      if (s > 0 && !segment->Mapper) {
        segments.resize(1);
        segments[0]->End = frames.Count();
        break;
      }
      segments.push_back(std::move(segment));
    }
    segments[0]->Mapper = std::move(mapper);
    return segments;
  }

  // Encodes the first segment on this thread, which tells the progress, and the others on
  // threads of their own.
  bool EncodeSegments(const TExportFrames& frames, std::vector<std::unique_ptr<TSegment>>& segments,
                      const TExportProgress& progress, std::string& error) const {
    std::atomic<int> encoded{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> helpers;
    for (size_t s = 1; s < segments.size(); ++s) {
      helpers.emplace_back(
          [&, segment = segments[s].get()] { Encode(frames, *segment, encoded, stop); });
    }
    const auto keepGoing = [&] {
      if (!stop.load() &&
          !KeepGoing(progress, frames.Count() + encoded.load(), 2 * frames.Count(), error)) {
        stop = true;
      }
      return !stop.load();
    };
    Encode(frames, *segments[0], encoded, stop, keepGoing);
    for (size_t s = 1; s < segments.size(); ++s) {
      while (!segments[s]->Done.load() && keepGoing()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    for (std::thread& helper : helpers) {
      helper.join();
    }
    const bool cancelled = error == kTaskCancelled;
    for (const auto& segment : segments) {
      if (segment->Failed) {
        error = cancelled ? kTaskCancelled : kOutOfMemory;
        return false;
      }
    }
    return true;
  }

  // Encodes the segment's frames until it ends or stop is set; the checks, when given, may set
  // stop after each frame.
  void Encode(const TExportFrames& frames, TSegment& segment, std::atomic<int>& encoded,
              std::atomic<bool>& stop, const std::function<bool()>& check = nullptr) const {
    try {
      TGifCanvas canvas(frames.Width, frames.Height, choices_);
      TFrameLookahead walk(frames);
      for (int k = segment.First; k < segment.End && !segment.Failed; ++k) {
        const std::vector<uint8_t>& frame = walk.Move(k);
        const std::vector<uint8_t>* next = k + 1 < segment.End ? walk.Next() : nullptr;
        TGifFramePlan plan;
        TEncodedFrame encodedFrame;
        segment.Failed =
            stop.load() ||
            !canvas.Draw(frame.data(), next ? next->data() : nullptr, *segment.Mapper, plan) ||
            !Store(plan, encodedFrame);
        segment.Frames.push_back(std::move(encodedFrame));
        ++encoded;
        if (check && !check()) {
          segment.Failed = true;
        }
      }
    } catch (const std::bad_alloc&) {
      segment.Failed = true;
    }
    if (segment.Failed) {
      stop = true;
    }
    segment.Done = true;
  }

  // The frame's image block the smaller of its two ways, at the export's scale.
  bool Store(TGifFramePlan& plan, TEncodedFrame& encoded) const {
    const TMapPtr ownMap = plan.Palette == global_ ? nullptr : MakeMap(plan.Palette);
    const TRect& a = plan.Area;
    const TRect scaled{a.Left * scale_, a.Top * scale_, a.Right * scale_, a.Bottom * scale_};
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
      if (encoded.Block.empty() || block.size() < encoded.Block.size()) {
        encoded.Block.swap(block);
      }
    }
    encoded.ClearAfter = plan.ClearAfter;
    encoded.Transparent = plan.Palette.Transparent;
    return true;
  }

  TGifColorChoices choices_;
  int scale_ = 1;
  int delayMs_ = 0;
  TGifPalette global_;
  TMapPtr globalMap_;
};

}  // namespace

std::unique_ptr<TAnimationEncoder> MakeGifEncoder() {
  return std::make_unique<TGifEncoder>();
}

}  // namespace torvel
