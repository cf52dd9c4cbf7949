// Feeds arbitrary bytes to the library-item reader as the item's property list, and what it
// accepts to the shapes decoder, pasting into a fresh document.
#include "app/view/QLCLibraryItemWrapper.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/LinkedPoint.h"
#include "platform/appkit/PasteboardTypes.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(1) << 24)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QLCLibraryItemWrapper item;
    if (!item.initWithPasteboardPropertyList(bytes, PasteboardTypes::libraryItem()))
        return 0;
    if (item.data().isEmpty())
        std::abort();
    CDocument doc;
    Layer* layer = doc.AddNewLayer("Fuzz", false);
    item.createLayerWithEncodedShapesArrayObjectsGlobalsManager(layer);
    ClearShapeWriteIndices();
    doc.Close();
    return 0;
}
