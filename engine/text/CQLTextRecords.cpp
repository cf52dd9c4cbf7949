// The text's records: native type 41 (written and read), older type 40 and the other
// platform's record (read).
#include "engine/text/CQLText.h"

#include "engine/geometry/LException.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/ShapeReaderContext.h"
#include "engine/shapes/StoredDBPoint.h"
#include "engine/stream/DDBPoint.h"
#include "engine/stream/LStream.h"
#include "engine/text/DocumentFontTable.h"
#include "engine/text/FontBridge.h"
#include "engine/text/TextMappings.h"
#include "platform/foundation/MacRoman.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/RtfReader.h"
#include "platform/text/RtfWriter.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <vector>

namespace {

// The stored size of one run: 4 bytes for the start, 2 each for line height, ascent and font
// number, 1 each for style and filler, 2 for the size and 6 for the colour. It must match what
// ReadStyleRun consumes, since the count check divides by it.
constexpr int kStyleRunBytes = 20;

int64_t BytesLeft(LStream* stream)
{
    return int64_t(stream->GetLength()) - stream->GetMarker();
}

void Skip(LStream* stream, int64_t count)
{
    // The check runs on the 64-bit count, before the narrowing cast, so an oversized skip throws
    // instead of moving the marker.
    if (count > BytesLeft(stream))
        LException::Throw(kErrReadError);
    stream->SetMarker(stream->GetMarker() + int32_t(count), kFromStart);
}

// A count read from the file, refused unless bytes of that many items are still there.
void CheckCount(LStream* stream, int64_t count, int64_t itemBytes)
{
    // Dividing the bytes left, rather than multiplying the count, keeps a huge count from
    // overflowing. With 50 bytes left and 20-byte items, 2 passes and 3 is refused.
    if (count < 0 || count > BytesLeft(stream) / itemBytes)
        LException::Throw(kErrReadError);
}

struct StyleRun {
    int32_t fFirst = 0;
    int16_t fFontNumber = 0;
    uint8_t fStyle = 0;
    int16_t fSize = 0;
    uint16_t fRed = 0, fGreen = 0, fBlue = 0;
};

StyleRun ReadStyleRun(LStream* stream)
{
    StyleRun run;
    // Line height, ascent and filler are read just to move the marker; the order of the reads is
    // the layout of the record.
    int16_t lineHeight = 0, ascent = 0;
    uint8_t filler = 0;
    *stream >> run.fFirst >> lineHeight >> ascent >> run.fFontNumber >> run.fStyle >> filler
        >> run.fSize >> run.fRed >> run.fGreen >> run.fBlue;
    return run;
}

DBPoint ReadVertex(LStream* stream)
{
    DDBPoint record;
    *stream >> record;
    return FromVertexRecord(record);
}

} // namespace

namespace {

std::vector<StyleRun> ReadStyleRuns(LStream* stream, int64_t count)
{
    std::vector<StyleRun> runs;
    // A zero or negative count is an empty list, not an error, and consumes nothing from the
    // stream.
    if (count <= 0)
        return runs;
    CheckCount(stream, count, kStyleRunBytes);
    runs.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i)
        runs.push_back(ReadStyleRun(stream));
    return runs;
}

