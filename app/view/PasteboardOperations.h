#pragma once

#include "engine/geometry/CoordPoint.h"
#include "platform/appkit/PasteboardReading.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

class AttributedString;
class CQLShape;
class Layer;
class Pasteboard;
struct CPoint;

// The classes a paste reads, in order: encoded shapes, library items, styled text, plain
// text, images. A drop also reads file locations.
std::vector<PasteboardReadingClass> PasteboardReadableClasses(bool fromDrop);

// Reads the general pasteboard and inserts what it holds; true when anything was inserted.
bool PasteFromGeneralPasteboard(Layer* destination, const CoordPoint* where, bool unscaled);
// The same for the pasteboard of a drop.
bool ReadDraggedObjects(
    Pasteboard& pasteboard, Layer* destination, const CoordPoint* where, bool unscaled);

// Inserts the objects of the first class, in the order of preference, that yields anything;
// one "Paste" undo record covers them.
bool InsertPasteboardObjects(const std::vector<std::shared_ptr<PasteboardReading>>& objects,
    Layer* destination, const CoordPoint* where, bool unscaled, bool fromDrop);

// Copies the top-level shapes of the source (a pasteboard layer) into the destination, scaled
// by the layers' scales, with the datum at where. May ask whether text is to be scaled.
bool PasteShapesObjectsFromLayer(
    const CoordPoint& where, Layer* source, Layer* destination, bool unscaled, bool askTextScale);

// A new text shape at where holding the string, added to the layer at the end, selected.
bool InsertTextFromAttributedString(
    const AttributedString& string, Layer* layer, const CoordPoint* where);

// Puts the layer's selection on the general pasteboard: the shapes, the text of a single text
// shape, and a picture.
void CopySelectionToPasteboard(Layer* layer);

// The selection drawn into an image: as copied (surface size over the unit conversion, one
// unit wider each side), for a drag (surface scale), or as a thumbnail (drawing scale); with a
// maximum size it is fitted (a thumbnail always). Null when nothing is selected.
QImage RenderSelectionImage(Layer* layer, const CoordPoint* mouse, CPoint* origin, bool forDrag,
    int32_t maxWidth, int32_t maxHeight, bool thumbnail);
QImage CreateSelectionThumbnail(Layer* layer, int32_t side, bool thumbnail);
QImage CreateSelectionDragImage(
    Layer* layer, const CoordPoint* mouse, int32_t maxWidth, int32_t maxHeight, CPoint* origin);

// A text shape's font sizes times the factor, its frame fitted again; a group passes both on.
void ScaleTextShapeFonts(CQLShape* shape, double factor, float drawingScale);
