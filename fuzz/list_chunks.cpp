// Feeds arbitrary bytes to the colour-list and pattern-list chunk readers. A list read must
// write, and what it writes must read back and write again to the same bytes.
#include "engine/document/CDocument.h"
#include "engine/document/ColorList.h"
#include "engine/document/PatternList.h"
#include "engine/fileio/DocumentListChunks.h"
#include "engine/geometry/LException.h"
#include "engine/imaging/CGenericPattern.h"
#include "engine/stream/QLMemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool SameBytes(const QLMemoryStream& a, const QLMemoryStream& b)
{
    return a.GetLength() == b.GetLength()
        && std::memcmp(a.GetData(), b.GetData(), size_t(a.GetLength())) == 0;
}

// Reads the whole stream as one colour list of the version; false when it cannot be read.
bool ReadColors(LStream& in, int version, std::vector<ColorInfo>& colors)
{
    try {
        ReadColorListFromStream(in, colors, version, true);
    } catch (const LException&) {
        return false;
    }
    return true;
}

bool ReadPatterns(LStream& in, TDynamicArray<CGenericPattern*>& list)
{
    try {
        ReadPatternListFromStream(list, in);
    } catch (const LException&) {
        return false;
    }
    return true;
}

void CheckColors(QLMemoryStream& in, int version)
{
    std::vector<ColorInfo> colors;
    if (!ReadColors(in, version, colors))
        return;
    if (colors.size() > 32767)
        return; // the writer refuses such a list
    QLMemoryStream first;
    WriteColorList(first, colors);
    first.SetMarker(0, kFromStart);
    std::vector<ColorInfo> again;
    if (!ReadColors(first, kFloatColorVersion, again) || first.GetMarker() != first.GetLength())
        std::abort();
    QLMemoryStream second;
    WriteColorList(second, again);
    if (!SameBytes(first, second))
        std::abort();
}

void CheckPatterns(QLMemoryStream& in)
{
    TDynamicArray<CGenericPattern*> list;
    TDynamicArray<CGenericPattern*> again;
    if (ReadPatterns(in, list)) {
        QLMemoryStream first;
        WritePatternListToStream(first, list);
        first.SetMarker(0, kFromStart);
        if (!ReadPatterns(first, again) || first.GetMarker() != first.GetLength())
            std::abort();
        QLMemoryStream second;
        WritePatternListToStream(second, again);
        if (!SameBytes(first, second))
            std::abort();
    }
    DeletePatterns(list);
    DeletePatterns(again);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > size_t(INT32_MAX))
        return 0;
    // The first byte chooses the list: colours of version 8, colours of version 7, patterns.
    QLMemoryStream in(const_cast<uint8_t*>(data) + 1, int32_t(size - 1), false);
    switch (data[0] % 3) {
    case 0:
        CheckColors(in, kFloatColorVersion);
        break;
    case 1:
        CheckColors(in, kFloatColorVersion - 1);
        break;
    default:
        CheckPatterns(in);
        break;
    }
    return 0;
}
