/*
 * Turns pasteboard bytes into shapes in two stages. The initialiser accepts either a property list
 * wrapping picture bytes and a name, or bare picture bytes. The layer is created later: the
 * picture is converted on a layer set up from the destination, its fill colours are refitted and
 * the name is applied. Initialisation has to succeed first, since without bytes no layer is made.
 */
#include "app/view/QLCLegacyLibraryItemReader.h"

#include "app/view/QLCLibraryItemWrapper.h"
#include "engine/document/CDocument.h"
#include "engine/document/FillRemapping.h"
#include "engine/document/Layer.h"
#include "engine/geometry/LException.h"
#include "engine/picture/PictImportState.h"
#include "engine/shapes/CQLShape.h"
#include "engine/stream/QLMemoryStream.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/foundation/PropertyList.h"

#include <limits>

const QSet<QString>& QLCLegacyLibraryItemReader::acceptableTypes()
{
    static const QSet<QString> types {PasteboardTypes::legacyLibraryItem(),
        QStringLiteral("Apple PICT pasteboard type"), PasteboardTypes::pict()};
    return types;
}

QStringList QLCLegacyLibraryItemReader::readableTypesForPasteboard(Pasteboard*)
{
    // QSet iterates in no fixed order, so the list expresses no preference among the types.
    return QStringList(acceptableTypes().begin(), acceptableTypes().end());
}

PasteboardReadingClass QLCLegacyLibraryItemReader::readingClass()
{
    return PasteboardReadingClass::of<QLCLegacyLibraryItemReader>(
        QStringLiteral("QLCLegacyLibraryItemReader"));
}

bool QLCLegacyLibraryItemReader::initWithPasteboardPropertyList(
    const QVariant& value, const QString& ofType)
{
    if (ofType == PasteboardTypes::legacyLibraryItem()) {
        if (value.typeId() != QMetaType::QByteArray)
            return false;
        const QVariant root = PropertyList::fromData(value.toByteArray());
        if (root.typeId() != QMetaType::QVariantMap)
            return false;
        const QVariantMap dictionary = root.toMap();
        const QVariant data = dictionary.value(QLCLibraryItemWrapper::dataKey());
        if (data.typeId() != QMetaType::QByteArray || !initWithData(data.toByteArray()))
            return false;
        // The name is optional: a missing or non-string value leaves fName as it was and the item
        // is still accepted.
        const QVariant name = dictionary.value(QLCLibraryItemWrapper::nameKey());
        if (name.typeId() == QMetaType::QString)
            fName = name.toString();
        return true;
    }
    // Library items have returned above, so this takes the picture types, whose value is the
    // picture bytes themselves.
    if (acceptableTypes().contains(ofType) && value.typeId() == QMetaType::QByteArray)
        return initWithData(value.toByteArray());
    return false;
}

void FitLegacyFillColor(FillModel& fill, Layer* layer)
{
    if (fill.fFillType != 1 || !layer || !layer->GetColorList() || !layer->GetDocument())
        return;
    const ColorInfo color(fill.fRed, fill.fGreen, fill.fBlue);
    const std::vector<ColorInfo>& list = *layer->GetColorList();
    const int64_t k = fill.fFillIndex;
    // Fill indices count from 1, so index 3 refers to list[2]. A fill whose index already holds
    // its colour is left as it is; an index of 0 or past the end goes on to the search.
    if (k >= 1 && uint64_t(k) <= list.size() && !list[size_t(k - 1)].IsDifferent(color))
        return;
    // The search starts at the second entry, as it always has.
    if (const uint64_t found = FindColorIndex(color, list); found != 0) {
        if (found <= uint64_t(std::numeric_limits<int32_t>::max()))
            fill.fFillIndex = int32_t(found);
        return;
    }
    // Read before the insertion: with 5 colours the new one goes in at 5 and the fill gets index
    // 6. That index has to fit int32_t, so a list at the limit leaves both list and fill
    // unchanged.
    const uint64_t count = list.size();
    if (count >= uint64_t(std::numeric_limits<int32_t>::max()))
        return;
    layer->GetDocument()->InsertColor(color, count);
    fill.fFillIndex = int32_t(count + 1);
}

std::unique_ptr<ShapesPasteboardLayer>
QLCLegacyLibraryItemReader::createLayerWithEncodedShapesArrayObjectsGlobalsManager(
    Layer* destination)
{
    // The stream takes its length as int32_t, so larger data is turned down before the cast.
    if (fData.isEmpty() || fData.size() > std::numeric_limits<int32_t>::max())
        return nullptr;
    std::unique_ptr<ShapesPasteboardLayer> layer = createPasteboardLayerAndSetupWith(destination);
    if (!layer)
        return nullptr;
    try {
        QLMemoryStream stream(fData.data(), int32_t(fData.size()), false);
        ConvertPictureToShapes(layer.get(), &stream);
    } catch (const LException&) {
        // The shapes built until the failure stay.
    }
    // Tested after the catch, so a picture that failed part way still counts if it gave at least
    // one shape.
    if (!layer->GetFirstShape())
        return nullptr;
    for (CQLShape* shape = layer->GetFirstShape(); shape; shape = shape->fNext)
        shape->EnumerateFillModels([&](FillModel* fill, int*) {
            if (fill)
                FitLegacyFillColor(*fill, layer.get());
        });
    if (fName)
        ApplyNameToLayerShapes(layer.get(), *fName);
    return layer;
}
