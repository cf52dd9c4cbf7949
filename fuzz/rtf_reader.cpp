// Feeds arbitrary bytes to the RTF reader: it must give text without reading past the data,
// and what it gives must write as RTF that reads back to the same text.
#include "platform/text/RtfReader.h"
#include "platform/text/RtfWriter.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    // The first byte 'r' puts the RTF signature before the rest, so that mutations of the
    // rest reach the parser.
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (size > 0 && data[0] == 'r')
        bytes.replace(0, 1, "{\\rtf1 ");
    const RtfReader::Result result = RtfReader::Read(bytes);
    if (!result.isRtf && !result.text.IsEmpty())
        std::abort();
    const RtfReader::Result again = RtfReader::Read(RtfWriter::Write(result.text));
    if (!again.isRtf || again.truncated || again.text.String() != result.text.String())
        std::abort();
    return 0;
}
