/*
 * Keeps the view state of a drawing window and forwards repaint requests to the owner view when
 * there is one. Ruler and guide switches live in the document, while the snap step, ruler origin
 * and view bounds are converted through its active layer, with fallbacks when either is absent.
 * SetUnitRatio feeds the duplicate offset, so a new step also resets that offset. Page drawing and
 * page content are left to overrides.
 */
#include "engine/document/StdFrame.h"

#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"

#include <algorithm>

FrameOwnerView::~FrameOwnerView() = default;

namespace {

// The terms are multiplied in 64 bits by the callers and narrowed after the common divisor is
// taken out, so 72/4 is stored as 18/1.
LongRatio Reduced(int64_t n, int64_t d)
{
    const int64_t g = GreatestCommonDivisor(n, d);
    return LongRatio {int32_t(n / g), int32_t(d / g)};
}

// Page rectangles divide by the pages across: a count of 0 or less is one page.
int16_t AtLeastOnePage(int32_t count)
{
    return int16_t(std::clamp<int32_t>(count, 1, 0x7FFF));
}

} // namespace

// A size of 0x00020003 means 3 pages down and 2 across. Each half is read as a signed 16-bit
// number, so 0x8000 and above turn negative and become one page. The zero step passed to
// SetUnitRatio starts the duplicate offset at (10, 10).
StdFrame::StdFrame(
    CDocument* document, const DrawingSize& size, bool showGrid, bool takeViewPreferences)
    : fDocument(document)
    , fShowGrid(showGrid ? 1 : 0)
    , fPagesDown(AtLeastOnePage(int16_t(size.fPages & 0xFFFF)))
    , fPagesAcross(AtLeastOnePage(int16_t((size.fPages >> 16) & 0xFFFF)))
    , fUnitResolution(size.fUnitResolution)
{
    (void)takeViewPreferences;
    SetUnitRatio(LongRatio {0, 1}, CoordPoint());
}

StdFrame::~StdFrame() = default;

void StdFrame::ProcessNotification(const char*, void*, NotificationUserInfo*) { }

bool StdFrame::GetStandardRulers() const
{
    return fDocument && fDocument->fAttributes.fStandardRulers;
}

bool StdFrame::GetShowRulers() const
{
    return fDocument && fDocument->fAttributes.fShowRulers;
}

void StdFrame::SetShowRulers(bool show)
{
    if (fDocument)
        fDocument->fAttributes.fShowRulers = show ? 1 : 0;
}

bool StdFrame::GetShowGuides() const
{
    return fDocument && fDocument->IsShowGuideLines();
}

void StdFrame::SetShowGuides(bool show)
{
    if (fDocument)
        fDocument->SetShowGuideLines(show);
}

CRect StdFrame::GetViewBounds() const
{
    return fOwnerView ? fOwnerView->GetBounds() : CRect();
}

CoordRect StdFrame::GetViewBoundsInLayerUnits()
{
    CoordRect r(GetViewBounds());
    Layer* layer = fDocument ? fDocument->GetActiveLayer() : nullptr;
    const float scale = layer ? layer->GetScale() : 1.0f;
    // A scale of 0 or less leaves the bounds in view units and avoids a division by zero.
    if (scale > 0)
        UnscaleCoordRect(r, scale);
    return r;
}

CoordRect StdFrame::GetVisibleRectInLayerUnits()
{
    CoordRect r = GetViewBoundsInLayerUnits();
    r.Inset(-1, -1);
    return r;
}

void StdFrame::InvalidateRect(const CRect& r)
{
    if (fOwnerView)
        fOwnerView->SetNeedsDisplayInRect(r);
}

void StdFrame::InvalidateView()
{
    if (fOwnerView)
        fOwnerView->SetNeedsDisplay();
}

void StdFrame::InvalidateSelectionRect(const CRect& r)
{
    if (fOwnerView)
        fOwnerView->SetSelectionNeedsDisplayInRect(r);
}

void StdFrame::InvalidateSelection()
{
    if (fOwnerView)
        fOwnerView->SetSelectionNeedsDisplay();
}

