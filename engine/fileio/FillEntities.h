#pragma once

#include "engine/document/ColorInfo.h"
#include "engine/fileio/GatherShapeAction.h"
#include "engine/geometry/TDynamicArray.h"
#include "engine/imaging/CGenericPattern.h"

#include <cstdint>
#include <map>
#include <memory>

class CQLShape;
class Layer;
class LStream;

// The entries a set of shapes references in its document's colour or pattern list, keyed by
// their 0-based position there. Section: int32 count, then key and record per entry, keys
// ascending.
using ColorEntries = std::map<int32_t, ColorInfo>;
using PatternEntries = std::map<int32_t, std::unique_ptr<CGenericPattern>>;

// One section for the shapes and all their members. A pattern index beyond the list throws -50;
// a colour index beyond the list is left out.
void WriteFillEntityToStream(
    LStream& stream, const TDynamicArray<CQLShape*>& shapes, FillType type);

// Parse a section without touching any document. Counts are checked against the stream, and
// a key that is negative or repeated is refused (-19).
void ReadColorEntries(LStream& stream, ColorEntries& entries);
void ReadPatternEntries(LStream& stream, PatternEntries& entries);

// Point the fill models of the layer's shapes (members included) at equal entries of the
// layer's document, appending what it lacks; each key is resolved once. A model whose key the
// section lacks keeps an index that the document has, else loses its fill.
void MergeColorEntries(Layer* layer, const ColorEntries& entries);
// Takes the patterns it inserts out of the map.
void MergePatternEntries(Layer* layer, PatternEntries& entries);

// Parse and merge in one step.
void ReadPaletteFromStream(LStream& stream, Layer* layer);
void ReadPatternsFromStream(LStream& stream, Layer* layer);
