/*
 * Writes and reads the TSAN record by walking kSanProperties, so the names, order and members all
 * come from that one table. The type each variant member pointer points at decides which property
 * call is used. Writing gets the picture from a callback, either as bytes from memory or streamed
 * into the stream. Reading fills a fresh record and hands it to the caller only when the whole
 * read succeeds.
 */
#include "formats/animation_file.h"

#include <type_traits>
#include <utility>

#include "services/property_stream.h"

namespace torvel {

namespace {

// The type of the member a pointer names; for example, bool for a bool TSAN::*.
template <typename T>
using TMemberType = std::remove_cvref_t<decltype(std::declval<TSAN&>().*std::declval<T>())>;

bool WriteRecord(TStream& stream, const TSAN& record,
                 const std::function<bool(TPropertyWriter&)>& writePicture) {
  TPropertyWriter out(stream);
  out.Begin(kSanTypeName, "");
  for (const TSanProperty& property : kSanProperties) {
    std::visit(
        [&](auto member) {
          using T = TMemberType<decltype(member)>;
          if constexpr (std::is_same_v<T, bool>) {
            out.Boolean(property.Name, record.*member);
          } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
            writePicture(out);
          } else {
            // Both int32_t and uint8_t members are written as integers, while the reader keeps a
            // separate Byte field for uint8_t.
            out.Integer(property.Name, record.*member);
          }
        },
        property.Member);
  }
  return out.End();
}

}  // namespace

bool WriteSanRecord(TStream& stream, const TSAN& record) {
  return WriteRecord(stream, record, [&](TPropertyWriter& out) {
    // An empty pI is left out of the record rather than written as zero bytes.
    return record.pI.empty() || out.Bytes("pI", record.pI);
  });
}

bool WriteSanRecord(TStream& stream, const TSAN& record,
                    const std::function<bool(TStream&)>& writePicture) {
  return WriteRecord(stream, record,
                     [&](TPropertyWriter& out) { return out.StreamedBytes("pI", writePicture); });
}

bool ReadSanRecord(TStream& stream, TSAN& record) {
  // Filling a local record leaves the caller's record untouched when the read fails.
  TSAN result;
  TPropertyFields fields;
  for (const TSanProperty& property : kSanProperties) {
    std::visit(
        [&](auto member) {
          using T = TMemberType<decltype(member)>;
          if constexpr (std::is_same_v<T, bool>) {
            fields.Boolean(property.Name, &(result.*member));
          } else if constexpr (std::is_same_v<T, uint8_t>) {
            fields.Byte(property.Name, &(result.*member));
          } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
            fields.Bytes(property.Name, &(result.*member), &result.pIInStream);
          } else {
            fields.Integer(property.Name, &(result.*member));
          }
        },
        property.Member);
  }
  if (!fields.Read(stream, size_t{UINT32_MAX}, kMostSanPictureBytes)) {
    return false;
  }
  record = std::move(result);
  return true;
}

}  // namespace torvel
