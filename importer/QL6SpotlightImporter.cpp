/*
 * Reads the file into memory, takes one length-prefixed UTF-8 block from its text chunk and hands
 * it to the base class, which stores it. Without the chunk the text stays empty, and the base
 * class answers false.
 */
#include "importer/QL6SpotlightImporter.h"

#include "engine/fileio/StreamChunk.h"
#include "engine/geometry/LException.h"
#include "engine/stream/QLMemoryStream.h"
#include "platform/foundation/StringConversions.h"

bool QL6SpotlightImporter::doImport()
{
    QByteArray data = readFileData();
    QLMemoryStream stream(data.isEmpty() ? nullptr : data.data(), int32_t(data.size()), false);
    try {
        StreamChunk chunk(&stream, kTextSlot);
        if (chunk.IsPresent()) {
            uint32_t length = 0;
            stream >> length;
            QString text;
            if (length != 0) {
                // The marker already stands behind the length field, so this compares with the
                // bytes left. Both sides are 64-bit, so a length such as 0xFFFFFFFF is refused
                // here instead of turning negative in the int32_t cast below.
                if (int64_t(length) > int64_t(stream.GetLength()) - stream.GetMarker())
                    LException::Throw(kErrReadError); // nothing allocated for a damaged length
                QByteArray bytes(qsizetype(length), Qt::Uninitialized);
                stream.ReadBlock(bytes.data(), int32_t(length));
                if (!DecodeString(bytes.constData(), bytes.size(), kStringEncodingUTF8, text))
                    text = QString();
            }
            setTextContent(text);
        }
    } catch (...) {
        // The text stays as it was before the block.
    }
    return QLSpotlightImporter::doImport();
}
