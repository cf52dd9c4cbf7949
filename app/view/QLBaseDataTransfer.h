#pragma once

#include "engine/fileio/ShapesPasteboardLayer.h"
#include "platform/appkit/PasteboardReading.h"
#include "platform/appkit/PasteboardWriting.h"

#include <QByteArray>

#include <memory>

class Layer;

// The base of the pasteboard objects that carry encoded shapes: one immutable blob, and the
// decoding into a pasteboard layer bound to a destination layer.
class QLBaseDataTransfer : public PasteboardReading, public PasteboardWriting {
public:
    QLBaseDataTransfer() = default;
    ~QLBaseDataTransfer() override;

    // False for empty data.
    bool initWithData(const QByteArray& data);
    const QByteArray& data() const { return fData; }

    // An empty layer bound to the destination's document, with its units.
    static std::unique_ptr<ShapesPasteboardLayer> createPasteboardLayerAndSetupWith(
        Layer* destination);
    // The decoded shapes; none in the base.
    virtual std::unique_ptr<ShapesPasteboardLayer>
    createLayerWithEncodedShapesArrayObjectsGlobalsManager(Layer* destination);

    QStringList writableTypesForPasteboard(Pasteboard*) const override { return {}; }
    QVariant pasteboardPropertyListForType(const QString&) const override { return {}; }

protected:
    QByteArray fData;
};
