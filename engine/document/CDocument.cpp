/*
 * Holds a drawing's state and edits it, telling observers of many changes through the notification
 * centre with the document as sender. Layers form a doubly linked chain from bottom to top;
 * UnlinkLayer and LinkLayerAfter rewire it, while their callers look after fLayerCount. Pattern
 * edits also renumber the document's current fills, which name patterns by position. Page sizes
 * combine the print settings, the frame's page counts and the active layer's scale. Close releases
 * the contents and must come before destruction, since the destructor itself deletes just the undo
 * manager.
 */
#include "engine/document/CDocument.h"

#include "engine/core/CQLPNotificationCenter.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/DocumentUndo.h"
#include "engine/document/Layer.h"
#include "engine/document/LayerHelpers.h"
#include "engine/document/PrintInfo.h"
#include "engine/document/StdFrame.h"
#include "engine/geometry/LException.h"
#include "engine/imaging/CGenericPattern.h"

#include "platform/foundation/Bundle.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

constexpr int32_t kDefaultPageHeight = 730;
constexpr int32_t kDefaultPageWidth = 552;
constexpr int32_t kMaxDrawingPoints = 1224;

constexpr int kPatternFillType = 2;

// True only when every bit of kShownFlags is set; a layer with some of them counts as not fully
// shown.
bool FullyShown(const Layer* layer)
{
    return (layer->fFlags & Layer::kShownFlags) == Layer::kShownFlags;
}

// Byte comparison over the shorter length, then the shorter name first.
bool NameSortsAfter(const std::string& name, const std::string& other)
{
    const size_t n = std::min(name.size(), other.size());
    // Bytes compare as unsigned values, so upper-case ASCII sorts before lower case. "Layer 1" and
    // "Layer 10" agree over the first 7 bytes, so the shorter one comes first.
    const int c = n ? std::memcmp(name.data(), other.data(), n) : 0;
    if (c != 0)
        return c > 0;
    return name.size() > other.size();
}

} // namespace

CDocument::CDocument(const StoredPrintData* printData)
{
    ResetDrawingAttributes(&fAttributes);
    fAttributes.fInterfaceColorFlags = 15;
    // Without stored data fPrintSettings stays null, and GetAdjustedPageRect falls back to the
    // default page.
    if (printData)
        fPrintSettings = new PrintInfo(printData->fPageFormat, printData->fPrintSettings);
}

CDocument::~CDocument()
{
    delete fUndoManager;
    fUndoManager = nullptr;
}

namespace {

CDocument::FrameFactory sFrameFactory = nullptr;

} // namespace

void CDocument::SetFrameFactory(FrameFactory factory)
{
    sFrameFactory = factory;
}

CDocument::FrameFactory CDocument::GetFrameFactory()
{
    return sFrameFactory;
}

void CDocument::CreateFrame(const DrawingSize& size, bool showGrid, bool useStoredPreferences)
{
    // The old frame goes and the pointer is cleared first, because the factory receives this
    // document and must not find a deleted frame in it.
    delete fFrame;
    fFrame = nullptr;
    if (sFrameFactory)
        fFrame = sFrameFactory(this, size, showGrid, useStoredPreferences);
    // Also covers a factory that returns null, so fFrame is set from here on.
    if (!fFrame)
        fFrame = new StdFrame(this, size, showGrid, useStoredPreferences);
    fFrame->SetDrawingSizeInPages(size.fPages);
}

void CDocument::Close()
{
    delete fPrintSettings;
    fPrintSettings = nullptr;
    // The list owns its patterns but stores bare pointers, so each is deleted by hand before the
    // count drops to zero.
    for (uint64_t i = fPatterns.GetCount(); i > 0; --i)
        delete fPatterns[i - 1];
    fPatterns.SetCount(0);
    fPatterns.ShrinkToFit();
    fActiveLayer = nullptr;
    // Every layer goes, whatever its flags, with its shapes.
    DeleteAllLayers(this);
    fLastLayer = nullptr;
    fLayerCount = 0;
    fBitmaps.Clear();
    delete[] fDashTable;
    fDashTable = nullptr;
    delete fFrame;
    fFrame = nullptr;
}

void CDocument::SetScaleTable(const CScaleTable& table)
{
    fScaleTable.fTableType = table.fTableType;
    fScaleTable.SetCustomScale(table.fCustomScale);
}

