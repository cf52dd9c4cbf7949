#pragma once

#include "engine/document/LayerStruct.h"
#include "engine/fileio/TextCallback.h"
#include "engine/geometry/TDynamicArray.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

class CDocument;
class CGlobalsManager;
class CQLShape;
class HashTable;
class Layer;
class LStream;

// From a bitmap's id in the document to its number in the written bitmap list.
using BitmapIdMap = std::map<uint32_t, uint32_t>;

// The smallest record: type id, two length words and the common shape header.
constexpr int32_t kMinShapeRecordBytes = 12;

// One shape record, with its serial number in the writing order.
void WriteShapeRecord(LStream* stream, CQLShape* shape, int32_t serial, const BitmapIdMap* bitmapIds);
// A layer's list; appends the layer's record with the shape count, the list's offset and
// its length. serial runs on across the layers of one file.
void WriteLayerShapes(LStream* stream, Layer* layer, LayerRecordList* records,
    const BitmapIdMap* bitmapIds, int32_t* serial);
// A list from an array; the serial numbers are the array positions.
void WriteShapeArray(LStream* stream, const TDynamicArray<CQLShape*>& shapes, const BitmapIdMap* bitmapIds);

// Reads one record into the layer and the table; a shape with object info hands its five
// strings to the callback. A record whose class cannot be made fails the read (-108), so
// that no shape of the file is silently lost.
CQLShape* ReadShapeFromStream(LStream* stream, Layer* layer, HashTable* table,
    CGlobalsManager* globals, TDynamicArray<CQLShape*>* allShapes, const TextCallback& callback);
// Reads one list into the layer, then turns stored identities into shapes and brings older
// shapes up to date. A failure leaves the shapes read so far in the layer.
void ReadFromStream_AllShapes(LStream* stream, Layer* layer, TDynamicArray<CQLShape*>* allShapes,
    int16_t version, CGlobalsManager* globals, const TextCallback& callback);

// Every link between the shapes of a drawing that failed to read is let go, so that its
// shapes can then be freed in any order.
void DiscardLinksOf(CDocument* doc);

// Told which shapes read a repair deletes, before they go (the older dimension strings that
// area labels of version 6 and older files take over).
using ShapesDeletedCallback = std::function<void(const std::unordered_set<CQLShape*>&)>;

// The repairs after a list is read: stored identities become shapes (groups nested deeper
// than kMaxGroupNesting fail the read with kErrNestedTooDeep), labels find the shapes they
// measure, containers lose stray labels, older fills are brought up to date (version 7 and
// older) and extents are recalculated, containers last.
void RepairShapesRead(const std::vector<CQLShape*>& shapes, const HashTable& table, int16_t version,
    Layer* layer, const ShapesDeletedCallback& deleted = {});
