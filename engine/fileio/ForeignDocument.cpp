/*
 * Reads a drawing of the other platform into a new CDocument. ReadForeignDocument takes the
 * header, requires a resource fork, moves to the shape data and runs ReadForeignBody, which builds
 * the document from settings, palette, dash table, bitmaps and patterns before it reads the
 * shapes. A ForeignReadContext carries the stream, the tables, the current layer and the identity
 * table down to the shape constructors. The stream's marker is shared state: shape records are
 * read one after another, so a step that jumps elsewhere has to put it back. Most helpers throw on
 * damaged data, and the two entry points turn exceptions into 16-bit result codes.
 */
#include "engine/fileio/ForeignDocument.h"

#include "engine/document/CDocObjectInfo.h"
#include "engine/document/CDocument.h"
#include "engine/document/CPixelPattern.h"
#include "engine/document/CRetainCollection.h"
#include "engine/document/ColorInfo.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/document/DrawingAttributes.h"
#include "engine/document/Layer.h"
#include "engine/document/PrintInfo.h"
#include "engine/document/PrintInfoRecords.h"
#include "engine/document/StdFrame.h"
#include "engine/fileio/DocumentListChunks.h"
#include "engine/fileio/DocumentReading.h"
#include "engine/fileio/LegacyPixMapImage.h"
#include "engine/fileio/ResourceMap.h"
#include "engine/fileio/ShapeStream.h"
#include "engine/geometry/FixedPoint.h"
#include "engine/geometry/LException.h"
#include "engine/geometry/ZoomCode.h"
#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLCubicShape.h"
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/CQLEllipse.h"
#include "engine/shapes/CQLFreeSplineShape.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLMetaPolyShape.h"
#include "engine/shapes/CQLPolySplineShape.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/CQLSpecificBezierShape.h"
#include "engine/shapes/CQLWall.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/HashTable.h"
#include "engine/shapes/ShapeReaderContext.h"
#include "engine/stream/LStream.h"
#include "engine/stream/PenModel.h"
#include "engine/stream/PixMap.h"
#include "engine/text/CQLText.h"
#include "engine/text/DocumentFontTable.h"
#include "platform/foundation/MacRoman.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Entries begin directly after this many bytes, both in 'BITL' and in the list that
// ReadPatternListResources joins together.
constexpr int kListHeaderBytes = 30;
constexpr size_t kMaxBitmapEntryBytes = 16;
constexpr size_t kPatternEntryBytes = 12;
constexpr size_t kObjectInfoFieldBytes = 32; // a length byte and at most 31 bytes
constexpr size_t kDashTableBytes = 16 * sizeof(DashStyle);
constexpr int32_t kLinkResourceType = int32_t(ResourceType("Link"));

// Big-endian, whatever the machine's own order. The bytes FF FE give -2.
int16_t Int16At(const uint8_t* p)
{
    return int16_t(uint16_t(p[0] << 8 | p[1]));
}

// Each of the upper bytes is widened to unsigned before the shift; as an int, a first byte of 0x80
// or more would be shifted into the sign bit.
int32_t Int32At(const uint8_t* p)
{
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}

// A failure's code as the 16-bit result: 0 and codes that do not fit become fallback.
short ResultCode(int32_t code, short fallback)
{
    // A caught exception must not come out as 0, which callers take for success, so an exception
    // carrying code 0 is replaced as well.
    if (code == 0 || code < INT16_MIN || code > INT16_MAX)
        return fallback;
    return short(code);
}

// 64-bit, so callers can compare it with products of stored counts without overflow.
int64_t Remaining(LStream* stream)
{
    return int64_t(stream->GetLength()) - stream->GetMarker();
}

float FixedToFloat(int32_t fixed)
{
    return float(double(fixed) / 65536.0);
}

// A UTF-8 text cut to at most max bytes without splitting a character.
std::string CutUtf8(const uint8_t* bytes, size_t n, size_t max)
{
    // bytes[n] is the first byte left out, and it can be read because the text is longer than max.
    // While it is a continuation byte the cut moves back. With max 31 and a two-byte character at
    // 30 and 31, n becomes 30 and the whole character is dropped.
    if (n > max) {
        n = max;
        while (n > 0 && (bytes[n] & 0xC0) == 0x80)
            --n;
    }
    return std::string(reinterpret_cast<const char*>(bytes), n);
}

// The list header of 'BITL' and 'PATL': the count at offset 6, the entry length at 8.
struct ListHeader {
    int64_t fCount = 0;
    int64_t fEntryLength = 0;
};

// Data shorter than the header gives count 0, which EntriesThatFit turns into no entries.
ListHeader ReadListHeader(const uint8_t* data, size_t size)
{
    ListHeader h;
    if (size < size_t(kListHeaderBytes))
        return h;
    h.fCount = Int16At(data + 6);
    h.fEntryLength = Int32At(data + 8);
    return h;
}

