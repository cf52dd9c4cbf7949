#pragma once

#include "engine/geometry/LongRatio.h"
#include "engine/geometry/TDynamicArray.h"

#include <cstdint>
#include <memory>

class CGenericPattern;
class LStream;

// The kind of the record that a pattern list starts with; it holds no pattern.
constexpr uint64_t kPlaceholderPatternID = 0x1000030;

// One pattern record: a 64-bit length that counts the whole record, a 64-bit kind, then the
// kind's fields. Null for the placeholder, for kinds not known here and for records whose
// fields do not fit their length; those are passed over by their length. A length below 16
// or beyond the stream's end throws -19.
std::unique_ptr<CGenericPattern> ReadPatternFromStream(LStream& stream);

// A 64-bit count, then that many records; each pattern read is appended to the list, which
// owns it.
void ReadPatternListFromStream(TDynamicArray<CGenericPattern*>& list, LStream& stream);

// The count (patterns + 1), the placeholder record (its word 00 06 00 00 00 00 00 00), then
// each pattern's record.
void WritePatternListToStream(LStream& stream, const TDynamicArray<CGenericPattern*>& list);

// Deletes every pattern of the list, the last first, and empties it.
void DeletePatterns(TDynamicArray<CGenericPattern*>& list);

// The list position of the pixel pattern (gradient) with ordinal n among the pixel patterns
// (gradients) only; the list's count when there are fewer.
uint64_t GetPixelPatternListIndex(uint64_t n, const TDynamicArray<CGenericPattern*>& list);
uint64_t GetGradientListIndex(uint64_t n, const TDynamicArray<CGenericPattern*>& list);
// For a gradient at the position its ordinal among gradients and -1 for the pixel ordinal;
// for a pixel pattern the reverse; -1 and -1 past the end or for another class. Null
// out-pointers are skipped.
void GetPatternKindOrdinal(uint64_t position, int64_t* gradientOrdinal, int64_t* pixelOrdinal,
    const TDynamicArray<CGenericPattern*>& list);

// The page-count factor of a drawing scale: (denominator x 310896) / (numerator x 72).
float ConvertScaleForResolution(LongRatio scale);
