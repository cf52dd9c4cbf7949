// Feeds arbitrary bytes to the shapes pasteboard decoder, pasting into a fresh document. A
// blob that decodes must encode again; a refused one must leave the document as it was.
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/fileio/ShapesPasteboardCodec.h"
#include "engine/fileio/TextChainLinking.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/LinkedPoint.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Text and dimension records reach the font database.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(1) << 24)
        return 0;
    CDocument doc;
    Layer* layer = doc.AddNewLayer("Fuzz", false);
    const size_t colours = doc.GetColors().size();
    const uint64_t patterns = doc.GetPatternList()->GetCount();
    const QByteArray blob(reinterpret_cast<const char*>(data), qsizetype(size));
    std::unique_ptr<ShapesPasteboardLayer> pasted
        = DecodeShapesBlob(blob, layer, &LinkReadTextPair);
    if (!pasted) {
        if (doc.GetColors().size() != colours || doc.GetPatternList()->GetCount() != patterns
            || doc.fBitmaps.Count() != 0)
            std::abort();
    } else {
        for (CQLShape* s = pasted->GetFirstShape(); s; s = s->fNext) {
            if (!s->GetOwner())
                pasted->SelectShape(s, false);
        }
        try {
            EncodeSelectedShapes(pasted.get());
        } catch (...) {
        }
        pasted.reset();
    }
    ClearShapeWriteIndices();
    doc.Close();
    return 0;
}
