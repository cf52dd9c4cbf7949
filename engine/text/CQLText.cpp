/*
 * Implements a text shape: four corner points give its frame, and a TextStorage, a LayoutManager
 * and a TextContainer hold and lay out its characters. Texts can be linked through fPrevText and
 * fNextText, and a linked text's container may sit in another text's layout manager, so character
 * work goes through GetChainTextStorage and GetContainerCharRange. Moved corners reach the extents
 * and the container when RecalcExtents runs. Font, paragraph and editing calls can come in through
 * small interface objects, handed out by QueryInterface, that call back into the text.
 */
#include "engine/text/CQLText.h"

#include <QMetaObject>
#include <QObject>

#include "engine/geometry/Angles.h"
#include "engine/geometry/CSurfaceManager.h"
#include "engine/geometry/HitTests.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/text/ObjcObjectWrapper.h"
#include "engine/text/QLTextStorageChangesTracker.h"
#include "engine/text/TextLayerServices.h"
#include "engine/text/TextMappings.h"
#include "platform/text/FontManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <cmath>

// --- Interfaces: each forwards to the text's own operation.

class CQLText::FontInterface : public CQLFontInterface {
public:
    explicit FontInterface(CQLText* text)
        : fText(text)
    {
    }
    std::vector<FontRun> GetFontRuns(std::vector<float>* sizes) override
    {
        return fText->GetFontRuns(sizes);
    }
    void SetFontFaces(const std::vector<FontRun>& runs) override { fText->SetFontFaces(runs); }
    void SetFontFamilies(const std::vector<FontRun>& runs) override
    {
        fText->SetFontFamilies(runs);
    }
    std::vector<float> GetFontSizes() override { return fText->GetFontSizes(); }
    void SetFontSizes(const std::vector<float>& sizes) override { fText->SetFontSizes(sizes); }
    void ConvertFonts() override { fText->ConvertFonts(); }
    std::unique_ptr<DataWrapper> CopyStyledText() override { return fText->CopyStyledText(); }
    void ReplaceStyledText(DataWrapper* text, bool refit) override
    {
        fText->ReplaceStyledText(text, refit);
    }

private:
    // Not owned: the text owns this interface and makes a new one for each copy, so the pointer is
    // never that of another text.
    CQLText* fText;
};

class CQLText::ParagraphInterface : public CQLParagraphInterface {
public:
    explicit ParagraphInterface(CQLText* text)
        : fText(text)
    {
    }
    void SetHorizontalAlignment(int16_t code) override { fText->SetHorizontalAlignment(code); }
    int16_t GetHorizontalAlignment() override { return fText->GetHorizontalAlignment(); }
    void SetVerticalAlignment(int16_t code) override { fText->SetVerticalAlignment(code); }
    int16_t GetVerticalAlignment() override { return fText->GetVerticalAlignment(); }
    void SetLineSpacing(int32_t code) override { fText->SetLineSpacing(code); }
    int32_t GetLineSpacing() override { return fText->GetLineSpacing(); }

private:
    CQLText* fText;
};

class CQLText::EditingInterface : public CQLTextEditingInterface {
public:
    explicit EditingInterface(CQLText* text)
        : fText(text)
    {
    }
    QObject* GetTextView() override { return fText->GetTextView(); }

private:
    CQLText* fText;
};

namespace {
constexpr double kUnlimited = TextContainer::kTextUnlimited;
// Links of a damaged chain could run in a circle; no real chain is this long.
constexpr int kMaxChainSteps = 1 << 20;
} // namespace

// --- Construction

CQLText::CQLText(const CoordRect& frame, const TextParams& params, uint8_t frameMode)
    : fFontInterface(std::make_unique<FontInterface>(this))
    , fParagraphInterface(std::make_unique<ParagraphInterface>(this))
    , fEditingInterface(std::make_unique<EditingInterface>(this))
{
    fShapeType = kTypeId;
    fFrameMode = frameMode;
    fExtent = frame;
    fTextStorage = std::make_unique<TextStorage>();
    SetUpLayout();
    SetHorizontalAlignment(params.fHorizontalAlignment);
    SetVerticalAlignment(int16_t(params.fVerticalAlignment));
    // Only the two flip bits change; an fFlip of 5 is stored as 1, and the other flags keep their
    // values.
    fFlags = uint16_t((fFlags & ~kFlipMask) | ((params.fFlip & 3) << kFlipShift));
    for (int i = 3; i >= 0; --i)
        fCorners[i] = DBPoint(GetRectCorner(frame, i), 0, 0);
    fDefaultParams = std::make_unique<TextParams>(params);
}