// The number of entries of the list that lie within size bytes.
int64_t EntriesThatFit(const ListHeader& h, size_t size)
{
    // Testing the length here also keeps the division below from dividing by zero.
    if (h.fCount <= 0 || h.fEntryLength <= 0 || size < size_t(kListHeaderBytes))
        return 0;
    // Rounds down, so an entry cut off by the end is not counted. With 100 bytes and 16-byte
    // entries, (100 - 30) / 16 gives 4, even if the header claims 10.
    const int64_t room = (int64_t(size) - kListHeaderBytes) / h.fEntryLength;
    return std::min(h.fCount, room);
}

// Replaces a model's stored colour by the palette's, for fill type 1. The index is 1-based: 3
// takes colors[2], and anything below 1 takes the first entry. An index past the end leaves the
// model's colour as it was.
void RefreshColorFill(float& r, float& g, float& b, int32_t type, int32_t index,
    const std::vector<ColorInfo>& colors)
{
    if (type != 1 || colors.empty())
        return;
    const size_t i = size_t(index < 1 ? 1 : index) - 1;
    if (i >= colors.size())
        return;
    r = colors[i].fRed;
    g = colors[i].fGreen;
    b = colors[i].fBlue;
}

// The palette as the shape constructors take it: red, green and blue floats at 8, 12, 16.
void MakeConstructorPalette(const std::vector<ColorInfo>& colors, ForeignReadContext& context)
{
    // Bytes of a row other than the three floats stay zero. The floats are copied with memcpy
    // because the rows are plain bytes without an alignment guarantee.
    context.fPalette.assign(colors.size() * size_t(FillModel::kColorEntrySize), 0);
    context.fPaletteCount = colors.size();
    for (size_t i = 0; i < colors.size(); ++i) {
        uint8_t* row = context.fPalette.data() + i * size_t(FillModel::kColorEntrySize);
        std::memcpy(row + 8, &colors[i].fRed, sizeof(float));
        std::memcpy(row + 12, &colors[i].fGreen, sizeof(float));
        std::memcpy(row + 16, &colors[i].fBlue, sizeof(float));
    }
}

// Sets the legacy coordinate factor for the scope and puts 1 back after it.
class LegacyFactorScope {
public:
    // The destructor also runs when a shape read throws, so the factor of a failed layer does not
    // reach later reads. It sets 1 rather than the earlier value, so scopes must not be nested.
    explicit LegacyFactorScope(double factor) { SetLegacyCoordinateFactor(factor); }
    ~LegacyFactorScope() { SetLegacyCoordinateFactor(1.0); }
    LegacyFactorScope(const LegacyFactorScope&) = delete;
    LegacyFactorScope& operator=(const LegacyFactorScope&) = delete;
};

// Turns a pointer field that holds a number from the file back into that number. The result is a
// lookup key and is not to be followed as an address.
uint64_t StoredBits(const void* p)
{
    return uint64_t(reinterpret_cast<uintptr_t>(p));
}

// The object info after a shape's data: int16 S, then an int32 and five texts, each a length
// byte and that many bytes.
void ReadLegacyObjectInfo(LStream* stream, CQLShape* shape)
{
    // The size counts the bytes after itself. A size of 0 is accepted and stores five empty texts.
    int16_t size = 0;
    *stream >> size;
    if (size < 0 || size > Remaining(stream))
        LException::Throw(kErrReadError);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0)
        stream->ReadBlock(bytes.data(), size);
    // Starts behind the int32, which is not used.
    size_t at = 4;
    for (int i = 0; i < 5; ++i) {
        std::string text;
        if (at < bytes.size()) {
            // A length byte that claims more than the block holds is cut to what is there.
            const size_t n = std::min<size_t>(bytes[at], bytes.size() - at - 1);
            text = CutUtf8(bytes.data() + at + 1, n, kObjectInfoFieldBytes - 1);
            // Advances by the stored length, not the cut one. A text longer than 31 bytes is
            // therefore stepped over in full, and one that overruns the block pushes the position
            // past the end, which leaves the remaining texts empty.
            at += 1 + size_t(bytes[at]);
        }
        shape->StoreObjectInfoField(i, std::move(text));
    }
    shape->SetObjectInfoPresent(true);
}