void CDocument::SetPrintInfo(PrintInfo* info)
{
    // Setting the object already held must do nothing; otherwise it would be deleted and then
    // stored. SetUndoManager has the same guard.
    if (info == fPrintSettings)
        return;
    delete fPrintSettings;
    fPrintSettings = info;
}

void CDocument::SetUndoManager(DocumentUndo* manager)
{
    if (manager == fUndoManager)
        return;
    delete fUndoManager;
    fUndoManager = manager;
}

void CDocument::Post(const char* name)
{
    CQLPNotificationCenter::GetInstance()->PostNotification(name, this, nullptr);
}

void CDocument::PostWithIndex(const char* name, uint64_t index)
{
    // Observers get the address of this local, so they must read the index during the post and not
    // keep the pointer.
    int64_t value = int64_t(index);
    NotificationUserInfo info {{kIndexKey, &value}};
    CQLPNotificationCenter::GetInstance()->PostNotification(name, this, &info);
}

void CDocument::PostWithLayer(const char* name, Layer* layer, Layer* previous)
{
    NotificationUserInfo info {{kLayerKey, layer}};
    // The key is left out when there is no previous layer, so for a move its absence means the
    // layer came from the bottom.
    if (previous)
        info.emplace(kPreviousLayerKey, previous);
    CQLPNotificationCenter::GetInstance()->PostNotification(name, this, &info);
}

// --- Layers

Layer* CDocument::AddNewLayer(const std::string& name, bool sorted)
{
    Layer* layer = new Layer;
    layer->SetDocument(this);
    if (name.empty())
        layer->SetName(Bundle::mainBundle().localizedString(QStringLiteral("Layer")).toStdString());
    else
        layer->SetName(name);
    layer->fFlags = 0xBF;
    // Zero means that no flags are set aside; SetActiveLayer restores saved flags only when they
    // are non-zero.
    layer->fSavedFlags = 0;
    layer->SetScale(fScaleTable.GetScale(fUnits.fDefScaleIndex));
    layer->SetSnapIndex(fUnits.fDefSnapIndex);

    Layer* before = nullptr; // the layer the new one goes below, null: at the top
    if (sorted) {
        // Finds the lowest layer whose name sorts after the new one. With A and C in the chain, B
        // stops at C and is linked above A. A layer of the same name does not stop the search, so
        // the new one goes above it.
        for (Layer* l = fFirstLayer; l; l = l->fNext) {
            if (NameSortsAfter(l->fName, layer->fName)) {
                before = l;
                break;
            }
        }
    }
    // When the layer found is the bottom one its fPrev is null, which LinkLayerAfter takes as the
    // bottom position.
    LinkLayerAfter(layer, before ? before->fPrev : fLastLayer);
    ++fLayerCount;
    PostWithLayer(kDBDocumentDidAddLayer, layer, nullptr);
    return layer;
}

// Relies on fPrev and fNext, which UnlinkLayer leaves as they were. Those neighbours must be in
// the chain and adjacent again, so several removed layers have to come back in the reverse order
// of their removal.
void CDocument::InsertLayer(Layer* layer)
{
    if (!layer)
        return;
    if (layer->fPrev)
        layer->fPrev->fNext = layer;
    else
        fFirstLayer = layer;
    if (layer->fNext)
        layer->fNext->fPrev = layer;
    else
        fLastLayer = layer;
    ++fLayerCount;
    PostWithLayer(kDBDocumentDidAddLayer, layer, nullptr);
}

void CDocument::RemoveLayer(Layer* layer)
{
    if (!layer)
        return;
    // Hands activity to the layer below, else the one above, else to none. This comes before
    // unlinking, while SetActiveLayer can still reach the layer when it walks the chain to
    // deselect shapes.
    if (layer == fActiveLayer)
        SetActiveLayer(layer->fPrev ? layer->fPrev : layer->fNext);
    UnlinkLayer(layer);
    --fLayerCount;
    PostWithLayer(kDBDocumentDidRemoveLayer, layer, nullptr);
}

void CDocument::UnlinkLayer(Layer* layer)
{
    // The ends of the chain move only if they point at this layer, so one with null links that is
    // not in the chain leaves them alone.
    if (layer->fPrev)
        layer->fPrev->fNext = layer->fNext;
    else if (fFirstLayer == layer)
        fFirstLayer = layer->fNext;
    if (layer->fNext)
        layer->fNext->fPrev = layer->fPrev;
    else if (fLastLayer == layer)
        fLastLayer = layer->fPrev;
}

