/*
 * Runs four readers over one memory stream, and all of them report the strings they meet through
 * one callback that adds to the base class's text. The layer records read first decide how many
 * shape lists are read later, so the order of the calls matters. An exception skips the remaining
 * readers, yet the base class still stores what was collected.
 */
#include "importer/QL7SpotlightImporter.h"

#include "engine/fileio/CQLReportList.h"
#include "engine/fileio/DocumentListChunks.h"
#include "engine/fileio/StreamChunk.h"
#include "engine/stream/QLMemoryStream.h"
#include "importer/ImporterReaders.h"
#include "platform/foundation/StringConversions.h"

bool QL7SpotlightImporter::doImport()
{
    QByteArray data = readFileData();
    QLMemoryStream stream(data.isEmpty() ? nullptr : data.data(), int32_t(data.size()), false);
    const TextCallback callback = createCallback();
    LayerRecordList layers;
    try {
        readLayerNames(&stream, callback, &layers);
        readObjectInfo(&stream, callback);
        readShapes(&stream, callback, &layers);
        readReports(&stream, callback);
    } catch (...) {
        // A damaged drawing gives the words read before the damage.
    }
    return QLSpotlightImporter::doImport();
}

TextCallback QL7SpotlightImporter::createCallback()
{
    // The callback keeps a bare pointer to this importer, so it must not be called after the
    // importer is gone.
    return [this](const std::string& bytes) {
        const QString text = CFStringFromSTL(bytes);
        // A null string means the bytes could not be converted; an empty one passes here and is
        // dropped after trimming.
        if (text.isNull())
            return;
        const QString piece = text.trimmed();
        if (!piece.isEmpty())
            appendTextPiece(piece);
    };
}

void QL7SpotlightImporter::readLayerNames(
    LStream* stream, const TextCallback& callback, LayerRecordList* layerStruct)
{
    StreamChunk chunk(stream, kLayerSlot);
    if (chunk.IsPresent())
        ReadFromStream_LayerStruct(*stream, *layerStruct, kReadVersion, callback);
}

void QL7SpotlightImporter::readObjectInfo(LStream* stream, const TextCallback& callback)
{
    StreamChunk chunk(stream, kObjectInfoSlot);
    if (chunk.IsPresent())
        ImporterReaders::ReadFromStream_CDocObjectInfo(stream, nullptr, callback);
}

void QL7SpotlightImporter::readShapes(
    LStream* stream, const TextCallback& callback, const LayerRecordList* layerStruct)
{
    StreamChunk chunk(stream, kShapeSlot);
    if (!chunk.IsPresent())
        return;
    // Only the number of records counts here: each pass continues on the same stream where the
    // last one stopped, so three layers read three consecutive lists.
    for (size_t i = 0; i < layerStruct->size(); ++i)
        ImporterReaders::ReadFromStream_AllShapes(
            stream, nullptr, nullptr, kReadVersion, nullptr, callback);
}

void QL7SpotlightImporter::readReports(LStream* stream, const TextCallback& callback)
{
    ReadReportListFromStream(stream, nullptr, kReadVersion, callback);
}