// Steps 3 to 16 of reading; throws on failure.
void ReadForeignBody(LStream* stream, bool flag, DocumentHeader* s, const ResourceMap& resources,
    std::unique_ptr<CDocument>& doc)
{
    // The order matters: the document must exist before its tables are filled, the tables before
    // the shapes that are constructed with them, and the shapes of all layers before their links.
    const int16_t version = s->fVersion;
    DocSettings settings;
    InitDocumentSettings(settings, s);
    {
        // A file without this resource still goes through the layer reader, with null data and
        // size 0.
        std::unique_ptr<ResourceHandle> layers = resources.GetIndResource(ResourceType("LAYI"), 1);
        ReadLegacyLayerInfo(settings, *s, layers ? layers->GetData() : nullptr,
            layers ? layers->GetSize() : 0);
    }
    if (std::unique_ptr<ResourceHandle> page = resources.GetResource(ResourceType("flPF"), 128))
        s->fPageFormat = QByteArray(reinterpret_cast<const char*>(page->GetData()),
            qsizetype(page->GetSize()));
    s->fPrintSettings.clear();

    const DrawingSize size = MakeDocumentFromHeader(s, nullptr, flag, doc);
    CDocument::ApplySettings(doc.get(), settings);

    DocumentFontTableScope fontTable;
    // In place before the layer loop, so it is there while text shapes are read, and released once
    // the links have been resolved.
    SetDocumentFontTable(ReadFontTableResource(resources));

    ForeignReadContext context;
    context.fStream = stream;
    context.fVersion = version;
    {
        std::unique_ptr<ResourceHandle> palette = resources.GetResource(ResourceType("pltt"), 128);
        doc->fColors = palette ? ColorInfo::ReadLegacyPalette(palette->GetData(), palette->GetSize())
                               : std::vector<ColorInfo>();
        MakeConstructorPalette(doc->fColors, context);
    }
    {
        // The context borrows this table, so the array must not be replaced again while shapes are
        // being read. A longer resource is cut at 16 entries.
        delete[] doc->fDashTable;
        doc->fDashTable = new DashStyle[16];
        if (std::unique_ptr<ResourceHandle> dash = resources.GetResource(ResourceType("DASH"), 128))
            std::memcpy(doc->fDashTable, dash->GetData(), std::min(dash->GetSize(), kDashTableBytes));
        context.fDashTable = doc->fDashTable;
    }

    // The header was read before the palette was known, so its three fill models are matched with
    // the palette here, once fColors is filled.
    DrawingAttributes& a = doc->fAttributes;
    RefreshColorFill(a.fFillModel.fRed, a.fFillModel.fGreen, a.fFillModel.fBlue,
        a.fFillModel.fFillType, a.fFillModel.fFillIndex, doc->fColors);
    FillModel& parallel = a.fParallelAttr.fFillModel;
    RefreshColorFill(parallel.fRed, parallel.fGreen, parallel.fBlue, parallel.fFillType,
        parallel.fFillIndex, doc->fColors);
    RefreshColorFill(a.fPenModel.fRed, a.fPenModel.fGreen, a.fPenModel.fBlue, a.fPenModel.fFillType,
        a.fPenModel.fFillIndex, doc->fColors);
    // Has to follow the refresh above, and comes before ReadForeignDocument applies the header to
    // the document.
    TakeRefreshedModels(doc.get(), s);

    CDocument::CreateLayersFromRecords(settings.fLayers, doc.get(), true);
    settings.fLayers.clear();

    // Bitmap records lie elsewhere in the stream. The call puts the marker back, which the layer
    // loop below depends on to find the first shape count.
    if (std::unique_ptr<ResourceHandle> bitmaps = resources.GetResource(ResourceType("BITL"), 0))
        ReadBitmapListResource(stream, doc->fBitmaps, *bitmaps, true);
    {
        std::unique_ptr<ResourceHandle> header = resources.GetResource(ResourceType("PATL"), 128);
        std::unique_ptr<ResourceHandle> entries = resources.GetResource(ResourceType("PLDT"), 128);
        ReadPatternListResources(header.get(), entries.get(), doc->fPatterns);
    }

    std::vector<CQLShape*> allShapes;
    // Shape data is read in layer order without any layer id in between. For a layer without the
    // flag nothing is read, not even a count, so the marker stays put for the next layer.
    for (Layer* l = doc->GetFirstLayer(); l; l = l->GetNext()) {
        if (l->GetFlags() & Layer::kDrawMask)
            ReadLegacyLayerShapes(l, context, doc.get(), &allShapes);
    }
    // Waits until the last layer is read, because allShapes collects the shapes of every layer.
    // Shapes deleted by repairs have already been taken out of it.
    ReadLegacyLinkResources(
        [&resources](int16_t id) -> std::optional<std::vector<uint8_t>> {
            std::unique_ptr<ResourceHandle> r = resources.GetResource(uint32_t(kLinkResourceType), id);
            if (!r)
                return std::nullopt;
            return std::vector<uint8_t>(r->GetData(), r->GetData() + r->GetSize());
        },
        allShapes);

    doc->fInterfaceColors[0] = {1, 1, 1};
    doc->fInterfaceColors[1] = {0, 0, 0};
    doc->fInterfaceColors[2] = {1, 0, 0};
    doc->fInterfaceColors[3] = {0, 1, 0};
    ReleaseDocumentFontTable();
    // The page counts are the header's until the drawing-size computation exists.
    if (StdFrame* frame = doc->GetFrame())
        frame->SetDrawingSizeInPages(size.fPages);
}