void CDocument::LinkLayerAfter(Layer* layer, Layer* after)
{
    layer->fPrev = after;
    // Both links are taken from the chain before any neighbour is changed; after->fNext would
    // otherwise already point at the new layer.
    layer->fNext = after ? after->fNext : fFirstLayer;
    if (layer->fNext)
        layer->fNext->fPrev = layer;
    else
        fLastLayer = layer;
    if (after)
        after->fNext = layer;
    else
        fFirstLayer = layer;
}

// An active layer is forced to be shown. Its own flags are kept in fSavedFlags meanwhile and come
// back when another layer takes over, so a hidden layer is visible only while it is active.
// Choosing the layer that is already active posts nothing.
void CDocument::SetActiveLayer(Layer* layer)
{
    if (layer == fActiveLayer)
        return;
    Post(kDBDocumentActiveLayerWillChange);
    bool redraw = false;
    Layer* old = fActiveLayer;
    if (old) {
        for (Layer* layer = fFirstLayer; layer; layer = layer->fNext) {
            if (layer->fFlags & Layer::kActiveMask)
                layer->DeselectAll();
        }
        if (old->fSavedFlags) {
            old->fFlags = old->fSavedFlags;
            old->fSavedFlags = 0;
        } else {
            old->fSavedFlags = old->fFlags;
        }
        old->SetActiveMark(false);
        // Tested after the flags are restored: if the old layer is now less than fully shown, its
        // shapes must change on screen.
        if (!FullyShown(old) && old->HasShapes())
            redraw = true;
    }
    if (layer) {
        // Has to look at the layer's own flags before they are raised below, since afterwards it
        // would always count as fully shown. A change of scale between the two layers also calls
        // for a redraw.
        if ((old && !LongRatiosEqual(old->fScale, layer->fScale))
            || (layer->HasShapes() && !FullyShown(layer)))
            redraw = true;
        layer->fSavedFlags = layer->fFlags;
        layer->fFlags |= Layer::kShownFlags | Layer::kActiveFlag;
    }
    fActiveLayer = layer;
    if (layer) {
        if (fUnits.fDefUnits == kUnitDecimalFeet && fFrame)
            fFrame->SetUnitResolution(GetLaunchScreenValues().DecimalFootResolution);
        layer->SetSnapIndex(layer->fSnapIndex);
    }
    if (redraw && fFrame)
        fFrame->InvalidateView();
    Post(kDBDocumentActiveLayerDidChange);
}

void CDocument::MoveLayer(Layer* layer, Layer* after)
{
    // The last test catches a layer already in place, including the bottom layer moved to the
    // bottom, where both pointers are null.
    if (!layer || layer == after || layer->fPrev == after)
        return;
    // Read before relinking, which overwrites fPrev; the notification reports the old neighbour.
    Layer* previous = layer->fPrev;
    bool redraw = false;
    // The view needs redrawing only if the layer has shapes and passes another layer that has
    // some, because only then can the stacking of shapes change.
    if (layer->HasShapes()) {
        // Positions from the bottom, to tell the direction and what lies between.
        auto positionOf = [this](const Layer* target) {
            int64_t i = 0;
            for (Layer* l = fFirstLayer; l; l = l->fNext, ++i) {
                if (l == target)
                    return i;
            }
            return int64_t(-1);
        };
        const int64_t from = positionOf(layer);
        if (!after) {
            for (Layer* l = fFirstLayer; l && l != layer; l = l->fNext)
                redraw = redraw || l->HasShapes();
        } else {
            const int64_t to = positionOf(after);
            // In a chain A, B, C, D, moving A above C compares 2 with 0 and checks B and C. Moving
            // D above A compares 0 with 3 and checks C and B but not A, which stays below D.
            if (to > from) {
                // Upwards: the layers above it up to and including after.
                for (Layer* l = layer->fNext; l; l = l->fNext) {
                    redraw = redraw || l->HasShapes();
                    if (l == after)
                        break;
                }
            } else {
                // Downwards: the layers strictly between after and it.
                for (Layer* l = after->fNext; l && l != layer; l = l->fNext)
                    redraw = redraw || l->HasShapes();
            }
        }
    }
    // The layer stays in the document, so fLayerCount is left alone.
    UnlinkLayer(layer);
    LinkLayerAfter(layer, after);
    if (redraw && fFrame)
        fFrame->InvalidateView();
    PostWithLayer(kDBDocumentDidMoveLayer, layer, previous);
}

