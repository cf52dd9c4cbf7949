/*
 * Carries a layer's selection over the pasteboard as one encoded blob, held in fData. One init
 * encodes a selection and the other takes bytes read from the pasteboard; one of them has to
 * succeed before the blob is handed out or decoded into a layer.
 */
#include "app/view/QLCShapesArrayWrapper.h"

#include "engine/document/Layer.h"
#include "engine/fileio/ShapesPasteboardCodec.h"
#include "engine/fileio/TextChainLinking.h"
#include "engine/geometry/LException.h"
#include "platform/appkit/PasteboardTypes.h"

bool QLCShapesArrayWrapper::initWithSelectedShapesOnLayer(Layer* layer)
{
    if (!layer || !layer->HasSelection())
        return false;
    return initWithData(encodedDataFromSelectedShapesOnLayer(layer));
}

// An LException or a failed allocation in the encoder ends here and becomes an empty array, so the
// result has to be tested for emptiness.
QByteArray QLCShapesArrayWrapper::encodedDataFromSelectedShapesOnLayer(Layer* layer)
{
    try {
        return EncodeSelectedShapes(layer);
    } catch (const LException&) {
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::unique_ptr<ShapesPasteboardLayer>
QLCShapesArrayWrapper::createLayerWithEncodedShapesArrayObjectsGlobalsManager(Layer* destination)
{
    return DecodeShapesBlob(fData, destination, &LinkReadTextPair);
}

QStringList QLCShapesArrayWrapper::writableTypesForPasteboard(Pasteboard*) const
{
    return {PasteboardTypes::shapes()};
}

QVariant QLCShapesArrayWrapper::pasteboardPropertyListForType(const QString& type) const
{
    // Another type gets an invalid QVariant, not the blob.
    if (type != PasteboardTypes::shapes())
        return {};
    return fData;
}

QStringList QLCShapesArrayWrapper::readableTypesForPasteboard(Pasteboard*)
{
    return {PasteboardTypes::shapes()};
}

PasteboardReadingOptions QLCShapesArrayWrapper::readingOptionsForType(const QString&, Pasteboard*)
{
    return PasteboardReadingAsData;
}

bool QLCShapesArrayWrapper::initWithPasteboardPropertyList(
    const QVariant& propertyList, const QString& ofType)
{
    if (ofType != PasteboardTypes::shapes())
        return false;
    // A value that does not convert to bytes arrives as an empty array, just like a failed
    // encoding.
    return initWithData(propertyList.toByteArray());
}

PasteboardReadingClass QLCShapesArrayWrapper::readingClass()
{
    return PasteboardReadingClass::of<QLCShapesArrayWrapper>(
        QStringLiteral("QLCShapesArrayWrapper"));
}
