// Feeds arbitrary bytes to the native drawing reader: it must fail cleanly or give a document.
// The same bytes read through a small window must give the same result, and the document
// written whole and through a window the same bytes. After each input a good drawing with
// linked points is read and saved, so that anything a read leaves behind in the process-wide
// lists is met by the next save.
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/fileio/NativeDocument.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/DBPoint.h"
#include "engine/stream/QLDeviceStream.h"
#include "engine/stream/QLMemoryStream.h"
#include "engine/stream/StreamDevice.h"
#include "tests/support/MemoryStreamDevice.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Close(CDocument* doc)
{
    if (doc) {
        doc->Close();
        delete doc;
    }
}

// A rectangle and a polygon that share two linked points and record a third.
std::vector<uint8_t> MakeLinkedDrawing()
{
    CDocument doc;
    doc.CreateFrame(DrawingSize {0x00010001, 28}, false, false);
    Layer* layer = doc.AddNewLayer("Layer 1", false);
    auto* rect = new CQLRectangle(10);
    const CoordPoint corners[] = {{10, 10}, {10, 50}, {40, 50}, {40, 10}};
    for (int i = 0; i < 4; ++i)
        rect->SetShapePoint(i, corners[i]);
    rect->SetSurfaceManager(layer);
    rect->RecalcExtents();
    layer->AppendShape(rect);
    auto* polygon = new CQLPolygonShape(4, 0);
    polygon->SetNumShapePoints(3);
    const CoordPoint vertices[] = {{10, 50}, {40, 50}, {80, 80}};
    for (int i = 0; i < 3; ++i)
        polygon->SetShapePoint(i, vertices[i]);
    polygon->SetSurfaceManager(layer);
    polygon->RecalcExtents();
    layer->AppendShape(polygon);
    ShareLinkWith(rect->GetShapeDBPoint(1), rect, 1, polygon->GetShapeDBPoint(0), polygon, 0);
    ShareLinkWith(rect->GetShapeDBPoint(2), rect, 2, polygon->GetShapeDBPoint(1), polygon, 1);
    LinkDBPointTo(polygon->GetShapeDBPoint(2), polygon, 2, rect->GetShapeDBPoint(3), rect, 3);
    QLMemoryStream out;
    if (WriteNativeDocument(&out, &doc) != 0)
        std::abort();
    std::vector<uint8_t> bytes(out.GetData(), out.GetData() + out.GetLength());
    doc.Close();
    return bytes;
}

std::vector<uint8_t>& LinkedDrawing()
{
    static std::vector<uint8_t> bytes = MakeLinkedDrawing();
    return bytes;
}

void ReadAndSaveLinkedDrawing()
{
    std::vector<uint8_t>& bytes = LinkedDrawing();
    QLMemoryStream in(bytes.data(), int32_t(bytes.size()), false);
    short code = 0;
    CDocument* doc = ReadNativeDocument(&in, false, &code);
    if (!doc)
        std::abort();
    QLMemoryStream out;
    if (WriteNativeDocument(&out, doc) != 0)
        std::abort();
    Close(doc);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    LinkedDrawing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(INT32_MAX))
        return 0;
    // The reader never writes to the bytes it is given.
    QLMemoryStream stream(const_cast<uint8_t*>(data), int32_t(size), false);
    short code = 0;
    CDocument* doc = ReadNativeDocument(&stream, false, &code);

    MemoryStreamDevice file;
    file.fBytes.assign(
        reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    QLDeviceStream windowed(&file, 64);
    short windowedCode = 0;
    CDocument* windowedDoc = ReadNativeDocument(&windowed, false, &windowedCode);
    if (windowedCode != code || !windowedDoc != !doc || windowed.HasFailed())
        std::abort();
    Close(windowedDoc);

    if (doc) {
        if (code != 0)
            std::abort();
        QLMemoryStream out;
        if (WriteNativeDocument(&out, doc) != 0)
            std::abort();
        MemoryStreamDevice written;
        {
            QLDeviceStream through(&written, 64);
            if (WriteNativeDocument(&through, doc) != 0 || through.Flush() != 0)
                std::abort();
        }
        if (written.fBytes.size() != size_t(out.GetLength())
            || std::memcmp(written.fBytes.data(), out.GetData(), written.fBytes.size()) != 0)
            std::abort();
        Close(doc);
    } else if (code == 0) {
        std::abort();
    }
    ReadAndSaveLinkedDrawing();
    return 0;
}
