/*
 * Saves and loads a document as a fixed-size header area, a directory of offset and length pairs
 * at fixed stream positions, and the chunks those pairs point to. Writing lays out the header and
 * directory area first, then orders the chunks so that what one gathers is ready for the next.
 * Reading takes the header, looks for chunks that run past the end of the stream, then fills a new
 * document in dependency order: colours and patterns, layers, bitmaps, shapes, then the links
 * between shapes. Failures travel inside as exceptions and leave the entry points as short codes.
 */
#include "engine/fileio/NativeDocument.h"

#include "engine/document/CDocument.h"
#include "engine/document/CRetainCollection.h"
#include "engine/document/ColorList.h"
#include "engine/document/CustomScale.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/document/Layer.h"
#include "engine/document/LayerHelpers.h"
#include "engine/document/PatternList.h"
#include "engine/document/PrintInfo.h"
#include "engine/document/PrintInfoRecords.h"
#include "engine/document/StdFrame.h"
#include "engine/fileio/DocumentExport.h"
#include "engine/fileio/DocumentListChunks.h"
#include "engine/fileio/DocumentReading.h"
#include "engine/fileio/ForeignDocument.h"
#include "engine/fileio/PrintInfoStream.h"
#include "engine/fileio/ShapeStream.h"
#include "engine/fileio/StreamChunk.h"
#include "engine/fileio/SurplusLayers.h"
#include "engine/fileio/TextChainLinking.h"
#include "engine/geometry/LException.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/GroupNesting.h"
#include "engine/shapes/LinkedPoint.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/stream/LStream.h"
#include "engine/text/CQLText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <vector>

namespace {

// Each value is the stream position of a directory entry, which is two 32-bit integers, offset and
// length. Entries therefore lie 8 bytes apart; 1032 and 1056 have no name here. The positions are
// part of the file format, so changing one loses that part of existing files.
enum : int32_t {
    kPatternSlot = 960,
    kLayerSlot = 968,
    kObjectInfoSlot = 976,
    kShapeSlot = 984,
    kBitmapSlot = 992,
    kEntrySlot = 1000,
    kColorSlot = 1008,
    kDashSlot = 1016,
    kComplexPointsSlot = 1024,
    kPageFormatSlot = 1040,
    kPrintSettingsSlot = 1048,
    kPdfSlot = 1064,
    kFontTableSlot = 1072,
    kCustomScaleSlot = 1080,
    kGuideSlot = 1088,
    kInterfaceColorSlot = 1096,
    kVersionSlot = 1104,
    kTextLinkSlot = 1112,
};

constexpr uint16_t kDrawnLayerMask = Layer::kDrawMask;

constexpr char kReadFailureText[]
    = "It may be corrupted or the file format is incompatible with this version.";
static_assert(kMaxGroupNesting == 256, "the nesting text names the bound");
constexpr char kNestedTooDeepText[] = "Its groups are nested too deep (more than 256 levels).";

// A code that fits the 16-bit result; 0 and what does not fit become -108.
short ChunkFailureCode(int32_t code)
{
    // Zero has to be replaced because callers take 0 as success: an exception that carries no code
    // would otherwise pass for a completed read or write.
    if (code == 0 || code < INT16_MIN || code > INT16_MAX)
        return kErrMemFull;
    return short(code);
}

// Cuts a UTF-8 text to at most max bytes without splitting a character.
void CutAtCharacterBoundary(std::string& text, size_t max)
{
    if (text.size() <= max)
        return;
    size_t n = max;
    // text[n] is the first byte to be dropped. If it is a continuation byte the cut falls inside a
    // character, so n moves back to that character's lead byte. With "a" followed by a two-byte
    // character and max 2, text[2] is a continuation byte, n becomes 1 and "a" is left.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    text.resize(n);
}

// Pattern indices count from 1, so an index equal to patternCount is still the last pattern: with
// 3 patterns, 3 is kept and 4 is reset. The replacement is an opaque plain colour, black at index
// 2 for a pen and white at index 1 for a fill.
void ResetMissingPatternFill(FillModel& fill, int64_t patternCount, bool pen)
{
    if (fill.fFillType != 2 || fill.fFillIndex <= patternCount)
        return;
    const float c = pen ? 0.0f : 1.0f;
    fill.fFillType = 1;
    fill.fFillIndex = pen ? 2 : 1;
    fill.fRed = fill.fGreen = fill.fBlue = c;
    fill.fOpacity = 1;
}

// The index decides, not the colour stored beside it, so a model follows the document's list.
// Indices count from 1 and anything lower takes the first entry: index 3 reads colors[2], and in a
// list of two it finds nothing.
void RefreshColorFill(
    float& r, float& g, float& b, int32_t type, int32_t index, const std::vector<ColorInfo>& colors)
{
    if (type != 1 || colors.empty())
        return;
    const size_t i = size_t(index < 1 ? 1 : index) - 1;
    if (i >= colors.size())
        return; // the list has no such entry: the model keeps its colour
    r = colors[i].fRed;
    g = colors[i].fGreen;
    b = colors[i].fBlue;
}

// The top left of the visible rectangle; without a view, the position read from the file.
CPoint ScrollPositionToSave(const StdFrame& frame)
{
    const CRect visible = frame.GetVisibleRect();
    if (visible.bottom > visible.top && visible.right > visible.left)
        return CPoint(visible.top, visible.left);
    return frame.GetSavedScrollPosition();
}

void ReadPageData(LStream* stream, int32_t slot, QByteArray* out)
{
    StreamChunk chunk(stream, slot);
    if (chunk.IsPresent())
        ReadCFDataFromStream(*stream, out);
}

} // namespace

