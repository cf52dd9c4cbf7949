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

    QLCLibraryItemWrapper() = default;

    // Made from a selection, data() is the whole property list.
    bool initWithSelectedShapesOnLayer(Layer* layer);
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

// Names every top-level shape of the layer after the item; an empty name changes nothing.
void ApplyNameToLayerShapes(Layer* layer, const QString& name);
