#pragma once

#include "app/view/QLBaseDataTransfer.h"
#include "platform/appkit/PasteboardReading.h"

#include <QString>
#include <QStringList>

class Pasteboard;

// The pasteboard object of the private shapes type: a layer's selection encoded as one blob.
class QLCShapesArrayWrapper : public QLBaseDataTransfer {
public:
    QLCShapesArrayWrapper() = default;

    // False when nothing is selected (or the selection cannot be written).
    bool initWithSelectedShapesOnLayer(Layer* layer);
    static QByteArray encodedDataFromSelectedShapesOnLayer(Layer* layer);

    // Null for a damaged blob; the destination document is then unchanged.
    std::unique_ptr<ShapesPasteboardLayer> createLayerWithEncodedShapesArrayObjectsGlobalsManager(
        Layer* destination) override;

    QStringList writableTypesForPasteboard(Pasteboard* pasteboard) const override;
    QVariant pasteboardPropertyListForType(const QString& type) const override;
    static QStringList readableTypesForPasteboard(Pasteboard* pasteboard);
    static PasteboardReadingOptions readingOptionsForType(
        const QString& type, Pasteboard* pasteboard);
    bool initWithPasteboardPropertyList(const QVariant& propertyList, const QString& ofType);

    static PasteboardReadingClass readingClass();
};