DocumentHeader::DocumentHeader()
{
    ResetDrawingAttributes(&fAttributes);
    InitDimensionSettings(fDimensionSettings);
}

// The fields are read in the order WriteDocumentHeader writes them, and nothing in the stream
// marks where one starts, so both must change together. Every standard or library exception
// becomes kErrReadError; its own code is not passed on.
short ReadNativeDocumentHeader(DocumentHeader* s, LStream* stream)
{
    try {
        if (!ReadHeaderSignature(stream))
            return kErrParam;
        *stream >> s->fVersion >> s->fHeaderKind;
        for (int16_t& v : s->fWindowRect)
            *stream >> v;
        // The four values are still read from the stream before they are dropped, so that the page
        // counts after them are read from the right place.
        if (s->fHeaderKind == 700)
            std::memset(s->fWindowRect, 0, sizeof s->fWindowRect);
        *stream >> s->fPagesDown >> s->fPagesAcross;
        ReadDataFromStream(*stream, s->fUnits);
        ReadDataFromStream(*stream, s->fDimensionSettings);
        *stream >> s->fRulerOrigin;
        ReadDataFromStream(*stream, s->fAttributes, s->fVersion, &s->fExtras);
        double reserved = 0;
        *stream >> reserved;
        if (s->fVersion >= 8) {
            *stream >> s->fScrollTop >> s->fScrollLeft;
        } else {
            // Before version 8 a single 32-bit value stands where the two scroll values are now.
            // It is read and dropped to bring the stream to the zoom.
            int32_t skipped = 0;
            *stream >> skipped;
            s->fScrollTop = s->fScrollLeft = 0;
        }
        *stream >> s->fZoom;
    } catch (const LException&) {
        return kErrReadError;
    } catch (const std::exception&) {
        return kErrReadError;
    }
    ClampSavedScroll(s);
    return 0;
}

// A document without a frame is written with one page each way, a zero ruler origin and scroll
// position, and a zoom of 1.
short WriteDocumentHeader(LStream* stream, CDocument* doc)
{
    StdFrame* frame = doc->GetFrame();
    try {
        stream->WriteBlock("QL70", 4);
        stream->WriteBlock("20", 2);
        *stream << kNativeFileVersion << kNativeHeaderKind;
        for (int16_t v : doc->fWindowFrame)
            *stream << v;
        *stream << int16_t(frame ? frame->GetPagesDown() : 1)
                << int16_t(frame ? frame->GetPagesAcross() : 1);
        WriteDataToStream(doc->fUnits, *stream);
        WriteDataToStream(doc->fDimensionSettings, *stream);
        const CoordPoint origin = frame ? frame->GetRulerOrigin() : CoordPoint();
        *stream << DCoordPoint {origin.v, origin.h, 0};
        // A longer font name would run into the chunk directory.
        DrawingAttributes attributes = doc->fAttributes;
        // The cut is made on a copy, so saving does not shorten the font name in the open
        // document.
        CutAtCharacterBoundary(attributes.fTextParams.fFontName, kMaxHeaderFontNameBytes);
        WriteDataToStream(attributes, *stream);
        *stream << 0.0;
        const CPoint scroll = frame ? ScrollPositionToSave(*frame) : CPoint();
        *stream << scroll.v << scroll.h;
        *stream << double(frame ? frame->GetZoom() : 1.0f);
    } catch (const LException& e) {
        return e.GetErrorCode() ? short(ChunkFailureCode(e.GetErrorCode())) : short(kErrWriteError);
    }
    // The directory has a fixed place after the header area, so a header that has grown past it is
    // refused rather than allowed to overlap the entries.
    if (stream->GetMarker() > kNativeHeaderArea)
        return kErrParam;
    return 0;
}