// Step 18: four 32-byte fields, each a length byte and up to 31 bytes of Mac OS Roman.
void ReadObjectInfoNames(LStream* stream, CDocument* doc)
{
    // Starts where the last shape read ended. A file that ends too early is no error: the names
    // are left alone.
    uint8_t block[4 * kObjectInfoFieldBytes];
    if (stream->ReadData(block, int32_t(sizeof block)) != int32_t(sizeof block))
        return;
    CDocObjectInfo* info = doc->GetObjectInfo();
    if (!info)
        return;
    for (int i = 0; i < 4; ++i) {
        const uint8_t* field = block + size_t(i) * kObjectInfoFieldBytes;
        // A length byte above 31 would run into the next field, so it is capped.
        const size_t n = std::min<size_t>(field[0], kObjectInfoFieldBytes - 1);
        const QString name = DecodeMacRoman(reinterpret_cast<const char*>(field + 1), qsizetype(n));
        info->SetFieldName(i, name.toStdString());
    }
}

} // namespace

// The sequence of reads is the record's layout. Values that are not used are still read into
// skipped variables, since leaving one out would shift everything behind it.
void ReadLegacyDrawingAttributes(
    LStream& stream, DrawingAttributes& a, DrawingAttributesExtras* extras)
{
    DrawingAttributesExtras x;
    int16_t skipped16 = 0, fillType = 0, fillIndex = 0, penWidth = 0, penStyle = 0, penIndex = 0;
    uint8_t alignment = 0, penFillType = 0, skippedByte = 0;
    stream >> skipped16 >> fillType >> fillIndex;
    a.fFillModel = FillModel();
    a.fFillModel.fFillType = fillType;
    a.fFillModel.fFillIndex = fillIndex;

    stream >> penWidth >> alignment >> penFillType >> penStyle >> penIndex;
    a.fPenModel = PenModel();
    // One word packs several values, and the top bit chooses the source of the width. For 0xA123
    // the bit is set, so bits 12 to 14 hold 2 and the width is 0.48; the dash index is 1, the
    // second end cap 2 and the first 3. With the bit clear, penWidth is taken as a whole number.
    const uint16_t style = uint16_t(penStyle);
    a.fPenModel.fWidth = (style & 0x8000) ? ((style >> 12) & 7) * 0.24f : float(penWidth);
    a.fPenModel.fAlignment = alignment;
    a.fPenModel.fFillType = penFillType;
    a.fPenModel.fFillIndex = penIndex;
    a.fPenModel.SetEndCap1(style & 0x0F);
    a.fPenModel.SetEndCap2((style >> 4) & 0x0F);
    a.fDashIndex = int16_t((style >> 8) & 0x0F);

    int16_t textSize = 0, hAlign = 0;
    uint8_t textStyle = 0, kept = 0;
    int8_t spacing = 0;
    uint16_t red = 0, green = 0, blue = 0;
    stream >> skipped16 >> textSize >> textStyle >> skippedByte >> hAlign >> spacing >> kept;
    stream >> red >> green >> blue;
    TextParams& t = a.fTextParams;
    t.fSize = textSize;
    t.fStyle = textStyle;
    // The underline bit is copied to a flag of its own; fStyle keeps the complete byte.
    t.fUnderline = (textStyle & 0x04) ? 1 : 0;
    t.fHorizontalAlignment = hAlign;
    t.fVerticalAlignment = 0;
    t.fLineSpacing = spacing;
    t.fKept1 = kept;
    t.fColor = RGBAColor {red / 65535.0f, green / 65535.0f, blue / 65535.0f, 1.0f};

    int16_t parallelType = 0, parallelIndex = 0, parallelStyle = 0;
    int32_t parallelWidth = 0;
    stream >> parallelType >> parallelIndex >> parallelWidth >> parallelStyle;
    a.fParallelAttr = ParallelAttr();
    a.fParallelAttr.fFillModel.fFillType = parallelType;
    a.fParallelAttr.fFillModel.fFillIndex = parallelIndex;
    // 16.16 fixed point: a stored 98304 becomes 1.5.
    a.fParallelAttr.fWidth = double(parallelWidth) / 65536.0;
    // Alignment comes from bits 8 and 9, the end caps from bits 10 to 13. A word of 0x0600 gives
    // alignment 2 and end caps 1.
    const uint16_t ps = uint16_t(parallelStyle);
    a.fParallelAttr.fAlignment = int8_t((ps >> 8) & 3);
    a.fParallelAttr.fEndCaps = int8_t((ps >> 10) & 15);
    a.fParallelAttr.fCorner = int8_t(uint8_t(ps >> 6));

    stream >> a.fCarriedByte1 >> a.fShowGridLines >> a.fHideText >> a.fShowRulers;
    int16_t zoomV = 0, zoomH = 0;
    stream >> zoomV >> zoomH;
    x.fPreviousZoomOrigin = CPoint(zoomV, zoomH);
    // This point is stored horizontal first, unlike the zoom origin before it, while CoordPoint
    // takes the vertical value first.
    int32_t pointH = 0, pointV = 0;
    stream >> pointH >> pointV;
    x.fPoint = CoordPoint(FixedToFloat(pointV), FixedToFloat(pointH));
    stream >> a.fSnapToObject >> a.fStandardRulers >> a.fHidePageBreaks >> skippedByte;
    // The two halves of the angle snap are stored apart, with other fields between them. A high
    // byte of 0x01 and a low byte of 0x2C join to 300.
    uint8_t snapHigh = 0, snapLow = 0;
    stream >> a.fPrintOptions >> a.fCarriedByte2 >> snapHigh >> a.fCarried16 >> x.fLastSwitch
        >> snapLow;
    a.fAngleSnap = int16_t(uint16_t(snapHigh << 8 | snapLow));
    int32_t length1 = 0, length2 = 0, length3 = 0;
    uint8_t value2 = 0, value3 = 0, value4 = 0;
    stream >> length1 >> value2 >> value3 >> length2 >> length3 >> value4;
    a.fCarriedLength1 = FixedToFloat(length1);
    a.fCarriedValue2 = value2;
    a.fCarriedValue3 = value3;
    a.fCarriedLength2 = FixedToFloat(length2);
    a.fCarriedLength3 = FixedToFloat(length3);
    a.fCarriedValue4 = value4;

    // From here on the values are fixed ones and do not come from the stream.
    a.fInterfaceColorFlags = 0;
    a.fDimEndCapRatio1 = 100;
    a.fDimEndCapRatio2 = 100;
    a.fHideMetricUnits = 1;
    a.fPrintBackground = 0;
    a.fShowGuideLines = 1;
    a.fSmartSnap = 1;
    a.fSnapToGuides = 1;
    // Written last, so a read that throws leaves the caller's extras untouched. Null is allowed.
    if (extras)
        *extras = x;
}

