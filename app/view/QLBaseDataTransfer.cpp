/*
 * Holds one blob of encoded shapes and makes empty pasteboard layers for a destination, leaving
 * the decoding itself to overrides.
 */
#include "app/view/QLBaseDataTransfer.h"

QLBaseDataTransfer::~QLBaseDataTransfer() = default;

bool QLBaseDataTransfer::initWithData(const QByteArray& data)
{
    if (data.isEmpty())
        return false;
    // A deep copy, so the blob stays valid once the caller's bytes are gone.
    fData = QByteArray(data.constData(), data.size());
    return true;
}

std::unique_ptr<ShapesPasteboardLayer> QLBaseDataTransfer::createPasteboardLayerAndSetupWith(
    Layer* destination)
{
    return std::make_unique<ShapesPasteboardLayer>(destination);
}

std::unique_ptr<ShapesPasteboardLayer>
QLBaseDataTransfer::createLayerWithEncodedShapesArrayObjectsGlobalsManager(Layer*)
{
    return nullptr;
}
