#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/stream.h"
#include "services/property_stream.h"

namespace torvel {

// The record stored in every ".san" file.
struct TSAN {
  int32_t pW = 0;           // width of one cell
  int32_t pD = 0;           // milliseconds between frames; 0 is still
  std::vector<uint8_t> pI;  // all cells side by side: a zlib-compressed BMP file image
  // A pI too long to be read into memory at once stays in the stream it was read from.
  TStreamSpan pIInStream;
  bool pT = false;   // transparent
  bool pFV = false;  // flip
  bool pFH = false;  // mirror
  uint8_t pF = 0;    // reserved values, carried unchanged
  int32_t pSH = 0;
  int32_t pSV = 0;
};

// The record's properties in the order they are written, each with its name and its member:
// the one description the writer, the reader and torvel-cli info follow.
struct TSanProperty {
  const char* Name;
  std::variant<int32_t TSAN::*, uint8_t TSAN::*, bool TSAN::*, std::vector<uint8_t> TSAN::*> Member;
  bool Reserved = false;  // carried unchanged; info shows it under its own name
};
inline const TSanProperty kSanProperties[] = {
    {"pW", &TSAN::pW},       {"pD", &TSAN::pD},         {"pI", &TSAN::pI},
    {"pT", &TSAN::pT},       {"pFV", &TSAN::pFV},       {"pFH", &TSAN::pFH},
    {"pF", &TSAN::pF, true}, {"pSH", &TSAN::pSH, true}, {"pSV", &TSAN::pSV, true}};

inline constexpr const char* kSanTypeName = "TSAN";
// The longest pI read into memory; a longer one is left in the stream (pIInStream).
inline constexpr size_t kMostSanPictureBytes = size_t{32} << 20;

// Writes the record: "TPF0", "TSAN", an empty record name and the nine properties in their order.
bool WriteSanRecord(TStream& stream, const TSAN& record);
// The same with pI written by writePicture straight into the stream (which must seek) in place
// of record.pI: for pictures too large to be compressed in memory first.
bool WriteSanRecord(TStream& stream, const TSAN& record,
                    const std::function<bool(TStream&)>& writePicture);

// Reads a record. Property names are matched without regard to case, in any order, a repeated
// one overwriting the earlier; an unknown name, a tag that does not suit its property, a nested
// record or an early end fail. A pI longer than kMostSanPictureBytes is not read but noted in
// pIInStream. The record type name is not checked.
bool ReadSanRecord(TStream& stream, TSAN& record);

}  // namespace torvel