// Fields are stored straight into the header as they are read, so after a failure it may be partly
// filled and should be discarded.
short ReadForeignDocumentHeader(DocumentHeader* s, LStream* stream)
{
    try {
        // Checked before anything is stored, so a refused file leaves the header unchanged.
        if (!ReadHeaderSignature(stream))
            return kErrRefusedForeignFile;
        *stream >> s->fVersion;
        stream->ReadBlock(s->fForeignSettings, int32_t(sizeof s->fForeignSettings));
        for (int16_t& v : s->fWindowRect)
            *stream >> v;
        uint16_t zoomCode = 0;
        int16_t scrollTop = 0, scrollLeft = 0;
        *stream >> zoomCode >> scrollTop >> scrollLeft;
        s->fZoom = ZoomCodeToFactor(zoomCode);
        s->fScrollTop = scrollTop;
        s->fScrollLeft = scrollLeft;
        *stream >> s->fPagesDown >> s->fPagesAcross;
        ReadDataFromStream(*stream, s->fUnits);
        ReadLegacyDataFromStream(*stream, s->fDimensionSettings.fEnglishStd);
        ReadLegacyDataFromStream(*stream, s->fDimensionSettings.fMetricStd);
        for (DDimFormat& format : s->fDimensionSettings.fEnglishFormats)
            ReadLegacyDataFromStream(*stream, format);
        for (DDimFormat& format : s->fDimensionSettings.fMetricFormats)
            ReadLegacyDataFromStream(*stream, format);
        s->fRulerOrigin.v = stream->ReadFixedAsDouble();
        s->fRulerOrigin.h = stream->ReadFixedAsDouble();
        ReadLegacyDrawingAttributes(*stream, s->fAttributes, &s->fExtras);
    } catch (const LException& e) {
        return ResultCode(e.GetErrorCode(), kErrReadError);
    } catch (const std::exception&) {
        return kErrReadError;
    }
    // Needs the complete header, so it runs only after every field was read without an exception.
    ClampSavedScroll(s);
    return 0;
}

// Failures before the body return null at once. Later ones are kept in failure, and
// FinishDocumentRead gets them together with whatever part of the document exists.
CDocument* ReadForeignDocument(LStream* stream, bool flag, short* error)
{
    short local = 0;
    // Lets the code below write the result without testing for a null error pointer each time.
    short& code = error ? *error : local;
    std::unique_ptr<DocumentHeader> header = ReadHeaderFromStart(stream, 6, code);
    if (!header)
        return nullptr;
    // Without its resources the file cannot be a drawing of this kind.
    if (!HasResourceFork(stream)) {
        code = kErrRefusedForeignFile;
        return nullptr;
    }
    ResourceMap resources;
    ReadResourceMap(stream, &resources);
    // Reading the map uses the same stream, so the position is set explicitly for the first
    // layer's shape count.
    stream->SetMarker(kForeignShapesOffset, kFromStart);

    std::unique_ptr<CDocument> doc;
    short failure = 0;
    // Declared outside the try block because FinishDocumentRead still needs it after the body has
    // ended or thrown.
    ComplexPointScope links;
    try {
        header->fCreateFrameFlag = flag;
        ReadForeignBody(stream, flag, header.get(), resources, doc);
        ApplyHeaderToDocument(doc.get(), header.get());
        // Comes from the user's preferences, not from the file.
        doc->fAttributes.fHideClippedTextBounds
            = GetDocumentPreferences().GetHideClippedTextBounds() ? 1 : 0;
        // The names directly follow the shapes, so this depends on the marker that the last shape
        // read left behind.
        if (header->fVersion > 5)
            ReadObjectInfoNames(stream, doc.get());
    } catch (const LException& e) {
        failure = ResultCode(e.GetErrorCode(), kErrMemFull);
    } catch (const std::exception&) {
        failure = kErrMemFull;
    }
    return FinishDocumentRead(std::move(doc), failure, code, links);
}

