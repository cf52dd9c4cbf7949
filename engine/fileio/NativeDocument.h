#pragma once

#include "engine/document/DocSettings.h"
#include "engine/document/DrawingAttributes.h"
#include "engine/fileio/DocumentRecords.h"
#include "engine/geometry/CoordPoint.h"
// Before any Qt header: the array uses a name that Qt defines as a macro.
#include "engine/geometry/TDynamicArray.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CDocument;
class Layer;
class LStream;

// The native drawing file: a header of up to 960 bytes, the chunk directory at 960 and the
// chunks from 1160. Version 8 is written; 8 and the older 7 are read.
constexpr int16_t kNativeFileVersion = 8;
constexpr int32_t kNativeHeaderKind = 800;
constexpr int32_t kNativeHeaderArea = 960;
// The header without the font name of its drawing attributes.
constexpr int32_t kNativeHeaderFixedBytes = 796;
constexpr size_t kMaxHeaderFontNameBytes = size_t(kNativeHeaderArea - kNativeHeaderFixedBytes);

// The header of a drawing file as the readers fill it: the settings record the document is
// made from, with the header's own fields.
struct DocumentHeader : DocSettings {
    DocumentHeader();

    int16_t fVersion = kNativeFileVersion;
    int32_t fHeaderKind = kNativeHeaderKind;
    int16_t fWindowRect[4] = {0, 0, 0, 0}; // top, left, bottom, right
    int16_t fPagesDown = 1;
    int16_t fPagesAcross = 1;
    DCoordPoint fRulerOrigin;
    DrawingAttributes fAttributes;
    DrawingAttributesExtras fExtras;
    int32_t fScrollTop = 0;
    int32_t fScrollLeft = 0;
    double fZoom = 1.0;
    bool fCreateFrameFlag = false;
    uint8_t fForeignSettings[120] = {}; // an other-platform header's settings block, as stored
};

// Fills the record from the header at the stream's position: 0, -50 for a refused file, -19
// for any other failure.
short ReadNativeDocumentHeader(DocumentHeader* header, LStream* stream);
short WriteDocumentHeader(LStream* stream, CDocument* document);
// Format 7: the native header; format 6: the other-platform header. Null for any other code,
// or with *error set on a failure.
DocumentHeader* ReadDocumentHeader(LStream* stream, int formatCode, short* error);

// Null with *error set (never to 0) when the file cannot be read. A file whose chunks run past
// its end opens without them when the drawing itself (its layers, shapes and their links) is
// whole, with the names of the parts left out in unread; else it is refused.
CDocument* ReadNativeDocument(
    LStream* stream, bool flag, short* error, std::vector<std::string>* unread = nullptr);
// 0, or the header writer's error.
short WriteNativeDocument(LStream* stream, CDocument* document);

// The state copy from the header once the chunks are read.
void ApplyHeaderToDocument(CDocument* document, DocumentHeader* header);

// What the user is told about a failed read: the reader's code gives an error for every code
// but 0. Groups nested too deep are said to be so; other damage gets the general text.
struct FileReadError {
    int32_t fCode = 0;
    std::string fFailureReason; // empty when the text is a recovery suggestion
    std::string fRecoverySuggestion;
};
std::optional<FileReadError> FileReadErrorForCode(short code);
