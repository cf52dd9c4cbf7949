/*
 * Checks a drawing file's opening signature, loads its header and turns that header into a
 * document with a window, a frame and attributes. Both readers run these steps around their own:
 * the header comes first, the document is made from it, and the refreshed pen and fills go back
 * into the header. FinishDocumentRead then settles who owns the result, and failures travel as a
 * short code.
 */
#include "engine/fileio/DocumentReading.h"

#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/PrintInfo.h"
#include "engine/document/PrintInfoRecords.h"
#include "engine/document/StdFrame.h"
#include "engine/fileio/NativeDocument.h"
#include "engine/fileio/ShapeStream.h"
#include "engine/geometry/LException.h"
#include "engine/shapes/LinkedPoint.h"
#include "engine/stream/LStream.h"

#include <cstring>

namespace {

constexpr int32_t kScrollClampExtent = 1224;

// The two first words of files the readers refuse.
bool IsRefusedFirstWord(const uint8_t word[4])
{
    static const uint8_t kRefused[2][4] = {{0x28, 0x13, 0x82, 0xF1}, {0x28, 0x24, 0x22, 0x53}};
    return std::memcmp(word, kRefused[0], 4) == 0 || std::memcmp(word, kRefused[1], 4) == 0;
}

} // namespace

bool ReadHeaderSignature(LStream* stream)
{
    uint8_t first[4];
    stream->ReadBlock(first, 4);
    if (IsRefusedFirstWord(first))
        return false;
    // These bytes are read only once the first word is accepted, so a refusal leaves the marker 4
    // bytes on and any other answer 6.
    char letters[2];
    stream->ReadBlock(letters, 2);
    return letters[0] == '2' && letters[1] == '0';
}

void ClampSavedScroll(DocumentHeader* s)
{
    // With fWindowRect[1] = 10 and fWindowRect[3] = 810 the limit is 424: a saved 424 stays and
    // 425 becomes 0.
    const int32_t left = int32_t(s->fWindowRect[1]) - s->fWindowRect[3] + kScrollClampExtent;
    const int32_t top = int32_t(s->fWindowRect[0]) - s->fWindowRect[2] + kScrollClampExtent;
    if (s->fScrollLeft > left)
        s->fScrollLeft = 0;
    if (s->fScrollTop > top)
        s->fScrollTop = 0;
}

std::unique_ptr<DocumentHeader> ReadHeaderFromStart(LStream* stream, int formatCode, short& code)
{
    if (!stream) {
        code = kErrParam;
        return nullptr;
    }
    stream->SetMarker(0, kFromStart);
    code = 0;
    std::unique_ptr<DocumentHeader> header(ReadDocumentHeader(stream, formatCode, &code));
    if (!header && code == 0)
        code = kErrReadError;
    return header;
}

DrawingSize MakeDocumentFromHeader(
    DocumentHeader* s, const QByteArray* printSettings, bool flag, std::unique_ptr<CDocument>& doc)
{
    StoredPrintData printData {&s->fPageFormat, printSettings};
    doc = std::make_unique<CDocument>(&printData);
    if (doc->GetPrintInfo())
        SetUpPrintInfo(*doc->GetPrintInfo());
    std::memcpy(doc->fWindowFrame, s->fWindowRect, sizeof doc->fWindowFrame);
    DrawingSize size;
    // The cast to uint16_t keeps a negative count from spreading its sign over the other half: 2
    // down and 3 across pack to 0x00030002.
    size.fPages = int32_t(uint16_t(s->fPagesDown)) | (int32_t(uint16_t(s->fPagesAcross)) << 16);
    // The frame works at this screen's resolution of the file's units, as a new drawing does.
    size.fUnitResolution = GetUnitResolution(s->fUnits.fDefUnits, false);
    doc->CreateFrame(size, s->fAttributes.fShowGridLines != 0, flag);
    doc->fAttributes = s->fAttributes;
    return size;
}

void TakeRefreshedModels(CDocument* doc, DocumentHeader* s)
{
    PenModel pen;
    InitPenModelFromDocument(pen, doc, true);
    doc->SetPenModel(pen);
    // Copied only after SetPenModel, so that the header takes the pen as the document now holds
    // it.
    s->fAttributes.fPenModel = doc->fAttributes.fPenModel;
    s->fAttributes.fFillModel = doc->fAttributes.fFillModel;
    s->fAttributes.fParallelAttr.fFillModel = doc->fAttributes.fParallelAttr.fFillModel;
}

CDocument* FinishDocumentRead(
    std::unique_ptr<CDocument> doc, short failure, short& code, ComplexPointScope& links)
{
    if (failure != 0) {
        if (doc) {
            DiscardLinksOf(doc.get());
            doc->Close();
        }
        // A point the unlinking missed lists only vertices freed with the document.
        links.DiscardPoints();
        code = failure;
        return nullptr;
    }
    code = 0;
    // From here the caller owns the raw pointer.
    return doc.release();
}