// --- Units

void CDocument::SetDefaultUnits(uint16_t units)
{
    if (units == fUnits.fDefUnits)
        return;
    fUnits.fDefUnits = units;
    Post(kDBDocumentDefUnitsDidChange);
}

void CDocument::SetAngleUnits(int angleUnits)
{
    // Compares decoded values, as the stored field holds the encoded form.
    if (angleUnits == GetAngleUnits())
        return;
    fUnits.fDefAngleUnits = EncodeAngleUnits(angleUnits);
    Post(kDocumentDefAngleUnitsDidChange);
}

double CDocument::GetDefResolution(const CDocument* document)
{
    if (!document)
        return 0;
    const uint16_t units = document->fUnits.fDefUnits;
    const double h = document->fUnits.fDefResolution.h;
    // Tested ahead of the general English case so that decimal feet get their own factor: a stored
    // resolution of 72 gives 60.
    if (units == kUnitDecimalFeet)
        return h / 1.2;
    if (IsEnglishUnits(units))
        return h;
    return h * 2.54;
}

// --- Current attributes and view switches

void CDocument::SetFillModel(const FillModel& fill)
{
    fAttributes.fFillModel = fill;
    Post(kDocumentFillModelDidChange);
}

void CDocument::SetFillOpacity(float opacity)
{
    fAttributes.fFillModel.fOpacity = opacity;
    Post(kDocumentFillOpacityDidChange);
}

void CDocument::SetPenModel(const PenModel& pen)
{
    // Posts nothing, unlike the setters for single pen properties below.
    fAttributes.fPenModel = pen;
}

void CDocument::SetPenFillModel(const FillModel& fill)
{
    fAttributes.fPenModel.SetFillModel(fill);
    // The text colour follows the pen. Fill type 1 passes on its colour and opacity; other types
    // give black text and leave its alpha unchanged.
    RGBAColor& text = fAttributes.fTextParams.fColor;
    if (fill.fFillType == 1) {
        text.red = fill.fRed;
        text.green = fill.fGreen;
        text.blue = fill.fBlue;
        text.alpha = fill.fOpacity;
    } else {
        text.red = text.green = text.blue = 0;
    }
    Post(kDocumentPenFillModelDidChange);
}

void CDocument::SetPenOpacity(float opacity)
{
    fAttributes.fPenModel.fOpacity = opacity;
    // Keeps the text as opaque as the pen, whatever the pen's fill type.
    fAttributes.fTextParams.fColor.alpha = opacity;
    Post(kDocumentPenOpacityDidChange);
}

void CDocument::SetPenAlignment(int alignment)
{
    fAttributes.fPenModel.fAlignment = alignment;
    Post(kDocumentPenAlignmentDidChange);
}

void CDocument::SetPenEndCap1(int code)
{
    fAttributes.fPenModel.SetEndCap1(code);
    Post(kDocumentPenEndCap1DidChange);
}

void CDocument::SetPenEndCap2(int code)
{
    fAttributes.fPenModel.SetEndCap2(code);
    Post(kDocumentPenEndCap2DidChange);
}

void CDocument::SetPenEndCap1Ratio(float ratio)
{
    fAttributes.fPenModel.SetEndCap1Ratio(ratio);
    Post(kDocumentPenEndCap1RatioDidChange);
}

void CDocument::SetPenEndCap2Ratio(float ratio)
{
    fAttributes.fPenModel.SetEndCap2Ratio(ratio);
    Post(kDocumentPenEndCap2RatioDidChange);
}

void CDocument::SetParallelLineFillModel(const FillModel& fill)
{
    fAttributes.fParallelAttr.fFillModel = fill;
    Post(kDocumentParallelLineFillModelDidChange);
}

void CDocument::SetParallelLineOpacity(float opacity)
{
    fAttributes.fParallelAttr.fFillModel.fOpacity = opacity;
    Post(kDocumentParallelLineOpacityDidChange);
}

