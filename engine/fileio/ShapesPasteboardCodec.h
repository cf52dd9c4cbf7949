#pragma once

#include "engine/fileio/DocumentListChunks.h"
#include "engine/fileio/ShapesPasteboardLayer.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

class ComplexPoint;
class Layer;

// The blob of the private shapes pasteboard type: a 96-byte directory of 12 slots of
// {int32 offset, int32 length}, then the sections in the order 8, 0, 16, 40, 32, 64, 24, 72.
enum ShapesBlobSlot : int32_t {
    kBlobShapesSlot = 0,
    kBlobBitmapsSlot = 8,
    kBlobTokenSlot = 16,
    kBlobLinkedPointsSlot = 24,
    kBlobPatternsSlot = 32,
    kBlobColorsSlot = 40,
    kBlobScaleSlot = 64,
    kBlobTextLinksSlot = 72,
};
constexpr int32_t kBlobDirectorySize = 96;

// The token that tells the blob's document of origin among the open documents.
uint64_t DocumentToken(const CDocument* document);

// The linked points whose followers are all among the shapes, in the process's point order.
std::vector<ComplexPoint*> ChooseLinkedPoints(const std::vector<CQLShape*>& shapes);

// The blob for the layer's selected shapes (members follow their container). Empty when
// nothing is selected. Leaves each written shape's write index at its position in the blob.
// Throws LException when a shape cannot be written.
QByteArray EncodeSelectedShapes(Layer* layer);

// Decodes the whole blob into a new pasteboard layer bound to the destination's document,
// and only then merges the images, colours and patterns the shapes use into that document.
// Every count, offset and length is checked against its section. Null for a damaged blob, and
// the document is then left unchanged. link joins the text pairs; without it none are joined.
std::unique_ptr<ShapesPasteboardLayer> DecodeShapesBlob(
    const QByteArray& blob, Layer* destination, const LinkTexts& link = {});