// For a format code other than 6 or 7 this returns null and leaves *error as it was, so a caller
// that tells the cases apart must set it beforehand. On success the caller owns the returned
// header.
DocumentHeader* ReadDocumentHeader(LStream* stream, int formatCode, short* error)
{
    if (formatCode != 7 && formatCode != 6)
        return nullptr;
    std::unique_ptr<DocumentHeader> settings(new (std::nothrow) DocumentHeader);
    if (!settings) {
        if (error)
            *error = kErrReadError;
        return nullptr;
    }
    const short code = formatCode == 6 ? ReadForeignDocumentHeader(settings.get(), stream)
                                       : ReadNativeDocumentHeader(settings.get(), stream);
    if (code != 0) {
        if (error)
            *error = code;
        return nullptr;
    }
    return settings.release();
}

short WriteNativeDocument(LStream* stream, CDocument* doc)
{
    if (!stream || !doc)
        return kErrParam;
    // The stream is emptied before anything is written, so after a failure it holds neither its
    // former content nor a whole document.
    stream->SetLength(0);
    stream->SetMarker(0, kFromStart);
    // The indices of this save only: none left by an earlier one may name a shape not written.
    ClearShapeWriteIndices();
    // Clears the indices on every way out, including the early return for a bad header and the
    // returns from the catch blocks.
    struct IndicesCleared {
        ~IndicesCleared() { ClearShapeWriteIndices(); }
    } cleared;
    const short header = WriteDocumentHeader(stream, doc);
    if (header != 0)
        return header;
    try {
        static const uint8_t kZero = 0;
        // The header area is filled up and the directory area padded before the first chunk, so
        // that chunk data starts behind the directory. A slot that gets no chunk, such as the
        // custom scales of a document that has none, keeps this padding.
        while (stream->GetMarker() < kNativeHeaderArea)
            stream->WriteBlock(&kZero, 1);
        PadWithZeroPairs(kChunkDirectoryEnd, stream);

        ShapeIdentityScope identities;
        // Writes one chunk and enters it under its slot. Close is reached only when write returns
        // normally; if write throws, the exception goes on to the handlers below and the save
        // fails.
        auto chunk = [stream](int32_t slot, auto&& write) {
            ChunkWriter writer(stream, slot);
            write();
            writer.Close();
        };
        chunk(kPatternSlot, [&] { WritePatternList(*stream, doc->fPatterns); });
        chunk(kColorSlot, [&] { WriteColorList(*stream, doc->fColors); });
        chunk(kObjectInfoSlot, [&] {
            if (doc->GetObjectInfo()) {
                WriteObjectInfoNames(*stream, *doc->GetObjectInfo());
            } else {
                const std::string names[4];
                WriteObjectInfoNames(*stream, names);
            }
        });
        chunk(kDashSlot, [&] { WriteDashTable(*stream, doc->fDashTable); });
        chunk(kVersionSlot, [&] { *stream << int32_t(800); });
        // Filled while the bitmap list is written and then handed to the shape writer, so the
        // bitmap chunk has to come before the shape chunk.
        BitmapIdMap bitmapIds;
        chunk(kBitmapSlot, [&] { WriteBitmapListToStream(*stream, doc->fBitmaps, bitmapIds); });

        // The records are collected while the shapes are written, and both the custom scales and
        // the layer chunk are made from them. Writing kLayerSlot before kShapeSlot would save an
        // empty layer list, which the reader refuses.
        LayerRecordList records;
        NotifyComplexPointsBegin(nullptr);
        try {
            chunk(kShapeSlot, [&] {
                // One counter runs through all the layers, so numbering does not start again with
                // each layer.
                int32_t serial = 0;
                for (Layer* l = doc->GetFirstLayer(); l; l = l->GetNext()) {
                    if (l->GetFlags() & kDrawnLayerMask)
                        WriteLayerShapes(stream, l, &records, &bitmapIds, &serial);
                }
            });
            CustomScaleList scales;
            CollectCustomScales(records, doc->fScaleTable, scales);
            if (!scales.empty())
                chunk(kCustomScaleSlot, [&] { WriteCustomScales(*stream, scales); });
            chunk(kLayerSlot, [&] { WriteLayerRecords(*stream, records); });
            chunk(kEntrySlot, [&] { WriteDocEntryList(*stream, doc->fDocEntries); });
            chunk(kPageFormatSlot, [&] {
                if (doc->GetPrintInfo())
                    WritePageFormat(*stream, *doc->GetPrintInfo());
                else
                    WriteCFDataToStream(stream, nullptr);
            });
            chunk(kPrintSettingsSlot, [&] {
                if (doc->GetPrintInfo())
                    WritePrintSettings(*stream, *doc->GetPrintInfo());
                else
                    WriteCFDataToStream(stream, nullptr);
            });
            chunk(kComplexPointsSlot, [&] {
                std::vector<ComplexPoint*> points;
                CollectAllComplexPoints(points);
                WriteComplexPointsToStream(stream, points);
            });
        } catch (...) {
            // The end notice has to match the begin notice on failure too, so it is sent here
            // before the exception goes on, and once more below for the normal path.
            NotifyComplexPointsEnd(nullptr);
            throw;
        }
        NotifyComplexPointsEnd(nullptr);
        chunk(kTextLinkSlot, [&] {
            // Takes the same drawn layers as the shape chunk and follows each one's fNext chain;
            // members inside a group are not added to this list.
            std::vector<CQLShape*> shapes;
            for (Layer* l = doc->GetFirstLayer(); l; l = l->GetNext()) {
                if (l->GetFlags() & kDrawnLayerMask)
                    for (CQLShape* s = l->GetFirstShape(); s; s = s->fNext)
                        shapes.push_back(s);
            }
            WriteTextLinkPairs(*stream, CollectTextLinks(shapes, [](CQLShape* shape) {
                auto* text = dynamic_cast<CQLText*>(shape);
                return text ? static_cast<CQLShape*>(text->GetNextLinkedText()) : nullptr;
            }));
        });
        chunk(kGuideSlot, [&] {
            std::vector<GuideRecord> guides;
            if (StdFrame* frame = doc->GetFrame()) {
                // Only the lowest flag bit of a guide is stored, and the reader masks it the same
                // way. Without a frame an empty list is written.
                for (const FrameGuide& guide : frame->GetGuides())
                    guides.push_back({int32_t(guide.fFlags & 1), guide.fPosition});
            }
            WriteGuides(*stream, guides);
        });
        chunk(kInterfaceColorSlot, [&] {
            WriteInterfaceColors(
                *stream, doc->fInterfaceColors, doc->fAttributes.fInterfaceColorFlags);
        });
        chunk(kPdfSlot, [&] { WritePDFRenderingToStream(*stream, doc); });
    } catch (const LException& e) {
        return ChunkFailureCode(e.GetErrorCode());
    } catch (const std::bad_alloc&) {
        return kErrMemFull;
    }
    return 0;
}

