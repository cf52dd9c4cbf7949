#pragma once

#include <memory>

class ComplexPointScope;

class CDocument;
class LStream;
class QByteArray;
struct DocumentHeader;
struct DrawingSize;

// What the native and the other-platform reader share.

// The signature that opens both headers: false for a first word the readers refuse or for
// letters other than "20". Throws as the stream does when it ends first.
bool ReadHeaderSignature(LStream* stream);
// A saved scroll position past what the window's extent allows is dropped to 0.
void ClampSavedScroll(DocumentHeader* header);
// The header of the format (7 native, 6 other platform) from the start of the stream; null
// with code set, never to 0, without a stream or a header.
std::unique_ptr<DocumentHeader> ReadHeaderFromStart(LStream* stream, int formatCode, short& code);
// The document the header describes, in doc before anything can throw: its print data (the
// page format, and printSettings when given), window, frame and drawing attributes. Answers
// the size the frame was made at.
DrawingSize MakeDocumentFromHeader(DocumentHeader* header, const QByteArray* printSettings,
    bool flag, std::unique_ptr<CDocument>& doc);
// The document's pen from its drawing attributes, as the document sets it; the header's
// attributes, copied into the document again at the end, take the refreshed and repaired pen,
// fill and parallel fill.
void TakeRefreshedModels(CDocument* doc, DocumentHeader* header);
// The document read, with code 0; after a failure, null with code = failure, the half-read
// document's links discarded, the document closed and then every linked point made in links
// (the scope the read ran in) deleted.
CDocument* FinishDocumentRead(
    std::unique_ptr<CDocument> doc, short failure, short& code, ComplexPointScope& links);