void CDocument::SetAngleSnap(int angleSnap)
{
    // Narrowed before comparing because the field has 16 bits: 65541 is stored as 5, so it has to
    // be compared as 5 too.
    if (int16_t(angleSnap) == fAttributes.fAngleSnap)
        return;
    fAttributes.fAngleSnap = int16_t(angleSnap);
    Post(kDocumentAngleSnapDidChange);
}

void CDocument::SetSnapToObject(bool on)
{
    // Posts even when the value is unchanged, as do the other view switches below.
    fAttributes.fSnapToObject = on;
    Post(kDocumentSnapToObjectsDidChange);
}

void CDocument::SetSnapToGuides(bool on)
{
    fAttributes.fSnapToGuides = on;
    Post(kDocumentSnapToGuidesDidChange);
}

void CDocument::SetSmartSnap(bool on)
{
    fAttributes.fSmartSnap = on;
    Post(kDocumentSmartSnapDidChange);
}

void CDocument::SetShowGridLines(bool on)
{
    fAttributes.fShowGridLines = on;
    Post(kDocumentShowGridLinesDidChange);
}

void CDocument::SetShowPageBreaks(bool on)
{
    // The stored flag has the opposite sense, so showing page breaks clears it.
    fAttributes.fHidePageBreaks = !on;
    Post(kDocumentShowPageBreakDidChange);
}

void CDocument::SetShowGuideLines(bool on)
{
    fAttributes.fShowGuideLines = on;
    Post(kDocumentShowGuideLinesDidChange);
}

void CDocument::SetHideClippedTextBounds(bool on)
{
    fAttributes.fHideClippedTextBounds = on;
    Post(kDocumentHideClippedTextBoundsDidChange);
}

// --- Colour list

void CDocument::InsertColor(const ColorInfo& color, uint64_t index)
{
    // An index equal to the size is allowed and appends.
    if (index > fColors.size())
        LException::Throw(kErrParam);
    try {
        // A failed allocation is turned into the engine's own exception, and no notification goes
        // out.
        fColors.insert(fColors.begin() + ptrdiff_t(index), color);
    } catch (const std::bad_alloc&) {
        LException::Throw(kErrMemFull);
    }
    PostWithIndex(kDBDocumentColorDidAdd, index);
}

void CDocument::RemoveColor(uint64_t index)
{
    if (index >= fColors.size())
        LException::Throw(kErrParam);
    // Posted while the entry is still in the list, so observers can read the colour that is about
    // to go.
    PostWithIndex(kDBDocumentColorWillRemove, index);
    // An observer may have changed the list while the post ran.
    if (index < fColors.size())
        fColors.erase(fColors.begin() + ptrdiff_t(index));
}

void CDocument::ModifyColor(const ColorInfo& color, uint64_t index)
{
    if (index >= fColors.size())
        LException::Throw(kErrParam);
    ColorInfo& entry = fColors[index];
    // Only the three colour components are copied; anything else in the entry stays.
    entry.fRed = color.fRed;
    entry.fGreen = color.fGreen;
    entry.fBlue = color.fBlue;
    PostWithIndex(kDBDocumentColorDidChange, index);
}

// --- Pattern list

void CDocument::RenumberPatternFills(uint64_t index, bool inserted)
{
    // Fills count patterns from 1. Inserting at index 2 turns a fill number of 3 into 4 and leaves
    // 2 alone. Removing index 2 sets a fill that named 3 to type 0 and turns 4 into 3.
    const int64_t removedIndex = int64_t(index) + 1; // as fills name it
    // Covers the document's current fill, pen and parallel-line fill; fills held by shapes are not
    // touched here. The null entry stands for the pen, which has its type and index as members of
    // its own.
    for (FillModel* fill : {&fAttributes.fFillModel, static_cast<FillModel*>(nullptr),
             &fAttributes.fParallelAttr.fFillModel}) {
        int32_t* type;
        int32_t* fillIndex;
        if (fill) {
            type = &fill->fFillType;
            fillIndex = &fill->fFillIndex;
        } else {
            type = &fAttributes.fPenModel.fFillType;
            fillIndex = &fAttributes.fPenModel.fFillIndex;
        }
        if (*type != kPatternFillType)
            continue;
        if (inserted) {
            if (*fillIndex > int64_t(index))
                ++*fillIndex;
        } else if (*fillIndex == removedIndex) {
            *type = 0;
        } else if (*fillIndex > removedIndex) {
            --*fillIndex;
        }
    }
}