// Must be kept in step with CreateLegacyShapeObjectFromStream. An id listed here that the other
// cannot create, such as 48, ends the whole read with an exception; an id missing here is skipped
// even if the other could create it.
bool HasLegacyShapeClass(int32_t typeId)
{
    switch (typeId) {
    case 1: case 3: case 4: case 9: case 10: case 11: case 12: case 14: case 20: case 21:
    case 22: case 23: case 24: case 30: case 31: case 40: case 48: case 51: case 53: case 87:
    case 88: case 90: case 94: case 99: case 100: case 101:
        return true;
    default:
        return typeId >= 81 && typeId <= 86;
    }
}

// The constructors read the record from the stream's current marker, so the caller positions it
// first. The caller owns the result. The 16 passed along is the number of dash table entries.
CQLShape* CreateLegacyShapeObjectFromStream(int32_t typeId, const ForeignReadContext& c)
{
    if (!c.fStream)
        return nullptr;
    const void* palette = c.fPalette.empty() ? nullptr : c.fPalette.data();
    switch (typeId) {
    case 1:
        return new CQLLineShape(typeId, c.fStream, palette, c.fPaletteCount, c.fDashTable, 16);
    case 3:
    case 4:
        return new CQLPolygonShape(typeId, c.fStream, palette, c.fPaletteCount, c.fDashTable, 16);
    case 9:
    case 10:
        return new CQLRectangle(typeId, c.fStream, palette, c.fPaletteCount, c.fDashTable, 16);
    case 20:
        return new CQLCircle(typeId, c.fStream, palette, c.fPaletteCount, c.fDashTable, 16);
    case 21:
    case 22:
    case 23:
        return new CQLEArcShape(typeId, c.fStream, palette, c.fPaletteCount, c.fDashTable, 16);
    case 24:
        return new CQLEllipse(typeId, c.fStream, palette, c.fPaletteCount, c.fDashTable, 16);
    case 12:
        return new CQLFreeSplineShape(typeId, c.fStream, palette, c.fPaletteCount, c.fDashTable, 16);
    case 14:
        return new CQLPolySplineShape(typeId, c.fStream, palette, c.fPaletteCount, c.fDashTable, 16);
    case 30:
        return new CQLSpecificBezierShape(
            typeId, c.fStream, palette, c.fPaletteCount, c.fDashTable, 16);
    case 31:
        return new CQLCubicShape(typeId, c.fStream, palette, c.fPaletteCount, c.fDashTable, 16);
    case 53:
        return new CQLMetaPolyShape(typeId, c.fStream, palette, c.fPaletteCount, c.fDashTable, 16);
    case 40:
        return new CQLText(typeId, c.fStream, palette, c.fPaletteCount, c.fDashTable, 16);
    case 100:
    case 101:
        // Bands of older drawings become walls.
        return CQLWall::CreateWallFromLegacyStream(
            typeId, c.fStream, palette, c.fPaletteCount, c.fDashTable, 16);
    default:
        // The other classes join here as they are built.
        return nullptr;
    }
}

