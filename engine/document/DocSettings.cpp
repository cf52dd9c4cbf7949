/*
 * Fills a DocSettings from a file header, the preferences or the defaults, and decodes the layer
 * resource of a legacy drawing. ReadLegacyLayerInfo checks the resource's header, steps through
 * the records by the length stated there, and has LayerStructFromLegacyRecord turn each into a
 * layer. Multi-byte values in the resource are read as big-endian.
 */
#include "engine/document/DocSettings.h"

#include "engine/document/CDocObjectInfo.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/geometry/LException.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <cstring>

void InitDocumentSettings(DocSettings& settings, const DocSettings* source)
{
    // With a source, fLayers keeps what it had; only the other branch loads layers.
    if (source) {
        settings.fUnits = source->fUnits;
        settings.fDimensionSettings = source->fDimensionSettings;
    } else {
        DocumentPreferences& preferences = GetDocumentPreferences();
        preferences.LoadLayersPreference(settings);
        preferences.LoadDocUnitsFromPreferences(settings, false);
        InitDimensionSettings(settings.fDimensionSettings);
    }
    InitDefaultObjectInfoFieldNames(settings.fFieldNames);
}

void InitDefaultDocumentSettings(DocSettings& settings, bool& showRulers, bool& showGrid)
{
    InitDimensionSettings(settings.fDimensionSettings);
    showRulers = true;
    showGrid = true;
    InitDefaultObjectInfoFieldNames(settings.fFieldNames);
}

namespace {

constexpr size_t kHeaderSize = 30;
constexpr size_t kCountOffset = 6;
constexpr size_t kRecordLengthOffset = 8;
constexpr size_t kNameSize = 16;

uint16_t Get16(const uint8_t* p)
{
    return uint16_t((unsigned(p[0]) << 8) | p[1]);
}

uint32_t Get32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool IsValidUtf8(const char* text, size_t length)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode returns a lazy object; building the QString is what runs the conversion and sets the
    // error flag. In stateless mode a character cut off at the end also counts as an error.
    const QString decoded = decoder.decode(QByteArrayView(text, qsizetype(length)));
    return !decoder.hasError();
}

} // namespace

LayerStruct LayerStructFromLegacyRecord(const uint8_t (&record)[kLegacyLayerRecordSize])
{
    LayerStruct layer;
    layer.fScale = LongRatio {0, 1};
    uint16_t flags = Get16(record + 16);
    // A record with neither 0x02 nor 0x10 gets 0x10: flags 0x01 become 0x11, while 0x03 stays.
    if ((flags & 0x12) == 0)
        flags |= 0x10;
    layer.fFlags = flags;
    layer.fScaleIndex = int16_t(Get16(record + 18));
    layer.fSnapIndex = int16_t(Get16(record + 20));
    layer.fFileOffsets[0] = int32_t(Get32(record + 22));
    layer.fFileOffsets[1] = Get32(record + 26);
    layer.fFileOffsets[2] = Get32(record + 30);
    const auto* name = reinterpret_cast<const char*>(record);
    // A name that fills all 16 bytes has no terminating zero, hence the bounded length.
    const size_t length = strnlen(name, kNameSize);
    if (length)
        layer.fName.assign(name, length);
    return layer;
}

void ReadLegacyLayerInfo(
    DocSettings& settings, const DocSettings& header, const uint8_t* resource, size_t size)
{
    settings.fLayers.clear();
    if (resource) {
        const int16_t count
            = size >= kCountOffset + 2 ? int16_t(Get16(resource + kCountOffset)) : 0;
        const uint32_t recordLength
            = size >= kRecordLengthOffset + 4 ? Get32(resource + kRecordLengthOffset) : 0;
        if (count == 0 || recordLength == 0)
            LException::Throw(kErrNoLegacyLayers);
        int recovered = 0;
        size_t offset = kHeaderSize;
        for (int i = 0; i < count && offset < size; ++i) {
            uint8_t record[kLegacyLayerRecordSize] = {};
            // The zeroed buffer supplies what a short or cut-off record lacks. With 40-byte
            // records in a 100-byte resource, the second starts at 70 and copies min(34, 40, 30) =
            // 30 bytes.
            const size_t n
                = std::min({size_t(kLegacyLayerRecordSize), size_t(recordLength), size - offset});
            std::memcpy(record, resource + offset, n);
            LayerStruct layer = LayerStructFromLegacyRecord(record);
            if (layer.fName.empty() || !IsValidUtf8(layer.fName.data(), layer.fName.size())) {
                char name[32];
                // The number counts the renamed records, not the position in the resource.
                std::snprintf(name, sizeof name, "Recovered%3d", ++recovered);
                layer.fName = name;
            }
            AppendLayerRecord(settings.fLayers, layer);
            // Compared by subtraction, so the offset cannot step past size and make size - offset
            // wrap.
            if (recordLength > size - offset)
                break;
            offset += recordLength;
        }
    }
    settings.fUnits = header.fUnits;
    settings.fDimensionSettings = header.fDimensionSettings;
}
