// Feeds arbitrary bytes to the other-platform drawing reader: it must fail cleanly with a code
// or give a document that can be written.
#include "engine/document/CDocument.h"
#include "engine/fileio/ForeignDocument.h"
#include "engine/fileio/NativeDocument.h"
#include "engine/stream/QLMemoryStream.h"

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
    if (size > size_t(INT32_MAX))
        return 0;
    // The reader never writes to the bytes it is given.
    QLMemoryStream stream(const_cast<uint8_t*>(data), int32_t(size), false);
    short code = 0;
    CDocument* doc = ReadForeignDocument(&stream, false, &code);
    if (doc) {
        if (code != 0)
            std::abort();
        QLMemoryStream out;
        if (WriteNativeDocument(&out, doc) != 0)
            std::abort();
        doc->Close();
        delete doc;
    } else if (code == 0) {
        std::abort();
    }
    return 0;
}
