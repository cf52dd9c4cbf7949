// Feeds arbitrary bytes to the picture opcode parser with a builder that records each report.
#include "engine/picture/PicParser.h"

#include "tests/engine/picture/RecordingPicBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RecordingPicBuilder builder;
    PicParserImpl parser(&builder);
    const bool ended = parser.Parse(data, size);
    // A picture ends only at its end opcode, which is its last report.
    if (ended && (builder.fCalls.empty() || builder.fCalls.back() != "EndPicture"))
        std::abort();
    PicPattern* pen = builder.GetPenPattern();
    FreePicPattern(pen);
    return 0;
}