void CDocument::InsertPattern(CGenericPattern* pattern, uint64_t index)
{
    const uint64_t count = fPatterns.GetCount();
    if (index > count)
        LException::Throw(kErrParam);
    // Grows the array first, and only then is the entry pointer fetched, because growing may move
    // the storage.
    fPatterns.Append(nullptr);
    CGenericPattern** entries = fPatterns.begin();
    // The ranges overlap, hence memmove. With 3 patterns and index 1, entries 1 and 2 move to 2
    // and 3.
    std::memmove(static_cast<void*>(entries + index + 1), entries + index,
        size_t(count - index) * sizeof(CGenericPattern*));
    entries[index] = pattern;
    // Observers run before the renumbering, so during this post the current fills still carry
    // their old pattern numbers.
    PostWithIndex(kDBDocumentPatternDidAdd, index);
    RenumberPatternFills(index, true);
}

void CDocument::RemovePattern(uint64_t index)
{
    if (index >= fPatterns.GetCount())
        LException::Throw(kErrParam);
    PostWithIndex(kDBDocumentPatternWillRemove, index);
    // Counted again because an observer may have changed the list during the post. The check that
    // follows also keeps count - index - 1 from wrapping.
    const uint64_t count = fPatterns.GetCount();
    if (index < count) {
        CGenericPattern** entries = fPatterns.begin();
        std::memmove(static_cast<void*>(entries + index), entries + index + 1,
            size_t(count - index - 1) * sizeof(CGenericPattern*));
        fPatterns.SetCount(count - 1);
    }
    RenumberPatternFills(index, false);
}

void CDocument::ModifyPattern(CGenericPattern* pattern, uint64_t index)
{
    if (index >= fPatterns.GetCount())
        LException::Throw(kErrParam);
    // Overwrites the list's pointer to the old pattern, so a caller that still needs it must fetch
    // it beforehand. Positions do not change, so no fill is renumbered.
    fPatterns[index] = pattern;
    PostWithIndex(kDBDocumentPatternDidChange, index);
}

// --- Pages

CRect CDocument::GetAdjustedPageRect() const
{
    CRect page = fPrintSettings ? fPrintSettings->GetAdjustedPageRect() : CRect();
    // A page with either side zero counts as empty. The CRect order is top, left, bottom, right,
    // so the height comes before the width.
    if (page.bottom - page.top == 0 || page.right - page.left == 0)
        page = CRect(0, 0, kDefaultPageHeight, kDefaultPageWidth);
    return page;
}

CRect CDocument::GetPageSize() const
{
    const CRect page = GetAdjustedPageRect();
    // Without a frame the drawing is taken as a single page.
    const int32_t pagesDown = fFrame ? fFrame->GetPagesDown() : 1;
    const int32_t pagesAcross = fFrame ? fFrame->GetPagesAcross() : 1;
    // The product is formed in 64 bits before the limit applies. Two default pages down give 1460
    // points, cut to 1224; two across give 1104, which stays.
    const int64_t height
        = std::min<int64_t>(int64_t(page.bottom - page.top) * pagesDown, kMaxDrawingPoints);
    const int64_t width
        = std::min<int64_t>(int64_t(page.right - page.left) * pagesAcross, kMaxDrawingPoints);
    // The result depends on the active layer, so the same pages can give another size after a
    // layer change.
    Layer* layer = fActiveLayer;
    const float drawingScale = layer ? layer->GetDrawingScale() : 1.0f;
    const LongRatio scale = layer ? layer->fScale : LongRatio {1, 1};
    auto toModel = [&](int64_t points) {
        // Converts points at 72 to the inch into units at 254 to the inch, then enlarges by the
        // scale. At 1/1 and drawing scale 1, 730 points give 2575 units; with fN 1 and fD 4 they
        // give 10301.
        const float v
            = float(points) * 254.0f * drawingScale * float(scale.fD) / (float(scale.fN) * 72.0f);
        // The limit is the largest float below 2^31, so the cast cannot overflow. Written as a
        // negated range test it also catches NaN, which gives 0; a value too large, such as
        // infinity from a zero fN, gives INT32_MAX.
        if (!(v > -2147483520.0f && v < 2147483520.0f))
            return v > 0 ? INT32_MAX : 0;
        return int32_t(v);
    };
    return CRect(0, 0, toModel(height), toModel(width));
}