// Handles one record in full: its length and type, the shape itself, then the object info and
// extra data that lie outside the stated length. The shape belongs to a unique_ptr until it is
// accepted, so an exception on the way frees it.
CQLShape* ReadLegacyShapeFromStream(ForeignReadContext& context, std::vector<CQLShape*>* allShapes)
{
    LStream* stream = context.fStream;
    int16_t length = 0;
    *stream >> length;
    const int32_t start = stream->GetMarker();
    // Six bytes are the least that hold the skipped int32 and the type word read next. The length
    // does not include its own two bytes.
    if (length < 6 || length > Remaining(stream))
        LException::Throw(kErrReadError);
    int32_t skipped = 0;
    uint16_t typeWord = 0;
    *stream >> skipped >> typeWord;
    // The top bit is not part of the id: 0x8009 is type 9.
    const int32_t typeId = typeWord & 0x7FFF;
    // Back to the start, because the constructor reads the record from its first byte, including
    // the six already looked at.
    stream->SetMarker(start, kFromStart);
    if (!HasLegacyShapeClass(typeId)) {
        stream->SetMarker(start + length, kFromStart);
        return nullptr;
    }
    std::unique_ptr<CQLShape> shape(CreateLegacyShapeObjectFromStream(typeId, context));
    // A class not built yet fails the read: no shape of the file is silently lost.
    if (!shape)
        LException::Throw(kErrMemFull);
    // Set from the stated length, so a constructor that reads fewer or more bytes than the record
    // holds does not displace what follows.
    stream->SetMarker(start + length, kFromStart);
    if (shape->HasObjectInfo())
        ReadLegacyObjectInfo(stream, shape.get());
    shape->SetSurfaceManager(context.fLayer);
    // At this point fPrev is treated as a number read with the record, not as a link to a
    // neighbour.
    const uint64_t identity = StoredBits(shape->fPrev);
    ShapeReaderContext extra {stream, context.fVersion, context.fIdentities};
    shape->ReadExtraData(&extra);
    // Tested only after the extra data has been read, so the marker already stands at the next
    // record when the shape is dropped.
    if (context.fIdentities && context.fIdentities->Find(identity) == -2)
        return nullptr; // deleted with the unique_ptr
    // Without a layer in the context the returned pointer is the only handle, and the caller has
    // to take care of the shape.
    CQLShape* kept = shape.release();
    if (context.fLayer)
        context.fLayer->AppendShape(kept);
    if (allShapes)
        allShapes->push_back(kept);
    return kept;
}

void TurnStoredCorners(CQLShape* shape)
{
    if (!shape || shape->fAngle == 0 || shape->GetNumShapePoints() < 4)
        return;
    // The centre is taken once before the loop, since moving the first corner would already change
    // the extents.
    const CoordRect r = shape->ComputeExtents();
    const float cv = (r.top + r.bottom) / 2, ch = (r.left + r.right) / 2;
    const double radians = double(shape->fAngle) * M_PI / 180.0;
    // The angle is in degrees. At 90 the sine is 1 and the cosine 0, so a corner 10 to the right
    // of the centre (dh 10, dv 0) ends at v = cv + 10, h = ch.
    const double c = std::cos(radians), s = std::sin(radians);
    for (long i = 0; i < 4; ++i) {
        const CoordPoint p = shape->GetShapePoint(i);
        const double dh = p.h - ch, dv = p.v - cv;
        shape->SetShapePoint(
            i, CoordPoint(float(cv + dh * s + dv * c), float(ch + dh * c - dv * s)));
    }
}

void ReadForeignLayerShapes(
    Layer* layer, ForeignReadContext& context, int64_t count, std::vector<CQLShape*>* allShapes)
{
    if (count <= 0)
        return;
    // Sized by the stored count, which ReadLegacyLayerShapes has checked against the stream. It
    // lives on this stack frame, so the context's pointer to it is cleared on both ways out.
    HashTable table(context.fVersion == 6 ? uint64_t(count) : 1);
    context.fLayer = layer;
    context.fIdentities = &table;
    std::vector<CQLShape*> shapes;
    // Shapes a repair deletes leave the list of all shapes read.
    const auto forget = [allShapes](const std::unordered_set<CQLShape*>& gone) {
        // Compares pointer values without following them, so it works for shapes that are already
        // deleted.
        if (allShapes)
            std::erase_if(*allShapes, [&gone](CQLShape* s) { return gone.contains(s); });
    };
    try {
        // Other versions read no records here, but still pass through the repair call with an
        // empty list.
        for (int64_t i = 0; i < count && context.fVersion == 6; ++i) {
            if (CQLShape* s = ReadLegacyShapeFromStream(context, allShapes))
                shapes.push_back(s);
        }
    } catch (...) {
        // Shapes read before the failure are already in the layer. They get the same repairs as
        // after a full read, then the exception goes on to the caller.
        context.fIdentities = nullptr;
        RepairShapesRead(shapes, table, context.fVersion, layer, forget);
        throw;
    }
    context.fIdentities = nullptr;
    // The corners are turned before the repairs, which therefore see the final points.
    for (CQLShape* s : shapes) {
        if (s->fShapeType == 11)
            TurnStoredCorners(s);
    }
    RepairShapesRead(shapes, table, context.fVersion, layer, forget);
}

void ReadLegacyLayerShapes(
    Layer* layer, ForeignReadContext& context, CDocument*, std::vector<CQLShape*>* allShapes)
{
    LStream* stream = context.fStream;
    int32_t count = 0;
    *stream >> count;
    // Each stored record holds at least its length word.
    if (count < 0 || (context.fVersion == 6 && int64_t(count) * 2 > Remaining(stream)))
        LException::Throw(kErrReadError);
    // Scales the unit conversion by fD / fN: a conversion of 1 with fN 2 and fD 1 gives 0.5. With
    // fN 0 the ratio is ignored, which avoids a division by zero.
    const LongRatio ratio = layer->GetUnitRatio();
    double factor = layer->GetUnitConversion(0);
    if (ratio.fN != 0)
        factor = factor * double(ratio.fD) / double(ratio.fN);
    // A factor that is zero, infinite or not a number falls back to 1. The scope covers the whole
    // shape read below.
    LegacyFactorScope scope(std::isfinite(factor) && factor != 0 ? factor : 1.0);
    ReadForeignLayerShapes(layer, context, count, allShapes);
}

