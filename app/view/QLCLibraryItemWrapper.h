#pragma once

#include "app/view/QLCShapesArrayWrapper.h"

#include <QString>

// A library item on the pasteboard: an XML property list holding the shapes blob, the item's
// name and a thumbnail fitted to 512 x 512. Pasted shapes are named after the item.
class QLCLibraryItemWrapper : public QLCShapesArrayWrapper {
public:
    static QString dataKey() { return QStringLiteral("BrookLibraryItemData"); }
    static QString nameKey() { return QStringLiteral("BrookLibraryItemName"); }
    static QString thumbnailKey() { return QStringLiteral("BrookLibraryItemThumbnail"); }
    // The kind of the shapes, which a library names a new item after when it has no name.
    static QString kindKey() { return QStringLiteral("BrookLibraryItemKind"); }

    QLCLibraryItemWrapper() = default;

    // Made from a selection, data() is the whole property list.
    bool initWithSelectedShapesOnLayer(Layer* layer);
    // The same, with the layer's selection already encoded (as QLCShapesArrayWrapper holds
    // it), which is then not encoded again. False for an empty blob.
    bool initWithSelectedShapesOnLayer(Layer* layer, const QByteArray& encodedShapes);
    // Read, data() is the blob taken out of the dictionary. False for another type, a
    // property list that does not parse, or one without data.
    bool initWithPasteboardPropertyList(const QVariant& propertyList, const QString& ofType);

    const QString& name() const { return fName; }

    std::unique_ptr<ShapesPasteboardLayer> createLayerWithEncodedShapesArrayObjectsGlobalsManager(
        Layer* destination) override;

    QStringList writableTypesForPasteboard(Pasteboard* pasteboard) const override;
    QVariant pasteboardPropertyListForType(const QString& type) const override;
    static QStringList readableTypesForPasteboard(Pasteboard* pasteboard);

    static PasteboardReadingClass readingClass();

private:
    QString fName;
};

class CQLShape;

// The name of a shape's kind, as "Rectangle" or "Dimension".
QString ShapeKindName(CQLShape* shape);
// The kind of a selection: that of its shapes when they are all of one kind, else "Group".
QString SelectionKindName(Layer* layer);

// Names every top-level shape of the layer after the item; an empty name changes nothing.
void ApplyNameToLayerShapes(Layer* layer, const QString& name);
