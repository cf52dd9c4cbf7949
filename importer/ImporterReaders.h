#pragma once

#include "engine/fileio/TextCallback.h"
#include "engine/geometry/TDynamicArray.h"

#include <cstdint>
#include <memory>
#include <string>

class CDocument;
class CGlobalsManager;
class CQLShape;
class HashTable;
class Layer;
class LStream;

// The importer's build of the drawing readers: every record is consumed as the program
// consumes it, its texts go to the callback, and nothing read is kept. Shapes are destroyed
// as soon as their texts are handed over; no identities are resolved and no shape is
// refitted. The layer, table, list and globals arguments are not used.
namespace ImporterReaders {

// Four string records; each goes to the callback, in stored order, once all are read.
void ReadFromStream_CDocObjectInfo(
    LStream* stream, CDocument* document, const TextCallback& callback);

// An int64 shape count, then that many shape records.
void ReadFromStream_AllShapes(LStream* stream, Layer* layer, TDynamicArray<CQLShape*>* shapes,
    int16_t version, CGlobalsManager* globals, const TextCallback& callback);

// One shape record: type id, two reserved words, the class data, the five object-info
// strings when flagged (each handed over as read), the link entries. A type id without a
// class ends the reading there with -19.
void ReadShapeFromStream(LStream* stream, Layer* layer, HashTable* table, CGlobalsManager* globals,
    TDynamicArray<CQLShape*>* shapes, const TextCallback& callback);

// The program's factory; a text (types 40 and 41) then hands its plain text over.
std::unique_ptr<CQLShape> CreateShapeObjectFromStream(
    LStream* stream, int32_t typeId, const TextCallback& callback);

} // namespace ImporterReaders
