// Feeds arbitrary bytes to the native drawing reader: it must fail cleanly or give a document.
// The same bytes read through a small window must give the same result, and the document
// written whole and through a window the same bytes.
#include "engine/document/CDocument.h"
#include "engine/fileio/NativeDocument.h"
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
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
    return 0;
}
