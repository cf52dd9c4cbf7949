#pragma once

#include "engine/document/LayerStruct.h"
#include "engine/fileio/TextCallback.h"
#include "importer/QLSpotlightImporter.h"

class LStream;

// Collects the words of a version-7 drawing or template from four chunks: the layer names,
// the object-info field names, the texts and object info of the shapes, and the reports.
class QL7SpotlightImporter : public QLSpotlightImporter {
public:
    using QLSpotlightImporter::QLSpotlightImporter;

    // The chunk directory slots read.
    static constexpr int32_t kLayerSlot = 968;
    static constexpr int32_t kObjectInfoSlot = 976;
    static constexpr int32_t kShapeSlot = 984;
    static constexpr int32_t kReportSlot = 1032;
    // Every reader runs with the current format version, whatever the file says.
    static constexpr int16_t kReadVersion = 8;

    // Reads the chunks; a failure ends the reading with the text collected so far.
    bool doImport() override;

    // Each piece: UTF-8 up to its first zero byte, trimmed; a piece that is not UTF-8 or is
    // empty once trimmed adds nothing, any other adds a space and the piece.
    TextCallback createCallback();

    void readLayerNames(
        LStream* stream, const TextCallback& callback, LayerRecordList* layerStruct);
    void readObjectInfo(LStream* stream, const TextCallback& callback);
    // One shape list for each layer record.
    void readShapes(
        LStream* stream, const TextCallback& callback, const LayerRecordList* layerStruct);
    void readReports(LStream* stream, const TextCallback& callback);
};