// The characters decoded, the runs and the record's paragraph style applied.
std::unique_ptr<TextStorage> LegacyStorage(const QByteArray& bytes,
    const std::vector<StyleRun>& runs, int16_t alignCode, int32_t spacingCode)
{
    // Mac Roman holds one character per byte, so the run starts stored in the file serve directly
    // as character positions.
    auto storage = std::make_unique<TextStorage>(
        AttributedString(DecodeMacRoman(bytes.constData(), bytes.size())));
    const qsizetype length = storage->Length();
    storage->BeginEditing();
    // Each run reaches to the end of the text and a later run overrides what follows its
    // start: a run keeps the characters up to the lowest start of the runs after it.
    std::vector<qsizetype> limits(runs.size());
    // Walking backwards carries the lowest later start along. With 10 characters and runs starting
    // at 0, 4 and 2, the limits become 2, 2 and 10: the first run keeps 0 to 1, the second
    // nothing, the third 2 to 9.
    qsizetype limit = length;
    for (size_t i = runs.size(); i-- > 0;) {
        limits[i] = limit;
        if (runs[i].fFirst >= 0 && runs[i].fFirst < limit)
            limit = runs[i].fFirst;
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        const StyleRun& run = runs[i];
        // Drops runs that start outside the text or are wholly overridden. Of two runs with the
        // same start the later one wins, because the earlier one's limit equals its own start.
        if (run.fFirst < 0 || run.fFirst >= limits[i])
            continue;
        TextAttributes attributes;
        attributes.font
            = FontFromNameAndStyle(FontNameForNumber(run.fFontNumber), run.fStyle, run.fSize);
        // 16-bit components are scaled to the range 0 to 1, so 65535 gives exactly 1; the record
        // has no opacity, hence the fixed 1.
        attributes.foregroundColor
            = TextColor {run.fRed / 65535.0, run.fGreen / 65535.0, run.fBlue / 65535.0, 1};
        attributes.underlineStyle = (run.fStyle & 4) ? 1 : 0;
        storage->EditAttributes(
            {run.fFirst, limits[i] - run.fFirst}, [&attributes](TextAttributes& a) {
                a.font = attributes.font;
                a.foregroundColor = attributes.foregroundColor;
                a.underlineStyle = attributes.underlineStyle;
            });
    }
    // The record carries one alignment and one spacing code, so a single paragraph style covers
    // the whole text.
    ParagraphStyle style = ParagraphStyle::Default();
    style.alignment = TextAlignmentFromCode(alignCode);
    style.lineHeightMultiple = LineHeightMultipleFromCode(spacingCode);
    storage->SetParagraphStyle({0, length}, style);
    storage->FixAttributes({0, length});
    storage->EndEditing();
    return storage;
}

} // namespace

// --- Native records

void CQLText::ReadNativeRecord(LStream* stream, int type)
{
    // Any type other than the older one is read in the layout that WriteData produces after its
    // header; a change to either side must be made in both.
    if (type == kOlderTypeId) {
        ReadOlderRecord(stream);
        return;
    }
    *stream >> fFrameMode >> fHAlignCode;
    for (DBPoint& corner : fCorners)
        corner = ReadVertex(stream);
    int64_t length = 0;
    *stream >> length;
    // A length beyond the record is a damaged file, refused before anything is allocated.
    CheckCount(stream, length, 1);
    QByteArray rtf;
    if (length > 0) {
        rtf.resize(qsizetype(length));
        stream->ReadBlock(rtf.data(), int32_t(length));
    }
    // A length of 0 is valid and gives an empty storage; WriteData stores it for a text that
    // follows another in a chain.
    fTextStorage = std::make_unique<TextStorage>(
        rtf.isEmpty() ? AttributedString() : RtfReader::ReadString(rtf));
}

void CQLText::ReadOlderRecord(LStream* stream)
{
    // These 36 bytes, and the 64 skipped further down, are not used, but the fields behind them
    // are found by position.
    Skip(stream, 4 + 4 * 8);
    uint8_t skippedByte = 0;
    double skippedDouble = 0;
    *stream >> fFrameMode >> skippedByte >> skippedDouble >> fLegacySpacing >> fHAlignCode;
    Skip(stream, 8 * 8);
    int64_t textLength = 0;
    *stream >> textLength;
    for (DBPoint& corner : fCorners)
        corner = ReadVertex(stream);
    // The length is stored ahead of the corners but the characters follow them, so the check waits
    // until the corners are consumed and compares against what is really left for the text.
    CheckCount(stream, textLength, 1);
    const qsizetype length = qsizetype(textLength);
    QByteArray bytes(length, Qt::Uninitialized);
    if (length > 0)
        stream->ReadBlock(bytes.data(), int32_t(length));
    int64_t runCount = 0;
    *stream >> runCount;
    // Only the low 16 bits count, as a signed number.
    const auto count = int16_t(uint16_t(uint64_t(runCount) & 0xFFFF));
    // A stored count of 0x10003 gives 3 runs, while 0x1FFFF becomes -1 and gives none.
    const std::vector<StyleRun> runs = ReadStyleRuns(stream, count);
    // Alignment and spacing codes must already be read here, since they are turned into the
    // paragraph style while the storage is built.
    fTextStorage = LegacyStorage(bytes, runs, fHAlignCode, fLegacySpacing);
    // Ten trailing bytes are consumed so that the marker ends up behind them.
    int64_t skipped64 = 0;
    int16_t skipped16 = 0;
    *stream >> skipped64 >> skipped16;
}

