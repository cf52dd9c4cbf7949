#pragma once

#include "engine/dimensions/DimensionSettings.h"
#include "engine/dimensions/Units.h"
#include "engine/document/LayerStruct.h"

#include <QByteArray>

#include <cstddef>
#include <string>

// What a document is made from: the page format and print settings data, the units, the
// dimension settings, the layer records and the names of the four object-info fields. A file
// reader fills one from its header; a new drawing from the preferences or the factory
// settings.
struct DocSettings {
    QByteArray fPageFormat;
    QByteArray fPrintSettings;
    DocUnits fUnits; // resolution 96 x 96, scale and snap index 4, the rest 0
    DimensionSettings fDimensionSettings;
    LayerRecordList fLayers;
    std::string fFieldNames[4];
};

// With a source (a file header): its units and dimension settings. Without: the layer records
// and the units from the preferences or the factory defaults, and the default standards and
// formats. Either way the object-info names become the defaults.
void InitDocumentSettings(DocSettings& settings, const DocSettings* source);
// What a new document takes while the Option key is held: the default dimension standards
// and formats and object-info names, grid and rulers shown.
void InitDefaultDocumentSettings(DocSettings& settings, bool& showRulers, bool& showGrid);

// The error of a layer resource that describes no layer.
constexpr int kErrNoLegacyLayers = -192;

// The legacy layer record: a 16-byte name, flags, scale and snap indexes and three file
// values. Only its first 34 bytes carry data.
constexpr size_t kLegacyLayerRecordSize = 34;
LayerStruct LayerStructFromLegacyRecord(const uint8_t (&record)[kLegacyLayerRecordSize]);

// The layers of an other-platform drawing from its 'LAYI' resource (null when there is none),
// then the header's units and dimension settings. Nameless records are named "Recovered"
// with their running number right-aligned in three places. Records are read up to the
// resource's end; a resource without records, or with records of length 0, throws -192.
void ReadLegacyLayerInfo(
    DocSettings& settings, const DocSettings& header, const uint8_t* resource, size_t size);
