// Feeds arbitrary bytes to the library-item readers: as the current item's property list
// (the drawing's wrapper and the library's item), as a legacy item and as a plain legacy
// picture, and what they accept on to the shapes decoder or the picture converter, pasting
// into a fresh document.
#include "app/view/QLCLegacyLibraryItemReader.h"
#include "app/view/QLCLibraryItemWrapper.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/picture/PictImportState.h"
#include "engine/shapes/LinkedPoint.h"
#include "platform/appkit/PasteboardTypes.h"
#include "ui/library/BrookLibraryItem.h"
#include "ui/library/QLLibrary.h"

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

namespace {

void PasteLegacy(const QByteArray& bytes, const QString& type)
{
    QLCLegacyLibraryItemReader reader;
    if (!reader.initWithPasteboardPropertyList(bytes, type))
        return;
    if (reader.data().isEmpty())
        std::abort();
    GetPictImportState() = PictImportState();
    CDocument doc;
    Layer* layer = doc.AddNewLayer("Fuzz", false);
    {
        auto pasted = reader.createLayerWithEncodedShapesArrayObjectsGlobalsManager(layer);
        if (pasted && !pasted->GetFirstShape())
            std::abort();
    }
    ClearShapeWriteIndices();
    doc.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(1) << 24)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // The library's reader keeps the dictionary and writes nothing without a library.
    if (auto item
        = BrookLibraryItem::fromPasteboardPropertyList(bytes, PasteboardTypes::libraryItem())) {
        if (!item->infoCache() || item->owner())
            std::abort();
        item->pasteboardPropertyListForType(PasteboardTypes::libraryItem());
        item->pasteboardPropertyListForType(PasteboardTypes::legacyLibraryItem());
    }
    if (BrookLibraryItem::fromPasteboardPropertyList(bytes, PasteboardTypes::legacyLibraryItem()))
        std::abort();

    PasteLegacy(bytes, PasteboardTypes::legacyLibraryItem());
    PasteLegacy(bytes, PasteboardTypes::pict());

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