CQLText::CQLText(const CQLText& other)
    : CQLRectangularShape(other)
    , fFrameMode(other.fFrameMode)
    , fEditing(other.fEditing)
    , fLegacySpacing(other.fLegacySpacing)
    , fForeignFlag(other.fForeignFlag)
    , fFontInterface(std::make_unique<FontInterface>(this))
    , fParagraphInterface(std::make_unique<ParagraphInterface>(this))
    , fEditingInterface(std::make_unique<EditingInterface>(this))
{
    for (int i = 0; i < 4; ++i)
        fCorners[i] = other.fCorners[i];
    fHAlignCode = const_cast<CQLText&>(other).GetHorizontalAlignment();
    // The copy gets a storage of its own and takes over neither the chain links nor the changes
    // tracker of other.
    fTextStorage = std::make_unique<TextStorage>(
        other.fTextStorage ? other.fTextStorage->Attributed() : AttributedString());
    SetUpLayout();
    if (fTextStorage->Length() == 0)
        fDefaultParams = std::make_unique<TextParams>();
}

CQLText::~CQLText()
{
    // Neighbours in a chain never keep a link to a deleted text; the tail keeps its own
    // layout.
    if (fNextText && fNextText != this) {
        CQLText* next = fNextText;
        // The link is cut first, so next already heads its own chain when the containers move to
        // its layout manager. They must move now, because this text's manager, which may still
        // hold them, is destroyed below.
        next->fPrevText = nullptr;
        MoveContainersToLayoutManager(next, next->GetLayoutManager());
    }
    if (fPrevText && fPrevText != this && fPrevText->fNextText == this)
        fPrevText->fNextText = nullptr;
    fDefaultParams.reset();
    fChangesTracker.reset();
    // An editor still open on the container lets go of it.
    if (fTextContainer && fTextContainer->TextView())
        QMetaObject::invokeMethod(
            fTextContainer->TextView(), "textShapeWillGoAway", Qt::DirectConnection);
    // The direct call above has run to its end by now, so the view was told while its container
    // still existed.
    fTextContainer.reset();
    fLayoutManager.reset();
    fTextStorage.reset();
}

CQLText::CQLText(LStream* stream, int type)
    : CQLRectangularShape(stream, kTypeId)
    , fFontInterface(std::make_unique<FontInterface>(this))
    , fParagraphInterface(std::make_unique<ParagraphInterface>(this))
    , fEditingInterface(std::make_unique<EditingInterface>(this))
{
    fShapeType = kTypeId;
    ReadNativeRecord(stream, type);
    fEditing = 0;
    // Runs after the record is read, because it keeps a storage that reading has set and makes an
    // empty one only when there is none.
    SetUpLayout();
}

CQLText::CQLText(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
    const DashStyle* dashTable, uint64_t dashCount)
    : CQLRectangularShape(type, stream, colorTable, colorCount, dashTable, dashCount)
    , fFontInterface(std::make_unique<FontInterface>(this))
    , fParagraphInterface(std::make_unique<ParagraphInterface>(this))
    , fEditingInterface(std::make_unique<EditingInterface>(this))
{
    fShapeType = kTypeId;
    ReadForeignRecord(stream);
    // The flag byte is kept apart: a text read is never being edited.
    fEditing = 0;
    fTextStorage = std::make_unique<TextStorage>();
    SetUpLayout();
}

// Builds a fresh container and manager around the storage, whose characters stay. The text owns
// all three objects; AddTextContainer and AddLayoutManager are given raw pointers only.
void CQLText::SetUpLayout()
{
    fTextContainer.reset();
    fLayoutManager.reset();
    if (!fTextStorage)
        fTextStorage = std::make_unique<TextStorage>();
    fTextContainer = std::make_unique<TextContainer>(GSize {kUnlimited, kUnlimited});
    fTextContainer->SetLineFragmentPadding(0);
    fLayoutManager = std::make_unique<LayoutManager>();
    fLayoutManager->AddTextContainer(fTextContainer.get());
    fTextStorage->AddLayoutManager(fLayoutManager.get());
}

void CQLText::SetChangesTracker(std::unique_ptr<QLTextStorageChangesTracker> tracker)
{
    fChangesTracker = std::move(tracker);
}

