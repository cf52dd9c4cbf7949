#include "app/view/QLCLibraryItemWrapper.h"

#include "app/view/PasteboardOperations.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
#include "platform/appkit/PasteboardImage.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/foundation/PropertyList.h"

#include <QVariantMap>

namespace {

constexpr int32_t kThumbnailSide = 512;

} // namespace

bool QLCLibraryItemWrapper::initWithSelectedShapesOnLayer(Layer* layer)
{
    if (!layer || !layer->HasSelection())
        return false;
    const QByteArray blob = encodedDataFromSelectedShapesOnLayer(layer);
    if (blob.isEmpty())
        return false;
    QString name;
    if (layer->GetSelectionCount() == 1)
        name = QString::fromStdString(layer->GetSelection()[0]->GetObjectInfoField(0));
    const QImage thumbnail = CreateSelectionThumbnail(layer, kThumbnailSide, true);
    QVariantMap item;
    item.insert(dataKey(), blob);
    item.insert(nameKey(), name);
    item.insert(
        thumbnailKey(), thumbnail.isNull() ? QByteArray() : PasteboardImage::pngData(thumbnail));
    const QByteArray list = PropertyList::toXml(item);
    if (!initWithData(list))
        return false;
    fName = name;
    return true;
}

bool QLCLibraryItemWrapper::initWithPasteboardPropertyList(
    const QVariant& propertyList, const QString& ofType)
{
    if (ofType != PasteboardTypes::libraryItem())
        return false;
    QString error;
    const QVariant root = PropertyList::fromData(propertyList.toByteArray(), &error);
    if (!root.isValid() || root.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap item = root.toMap();
    const QVariant data = item.value(dataKey());
    if (data.typeId() != QMetaType::QByteArray || !initWithData(data.toByteArray()))
        return false;
    const QVariant name = item.value(nameKey());
    fName = name.typeId() == QMetaType::QString ? name.toString() : QString();
    return true;
}

std::unique_ptr<ShapesPasteboardLayer>
QLCLibraryItemWrapper::createLayerWithEncodedShapesArrayObjectsGlobalsManager(Layer* destination)
{
    std::unique_ptr<ShapesPasteboardLayer> layer
        = QLCShapesArrayWrapper::createLayerWithEncodedShapesArrayObjectsGlobalsManager(
            destination);
    if (layer)
        ApplyNameToLayerShapes(layer.get(), fName);
    return layer;
}

QStringList QLCLibraryItemWrapper::writableTypesForPasteboard(Pasteboard*) const
{
    return {PasteboardTypes::libraryItem()};
}

QVariant QLCLibraryItemWrapper::pasteboardPropertyListForType(const QString& type) const
{
    if (type != PasteboardTypes::libraryItem())
        return {};
    return fData;
}

QStringList QLCLibraryItemWrapper::readableTypesForPasteboard(Pasteboard*)
{
    return {PasteboardTypes::libraryItem()};
}

PasteboardReadingClass QLCLibraryItemWrapper::readingClass()
{
    return PasteboardReadingClass::of<QLCLibraryItemWrapper>(
        QStringLiteral("QLCLibraryItemWrapper"));
}

void ApplyNameToLayerShapes(Layer* layer, const QString& name)
{
    if (!layer || name.isEmpty())
        return;
    const std::string utf8 = name.toStdString();
    for (CQLShape* shape = layer->GetFirstShape(); shape; shape = shape->fNext) {
        if (shape->GetOwner())
            continue;
        shape->StoreObjectInfoField(0, utf8);
        shape->SetObjectInfoPresent(true);
    }
}
