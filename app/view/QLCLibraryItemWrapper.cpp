/*
 * Packs the selected shapes into a library item and unpacks one from the pasteboard. Packing puts
 * the encoded shapes, name, kind and thumbnail into an XML property list, which becomes the
 * object's data and is handed out unchanged for writing. Unpacking keeps only the encoded shapes
 * and the name; the base class builds a layer from the shapes, and its top-level shapes are then
 * named. The object's data therefore has a different form after each kind of initialisation.
 */
#include "app/view/QLCLibraryItemWrapper.h"

#include "app/view/PasteboardOperations.h"
#include "engine/document/Layer.h"
#include "engine/dimensions/CQLArea.h"
#include "engine/dimensions/CQLDimShape.h"
#include "engine/dimensions/CQLDimensionShape.h"
#include "engine/dimensions/CQLPerimeter.h"
#include "engine/shapes/CQLBitmap.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/CQLEllipse.h"
#include "engine/shapes/CQLGeneralBezierShape.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLHatch.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLMultiLineShape.h"
#include "engine/shapes/CQLParallelLine.h"
#include "engine/shapes/CQLParallelPolygon.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/CQLRndRectangle.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/CQLWall.h"
#include "engine/text/CQLText.h"
#include "platform/appkit/PasteboardImage.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/foundation/PropertyList.h"

#include <QVariantMap>

namespace {

constexpr int32_t kThumbnailSide = 512;

// True for T and for classes derived from it, false for a null shape.
template <typename T> bool Is(CQLShape* shape)
{
    return dynamic_cast<T*>(shape) != nullptr;
}

} // namespace

// A cast to a base class also succeeds, so the first match in this chain decides the name. A new
// kind has to be tested ahead of any class it derives from, or it takes that class's name. A null
// shape fails every test and ends as "Shape".
QString ShapeKindName(CQLShape* shape)
{
    // The most derived kinds first.
    if (Is<CQLArea>(shape))
        return QStringLiteral("Area");
    if (Is<CQLPerimeter>(shape))
        return QStringLiteral("Perimeter");
    if (Is<CQLDimShape>(shape) || Is<CQLDimensionShape>(shape))
        return QStringLiteral("Dimension");
    if (Is<CQLText>(shape))
        return QStringLiteral("Text");
    if (Is<CQLGroupShape>(shape))
        return QStringLiteral("Group");
    if (Is<CQLBitmap>(shape))
        return QStringLiteral("Image");
    if (Is<CQLWall>(shape))
        return QStringLiteral("Wall");
    if (Is<CQLParallelLine>(shape) || Is<CQLMultiLineShape>(shape))
        return QStringLiteral("Parallel Line");
    if (Is<CQLParallelPolygon>(shape))
        return QStringLiteral("Parallel Polygon");
    if (Is<CQLRndRectangle>(shape))
        return QStringLiteral("Rounded Rectangle");
    if (Is<CQLRectangle>(shape))
        return QStringLiteral("Rectangle");
    if (Is<CQLEArcShape>(shape))
        return QStringLiteral("Arc");
    // A CQLCircle whose IsEllipse is true is not named here and goes on to the tests below.
    if (auto* circle = dynamic_cast<CQLCircle*>(shape); circle && !circle->IsEllipse())
        return QStringLiteral("Circle");
    if (Is<CQLEllipse>(shape))
        return QStringLiteral("Ellipse");
    if (Is<CQLHatch>(shape))
        return QStringLiteral("Hatch");
    if (Is<CQLGeneralBezierShape>(shape))
        return QStringLiteral("Curve");
    if (Is<CQLPolygonShape>(shape))
        return QStringLiteral("Polygon");
    if (Is<CQLLineShape>(shape))
        return QStringLiteral("Line");
    return QStringLiteral("Shape");
}

QString SelectionKindName(Layer* layer)
{
    if (!layer)
        return {};
    QString kind;
    for (CQLShape* shape : layer->GetSelection()) {
        const QString each = ShapeKindName(shape);
        // An empty kind marks the first shape, as ShapeKindName never answers an empty string. Two
        // rectangles give "Rectangle", a rectangle and a text give "Group" at the second shape,
        // and an empty selection gives an empty string.
        if (!kind.isEmpty() && each != kind)
            return QStringLiteral("Group");
        kind = each;
    }
    return kind;
}

bool QLCLibraryItemWrapper::initWithSelectedShapesOnLayer(Layer* layer)
{
    if (!layer || !layer->HasSelection())
        return false;
    return initWithSelectedShapesOnLayer(layer, encodedDataFromSelectedShapesOnLayer(layer));
}

// The blob has to be the encoding of the layer's current selection, since the name, kind and
// thumbnail are taken from that selection here.
bool QLCLibraryItemWrapper::initWithSelectedShapesOnLayer(
    Layer* layer, const QByteArray& blob)
{
    if (!layer || !layer->HasSelection() || blob.isEmpty())
        return false;
    QString name;
    // Field 0 is the one ApplyNameToLayerShapes writes back. With several shapes the name stays
    // empty, and on unpacking an empty name leaves the shapes' own fields alone.
    if (layer->GetSelectionCount() == 1)
        name = QString::fromStdString(layer->GetSelection()[0]->GetObjectInfoField(0));
    const QImage thumbnail = CreateSelectionThumbnail(layer, kThumbnailSide, true);
    QVariantMap item;
    item.insert(dataKey(), blob);
    item.insert(nameKey(), name);
    item.insert(kindKey(), SelectionKindName(layer));
    // A null thumbnail does not fail the item; its key is still written, with empty bytes.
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
    // Unlike the data, the name may be missing or of another type. It then becomes empty, which
    // also replaces a name left by an earlier call.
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
    // For an object made from a selection this is already the complete property list, so nothing
    // is wrapped here.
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
        // The layer's list can hold shapes that belong to another shape; only those without an
        // owner take the name, so the parts of an owning shape keep theirs.
        if (shape->GetOwner())
            continue;
        shape->StoreObjectInfoField(0, utf8);
        shape->SetObjectInfoPresent(true);
    }
}
