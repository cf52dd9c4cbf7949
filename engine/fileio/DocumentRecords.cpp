/*
 * Writes and reads the header's records field by field, with no tags or field sizes in the stream,
 * so each reader must take the fields in the order and width its writer gave them. Larger records
 * are built from smaller ones: the drawing attributes contain the text parameters, and the
 * dimension settings contain standards and formats. Older layouts are read either by a separate
 * legacy function or by a version argument, and are never written. Strings and data blocks carry a
 * length, which is checked against the bytes left before memory is taken for it.
 */
#include "engine/fileio/DocumentRecords.h"

#include "engine/dimensions/DDimFormat.h"
#include "engine/dimensions/DimStd.h"
#include "engine/dimensions/DimensionSettings.h"
#include "engine/dimensions/Units.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/document/DrawingAttributes.h"
#include "engine/geometry/LException.h"
#include "engine/stream/LStream.h"
#include "engine/text/TextParams.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <limits>

namespace {

int64_t Remaining(const LStream& stream)
{
    // Worked out in 64 bits so that an int32 count from the file can be compared with it directly.
    return int64_t(stream.GetLength()) - stream.GetMarker();
}

// The UTF-8 bytes cut to at most 255 at a character boundary.
void SetFromUTF8(CStr255* dst, const QByteArray& utf8)
{
    qsizetype n = utf8.size();
    if (n > 255) {
        n = 255;
        // The byte tested is the first one dropped; while it continues a character, that
        // character's start has to go too. With 256 bytes ending in a two-byte character, byte 255
        // is a continuation and byte 254 a lead, so 254 bytes stay.
        while (n > 0 && (uint8_t(utf8[n]) & 0xC0) == 0x80)
            --n;
    }
    // The first byte holds the length and the text follows it, which is why 255 is the limit.
    dst->fData[0] = uint8_t(n);
    if (n)
        std::memcpy(dst->fData + 1, utf8.constData(), size_t(n));
}

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or values past
// U+10FFFF.
bool IsUTF8(const char* text, qsizetype size)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    for (qsizetype i = 0; i < size;) {
        const uint8_t lead = bytes[i];
        int extra;
        uint32_t value;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // The range starts at 0xC2 because 0xC0 and 0xC1 could only begin overlong forms of
            // values below 0x80. Two-byte forms therefore need no check of their value further
            // down.
            extra = 1;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            value = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            value = lead & 0x07;
        } else {
            return false;
        }
        // The lead and all its continuation bytes must fit: with 2 bytes left and extra = 2 the
        // text is refused before the loop could read past its end.
        if (size - i <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const uint8_t next = bytes[i + k];
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        // The bytes E0 80 80 give 0, which is below 0x800 and so overlong; ED A0 80 gives 0xD800,
        // a surrogate.
        if ((extra == 2 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF)))
            || (extra == 3 && (value < 0x10000 || value > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

// --- Text and data encodings

void WriteStringToStream(LStream* stream, const CStr255& text)
{
    const int32_t n = text.Length();
    const char* bytes = reinterpret_cast<const char*>(text.fData + 1);
    if (n == 0 || !IsUTF8(bytes, n)) {
        *stream << int32_t(0);
        return;
    }
    *stream << n;
    stream->WriteBlock(bytes, n);
}

void ReadStringFromStream(CStr255* dst, LStream* stream)
{
    // Emptied first, so that each early return, and a throw, leaves an empty string rather than
    // the old text.
    dst->fData[0] = 0;
    int32_t n;
    *stream >> n;
    if (n == 0)
        return;
    // Checked before the array is made, since a damaged count could otherwise ask for up to 2 GB.
    if (n < 0 || n > Remaining(*stream))
        LException::Throw(kErrReadError);
    QByteArray bytes(n, Qt::Uninitialized);
    stream->ReadBlock(bytes.data(), n);
    // The bytes have already been taken from the stream, so the next field is still read from its
    // right place.
    if (!IsUTF8(bytes.constData(), n))
        return;
    SetFromUTF8(dst, bytes);
}

void GetPascalStringFromCFStringRef(const QString& text, CStr255* dst)
{
    SetFromUTF8(dst, text.toUtf8());
}

void WriteCFDataToStream(LStream* stream, const QByteArray* data)
{
    const qsizetype size = data ? data->size() : 0;
    const int32_t length = int32_t(std::min<qsizetype>(size, std::numeric_limits<int32_t>::max()));
    *stream << length;
    if (!length)
        return;
    // Data too long for an int32 is written as a length followed by -1, which ReadCFDataFromStream
    // takes as no data.
    if (size > std::numeric_limits<int32_t>::max()) {
        *stream << int32_t(-1);
        return;
    }
    *stream << length;
    stream->WriteBlock(data->constData(), length);
}

bool ReadCFDataFromStream(LStream& stream, QByteArray* out)
{
    if (out)
        out->clear();
    int32_t length;
    stream >> length;
    if (length == 0 || !out)
        return false;
    int32_t size;
    stream >> size;
    // A bad size answers false here and does not throw, unlike in ReadStringFromStream, so the
    // caller goes on reading just after the size.
    if (size <= 0 || size > Remaining(stream))
        return false;
    // Read into a local array first, so that out stays empty if the stream throws.
    QByteArray bytes(size, Qt::Uninitialized);
    stream.ReadBlock(bytes.data(), size);
    *out = std::move(bytes);
    return true;
}

// --- Units and dimension settings

void WriteDataToStream(const DocUnits& units, LStream& stream)
{
    const int16_t resolution = GetUnitResolution(units.fDefUnits, true);
    stream << units.fDefUnits << units.fDefPlaces << units.fDefAngleUnits << units.fDefAnglePlaces
           << resolution << resolution << units.fDefScaleIndex << units.fDefSnapIndex;
}

void ReadDataFromStream(LStream& stream, DocUnits& units)
{
    // The stored resolutions are read only to keep the marker in step; both are replaced below.
    stream >> units.fDefUnits >> units.fDefPlaces >> units.fDefAngleUnits >> units.fDefAnglePlaces
        >> units.fDefResolution.v >> units.fDefResolution.h >> units.fDefScaleIndex
        >> units.fDefSnapIndex;
    const int16_t resolution = GetUnitResolution(units.fDefUnits, false);
    units.fDefResolution.v = resolution;
    units.fDefResolution.h = resolution;
}

void WriteDataToStream(const DimStd& s, LStream& stream)
{
    stream << s.dsType << s.dsReserved1 << s.dsReserved2 << s.dsWitnessExt << s.dsWitnessLineGap
           << s.dsDimDimTextGap << s.dsLeaderLen << s.dsOutsideLineLen << s.dsToleranceTextScale
           << s.dsToleranceSpaceScale << s.dsCircleCenterLen << s.dsCircleCenterGap
           << s.dsCenterExt;
}

void ReadDataFromStream(LStream& stream, DimStd& s)
{
    stream >> s.dsType >> s.dsReserved1 >> s.dsReserved2 >> s.dsWitnessExt >> s.dsWitnessLineGap
        >> s.dsDimDimTextGap >> s.dsLeaderLen >> s.dsOutsideLineLen >> s.dsToleranceTextScale
        >> s.dsToleranceSpaceScale >> s.dsCircleCenterLen >> s.dsCircleCenterGap >> s.dsCenterExt;
}

void ReadLegacyDataFromStream(LStream& stream, DimStd& s)
{
    // The older layout lacks the two reserved fields, so they take their defaults from here.
    s = DimStd();
    stream >> s.dsType;
    // Eight lengths in this layout are 16.16 fixed numbers of 4 bytes: 0x00018000 reads as 1.5.
    // The two tolerance scales between them are streamed in the field's own type.
    s.dsWitnessExt = stream.ReadFixedAsDouble();
    s.dsWitnessLineGap = stream.ReadFixedAsDouble();
    s.dsDimDimTextGap = stream.ReadFixedAsDouble();
    s.dsLeaderLen = stream.ReadFixedAsDouble();
    s.dsOutsideLineLen = stream.ReadFixedAsDouble();
    stream >> s.dsToleranceTextScale >> s.dsToleranceSpaceScale;
    s.dsCircleCenterLen = stream.ReadFixedAsDouble();
    s.dsCircleCenterGap = stream.ReadFixedAsDouble();
    s.dsCenterExt = stream.ReadFixedAsDouble();
}

namespace {
void ReadFormatHead(LStream& stream, DDimFormat& f)
{
    // Both layouts begin with these same 16 bytes and differ only from the tolerances on. The
    // reset also clears what the record does not hold.
    f = DDimFormat();
    stream >> f.fToolType >> f.fTextCentered >> f.fTextFramed >> f.fArrowsInside
        >> f.fUseDimensionLabel >> f.fWitnessLines >> f.fReservedFlag >> f.fTextDisplayType
        >> f.fLeaderType >> f.fRDSymbolType >> f.fToleranceType;
}
} // namespace

void WriteDataToStream(const DDimFormat& f, LStream& stream)
{
    // The two zero words at the end fill 16 bytes that the reader drops; without them the
    // following record would be read from the wrong place.
    stream << f.fToolType << f.fTextCentered << f.fTextFramed << f.fArrowsInside
           << f.fUseDimensionLabel << f.fWitnessLines << f.fReservedFlag << f.fTextDisplayType
           << f.fLeaderType << f.fRDSymbolType << f.fToleranceType << f.fTolerance1 << f.fTolerance2
           << uint64_t(0) << uint64_t(0);
}

void ReadDataFromStream(LStream& stream, DDimFormat& f)
{
    ReadFormatHead(stream, f);
    uint64_t dropped;
    stream >> f.fTolerance1 >> f.fTolerance2 >> dropped >> dropped;
}

void ReadLegacyDataFromStream(LStream& stream, DDimFormat& f)
{
    ReadFormatHead(stream, f);
    f.fTolerance1 = stream.ReadFixedAsDouble();
    f.fTolerance2 = stream.ReadFixedAsDouble();
    int32_t skipped;
    // These last 4 bytes complete the 28-byte record: 16 for the head, 4 for each tolerance and 4
    // unused.
    stream >> skipped;
}

void WriteDataToStream(const DimensionSettings& settings, LStream& stream)
{
    WriteDataToStream(settings.fEnglishStd, stream);
    WriteDataToStream(settings.fMetricStd, stream);
    // No count is stored, so the lengths of the format arrays are part of the file layout, and
    // changing one would shift everything that follows.
    for (const DDimFormat& format : settings.fEnglishFormats)
        WriteDataToStream(format, stream);
    for (const DDimFormat& format : settings.fMetricFormats)
        WriteDataToStream(format, stream);
}

void ReadDataFromStream(LStream& stream, DimensionSettings& settings)
{
    ReadDataFromStream(stream, settings.fEnglishStd);
    ReadDataFromStream(stream, settings.fMetricStd);
    for (DDimFormat& format : settings.fEnglishFormats)
        ReadDataFromStream(stream, format);
    for (DDimFormat& format : settings.fMetricFormats)
        ReadDataFromStream(stream, format);
}

// --- Text parameters

std::string FontNameForNumber(const FontNumberTable* table, int16_t number)
{
    if (table) {
        for (const FontNumberEntry& entry : *table) {
            // An entry with the number but no name is passed over, so a later entry with the same
            // number can still supply one.
            if (entry.fNumber == number && !entry.fName.empty())
                return entry.fName;
        }
    }
    return "Lucida Grande";
}

namespace {
// Sizes are whole points on disk.
int32_t StoredSize(float size)
{
    // Written as a negation so that NaN also gives 0.
    if (!(size > 0))
        return 0;
    // The largest int32 rounds up to 2147483648 as a float, so equality must be caught here too or
    // the cast below would overflow. Ordinary sizes lose their fraction: 12.7 is stored as 12.
    if (size >= float(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(size);
}
} // namespace

void WriteDataToStream(const TextParams& p, LStream& stream)
{
    stream << p.fFontName << StoredSize(p.fSize) << int32_t(p.fUnderline ? 1 : 0)
           << p.fHorizontalAlignment << p.fVerticalAlignment << p.fFlip << p.fLineSpacing
           << p.fKept1 << p.fKept2 << p.fKept3 << p.fColor.red << p.fColor.green << p.fColor.blue
           << p.fColor.alpha << p.fKept4;
}

void ReadDataFromStream(
    LStream& stream, TextParams& p, int version, const FontNumberTable* fonts, int16_t* fontNumber)
{
    // This layout has neither a style byte nor a font number, so p.fStyle and *fontNumber keep
    // what the caller put there.
    if (version >= kCurrentRecordsVersion) {
        int32_t size, underline;
        stream >> p.fFontName >> size >> underline >> p.fHorizontalAlignment >> p.fVerticalAlignment
            >> p.fFlip >> p.fLineSpacing >> p.fKept1 >> p.fKept2 >> p.fKept3 >> p.fColor.red
            >> p.fColor.green >> p.fColor.blue >> p.fColor.alpha >> p.fKept4;
        p.fSize = float(size);
        p.fUnderline = underline != 0;
        return;
    }
    int16_t number, size;
    uint8_t style, skipped;
    stream >> number >> size >> style >> skipped >> p.fHorizontalAlignment >> p.fVerticalAlignment
        >> p.fFlip >> p.fLineSpacing >> p.fKept1 >> skipped >> p.fKept2 >> p.fKept3;
    uint16_t red, green, blue;
    stream >> red >> green >> blue >> p.fKept4;
    // Read and dropped, to bring the marker to the end of the 52 bytes.
    uint8_t tail[16];
    stream.ReadBlock(tail, int32_t(sizeof tail));
    // A table that lacks the number still decides the name, through the default of
    // FontNameForNumber; the ID lookup serves only a null table.
    p.fFontName = fonts ? FontNameForNumber(fonts, number) : LegacyFontNameForID(number);
    if (fontNumber)
        *fontNumber = number;
    p.fSize = size;
    p.fStyle = style;
    // Underline is bit 0x04 of the style: a style of 5 sets it, a style of 3 does not.
    p.fUnderline = (style & 0x04) != 0;
    // 16-bit channels scale to 0 ... 1, so 65535 becomes 1.0. This layout stores no alpha, and the
    // colour is made opaque.
    p.fColor = RGBAColor {red / 65535.0f, green / 65535.0f, blue / 65535.0f, 1.0f};
}

// --- Drawing attributes

namespace {

void ZeroFirstDashByte(PenModel& pen)
{
    if (pen.fDash.seg[0] == 0xFF)
        pen.fDash.seg[0] = 0;
}

float FloatBits(int32_t bits)
{
    // The bits are taken over unchanged, not converted as a number: 0x3F800000 gives 1.0f.
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

void WriteDataToStream(DrawingAttributes& a, LStream& stream, const DrawingAttributesExtras* extras)
{
    const bool useCustomColors = GetDocumentPreferences().GetUseCustomColors();
    // Without extras their defaults are written, so the record keeps its length.
    const DrawingAttributesExtras none;
    const DrawingAttributesExtras& x = extras ? *extras : none;
    stream << a.fFillModel;
    // This changes the caller's own block, which is why the attributes are not const here.
    ZeroFirstDashByte(a.fPenModel);
    stream << a.fPenModel;
    WriteDataToStream(a.fTextParams, stream);
    stream << a.fParallelAttr;
    stream << x.fPreviousZoomOrigin.v << x.fPreviousZoomOrigin.h; // int32 each
    stream << x.fPoint;
    stream << a.fPrintOptions << a.fAngleSnap << a.fCarried16;
    stream << a.fCarriedByte1 << a.fShowGridLines << a.fHideText << a.fShowRulers << a.fSnapToObject
           << a.fStandardRulers << a.fHidePageBreaks << a.fCarriedByte2 << x.fLastSwitch;
    stream << a.fPenStyle << a.fDashIndex;
    stream << a.fCarriedLength1 << a.fCarriedValue2 << uint8_t(a.fCarriedValue3)
           << a.fCarriedLength2 << a.fCarriedLength3 << a.fCarriedValue4;
    // The cast fixes the width at 2 bytes, since the conditional expression may have type int. The
    // document's own flags stay as they are.
    stream << int16_t(useCustomColors ? 15 : a.fInterfaceColorFlags);
    stream << a.fDimEndCapRatio1 << a.fDimEndCapRatio2 << a.fHideMetricUnits;
    stream << a.fPrintBackground << a.fShowGuideLines << a.fSmartSnap << a.fSnapToGuides
           << a.fDimEndMark1 << a.fDimEndMark2;
    stream << a.fDimensionMode << uint8_t(a.fGridType);
}

void ReadDataFromStream(LStream& stream, DrawingAttributes& a, int version,
    DrawingAttributesExtras* extras, const FontNumberTable* fonts)
{
    // The layouts share 200 bytes. The current one adds 51 and the font name for the text, 8 for
    // the zoom origin and 1 for the grid type, which makes 260 and the name; the older adds 52 and
    // 4, which makes 256.
    const bool current = version >= kCurrentRecordsVersion;
    // Gathered here and handed over at the end, so a throw leaves the caller's extras untouched,
    // though the attributes may be partly overwritten.
    DrawingAttributesExtras x;
    stream >> a.fFillModel >> a.fPenModel;
    ZeroFirstDashByte(a.fPenModel);
    ReadDataFromStream(stream, a.fTextParams, version, fonts, &x.fFontNumber);
    stream >> a.fParallelAttr;
    if (current) {
        stream >> x.fPreviousZoomOrigin.v >> x.fPreviousZoomOrigin.h;
    } else {
        int16_t v, h;
        stream >> v >> h;
        x.fPreviousZoomOrigin = CPoint(v, h);
    }
    stream >> x.fPoint;
    stream >> a.fPrintOptions >> a.fAngleSnap >> a.fCarried16;
    stream >> a.fCarriedByte1 >> a.fShowGridLines >> a.fHideText >> a.fShowRulers >> a.fSnapToObject
        >> a.fStandardRulers >> a.fHidePageBreaks >> a.fCarriedByte2 >> x.fLastSwitch;
    stream >> a.fPenStyle >> a.fDashIndex;
    int32_t length1, length2, length3;
    // Read through a one-byte variable because the writer narrows the value to one byte, whatever
    // the field's own type.
    uint8_t byte;
    stream >> length1 >> a.fCarriedValue2 >> byte >> length2 >> length3 >> a.fCarriedValue4;
    a.fCarriedLength1 = FloatBits(length1);
    a.fCarriedLength2 = FloatBits(length2);
    a.fCarriedLength3 = FloatBits(length3);
    a.fCarriedValue3 = byte;
    stream >> a.fInterfaceColorFlags >> a.fDimEndCapRatio1 >> a.fDimEndCapRatio2
        >> a.fHideMetricUnits;
    // A stored ratio of 0 is taken as 100, in both layouts.
    if (a.fDimEndCapRatio1 == 0)
        a.fDimEndCapRatio1 = 100;
    if (a.fDimEndCapRatio2 == 0)
        a.fDimEndCapRatio2 = 100;
    // Set after the read because the older record holds this byte as well, and its value is
    // overruled.
    if (!current)
        a.fHideMetricUnits = 1;
    stream >> a.fPrintBackground >> a.fShowGuideLines >> a.fSmartSnap >> a.fSnapToGuides
        >> a.fDimEndMark1 >> a.fDimEndMark2 >> a.fDimensionMode;
    // For older records the grid type keeps the value the caller's block already had.
    if (current) {
        uint8_t gridType;
        stream >> gridType;
        a.fGridType = gridType;
    }
    if (extras)
        *extras = x;
}
