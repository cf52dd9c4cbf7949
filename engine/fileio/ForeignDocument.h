#pragma once

#include "engine/fileio/DocumentRecords.h"
#include "engine/fileio/NativeDocument.h"
// Before any Qt header: the array uses a name that Qt defines as a macro.
#include "engine/geometry/TDynamicArray.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDocument;
class CQLShape;
class CRetainCollection;
class HashTable;
class Layer;
class LStream;
class ResourceHandle;
class ResourceMap;
struct DashStyle;
struct DrawingAttributes;

// Drawings of the other platform ("Penwick Document"): read only. A header in an older layout,
// the layers' shapes from offset 506, the object-info names after them, and the tables as
// typed resources appended at the end.
constexpr int32_t kForeignShapesOffset = 506;
constexpr short kErrRefusedForeignFile = -999;

// What the readers of one layer's shapes share.
struct ForeignReadContext {
    LStream* fStream = nullptr;
    int16_t fVersion = 6;
    // The palette as rows of FillModel::kColorEntrySize bytes for the shape constructors.
    std::vector<uint8_t> fPalette;
    uint64_t fPaletteCount = 0;
    const DashStyle* fDashTable = nullptr; // 16 entries
    Layer* fLayer = nullptr;
    HashTable* fIdentities = nullptr;
};

// 0; -999 for a refused file; -19 (or the failure's own code) when the header cannot be read.
short ReadForeignDocumentHeader(DocumentHeader* header, LStream* stream);
// The older drawing-attributes layout of the header (83 bytes).
void ReadLegacyDrawingAttributes(
    LStream& stream, DrawingAttributes& attributes, DrawingAttributesExtras* extras);

// Null with *error set (never to 0) when the file cannot be read.
CDocument* ReadForeignDocument(LStream* stream, bool flag, short* error);

// The class of an older type id, or null: for an id without a class, and for a class this
// build cannot read yet (HasLegacyShapeClass tells them apart).
CQLShape* CreateLegacyShapeObjectFromStream(int32_t typeId, const ForeignReadContext& context);
bool HasLegacyShapeClass(int32_t typeId);
// One older shape record into the context's layer. Null for a type id without a class (its
// record is passed over) and for a shape the identities table marks deleted; a class this
// build cannot read yet throws -108.
CQLShape* ReadLegacyShapeFromStream(
    ForeignReadContext& context, std::vector<CQLShape*>* allShapes);
// count shapes of a layer (only version 6 stores them), then the repairs of a read list.
void ReadForeignLayerShapes(Layer* layer, ForeignReadContext& context, int64_t count,
    std::vector<CQLShape*>* allShapes);
// The int32 shape count, then the shapes, with the layer's legacy coordinate factor.
void ReadLegacyLayerShapes(Layer* layer, ForeignReadContext& context, CDocument* document,
    std::vector<CQLShape*>* allShapes);

// Turns the four corners of a rounded rectangle stored with an angle about its centre.
void TurnStoredCorners(CQLShape* shape);

// 'FNUS': entries of int16 number, length byte, name; null for none.
std::unique_ptr<FontNumberTable> ReadFontTableResource(const ResourceMap& map);
// 'BITL': the list header, then entries of up to 16 bytes naming older pixel-map records in
// the stream; each record read is added to bitmaps. The stream's marker is restored.
void ReadBitmapListResource(
    LStream* stream, CRetainCollection& bitmaps, const ResourceHandle& list, bool forceOpaque);
// 'PATL' with 'PLDT': the patterns, appended to the list in order.
void ReadPatternListResources(const ResourceHandle* header, const ResourceHandle* entries,
    TDynamicArray<class CGenericPattern*>& patterns);
