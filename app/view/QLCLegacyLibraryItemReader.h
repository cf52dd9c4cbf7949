#pragma once

#include "app/view/QLBaseDataTransfer.h"

#include <QSet>
#include <QString>

#include <optional>

struct FillModel;

// Reads library items of version 6 and plain legacy pictures from a pasteboard: the picture
// becomes shapes whose colours are fitted to the receiving document.
class QLCLegacyLibraryItemReader : public QLBaseDataTransfer {
public:
    static const QSet<QString>& acceptableTypes();
    static QStringList readableTypesForPasteboard(Pasteboard* pasteboard);
    static PasteboardReadingOptions readingOptionsForType(const QString&, Pasteboard*)
    {
        return PasteboardReadingAsData;
    }
    static PasteboardReadingClass readingClass();

    // False for a value that gives no reader.
    bool initWithPasteboardPropertyList(const QVariant& value, const QString& ofType);

    // None when the picture yields no shape.
    std::unique_ptr<ShapesPasteboardLayer> createLayerWithEncodedShapesArrayObjectsGlobalsManager(
        Layer* destination) override;

    const std::optional<QString>& name() const { return fName; }

private:
    std::optional<QString> fName;
};

// Points a colour fill at an equal entry of the layer's document colours, appending the
// colour when there is none. Other fills are left alone.
void FitLegacyFillColor(FillModel& fill, Layer* layer);