// A step of 1/2 in a unit that is neither decimal feet nor English gives a unit ratio of 50/1; a
// layer ratio of 1/2 then makes the snap step 25/1. In decimal feet a step counts tenths of a
// foot, hence the divisor of 10. Without an active layer both ratios are the step times the unit
// resolution: 1/4 at 72 gives 18/1.
void StdFrame::SetUnitRatio(LongRatio step, const CoordPoint& origin)
{
    const int64_t d = step.fD == 0 ? 1 : step.fD;
    Layer* layer = fDocument ? fDocument->GetActiveLayer() : nullptr;
    if (layer) {
        const uint16_t units = fDocument->GetUnits();
        const int64_t factor = units == kUnitDecimalFeet ? kModelUnitsPerFoot
            : IsEnglishUnits(units)                      ? kModelUnitsPerInch
                                                         : 100;
        const int64_t divisor = units == kUnitDecimalFeet ? 10 : 1;
        fUnitRatio = Reduced(int64_t(step.fN) * factor, d * divisor);
        const LongRatio layerRatio = layer->GetUnitRatio();
        fSnapStep = Reduced(
            int64_t(fUnitRatio.fN) * layerRatio.fN, int64_t(fUnitRatio.fD) * layerRatio.fD);
    } else {
        fSnapStep = Reduced(int64_t(step.fN) * fUnitResolution, d);
        fUnitRatio = fSnapStep;
    }
    fSnapOrigin = origin;
    // Must follow the new fUnitRatio, from which the offset is computed.
    ResetDuplicateOffset();
}

CoordPoint StdFrame::GetRulerOrigin()
{
    Layer* layer = fDocument ? fDocument->GetActiveLayer() : nullptr;
    if (!layer)
        return CoordPoint();
    const LongRatio scale = layer->GetScaleRatio();
    // The inverse of the factor in SetRulerOrigin: at a scale of 1/4, an origin of 8 is stored as
    // 2 and read back as 8.
    const float k = float(scale.fD) / float(scale.fN);
    return CoordPoint(fRulerOrigin.v * k, fRulerOrigin.h * k);
}

void StdFrame::SetRulerOrigin(CoordPoint p)
{
    Layer* layer = fDocument ? fDocument->GetActiveLayer() : nullptr;
    if (!layer) {
        fRulerOrigin = CoordPoint();
        return;
    }
    const LongRatio scale = layer->GetScaleRatio();
    const float k = scale.fD ? float(scale.fN) / float(scale.fD) : 1.0f;
    fRulerOrigin = CoordPoint(p.v * k, p.h * k);
    layer->UpdateSnapGrid();
}

void StdFrame::ZoomBy(CPoint, bool, float factor)
{
    // Remembered before the change, so GetPreviousZoom returns the value ahead of the latest
    // ZoomBy; SetZoom leaves it alone. The point and its flag have no effect in this base version.
    fPreviousZoom = fZoom;
    fZoom = fZoom * factor;
}

void StdFrame::ResetDuplicateOffset()
{
    fDuplicateValid = 0;
    // Uses the unit ratio and not fSnapStep, so the layer's own ratio does not enter the offset.
    const float s = fUnitRatio.fD ? float(fUnitRatio.fN) / float(fUnitRatio.fD) : 0.0f;
    fDuplicateOffset = s == 0 ? CoordPoint(10, 10) : CoordPoint(s, s);
}

void StdFrame::SetDrawingSizeInPages(int32_t pages)
{
    CRect page = fDocument ? fDocument->GetAdjustedPageRect() : CRect();
    if (page.bottom <= 0 || page.right <= 0)
        page = CRect(0, 0, 730, 552);
    int32_t across = (pages >> 16) & 0xFFFF;
    // The down count is signed and the across count is not: 0xFFFF down becomes -1 and ends as one
    // page, while 0xFFFF across is cut to the page limit.
    int32_t down = int16_t(pages & 0xFFFF);
    // On the default 730 by 552 page, 5 across is 3650 points and becomes 1224 / 730 + 1 = 2, and
    // 5 down becomes 3. The product is formed in 64 bits so that it cannot overflow.
    if (int64_t(across) * page.right >= 1225)
        across = 1224 / page.right + 1;
    if (int64_t(down) * page.bottom >= 1225)
        down = 1224 / page.bottom + 1;
    fPagesDown = AtLeastOnePage(down);
    fPagesAcross = AtLeastOnePage(across);
}

int32_t StdFrame::GetDrawingSizeInPages() const
{
    // The unsigned casts stop a sign extension of the down count from spilling into the across
    // half.
    return int32_t((uint32_t(uint16_t(fPagesAcross)) << 16) | uint16_t(fPagesDown));
}

CRect StdFrame::GetPageRect(int, bool)
{
    return CRect();
}

bool StdFrame::PageHasContent(CoordRect, Layer*, float)
{
    // With this answer CollectPrintPageRects appends no page, so printing by page needs a frame
    // that overrides both this and GetPageRect.
    return false;
}

void StdFrame::Draw(IS*, CRect, int, bool) { }