// --- Shape operations

DBPoint* CQLText::GetDatumVertex(int*)
{
    return &fCorners[0];
}

// The mean of the corners is the centre of the frame at any angle: corners with v 0, 0, 2, 2 and h
// 0, 4, 4, 0 give v 1, h 2.
CoordPoint CQLText::GetDatumCenter(int*)
{
    double v = 0, h = 0;
    for (const DBPoint& c : fCorners) {
        v += c.GetCoordPoint().v;
        h += c.GetCoordPoint().h;
    }
    return CoordPoint(float(v / 4), float(h / 4));
}

CoordRect CQLText::ComputeExtents()
{
    CoordRect r = kEmptyBounds;
    for (int i = 0; i < 4; ++i)
        r.Union(GetScaledShapePoint(i, nullptr));
    return r;
}

void CQLText::RecalcExtents()
{
    CoordRect r = kEmptyBounds;
    for (const DBPoint& c : fCorners)
        r.Union(c.GetCoordPoint());
    // The old box is kept for comparison, so the text is refitted only when the box changed.
    // Corners that move within the same box, as when a square turns by 90 degrees, cause no refit.
    const CoordRect before = fExtent;
    SetExtents(r);
    if (!(before == fExtent))
        FitContainer();
}

void CQLText::SetPenFillModel(const FillModel& fill)
{
    CQLRectangularShape::SetPenFillModel(fill);
    // While editing, the fill goes to the base shape only and the stored characters keep their
    // colour.
    if (fEditing)
        return;
    TextStorage* storage = GetChainTextStorage();
    const TextRange range = GetContainerCharRange();
    if (!storage || range.IsEmpty())
        return;
    // Colours only this text's share of the chain's characters. Alpha is fixed at 1, so fOpacity
    // does not reach the text colour.
    storage->SetForegroundColor(range, TextColor {fill.fRed, fill.fGreen, fill.fBlue, 1});
    storage->FixAttributes(range);
}

int CQLText::GetPenStyle()
{
    return 4;
}

// Ignored, as GetPenStyle gives a constant and SupportsAttribute refuses kPenStyleAttribute.
void CQLText::SetPenStyle(int) { }

long CQLText::GetNumShapePoints()
{
    return 4;
}

CoordPoint CQLText::GetShapePoint(long i)
{
    if (i >= 0 && i < 4)
        return fCorners[i].GetCoordPoint();
    return CQLRectangularShape::GetShapePoint(i);
}

// Moves the corner only; RecalcExtents must run afterwards to bring the extents and the container
// in line. Indexes outside 0 to 3 are ignored.
void CQLText::SetShapePoint(long i, const CoordPoint& p)
{
    if (i >= 0 && i < 4)
        fCorners[i].SetCoordPoint(p);
}

bool CQLText::IsEditableVertex(long)
{
    return fFrameMode != 0;
}

bool CQLText::SelectsByExtents()
{
    return TextLayerHidesText(GetSurfaceManager());
}

void CQLText::SetSurfaceManager(CSurfaceManager* manager)
{
    CQLRectangularShape::SetSurfaceManager(manager);
    // Comes after the base has taken the manager, because LayerScale and UnitsPerPoint depend on
    // it.
    FitContainer();
}

int CQLText::GetContentKind()
{
    return 4;
}

bool CQLText::SupportsAttribute(int kind)
{
    switch (kind) {
    case kParallelFillAttribute:
    case kStrokeAttribute:
    case kEndMarkAttribute:
    case kPenStyleAttribute:
    case kBorderPositionAttribute:
        return false;
    default:
        return true;
    }
}

DBPoint* CQLText::GetShapeDBPoint(long i)
{
    // Never null: an index such as 7 gives corner 0, whereas SetShapeDBPoint ignores it.
    return &fCorners[i >= 0 && i < 4 ? i : 0];
}

const DBPoint* CQLText::GetShapeDBPointConst(long i)
{
    return GetShapeDBPoint(i);
}

void CQLText::SetShapeDBPoint(long i, const DBPoint& point)
{
    if (i >= 0 && i < 4)
        fCorners[i] = point;
}

