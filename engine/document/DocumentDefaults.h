#pragma once

#include "engine/dimensions/DDimFormat.h"
#include "engine/dimensions/DimStd.h"
#include "engine/dimensions/Units.h"
#include "engine/document/ColorInfo.h"
#include "engine/document/LayerStruct.h"
#include "engine/geometry/TDynamicArray.h"
#include "engine/stream/FillModel.h"

#include <vector>

class CDocument;
class CGenericPattern;
class Layer;
struct DashStyle;
struct DrawingAttributes;
struct PenModel;

// The scale index of the first layer of a metric document made from the factory settings.
constexpr int16_t kMetricDefaultScaleIndex = 6;

// The units of the system's measurement: English 1028 with scale index 4 and snap index 2,
// metric 0 with 6 and 4; two places, angle unit 1 with one place, the family's launch-time
// resolution. Answers whether the system is metric.
bool InitDefaultDocUnits(DocUnits& units);

// One record: the localised "Layer-1", scale index 4 at 1:1, snap index 2, flags 0x3F.
void InitDefaultLayerList(LayerRecordList& records);

// The current drawing attributes of a new document: white fill, black pen of width 1, the
// default text, white parallel lines an eighth of an inch wide, and the view switches; with
// units, the file format's three lengths become a quarter inch at the units' resolution.
void InitDrawingAttributes(DrawingAttributes& attributes, const DocUnits* units);

// Without a document the default pen; otherwise the document's pen with the dash of its
// current dash index (the empty dash without a table). keepLineEnds false clears the ends.
void InitPenModelFromDocument(PenModel& pen, CDocument* document, bool keepLineEnds);

// Opaque white, fill type 1, index 1.
void InitWhiteFillModel(FillModel& fill);
// The document's current fill, or opaque white without a document.
FillModel GetDocumentFillModel(CDocument* document);

// A copy of format index (0 to 2) of the set of the document's unit system, its label switch
// cleared; zeros without a document or for another index.
DDimFormat GetDocumentDimFormat(CDocument* document, int index);
// A copy of the standard of the document's unit system; zeros without a document.
DimStd GetDocumentDimStd(CDocument* document);
// The same by the layer's units; zeros without a layer or a document.
DimStd GetLayerDimStd(Layer* layer);

// The built-in dash table: a new table of 16 entries (array delete) filled from "gdash", the
// entries it does not cover left empty; null when the resource is missing.
DashStyle* LoadDefaultDashStyles();
// The built-in patterns of "gpat" appended to the list; false when the resource is missing
// or damaged (the patterns read before the damage stay).
bool LoadDefaultPatterns(TDynamicArray<CGenericPattern*>& patterns);
// The built-in palette of "gpalette" (a version-7 colour list) appended to the palette.
bool LoadDefaultPalette(std::vector<ColorInfo>& palette);