namespace {

// Steps 2 to 18 of reading, after the header; throws on failure.
void ReadNativeChunks(
    LStream* stream, bool flag, DocumentHeader* s, std::unique_ptr<CDocument>& doc)
{
    // The document belongs to the caller and is filled in place, so whatever was read before an
    // exception is still there for FinishDocumentRead. Chunks are found through their slots, which
    // is why they can be read here in another order than they were written.
    const int16_t version = s->fVersion;
    DocSettings settings;
    InitDocumentSettings(settings, s);
    s->fCreateFrameFlag = flag;
    // Both page chunks are read ahead of the others because the document is made from the header
    // together with the print settings.
    ReadPageData(stream, kPageFormatSlot, &s->fPageFormat);
    ReadPageData(stream, kPrintSettingsSlot, &s->fPrintSettings);

    const DrawingSize size = MakeDocumentFromHeader(s, &s->fPrintSettings, flag, doc);

    {
        StreamChunk chunk(stream, kVersionSlot);
        if (chunk.IsPresent()) {
            // The value is read and dropped; what depends on a version below goes by the one in
            // the header.
            int32_t ignored = 0;
            *stream >> ignored;
        }
    }
    DocumentFontTableScope fontTable;
    // Up to version 7 the default font is resolved from a number. The document was already made
    // from the header, so the resolved name has to be set in both.
    if (version <= 7) {
        {
            StreamChunk chunk(stream, kFontTableSlot);
            if (chunk.IsPresent())
                SetDocumentFontTable(ReadFontTable(*stream));
        }
        // The header was read before the file's table was known.
        s->fAttributes.fTextParams.fFontName = LegacyFontNameForID(s->fExtras.fFontNumber);
        doc->fAttributes.fTextParams.fFontName = s->fAttributes.fTextParams.fFontName;
    }
    {
        StreamChunk chunk(stream, kDashSlot);
        if (chunk.IsPresent())
            ReadDashTable(*stream, doc->fDashTable);
    }
    {
        StreamChunk chunk(stream, kColorSlot);
        if (chunk.IsPresent()) {
            std::vector<ColorInfo> colors;
            ReadColorListFromStream(*stream, colors, version, true);
            doc->fColors = std::move(colors);
        }
    }
    DrawingAttributes& a = doc->fAttributes;
    RefreshColorFill(a.fFillModel.fRed, a.fFillModel.fGreen, a.fFillModel.fBlue,
        a.fFillModel.fFillType, a.fFillModel.fFillIndex, doc->fColors);
    RefreshColorFill(a.fPenModel.fRed, a.fPenModel.fGreen, a.fPenModel.fBlue, a.fPenModel.fFillType,
        a.fPenModel.fFillIndex, doc->fColors);
    FillModel& parallel = a.fParallelAttr.fFillModel;
    RefreshColorFill(parallel.fRed, parallel.fGreen, parallel.fBlue, parallel.fFillType,
        parallel.fFillIndex, doc->fColors);
    {
        StreamChunk chunk(stream, kPatternSlot);
        if (chunk.IsPresent())
            ReadPatternListFromStream(doc->fPatterns, *stream);
    }
    // The count is final only now that the pattern chunk has been read; an earlier check would
    // reset fills whose patterns were still to come.
    const int64_t patterns = int64_t(doc->fPatterns.GetCount());
    ResetMissingPatternFill(a.fFillModel, patterns, false);
    // The pen model is a different type from FillModel, so it goes through a temporary and is
    // copied back field by field. If ResetMissingPatternFill comes to change another field, that
    // field needs a line here as well.
    FillModel penFill(a.fPenModel.fFillType, a.fPenModel.fFillIndex,
        RGBAColor {a.fPenModel.fRed, a.fPenModel.fGreen, a.fPenModel.fBlue, a.fPenModel.fOpacity});
    ResetMissingPatternFill(penFill, patterns, true);
    a.fPenModel.fFillType = penFill.fFillType;
    a.fPenModel.fFillIndex = penFill.fFillIndex;
    a.fPenModel.fRed = penFill.fRed;
    a.fPenModel.fGreen = penFill.fGreen;
    a.fPenModel.fBlue = penFill.fBlue;
    a.fPenModel.fOpacity = penFill.fOpacity;
    ResetMissingPatternFill(parallel, patterns, false);
    // ApplyHeaderToDocument later assigns the header's attributes over the document's, so the
    // models corrected above must reach the header before then.
    TakeRefreshedModels(doc.get(), s);

    {
        StreamChunk chunk(stream, kGuideSlot);
        if (chunk.IsPresent()) {
            std::vector<GuideRecord> guides;
            ReadGuides(*stream, guides);
            if (StdFrame* frame = doc->GetFrame()) {
                TDynamicArray<FrameGuide>& list = frame->GetGuides();
                // The guides from the file replace those the frame already has, rather than being
                // added to them.
                list.SetCount(0);
                for (const GuideRecord& guide : guides)
                    list.Append(FrameGuide {uint8_t(guide.fFlags & 1), guide.fPosition});
            }
        }
    }
    {
        StreamChunk chunk(stream, kInterfaceColorSlot);
        if (chunk.IsPresent()) {
            ReadInterfaceColors(*stream, doc->fInterfaceColors, a.fInterfaceColorFlags, version);
        } else {
            doc->fInterfaceColors[0] = {1, 1, 1};
            doc->fInterfaceColors[1] = {0, 0, 0};
            doc->fInterfaceColors[2] = {1, 0, 0};
            doc->fInterfaceColors[3] = {0, 1, 0};
        }
    }
    {
        StreamChunk chunk(stream, kLayerSlot);
        if (chunk.IsPresent()) {
            ReadFromStream_LayerStruct(*stream, s->fLayers, version, NoTextCallback());
            // A layer list without a layer is a damaged file (one cut and zero-filled there).
            if (s->fLayers.empty())
                LException::Throw(kErrReadError);
        } else {
            InitDefaultLayerList(s->fLayers);
        }
    }
    // These two keep three cases apart until the end: no chunk leaves both unset, a chunk with
    // scales keeps the first one, and an empty chunk sets the flag. They cannot be applied here,
    // because ApplyHeaderToDocument still overwrites fUnits.
    std::optional<CustomScale> firstCustom;
    bool customChunkEmpty = false;
    {
        StreamChunk chunk(stream, kCustomScaleSlot);
        if (chunk.IsPresent()) {
            CustomScaleList scales;
            ReadCustomScales(*stream, scales);
            ApplyCustomScales(s->fLayers, scales, (s->fUnits.fDefUnits & 0x4400) != 0);
            if (!scales.empty())
                firstCustom = scales.front();
            else
                customChunkEmpty = true;
        }
    }
    // The layers' unit ratios come from the document's units and the frame's resolution: the
    // file's units are the document's before the layers are made.
    CDocument::ApplySettings(doc.get(), settings);
    CDocument::CreateLayersFromRecords(s->fLayers, doc.get(), version < 8);
    s->fLayers.clear();
    if (Layer* active = doc->GetActiveLayer())
        active->SetSnapIndex(active->GetSnapIndex());
    {
        StreamChunk chunk(stream, kObjectInfoSlot);
        if (chunk.IsPresent() && doc->GetObjectInfo())
            ReadFromStream_CDocObjectInfo(*stream, *doc->GetObjectInfo(), NoTextCallback());
    }
    CDocument::SetDimensionUnits(doc.get(), s->fUnits.fDefUnits, s->fUnits.fDefPlaces, false);
    {
        StreamChunk chunk(stream, kBitmapSlot);
        if (chunk.IsPresent()) {
            CRetainCollection& bitmaps = doc->fBitmaps;
            // An LException with a code other than 1 is absorbed, and reading goes on with the
            // elements that doc->fBitmaps holds by then. Exceptions of other types still end the
            // whole read.
            try {
                ReadBitmapList(*stream, bitmaps, version);
            } catch (const LException& e) {
                if (e.GetErrorCode() == 1)
                    throw;
                // any other failure of the bitmap list ends only that chunk
            }
            // Each bitmap shape read counts itself as it takes its element.
            for (const auto& [id, element] : bitmaps.Elements())
                element->fUseCount = 0;
        }
    }
    TDynamicArray<CQLShape*> allShapes;
    {
        StreamChunk chunk(stream, kShapeSlot);
        if (chunk.IsPresent()) {
            // Nothing read here says which layer comes next: the layer order and the flag test
            // must match those in WriteNativeDocument, or shapes would land in the wrong layer.
            for (Layer* l = doc->GetFirstLayer(); l; l = l->GetNext()) {
                if (l->GetFlags() & kDrawnLayerMask)
                    ReadFromStream_AllShapes(stream, l, &allShapes, version, l, NoTextCallback());
            }
        }
    }
    ReleaseDocumentFontTable();
    // The linked points and the text links are both resolved against this list, so their chunks
    // can be read only after all the shapes, and the list must keep its reading order.
    std::vector<CQLShape*> shapes(allShapes.begin(), allShapes.end());
    {
        StreamChunk chunk(stream, kComplexPointsSlot);
        if (chunk.IsPresent())
            ReadComplexPointsFromStream(stream, shapes, version);
    }
    {
        StreamChunk chunk(stream, kTextLinkSlot);
        if (chunk.IsPresent())
            ReadTextLinkPairs(*stream, shapes, &LinkReadTextPair);
    }
    if (StdFrame* frame = doc->GetFrame())
        frame->SetDrawingSizeInPages(size.fPages);
    // Comes before ApplyHeaderToDocument so that the active layer is chosen from the layers that
    // remain.
    MergeSurplusLayers(doc.get());
    ApplyHeaderToDocument(doc.get(), s);
    // Set after ApplyHeaderToDocument, which replaces fAttributes as a whole. The value comes from
    // the user's preferences, not from the file.
    doc->fAttributes.fHideClippedTextBounds
        = GetDocumentPreferences().GetHideClippedTextBounds() ? 1 : 0;
    CScaleTable* table = doc->GetScaleTable();
    // A ratio with a zero part is ignored and leaves the header's scale index in place, since
    // customChunkEmpty is false whenever there is a first scale.
    if (firstCustom && firstCustom->fRatio.fN != 0 && firstCustom->fRatio.fD != 0) {
        table->SetCustomScale(firstCustom->fRatio);
        if (table->HasCustomScale())
            doc->fUnits.fDefScaleIndex = int16_t(table->FindScale(firstCustom->fRatio, false));
    } else if (customChunkEmpty) {
        doc->fUnits.fDefScaleIndex = table->GetTableType() == CScaleTable::kMetricTable ? 6 : 4;
    }
    {
        StreamChunk chunk(stream, kEntrySlot);
        if (chunk.IsPresent()) {
            ReadDocEntryList(*stream, doc->fDocEntries, version);
        }
    }
}

struct ChunkPart {
    int32_t slot;
    const char* name;
    bool essential; // the drawing is not whole without it
};

// A cut essential part makes ReadNativeDocument refuse the file; the name of any other cut part is
// reported to the caller. A new slot needs a row here, or a chunk of that kind running past the
// end goes unnoticed by this check.
const ChunkPart kChunkParts[] = {
    {kLayerSlot, "the layers", true},
    {kShapeSlot, "the shapes", true},
    {kComplexPointsSlot, "the shapes' linked points", true},
    {kTextLinkSlot, "the linked text boxes", true},
    {kPatternSlot, "the fill patterns", false},
    {kObjectInfoSlot, "the object information", false},
    {kBitmapSlot, "the images", false},
    {kEntrySlot, "the object information entries", false},
    {kColorSlot, "the colors", false},
    {kDashSlot, "the dash styles", false},
    {kPageFormatSlot, "the page setup", false},
    {kPrintSettingsSlot, "the print settings", false},
    {kPdfSlot, "the preview picture", false},
    {kFontTableSlot, "the font list", false},
    {kCustomScaleSlot, "the custom scales", false},
    {kGuideSlot, "the guides", false},
    {kInterfaceColorSlot, "the interface colors", false},
    {kVersionSlot, "the version", false},
};

// The parts whose chunk runs past the end of the stream, in the directory's order.
std::vector<const ChunkPart*> PartsPastTheEnd(LStream* stream)
{
    std::vector<const ChunkPart*> cut;
    const int64_t end = stream->GetLength();
    // The caller's position is put back after the directory has been visited, so the check does
    // not disturb later reading.
    const int32_t saved = stream->GetMarker();
    for (const ChunkPart& part : kChunkParts) {
        // An entry past the end is an absent chunk, as the reader takes it.
        if (end < int64_t(part.slot) + 8)
            continue;
        stream->SetMarker(part.slot, kFromStart);
        int32_t offset = 0, length = 0;
        stream->ReadInt32Pair(offset, length);
        if (!ChunkFitsStream(offset, length, end))
            cut.push_back(&part);
    }
    stream->SetMarker(saved, kFromStart);
    // The table lists the essential parts first, so the order has to be restored: cut patterns at
    // 960 come before cut layers at 968.
    std::sort(cut.begin(), cut.end(),
        [](const ChunkPart* a, const ChunkPart* b) { return a->slot < b->slot; });
    return cut;
}

} // namespace