bool CQLText::HitTest(const CoordPoint& p, ApplyParams*)
{
    // An upright frame fills its extents box. A turned one does not: for a square at 45 degrees
    // the corners of the box lie outside the frame, so the edges are tested instead.
    if (fAngle == 0)
        return PtInCoordRect(p, GetExtents());
    const CoordPoint c[4] = {fCorners[0].GetCoordPoint(), fCorners[1].GetCoordPoint(),
        fCorners[2].GetCoordPoint(), fCorners[3].GetCoordPoint()};
    // The four calls build on one another, so they must go round the frame in this order, and only
    // the closing call's result is used.
    CountRayCrossings(kRayStart, p, c[0], c[1]);
    CountRayCrossings(kRaySegment, p, c[1], c[2]);
    CountRayCrossings(kRaySegment, p, c[2], c[3]);
    return CountRayCrossings(kRayClose, p, c[3], c[0]);
}

CoordPoint CQLText::GetRotationCenter()
{
    CoordRect r = kEmptyBounds;
    for (const DBPoint& c : fCorners)
        r.Union(c.GetCoordPoint());
    return BoxCentre(r);
}

void* CQLText::QueryInterface(int kind)
{
    switch (kind) {
    case kFontInterfaceKind:
        // The cast to the interface class comes before the change to void*, because the caller has
        // to cast back to exactly that class. The text keeps ownership.
        return static_cast<CQLFontInterface*>(fFontInterface.get());
    case kParagraphInterfaceKind:
        return static_cast<CQLParagraphInterface*>(fParagraphInterface.get());
    case kTextEditingInterfaceKind:
        return static_cast<CQLTextEditingInterface*>(fEditingInterface.get());
    default:
        return nullptr;
    }
}

QObject* CQLText::GetTextView()
{
    return fTextContainer ? fTextContainer->TextView() : nullptr;
}

// --- Small operations

void CQLText::SetFlipFlags(int value)
{
    fFlags = uint16_t((fFlags & ~kFlipMask) | ((value & 3) << kFlipShift));
}

TextStorage* CQLText::GetChainTextStorage()
{
    // Goes by the container's present manager, which in a chain may belong to another text. The
    // text's own storage serves when there is no manager or the manager has no storage.
    LayoutManager* manager = fTextContainer ? fTextContainer->GetLayoutManager() : nullptr;
    TextStorage* storage = manager ? manager->GetTextStorage() : nullptr;
    return storage ? storage : fTextStorage.get();
}

qsizetype CQLText::GetTextLength()
{
    TextStorage* storage = GetChainTextStorage();
    return storage ? storage->Length() : 0;
}

bool CQLText::IsEmpty()
{
    // Counts the whole chain, so a linked text that shows no characters is still not empty while
    // its chain has some.
    return GetTextLength() == 0;
}

TextRange CQLText::GetContainerCharRange()
{
    LayoutManager* manager = fTextContainer ? fTextContainer->GetLayoutManager() : nullptr;
    return manager ? manager->CharacterRange(fTextContainer.get()) : TextRange {};
}

void CQLText::InvalidateChain(bool includeSelf)
{
    if (includeSelf)
        Invalidate();
    int steps = 0;
    // Goes forward only; texts before this one are not reached unless the links form a ring. A
    // ring ends on coming back here, and a loop further along ends at the step limit.
    for (CQLText* t = fNextText; t && t != this && steps < kMaxChainSteps;
         t = t->fNextText, ++steps)
        t->Invalidate();
}

QLTextStorageChangesTracker* CQLText::ChainTracker()
{
    // The head's tracker serves the whole chain, so StopTracking and StartTracking reach the same
    // one from any linked text.
    CQLText* first = this;
    int steps = 0;
    while (first->fPrevText && first->fPrevText != this && steps++ < kMaxChainSteps)
        first = first->fPrevText;
    return first->fChangesTracker.get();
}

void CQLText::StopTracking()
{
    if (QLTextStorageChangesTracker* tracker = ChainTracker())
        tracker->stopTracking();
}

void CQLText::StartTracking()
{
    if (QLTextStorageChangesTracker* tracker = ChainTracker())
        tracker->startTrcking();
}

float CQLText::LayerScale()
{
    CSurfaceManager* surface = GetSurfaceManager();
    const float s = surface ? surface->GetDrawingScale() : 1.0f;
    // No surface, or a scale that is zero, negative, NaN or infinite, counts as 1, so the result
    // is positive and finite.
    return s > 0 && std::isfinite(s) ? s : 1.0f;
}

double CQLText::UnitsPerPoint()
{
    return TextUnitsPerPoint(GetSurfaceManager());
}