void CQLText::WriteData(LStream* stream)
{
    if (!stream)
        return;
    // The order after the header is the one ReadNativeRecord expects: frame mode, alignment,
    // corners, 64-bit length, RTF bytes.
    WriteHeader(stream);
    *stream << fFrameMode << fHAlignCode;
    for (const DBPoint& corner : fCorners)
        *stream << ToVertexRecord(corner);
    // The first text of a chain holds the whole chain's characters.
    QByteArray rtf;
    // A text with a predecessor writes length 0 and no bytes, so the shared characters are not
    // stored twice.
    if (!fPrevText && fTextStorage)
        rtf = RtfWriter::Write(fTextStorage->Attributed());
    *stream << int64_t(rtf.size());
    if (!rtf.isEmpty())
        stream->WriteBlock(rtf.constData(), int32_t(rtf.size()));
}

// --- The other platform's record

void CQLText::ReadForeignRecord(LStream* stream)
{
    // Reads the frame and codes; the characters and style runs come later, through ReadExtraData,
    // which uses the alignment and spacing set here.
    int32_t skipped1 = 0, skipped2 = 0;
    int16_t skipped3 = 0;
    uint8_t spacing = 0, skippedByte = 0;
    *stream >> fFrameMode >> fForeignFlag >> skipped1 >> skipped2 >> skipped3 >> spacing
        >> skippedByte >> fHAlignCode;
    // The spacing byte is unsigned, so 254 and 255 are the bit patterns of -2 and -1. Both map to
    // code -2, and every other value to -3.
    fLegacySpacing = spacing == 254 || spacing == 255 ? -2 : -3;
    for (DBPoint& corner : fCorners)
        *stream >> corner;
}

int CQLText::ReadExtraData(ShapeReaderContext* context)
{
    // The base class reads its own part first; its byte count is included in the result, also when
    // there is no stream to read from.
    const int base = CQLRectangularShape::ReadExtraData(context);
    LStream* stream = context ? context->fStream : nullptr;
    if (!stream)
        return base;
    const int32_t start = stream->GetMarker();
    int16_t textLength = 0;
    // Later versions lack this block: the length stays 0, no characters are read, and the run
    // count comes next.
    if (context->fVersion <= 6) {
        Skip(stream, 16);
        *stream >> textLength;
        Skip(stream, 4);
    }
    // The length is a signed 16-bit number, so a negative one is refused here before it can size
    // the array.
    CheckCount(stream, textLength, 1);
    QByteArray bytes(textLength, Qt::Uninitialized);
    if (textLength > 0)
        stream->ReadBlock(bytes.data(), textLength);
    int16_t runCount = 0;
    *stream >> runCount;
    const std::vector<StyleRun> runs = ReadStyleRuns(stream, runCount);
    // The old container and layout manager go before the storage is replaced. SetUpLayout needs
    // the new storage in place, and the container is fitted after that.
    fTextContainer.reset();
    fLayoutManager.reset();
    fTextStorage = LegacyStorage(bytes, runs, fHAlignCode, fLegacySpacing);
    SetUpLayout();
    FitContainer();
    return base + (stream->GetMarker() - start);
}