CDocument* ReadNativeDocument(
    LStream* stream, bool flag, short* error, std::vector<std::string>* unread)
{
    short local = 0;
    // With a null error pointer the codes go to a local, so the code below can assign without
    // testing.
    short& code = error ? *error : local;
    std::unique_ptr<DocumentHeader> settings = ReadHeaderFromStart(stream, 7, code);
    if (!settings) {
        // code is set: no stream, or no header.
        return nullptr;
    }
    // A file that ends inside its chunk directory is not whole: refused, never read as a
    // drawing of absent chunks.
    if (stream->GetLength() < kChunkDirectoryEnd) {
        code = kErrReadError;
        return nullptr;
    }
    // A cut file is never taken as whole: the parts past its end are left out, and without
    // the drawing's own the file is refused.
    const std::vector<const ChunkPart*> cut = PartsPastTheEnd(stream);
    for (const ChunkPart* part : cut) {
        if (part->essential) {
            code = kErrReadError;
            return nullptr;
        }
    }
    if (unread) {
        // Reached only when no essential part is cut; a file refused above leaves the caller's
        // list untouched. Clearing it keeps names from an earlier read out of the report.
        unread->clear();
        for (const ChunkPart* part : cut)
            unread->push_back(part->name);
    }
    std::unique_ptr<CDocument> doc;
    short failure = 0;
    // Declared outside the try block so that it still exists when FinishDocumentRead receives it,
    // whether or not reading failed.
    ComplexPointScope links;
    try {
        ReadNativeChunks(stream, flag, settings.get(), doc);
    } catch (const LException& e) {
        failure = ChunkFailureCode(e.GetErrorCode());
    } catch (const std::exception&) {
        failure = kErrMemFull;
    }
    return FinishDocumentRead(std::move(doc), failure, code, links);
}