// The names are kept as raw bytes, without decoding. A resource of one or two bytes gives an empty
// table rather than null.
std::unique_ptr<FontNumberTable> ReadFontTableResource(const ResourceMap& map)
{
    std::unique_ptr<ResourceHandle> r = map.GetResource(ResourceType("FNUS"), 1);
    if (!r || r->GetSize() == 0)
        return nullptr;
    auto table = std::make_unique<FontNumberTable>();
    const uint8_t* p = r->GetData();
    const size_t size = r->GetSize();
    size_t at = 0;
    while (at + 3 <= size) {
        FontNumberEntry entry;
        entry.fNumber = Int16At(p + at);
        const size_t n = p[at + 2];
        // A name that runs past the end stops the loop, and the entries before it are kept. A
        // three-byte name takes six bytes in all, so the next entry starts at offset 6.
        if (at + 3 + n > size)
            break;
        entry.fName.assign(reinterpret_cast<const char*>(p + at + 3), n);
        table->push_back(std::move(entry));
        at += 3 + n;
    }
    return table;
}

void ReadBitmapListResource(
    LStream* stream, CRetainCollection& bitmaps, const ResourceHandle& list, bool forceOpaque)
{
    const ListHeader header = ReadListHeader(list.GetData(), list.GetSize());
    const int64_t count = EntriesThatFit(header, list.GetSize());
    // Remembered because the loop jumps to each record's offset, while the caller goes on to read
    // shapes from here.
    const int32_t saved = stream->GetMarker();
    const LegacyPixMapConverter converter
        = [forceOpaque](const PixMap& map, const uint8_t* pixels, size_t n) {
              return MakeImageFromPixMap(map, pixels, n, forceOpaque);
          };
    for (int64_t i = 0; i < count; ++i) {
        // Zero-filled, so with entries shorter than 10 bytes the missing part of the number at
        // offset 8 reads as 0. Longer entries use their first 16 bytes, but the step to the next
        // one is the full stored length.
        uint8_t entry[kMaxBitmapEntryBytes] = {};
        const size_t used = std::min<size_t>(size_t(header.fEntryLength), kMaxBitmapEntryBytes);
        std::memcpy(entry, list.GetData() + kListHeaderBytes + i * header.fEntryLength, used);
        const int32_t offset = Int32At(entry);
        try {
            // Offsets count from the start of the stream. A bad one throws into the handler below,
            // so it costs this entry and not the whole list.
            if (offset < 0 || offset >= stream->GetLength())
                LException::Throw(kErrReadError);
            stream->SetMarker(offset, kFromStart);
            // Four bytes stand before the pixel-map record and are not used.
            int32_t dropped = 0;
            *stream >> dropped;
            // Records that give no image add nothing, so an element's place in the collection can
            // differ from its place in the list. The number from the entry is stored with the
            // image.
            if (BitmapImage* image = ReadLegacyBitmap(*stream, converter))
                bitmaps.Add(new BitmapListElem(image, Int16At(entry + 8)));
        } catch (const LException&) {
            // A damaged record gives no element.
        }
    }
    stream->SetMarker(saved, kFromStart);
}

void ReadPatternListResources(const ResourceHandle* header, const ResourceHandle* entries,
    TDynamicArray<CGenericPattern*>& patterns)
{
    if (!header || header->GetSize() < size_t(kListHeaderBytes))
        return;
    // Joins the header of one resource and the entries of the other into the layout 'BITL' has in
    // one piece, so the same helpers can check it. Without entries only the header is left and the
    // count becomes 0.
    std::vector<uint8_t> list(header->GetData(), header->GetData() + kListHeaderBytes);
    if (entries)
        list.insert(list.end(), entries->GetData(), entries->GetData() + entries->GetSize());
    const ListHeader h = ReadListHeader(list.data(), list.size());
    const int64_t count = EntriesThatFit(h, list.size());
    for (int64_t i = 0; i < count; ++i) {
        uint8_t entry[kPatternEntryBytes] = {};
        const size_t used = std::min<size_t>(size_t(h.fEntryLength), kPatternEntryBytes);
        std::memcpy(entry, list.data() + kListHeaderBytes + i * h.fEntryLength, used);
        const int16_t kind = Int16At(entry);
        const int16_t value = Int16At(entry + 2);
        uint8_t bits[8] = {};
        // Kind 0 carries its eight pattern bytes at offset 4. Another kind with value -1 takes no
        // place in the list; with any other value it adds a pattern of zero bytes, which does take
        // one and so affects the positions of later patterns.
        if (kind == 0)
            std::memcpy(bits, entry + 4, 8);
        else if (value == -1)
            continue;
        patterns.Append(new CPixelPattern(bits));
    }
}