// Units, dimension settings and attributes are replaced as a whole. Whatever reading has changed
// in them must therefore be in the header too, or be set again after this call, as
// ReadNativeChunks does with the scale index.
void ApplyHeaderToDocument(CDocument* doc, DocumentHeader* s)
{
    for (Layer* l = doc->GetFirstLayer(); l; l = l->GetNext()) {
        // The first layer marked active wins; if none is marked, the document's active layer stays
        // as it is.
        if (l->IsActive()) {
            doc->SetActiveLayer(l);
            break;
        }
    }
    doc->fUnits = s->fUnits;
    doc->fDimensionSettings = s->fDimensionSettings;
    doc->fAttributes = s->fAttributes;
    s->fAttributes.fTextParams = doc->fAttributes.fTextParams;
    if (StdFrame* frame = doc->GetFrame()) {
        frame->SetRulerOrigin(CoordPoint(float(s->fRulerOrigin.v), float(s->fRulerOrigin.h)));
        frame->SetSavedScrollPosition(CPoint(s->fScrollTop, s->fScrollLeft));
        // A damaged zoom (not a positive finite number in single precision) opens at 1.
        const double stored = s->fZoom;
        const float zoom
            = std::isfinite(stored) && stored > 0 && stored <= FLT_MAX ? float(stored) : 1.0f;
        // The range test above is made in double precision. A stored value such as 1e-60 passes it
        // but becomes 0 as a float, so the converted zoom is tested again.
        const bool usable = zoom > 0;
        frame->SetHomeZoom(usable ? zoom : 1.0f);
        if (usable && zoom != 1.0f)
            frame->ZoomBy(CPoint(0, 0), true, zoom);
        else
            frame->SetZoom(1.0f);
    }
}

// Code 0 gives no error at all. kErrReadError is reported as 256, while a code without a case of
// its own is passed on unchanged, so -108 stays -108. For -999 the text goes into the recovery
// suggestion instead of the failure reason.
std::optional<FileReadError> FileReadErrorForCode(short code)
{
    if (code == 0)
        return std::nullopt;
    FileReadError e;
    if (code == -999) {
        e.fCode = -999;
        e.fRecoverySuggestion = kReadFailureText;
    } else if (code == kErrNestedTooDeep) {
        e.fCode = 259; // a file read as damaged, beside 256 for one that could not be read
        e.fFailureReason = kNestedTooDeepText;
    } else {
        e.fCode = code == kErrReadError ? 256 : code;
        e.fFailureReason = kReadFailureText;
    }
    return e;
}
