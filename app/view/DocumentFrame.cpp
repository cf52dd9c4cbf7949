/*
 * Draws a document on screen or paper and keeps the zoom, the size of the host view and the grid
 * that go with it. A zoom change runs through ZoomBy, which rescales the extent, resizes and
 * scrolls the host and rebuilds the grid table. Drawing goes from background over grid and page
 * breaks to the layers, with the selection marks last and on screen only. The grid is drawn from a
 * prepared table; a second one for printing is built on demand and dropped whenever the first is
 * rebuilt. The bounds drawn for a dense selection are remembered from one paint to the next, so
 * that a change can be repaired.
 */
#include "app/view/DocumentFrame.h"

#include "app/view/FrameNotifications.h"
#include "app/view/FrameViewHost.h"
#include "app/view/ZoomCode.h"
#include "engine/actions/CalcSelExtentsMatchAllAction.h"
#include "engine/actions/CalcSelExtentsMatchIntersectAction.h"
#include "engine/actions/HighLightCommonAction.h"
#include "engine/actions/LayerActions.h"
#include "engine/actions/RedrawAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/InterfaceColors.h"
#include "engine/document/Layer.h"
#include "engine/document/LayerHelpers.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PrintingIS.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/CQLShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// The screen grid appears for zooms above the lower bound and up to the upper one: at 32 it is
// drawn, at 0.125 it is not.
constexpr float kMaxGridZoom = 32.0f;
constexpr float kMinGridZoom = 0.125f;
constexpr float kMaxGridError = 0.005f;
// Each retry raises the smallest spacing by at least a pixel; the bound only guards a level
// whose spacing does not grow.
constexpr int kMaxGridRetries = 256;

// Brings a ratio to lowest terms that fit 32 bits: 15000 / 10000 has the common divisor 5000 and
// becomes 3 / 2.
LongRatio Reduced(int64_t n, int64_t d)
{
    const int64_t g = GreatestCommonDivisor(n, d);
    n /= g;
    d /= g;
    // Terms that do not fit are halved together until they do.
    while (n > std::numeric_limits<int32_t>::max() || n < std::numeric_limits<int32_t>::min()
        || d > std::numeric_limits<int32_t>::max() || d < std::numeric_limits<int32_t>::min()) {
        // Halving drops remainders, so the ratio becomes approximate: 6000000000 / 7 goes to
        // 3000000000 / 3 and then to 1500000000 / 1. The denominator can reach 0 this way, which
        // the return turns into 1.
        n /= 2;
        d /= 2;
    }
    return LongRatio {int32_t(n), int32_t(d == 0 ? 1 : d)};
}

// Truncates toward zero and saturates at the 32-bit limits, since casting a double outside the
// range is undefined behaviour. The self-comparison is false for NaN alone, which gives 0.
int32_t ToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

int16_t ToInt16(double v)
{
    if (!(v == v))
        return 0;
    return int16_t(std::clamp(v, -32768.0, 32767.0));
}

long Round(double v)
{
    // Infinite, NaN and huge values give 0 instead of a limit, so callers that divide by the
    // result or use it as a step raise it to 1 themselves.
    if (!std::isfinite(v) || std::fabs(v) > 2e18)
        return 0;
    return std::lround(v);
}

// Height and width of an extent; 0 for an empty one.
float ExtentHeight(const CoordRect& r)
{
    return r.bottom > r.top ? r.bottom - r.top : 0.0f;
}

float ExtentWidth(const CoordRect& r)
{
    return r.right > r.left ? r.right - r.left : 0.0f;
}

bool Meets(const CRect& a, const CRect& b)
{
    // Strict comparisons: rectangles that merely share an edge do not meet.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Dots of one pixel: a dash of 1 and a gap to the next step, `count` pairs.
void BuildDash(std::vector<double>& dash, int count, int64_t step, float spacing)
{
    // Each dot position is rounded from the start of the pattern, not from the dot before, so
    // rounding errors do not add up. Three pairs with step 1 and spacing 2.5 put dots at 0, 3 and
    // 5 and end at 8, which gives the gaps 2, 1 and 2.
    dash.assign(size_t(2 * std::max(count, 0)), 0.0);
    for (int k = 0; k < count; ++k) {
        const long a = Round(double(k) * double(step) * spacing);
        const long b = Round(double(k + 1) * double(step) * spacing);
        dash[size_t(2 * k)] = 1;
        dash[size_t(2 * k + 1)] = double(std::max<long>(b - a - 1, 0));
    }
}

} // namespace

DocumentFrame::DocumentFrame(
    CDocument* document, const DrawingSize& size, bool showGrid, bool takeViewPreferences)
    : StdFrame(document, size, showGrid, takeViewPreferences)
    , fExtent(kEmptyBounds)
    , fZoomedExtent(kEmptyBounds)
{
    UpdateGridTable();
    fShowGrid = showGrid ? 1 : 0;
    SetUnitRatio(LongRatio {0, 1}, CoordPoint());
    if (takeViewPreferences) {
        const Preferences& prefs = GetPreferences();
        fZoomLineWeights = prefs.GetZoomLineWeightsOn();
        fHideLineStyles = prefs.GetHideLineStyles();
        fUseCrossCursor = prefs.GetCrossCursor();
        fShowCursorPosition = prefs.GetShowCursorPos();
    } else {
        fZoomLineWeights = 0;
        fHideLineStyles = 0;
        fUseCrossCursor = 1;
        fShowCursorPosition = 0;
    }
    fDrawFlag = 1;
    // The first three observers are tied to this frame's document. The scale observer is tied to a
    // layer and therefore has to be moved each time the active layer changes.
    CQLPNotificationCenter* center = CQLPNotificationCenter::GetInstance();
    center->AddObserver(this, kDBDocumentActiveLayerDidChange, fDocument);
    center->AddObserver(this, kDBDocumentDefUnitsDidChange, fDocument);
    center->AddObserver(this, kDBDocumentDashStyleDidChange, fDocument);
    ObserveActiveLayerScale();
}

DocumentFrame::~DocumentFrame()
{
    // The notification centre can be gone before the last frame is, so it is asked for only while
    // it lives.
    if (CQLPNotificationCenter::IsAlive())
        CQLPNotificationCenter::GetInstance()->RemoveObserver(this, nullptr, nullptr);
    fPrintGridTable.reset();
    fGuides.SetCount(0);
    fGuides.ShrinkToFit();
    if (fHost && fOwnerView == fHost)
        fOwnerView = nullptr;
    fHost = nullptr;
}

DocumentFrame* DocumentFrame::Install(
    CDocument* document, const DrawingSize& size, bool showGrid, bool takeViewPreferences)
{
    // The old frame goes first, and the pointer is cleared so that nothing run by the new
    // constructor finds the deleted one. The page count is set after the new frame is in place,
    // because that call fills the extents, which the constructor leaves empty.
    delete document->fFrame;
    document->fFrame = nullptr;
    auto* frame = new DocumentFrame(document, size, showGrid, takeViewPreferences);
    document->fFrame = frame;
    frame->SetDrawingSizeInPages(size.fPages);
    return frame;
}

StdFrame* DocumentFrame::Make(
    CDocument* document, const DrawingSize& size, bool showGrid, bool takeViewPreferences)
{
    return new DocumentFrame(document, size, showGrid, takeViewPreferences);
}

void DocumentFrame::InstallFactory()
{
    CDocument::SetFrameFactory(&DocumentFrame::Make);
}

Layer* DocumentFrame::ActiveLayer() const
{
    return fDocument ? fDocument->GetActiveLayer() : nullptr;
}

void DocumentFrame::ObserveActiveLayerScale()
{
    CQLPNotificationCenter* center = CQLPNotificationCenter::GetInstance();
    // Removed for whatever layer was observed, without using fObservedLayer, which may point to a
    // layer that no longer exists.
    center->RemoveObserver(this, kLayerDidChangeScale, nullptr);
    fObservedLayer = ActiveLayer();
    if (fObservedLayer)
        center->AddObserver(this, kLayerDidChangeScale, fObservedLayer);
}

void DocumentFrame::ProcessNotification(const char* name, void*, NotificationUserInfo*)
{
    const std::string_view n(name ? name : "");
    if (n == kDBDocumentActiveLayerDidChange)
        ObserveActiveLayerScale();
    // The scale observer has already moved to the new layer at this point. With the grid hidden,
    // none of these changes touches the table or the view.
    if (n == kDBDocumentActiveLayerDidChange || n == kDBDocumentDefUnitsDidChange
        || n == kDBDocumentDashStyleDidChange || n == kLayerDidChangeScale) {
        if (fShowGrid) {
            UpdateGridTable();
            InvalidateView();
        }
    }
}

// --- Switches kept in the document

void DocumentFrame::SetStandardRulers(bool standard)
{
    if (!fDocument || standard == GetStandardRulers())
        return;
    fDocument->fAttributes.fStandardRulers = standard ? 1 : 0;
    // The layer's scale enters the grid ratio only without standard rulers, so the switch changes
    // the table.
    UpdateGridTable();
}

void DocumentFrame::SetShowRulers(bool show)
{
    StdFrame::SetShowRulers(show);
    CQLPNotificationCenter::GetInstance()->PostNotification(
        kFrameShowRulersDidChange, this, nullptr);
}

void DocumentFrame::SetUseCrossCursor(bool on)
{
    fUseCrossCursor = on ? 1 : 0;
    CQLPNotificationCenter::GetInstance()->PostNotification(
        kFrameUseCrossCursorDidChange, this, nullptr);
}

// --- Owner view

void DocumentFrame::SetOwnerView(FrameOwnerView* view)
{
    if (view == fOwnerView)
        return;
    // A view that is no FrameViewHost leaves fHost null. The frame then reports empty visible
    // rectangles, and zooming still updates its numbers but resizes and scrolls nothing.
    fHost = dynamic_cast<FrameViewHost*>(view);
    StdFrame::SetOwnerView(view);
    UpdateViewFrame();
}

// --- Zoom and scroll

void DocumentFrame::ZoomBy(CPoint point, bool pointIsOrigin, float factor)
{
    // The factor is relative to the present zoom. The old zoom and the old visible corner are
    // stored before anything changes, because the resize further down alters what the host
    // reports.
    fPreviousZoom = fZoom;
    const CRect v = GetVisibleRect();
    fLastZoomOrigin = CPoint(v.top, v.left);
    fZoom = fZoom * factor;
    // Scaled afresh from the unzoomed extent, so repeated zooming does not pile up rounding
    // errors.
    fZoomedExtent = fExtent;
    ScaleCoordRect(fZoomedExtent, fZoom);

    float tv = float(point.v);
    float th = float(point.h);
    // The point is to end in the middle of the view. With 400 visible units, a point at 500 and
    // factor 2, left starts at 300, grows by (400 - 200) / 2 to 400 and is scaled to 800. The view
    // then shows 800 to 1200, with the point, now at 1000, in its centre. A factor of 0 skips the
    // correction, which divides by it.
    if (!pointIsOrigin) {
        float height = float(v.bottom - v.top);
        float width = float(v.right - v.left);
        float top = float(point.v) - height / 2;
        float left = float(point.h) - width / 2;
        if (factor != 1 && factor != 0) {
            top += (height - height / factor) / 2;
            left += (width - width / factor) / 2;
        }
        tv = top * factor;
        th = left * factor;
    }
    // The host is resized before it is scrolled: the target is in the new zoom's coordinates and
    // may lie outside the old frame.
    UpdateViewFrame();
    if (fHost)
        fHost->ScrollPoint(th, tv);
    if (fShowGrid)
        UpdateGridTable();
    CQLPNotificationCenter::GetInstance()->PostNotification(kDocumentZoomDidChange, this, nullptr);
}

void DocumentFrame::ZoomCentered(float factor)
{
    const CRect v = GetVisibleRect();
    ZoomBy(CPoint((v.top + v.bottom) / 2, (v.left + v.right) / 2), false, factor);
}

void DocumentFrame::UpdateExtentAndMaxZoom()
{
    fExtent = fDocument ? CoordRect(fDocument->GetPageSize()) : kEmptyBounds;
    fMaxZoomCode = MaxZoomCodeForExtent(std::max(fExtent.bottom, fExtent.right));
    // A zoom beyond the new limit goes back to 1, not to the limit. Otherwise a factor of 1 still
    // runs ZoomBy, since the zoomed extent and the host's size follow from the new extent. Both
    // ways scroll to the drawing's origin.
    if (fZoom > ZoomCodeToFactor(uint16_t(fMaxZoomCode)))
        ZoomBy(CPoint(0, 0), true, 1 / fZoom);
    else
        ZoomBy(CPoint(0, 0), true, 1);
}

void DocumentFrame::UpdateViewFrame()
{
    const HostRect frame = fHost ? fHost->GetFrame() : HostRect();
    const CRect page = GetPageSize();
    const double pageHeight = double(page.bottom - page.top) * fZoom;
    const double pageWidth = double(page.right - page.left) * fZoom;
    const double extentHeight = ExtentHeight(fZoomedExtent);
    const double extentWidth = ExtentWidth(fZoomedExtent);
    const double byHeight = 2 * pageHeight + extentHeight;
    const double byWidth = 2 * pageWidth + extentWidth;
    // The view is a square that leaves a page of margin on both sides of the drawing along the
    // longer direction. One page 700 high and 500 wide at zoom 1 gives 2100 by height and 1500 by
    // width, so the side is 2100.
    const double side = std::ceil(byHeight >= byWidth ? byHeight : byWidth);
    if (!fHost)
        return;
    // Centres the drawing by moving the bounds' origin, so the drawing's own corner stays at (0,
    // 0). In the example above the origin becomes (-800, -700).
    fHost->SetBoundsOrigin(
        -std::round((side - extentWidth) * 0.5), -std::round((side - extentHeight) * 0.5));
    fHost->SetFrame(HostRect {frame.x, frame.y, side, side});
}

// --- Pages and sizes

void DocumentFrame::SetDrawingSizeInPages(int32_t pages)
{
    StdFrame::SetDrawingSizeInPages(pages);
    // The extent is taken from the document's page size, so it is read again once the page count
    // has changed.
    UpdateExtentAndMaxZoom();
}

CRect DocumentFrame::GetPageSize()
{
    const CRect page = fDocument ? fDocument->GetAdjustedPageRect() : CRect(0, 0, 730, 552);
    Layer* layer = ActiveLayer();
    const double k = layer ? layer->GetUnitConversion(0) : 1.0;
    return CRect(
        ToInt(page.top * k), ToInt(page.left * k), ToInt(page.bottom * k), ToInt(page.right * k));
}

CRect DocumentFrame::GetPageRect(int n, bool zoomed)
{
    // Pages count from 0, row by row: with 3 across, page 4 is in row 1, column 1. The lower limit
    // of 1 keeps the division valid while no page count is set.
    const int across = std::max<int>(fPagesAcross, 1);
    const int row = n / across;
    const int column = n % across;
    const CRect page = GetPageSize();
    const double dv = double(row) * page.bottom;
    const double dh = double(column) * page.right;
    double top = page.top + dv;
    double left = page.left + dh;
    double bottom = page.bottom + dv;
    double right = page.right + dh;
    // Zoom is applied before the truncation to whole numbers. For a page that starts at 0, the
    // bottom of one page and the top of the next are then the same product and leave no gap.
    if (zoomed) {
        top *= fZoom;
        left *= fZoom;
        bottom *= fZoom;
        right *= fZoom;
    }
    return CRect(ToInt(top), ToInt(left), ToInt(bottom), ToInt(right));
}

// --- View geometry

CRect DocumentFrame::GetVisibleRect() const
{
    return fHost ? fHost->GetVisibleRect() : CRect();
}

CRect DocumentFrame::GetVisibleDrawingRect() const
{
    const CRect v = GetVisibleRect();
    const auto clampTo = [](float x) { return ToInt(x); };
    // The intersection of the visible part with the drawing. When the two do not overlap, bottom
    // can lie above top or right before left, so the result has to be tested before it is used as
    // an area.
    return CRect(std::max(v.top, clampTo(fZoomedExtent.top)),
        std::max(v.left, clampTo(fZoomedExtent.left)),
        std::min(v.bottom, clampTo(fZoomedExtent.bottom)),
        std::min(v.right, clampTo(fZoomedExtent.right)));
}

CoordRect DocumentFrame::GetZoomedExtentInLayerUnits()
{
    CoordRect r = fZoomedExtent;
    Layer* layer = ActiveLayer();
    const float scale = layer ? layer->GetScale() : 1.0f;
    if (scale > 0)
        UnscaleCoordRect(r, scale);
    return r;
}

CoordRect DocumentFrame::GetVisibleRectInLayerUnits()
{
    CoordRect r(GetVisibleDrawingRect());
    Layer* layer = ActiveLayer();
    const float scale = layer ? layer->GetScale() : 1.0f;
    if (scale > 0)
        UnscaleCoordRect(r, scale);
    // Grows the rectangle by one unit on each side. The scale is already divided out here, so
    // these are layer units and not pixels.
    r.Inset(-1, -1);
    return r;
}

void DocumentFrame::GetWindowRect(int16_t out[4]) const
{
    const HostRect w = fHost ? fHost->GetWindowFrame() : HostRect();
    const double screenHeight = GetLaunchScreenValues().MainScreenHeight;
    // Turns a window frame measured from the bottom of the screen into top, left, bottom, right
    // measured from its top. On a screen 1000 high, a window at y 200 with height 300 gets top 500
    // and bottom 800.
    out[0] = ToInt16(screenHeight - (w.y + w.height));
    out[1] = ToInt16(w.x);
    out[2] = ToInt16(screenHeight - w.y);
    out[3] = ToInt16(w.x + w.width);
}

// --- Rulers

void DocumentFrame::SetRulerOrigin(CoordPoint p)
{
    const CoordPoint before = fRulerOrigin;
    StdFrame::SetRulerOrigin(p);
    // The comparison uses what the base class stored, not the argument, so observers hear of a
    // real change only.
    if (!(fRulerOrigin.v == before.v && fRulerOrigin.h == before.h))
        CQLPNotificationCenter::GetInstance()->PostNotification(
            kRulerOriginDidChange, this, nullptr);
}

// --- Colours

FrameColor DocumentFrame::GetBackgroundColor() const
{
    const InterfaceColor c = ChooseInterfaceColor(fDocument, kBackgroundInterfaceColor);
    return FrameColor {c.fRed, c.fGreen, c.fBlue};
}

FrameColor DocumentFrame::GetGridColor() const
{
    const InterfaceColor c = ChooseInterfaceColor(fDocument, kGridInterfaceColor);
    return FrameColor {c.fRed, c.fGreen, c.fBlue};
}

// --- Grid table

void DocumentFrame::UpdateGridTable()
{
    BuildGridTable(fGridTable, fZoom);
    // The print table depends on the same units and layer scale, so it is stale now. DrawGrid
    // builds it again when a print needs it.
    fPrintGridTable.reset();
}

void DocumentFrame::ComputeGridDivisions(GridDivisions& table, float zoom)
{
    // Writes the zoom as a fraction: 1.5 becomes 15000 / 10000 and then 3 / 2, while 0.25 becomes
    // 1000 / 4000 and then 1 / 4. Below 1 the denominator carries the precision, and it is kept at
    // 1 or more because Round answers 0 for values it cannot hold.
    LongRatio z = zoom >= 1 ? Reduced(Round(double(zoom) * 10000), 10000)
                            : Reduced(1000, std::max<long>(Round(1000 / double(zoom)), 1));
    Layer* layer = ActiveLayer();
    if (!GetStandardRulers() && layer) {
        const LongRatio s = layer->GetScaleRatio();
        z = Reduced(int64_t(z.fN) * s.fN, int64_t(z.fD) * (s.fD ? s.fD : 1));
    }
    const uint16_t u = fDocument ? fDocument->GetUnits() : 0;
    const LaunchScreenValues& screen = GetLaunchScreenValues();
    float d;
    // The order matters: 0x4002 also has the 0x4000 bit, so the exact value has to be tested
    // before the bit alone.
    if (u & 0x400)
        d = screen.FractionalInchResolution;
    else if (u == 0x4002)
        d = float(screen.DecimalFootResolution) * 10 / 12;
    else if (u & 0x4000)
        d = screen.DecimalInchResolution;
    else
        d = float(screen.MetricResolution * 2.54);

    // Finds the coarsest level marked whole, or -1. The count is capped at the size of the level
    // arrays.
    const auto highestWhole = [](const GridDivisions& t) -> int64_t {
        for (int64_t i = std::min<int64_t>(t.fCount, GridDivisions::kMaxDivisions) - 1; i >= 0; --i)
            if (t.fLevelWhole[i])
                return i;
        return -1;
    };
    const auto build = [&](float largest) {
        // A first division starts from a smallest spacing of 2. If its error is too large, other
        // settings are tried, and then the smallest spacing is raised step by step to one more
        // than the finest level just found: a finest level of 2.4 makes the next attempt ask for
        // 3.4.
        BuildGridDivisions(table, int16_t(u), z, -1, 0, d, 2, largest);
        if (table.fError > kMaxGridError) {
            BuildGridDivisions(table, int16_t(u), z, 0, 1, d, 2, largest);
            for (int i = 0; i < kMaxGridRetries && table.fCount > 0 && table.fError > kMaxGridError;
                 ++i)
                BuildGridDivisions(
                    table, int16_t(u), z, -1, 0, d, table.fLevelSpacing[0] + 1, largest);
        }
    };
    // The major lines should fall on whole units. The largest spacing is widened from 250 to 1000
    // only when no level is whole. If that fails too, the coarsest level serves, and an empty
    // division leaves the index at -1.
    build(250);
    table.fMajorIndex = highestWhole(table);
    if (table.fMajorIndex < 0) {
        build(1000);
        table.fMajorIndex = highestWhole(table);
        if (table.fMajorIndex < 0)
            table.fMajorIndex = table.fCount - 1;
    }
}

void DocumentFrame::BuildGridTable(GridTable& table, float zoom)
{
    // Built in a local first: when no usable division comes out, the table keeps its former
    // content instead of a half-filled one.
    GridDivisions t {};
    ComputeGridDivisions(t, zoom);
    if (t.fCount <= 0 || t.fMajorIndex < 0)
        return;
    table.fDivisions = t;
    const float* sp = t.fLevelSpacing;
    const int64_t a = std::min<int64_t>(t.fMajorIndex, GridDivisions::kMaxDivisions - 1);

    // Looks for the next whole level under the major one to carry the fine dots. Without one it
    // takes three levels down, or the finest level when there are fewer than four below.
    int64_t j = -1;
    for (int64_t i = a - 1; i >= 0; --i) {
        if (t.fLevelWhole[i]) {
            j = i;
            break;
        }
    }
    if (j < 0)
        j = a >= 4 ? a - 3 : 0;
    // The middle level lies halfway between the two: fine level 2 and major level 5 give 3. It
    // falls together with the major level when there is nothing between them, or when two middle
    // steps would miss the major step by one pixel, as with spacings 10 and 21.
    int64_t b = (j + a) / 2;
    if (b == j || Round(2.0 * sp[b]) == Round(sp[a] - 1.0))
        b = a;

    // Counts how many of the finest units make one major step, as the quotient of the two level
    // ratios. A major ratio of 1 / 1 over a finest ratio of 1 / 16 gives 16. The products are
    // taken in 64 bits because both factors may fill 32.
    const LongRatio ra = t.fLevelRatio[a];
    const LongRatio r0 = t.fLevelRatio[0];
    const int64_t fn = int64_t(ra.fN) * r0.fD;
    const int64_t fd = int64_t(ra.fD) * r0.fN;
    const int64_t g = GreatestCommonDivisor(fn, fd);
    int64_t f = fd / g != 0 ? (fn / g) / (fd / g) : 1;
    f = std::clamp<int64_t>(f, 1, 1 << 20);

    const float s0 = sp[0];
    table.fMajorPixels = int32_t(Round(double(s0) * double(f)));
    table.fFineSpacing = sp[j];
    table.fMidSpacing = sp[b];
    // The counts are estimated from pixel spacings. With 16 units of 5 pixels, a middle spacing of
    // 20 and a fine one of 10, there are 80 / 20 = 4 middles per major and 2 fines per middle, so
    // a fine step is 2 units and a middle step 4.
    int64_t tm = sp[b] > 0 ? Round(double(s0) * double(f) / sp[b]) : 1;
    int64_t v = sp[j] > 0 ? Round(double(sp[b]) / sp[j]) : 1;
    tm = std::max<int64_t>(tm, 1);
    v = std::max<int64_t>(v, 1);
    int64_t unitsPerFine = f / (tm * v);
    int64_t unitsPerMid = f / tm;
    int64_t finesPerMid = v;
    // The rounded counts are usable only if they multiply back to the major step without
    // remainder, as 4 * 2 * 2 = 16 does. Otherwise middle lines would drift away from the major
    // ones.
    bool subdivided = f == tm * v * unitsPerFine;
    int64_t fineCount;
    // One middle step per major would fall on the major lines, so there is no middle level to
    // draw.
    if (subdivided && tm == 1) {
        subdivided = false;
        fineCount = 2 * tm * v;
    } else if (!subdivided) {
        // The counts do not fit, so the fine step becomes a single unit. If the fines per middle
        // do not divide the major step, the middle level is given up. If they do, the middles are
        // counted anew: 10 units with 5 fines per middle give 2 middles of 5 units each.
        if (f % v != 0) {
            unitsPerFine = 1;
            finesPerMid = f;
        } else {
            tm = f / v;
            unitsPerMid = f / tm;
            unitsPerFine = f / (v * tm);
            subdivided = true;
        }
        fineCount = 2 * f;
    } else {
        fineCount = 2 * tm * v;
    }
    // A step of 0 would keep the fine loop in DrawGrid at position 0 for ever.
    unitsPerFine = std::max<int64_t>(unitsPerFine, 1);
    unitsPerMid = std::max<int64_t>(unitsPerMid, 1);

    table.fMidsPerMajor = int16_t(tm);
    table.fFinesPerMid = int16_t(std::max<int64_t>(finesPerMid, 1));
    table.fUnitsPerFine = int16_t(unitsPerFine);
    table.fUnitsPerMid = int16_t(unitsPerMid);
    table.fSubdivided = subdivided ? 1 : 0;
    table.fUnitsPerMajor = int32_t(f);

    // Each pattern spans exactly one major step, so when it repeats its first dot falls on a major
    // position again. The fine count is halved because it counts dashes and gaps.
    BuildDash(table.fFineDash, int(fineCount / 2), unitsPerFine, s0);
    if (subdivided)
        BuildDash(table.fMidDash, int(tm), unitsPerMid, s0);
    else
        table.fMidDash.clear();
    BuildDash(table.fMajorDash, 1, f, s0);
}

// --- Drawing

void DocumentFrame::DrawBackground(IS* is, CRect rect, const FrameColor& color)
{
    // On screen the fill is cut to the drawing, so the margin around it keeps its look, and its
    // edges stay sharp without antialiasing. Other surfaces fill the given rectangle whole.
    const bool screen = is->IsScreen();
    if (screen) {
        rect = CRect(std::max(rect.top, ToInt(fZoomedExtent.top)),
            std::max(rect.left, ToInt(fZoomedExtent.left)),
            std::min(rect.bottom, ToInt(fZoomedExtent.bottom)),
            std::min(rect.right, ToInt(fZoomedExtent.right)));
        if (rect.IsEmpty())
            return;
    }
    is->SaveState();
    is->SetShouldAntialias(!screen);
    is->SetFillColor(color.fRed, color.fGreen, color.fBlue, 1);
    is->FillRect(rect);
    is->SetShouldAntialias(true);
    is->RestoreState();
}

void DocumentFrame::DrawPageBreaks(IS* is, CRect pageSize, CRect dirty)
{
    auto* scaled = dynamic_cast<ScaledQuartzIS*>(is);
    if (!scaled)
        return;
    const int across = std::max<int>(fPagesAcross, 1);
    const int count = std::max<int>(fPagesDown, 1) * across;
    const float zoom = is->GetZoom();
    const FrameColor c = GetGridColor();
    for (int i = 1; i <= count; ++i) {
        const int q = (i - 1) / across;
        const int r = (i - 1) % across;
        const double top = double(q) * pageSize.bottom * zoom;
        const double left = double(r) * pageSize.right * zoom;
        const double bottom = (double(q) * pageSize.bottom + pageSize.bottom) * zoom;
        const double right = (double(r) * pageSize.right + pageSize.right) * zoom;
        const CRect page(ToInt(top), ToInt(left), ToInt(bottom), ToInt(right));
        if (!Meets(page, dirty))
            continue;
        // The page corners already include the zoom, so the surface's own scale is set aside for
        // the strokes and put back afterwards.
        const float saved = scaled->GetQuartzScale();
        scaled->SetQuartzScale(1);
        is->SetStrokeColor(c.fRed, c.fGreen, c.fBlue, 0.5f);
        is->SetLineWidth(1);
        is->SetShouldAntialias(false);
        // Each page draws its top and left edge only. A border between two pages is thus stroked
        // once, which keeps its half transparency even, and the edges at 0, the drawing's outer
        // border, are left out.
        if (page.top != 0) {
            is->BeginDrawing();
            is->BeginPath();
            is->MoveTo(float(page.left), float(page.top));
            is->LineTo(float(page.right), float(page.top));
            is->StrokePath();
            is->EndDrawing();
        }
        if (page.left != 0) {
            is->BeginDrawing();
            is->BeginPath();
            is->MoveTo(float(page.left), float(page.top));
            is->LineTo(float(page.left), float(page.bottom));
            is->StrokePath();
            is->EndDrawing();
        }
        scaled->SetQuartzScale(saved);
    }
}

void DocumentFrame::DrawGrid(IS* is, CRect dirty, bool forPrint)
{
    const GridTable* table = &fGridTable;
    CoordRect extent = fZoomedExtent;
    // A printed grid is laid out at zoom 1 whatever the screen shows. At zoom 1 the screen table
    // already fits and is used for both.
    if (forPrint && fZoom != 1) {
        if (!fPrintGridTable) {
            fPrintGridTable = std::make_unique<GridTable>();
            BuildGridTable(*fPrintGridTable, 1);
        }
        table = fPrintGridTable.get();
        extent = fExtent;
    }
    if (table->fMajorPixels <= 0 || table->fUnitsPerMajor <= 0)
        return;

    const CPoint origin = is->ModelToSurfacePoint(GetRulerOrigin());
    // The surface is scaled by the output factor further down, so the area to draw is first
    // brought back to unscaled units.
    if (forPrint) {
        const double of = is->GetOutputFactor();
        if (of > 0 && of != 1)
            dirty = CRect(ToInt(dirty.top / of), ToInt(dirty.left / of), ToInt(dirty.bottom / of),
                ToInt(dirty.right / of));
    }

    const double s0 = table->fDivisions.fLevelSpacing[0];
    const double f = table->fUnitsPerMajor;
    const double major = f * s0;
    const int32_t mp = table->fMajorPixels;
    // Starts at a multiple of the major step: a left edge of 130 with steps of 80 starts at 80.
    // The far side gets two steps extra, since the ruler origin shifts the grid back toward the
    // start.
    const double top = double(dirty.top) - double(dirty.top % mp);
    const double left = double(dirty.left) - double(dirty.left % mp);
    const double bottom = std::min<double>(dirty.bottom, extent.bottom) + 2.0 * mp;
    const double right = std::min<double>(dirty.right, extent.right) + 2.0 * mp;
    // Shifts the grid so that a major line passes through the ruler origin. With major steps of 80
    // and an origin at 30 the shift is 30 - 80 = -50, and the next line lands on 30. The shift is
    // zero or negative, so subtracting it below lengthens the lines to match.
    const auto phase = [&](int32_t o) {
        if (o == 0)
            return 0.0;
        const double x = double(o) / s0 / f;
        return ((x - std::trunc(x)) * f - f) * s0;
    };
    const double phaseH = phase(origin.h);
    const double phaseV = phase(origin.v);
    const double width = right - left - phaseH;
    const double height = bottom - top - phaseV;
    if (!(width > 0 && height > 0))
        return;
    const double startX = double(Round(std::trunc(left / major) * major + phaseH));
    const double startY = double(Round(std::trunc(top / major) * major + phaseV));

    auto* scaled = dynamic_cast<ScaledQuartzIS*>(is);
    const float savedScale = scaled ? scaled->GetQuartzScale() : 1.0f;
    // The table holds surface pixels, so neither the surface's scale nor its pixel snapping may
    // move the lines. Both are restored at the end.
    if (scaled)
        scaled->SetQuartzScale(1);
    const bool savedSnapping = is->GetPixelSnapping();
    is->SetPixelSnapping(false);
    is->SaveState();
    if (forPrint) {
        const float of = float(is->GetOutputFactor());
        is->Scale(of, of);
    }
    is->SetLineWidth(1);

    const FrameColor c = GetGridColor();
    const int64_t upm = table->fUnitsPerMid;
    const int64_t mids = table->fMidsPerMajor;
    // Rounds the whole distance from the start, just as BuildDash does, so that lines and the dots
    // of the dash patterns fall on the same pixels.
    const auto position = [s0](int64_t units) { return double(Round(double(units) * s0)); };
    // Calls line(x) for every middle position up to limit.
    const auto eachMid = [&](double limit, auto&& line) {
        for (int64_t k = 0;; ++k) {
            if (position(k * int64_t(f)) > limit)
                break;
            // Starts at 1 because middle 0 is the major line itself, which another pass draws.
            for (int64_t m = 1; m < mids; ++m) {
                const double x = position(k * int64_t(f) + m * upm);
                if (x > limit)
                    break;
                line(x);
            }
        }
    };
    const auto eachMajor = [&](double limit, auto&& line) {
        // The loop ends because a table without a positive major step was turned away at the top.
        for (int64_t k = 0;; ++k) {
            const double x = position(k * int64_t(f));
            if (x > limit)
                break;
            line(x);
        }
    };
    const auto vertical = [&](double x) {
        is->MoveTo(float(x), 0.0f);
        is->LineTo(float(x), float(height));
    };
    const auto horizontal = [&](double y) {
        is->MoveTo(0.0f, float(y));
        is->LineTo(float(width), float(y));
    };
    // Each pass has its own saved state, so its dash pattern and translation end with it. The half
    // pixel puts one-pixel strokes on pixel centres. Along a dotted line it is left out, since a
    // dash of length 1 has to begin on a pixel edge to fill one pixel.
    const auto pass = [&](float alpha, bool dots, auto&& lines) {
        is->SaveState();
        is->SetShouldAntialias(false);
        is->SetStrokeColor(c.fRed, c.fGreen, c.fBlue, alpha);
        is->BeginPath();
        is->Translate(float(startX + 0.5), float(dots ? startY : startY + 0.5));
        lines();
        is->StrokePath();
        is->RestoreState();
    };
    const auto dash = [&](const std::vector<double>& pattern) {
        is->SetLineDash(pattern.data(), int(pattern.size()), 0);
    };

    const int32_t gridType = fDocument ? fDocument->fAttributes.fGridType : 0;
    // Any type but 0 gives solid lines, the middle ones faint and drawn first so that the major
    // ones lie over them. Type 0 gives dots, made from dashed vertical lines alone; the dotted
    // rows appear where the dashes line up.
    if (gridType != 0) {
        if (table->fSubdivided)
            pass(0.2f, false, [&] {
                eachMid(width, vertical);
                eachMid(height, horizontal);
            });
        pass(1.0f, false, [&] {
            eachMajor(width, vertical);
            eachMajor(height, horizontal);
        });
    } else {
        if (table->fSubdivided && !table->fMidDash.empty())
            pass(1.0f, true, [&] {
                dash(table->fMidDash);
                eachMid(width, vertical);
            });
        // Major columns carry a dot at every fine step.
        pass(1.0f, true, [&] {
            dash(table->fFineDash);
            eachMajor(width, vertical);
        });
        // Completes the major rows: the fine columns get one dot per major step. Columns on a
        // middle or major position are skipped because the passes above cover them; with 2 fines
        // per middle, columns 1, 3 and 5 are drawn.
        pass(1.0f, true, [&] {
            dash(table->fMajorDash);
            const int64_t upf = table->fUnitsPerFine;
            const int64_t every = table->fFinesPerMid;
            for (int64_t n = 1;; ++n) {
                const double x = position(n * upf);
                if (x > width)
                    break;
                if (n % every != 0)
                    vertical(x);
            }
        });
    }

    is->RestoreState();
    is->SetPixelSnapping(savedSnapping);
    if (scaled)
        scaled->SetQuartzScale(savedScale);
}

void DocumentFrame::Draw(IS* is, CRect dirty, int backgroundMode, bool activeLayerOnly)
{
    DrawUnderSelection(is, dirty, backgroundMode, activeLayerOnly);
    if (is->IsScreen())
        DrawSelection(is, dirty);
}

bool DocumentFrame::HasSelectionMarks() const
{
    Layer* layer = ActiveLayer();
    // Bounds drawn by an earlier paint count as marks even after the selection is gone, because
    // they still have to be painted over.
    return fDrawnDenseBounds || (layer && layer->HasSelection());
}

void DocumentFrame::DrawSelection(IS* is, CRect dirty)
{
    CoordRect d(dirty);
    const float scale = is->GetScale();
    if (scale != 0)
        UnscaleCoordRect(d, scale);
    HighlightSelection(is, d, dirty);
}

void DocumentFrame::DrawUnderSelection(
    IS* is, CRect dirty, int backgroundMode, bool activeLayerOnly)
{
    CoordRect d(dirty);
    const float scale = is->GetScale();
    if (scale != 0)
        UnscaleCoordRect(d, scale);
    // The dirty area is needed in two measures: the surface rectangle for background and grid, and
    // this one, with the drawing scale put back in, for the layers.
    CoordRect model = d;
    ScaleCoordRect(model, is->GetDrawingScale());
    const uint16_t mask = activeLayerOnly ? Layer::kActiveMask : Layer::kDrawMask;

    if (is->IsScreen()) {
        is->SaveState();
        // Within the page the clip to it would take nothing away.
        if (!(dirty.left >= fZoomedExtent.left && dirty.top >= fZoomedExtent.top
                && dirty.right <= fZoomedExtent.right && dirty.bottom <= fZoomedExtent.bottom))
            is->ClipToRect(GRect {fZoomedExtent.left, fZoomedExtent.top,
                ExtentWidth(fZoomedExtent), ExtentHeight(fZoomedExtent)});
        DrawBackground(is, dirty, GetBackgroundColor());
        const float z = is->GetZoom();
        if (fShowGrid && z <= kMaxGridZoom && z > kMinGridZoom)
            DrawGrid(is, dirty, false);
        if (fDocument && fDocument->IsShowPageBreaks())
            DrawPageBreaks(is, GetPageSize(), dirty);
        // The clip to the page ends here, so shapes that reach beyond the page are still drawn in
        // the margin.
        is->RestoreState();
        DrawLayers(is, model, mask);
        return;
    }

    // Mode 0 fills with the document's background colour, mode 1 with white, and any other mode
    // leaves the surface unfilled.
    if (backgroundMode == 0)
        DrawBackground(is, dirty, GetBackgroundColor());
    else if (backgroundMode == 1)
        DrawBackground(is, dirty, FrameColor {1, 1, 1});
    if (auto* printing = dynamic_cast<PrintingIS*>(is)) {
        if (fShowGrid && printing->GetOption())
            DrawGrid(is, dirty, true);
        printing->DrawCropMarks(dirty);
    }
    DrawLayers(is, model, mask);
}

bool DocumentFrame::DrawLayers(IS* is, const CoordRect& modelRect, uint16_t mask)
{
    // Without a document there is nothing to draw, which counts as finished.
    if (!fDocument)
        return true;
    RedrawParams params;
    params.fUpdateRect = modelRect;
    params.fDocUpdateRect = modelRect;
    RedrawAction redraw(nullptr, &params, is);
    return ApplyActionToLayers(fDocument->GetFirstLayer(), mask, &redraw, fDocument, true);
}

namespace {

// A selection too dense for its handles to be told apart: more than a thousand shapes, with
// on average less than 8 x 8 pixels of its bounds on the surface each. It is drawn by its
// bounds instead.
constexpr uint64_t kDenseSelectionCount = 1000;
constexpr int64_t kDenseCellPixels = 64;
constexpr int kExclusionBlend = 11;

// The selection's bounds, in layer units and on the surface, when it is too dense.
std::optional<std::pair<CoordRect, CRect>> DenseSelectionBounds(Layer* layer)
{
    const ShapeArray& selection = layer->GetSelection();
    const uint64_t count = selection.GetCount();
    if (count <= kDenseSelectionCount)
        return std::nullopt;
    CoordRect bounds = kEmptyBounds;
    for (CQLShape* shape : selection) {
        // Extents may come with swapped edges, so they are put in order before their corners are
        // joined.
        CoordRect e = shape->GetExtents();
        e.Normalize();
        bounds.Union(CoordPoint(e.top, e.left));
        bounds.Union(CoordPoint(e.bottom, e.right));
    }
    const CRect surface = layer->ModelToSurfaceRect(bounds);
    // Computed in 64 bits, as the product of two 32-bit sides can overflow. For 2000 shapes the
    // limit is 128000 pixels: bounds of 400 x 300 count as dense, 400 x 400 do not.
    const int64_t area = (int64_t(surface.bottom) - surface.top) * (int64_t(surface.right) - surface.left);
    if (area >= int64_t(count) * kDenseCellPixels)
        return std::nullopt;
    return std::make_pair(bounds, surface);
}

bool Contains(const CRect& outer, const CRect& inner)
{
    return outer.top <= inner.top && outer.left <= inner.left && outer.bottom >= inner.bottom
        && outer.right >= inner.right;
}

// The bounds as a frame of one pixel that inverts what lies under it, with a handle at each
// corner.
void DrawSelectionBounds(IS* is, const CoordRect& bounds)
{
    if (!dynamic_cast<ScaledQuartzIS*>(is))
        return;
    const CoordPoint corners[4] = {CoordPoint(bounds.top, bounds.left),
        CoordPoint(bounds.top, bounds.right), CoordPoint(bounds.bottom, bounds.right),
        CoordPoint(bounds.bottom, bounds.left)};
    is->BeginDrawing();
    is->BeginPath();
    for (int k = 0; k < 4; ++k) {
        // The corners are scaled to the output for the path, while the handle marker below is
        // given them unscaled.
        const CoordPoint p = is->ScalePointForOutput(corners[k]);
        if (k == 0)
            is->MoveTo(p.h, p.v);
        else
            is->LineTo(p.h, p.v);
    }
    is->ClosePath();
    if (!is->IsPrintOutput())
        is->SetBlendMode(kExclusionBlend);
    is->SetShouldAntialias(false);
    is->SetAlpha(1);
    is->SetStrokeColor(1, 1, 1, 1);
    is->SetLineWidth(1);
    is->StrokePath();
    is->EndDrawing();
    is->SetShouldAntialias(true);
    // The marker drawer is optional; without one the frame is drawn with bare corners.
    if (HandleCallback marker = HighLightCommonAction::GetHandleMarkerDrawer()) {
        for (const CoordPoint& corner : corners)
            marker(corner, 0, is, 0);
    }
}

} // namespace

void DocumentFrame::HighlightSelection(IS* is, const CoordRect& dirty, const CRect& surfaceDirty)
{
    Layer* layer = ActiveLayer();
    if (!layer)
        return;
    const auto dense = DenseSelectionBounds(layer);
    const std::optional<CRect> drawn = dense ? std::optional<CRect>(dense->second) : std::nullopt;
    if (drawn != fDrawnDenseBounds) {
        // Between bounds and handles, or bounds that moved: what this paint does not reach of
        // either is drawn again.
        CRect both = drawn ? *drawn : *fDrawnDenseBounds;
        // The two values differ, so at least one of them holds a rectangle, and the start value
        // above is valid. The loop joins whichever are present.
        for (const std::optional<CRect>& r : {fDrawnDenseBounds, drawn}) {
            if (r)
                both = CRect(std::min(both.top, r->top), std::min(both.left, r->left),
                    std::max(both.bottom, r->bottom), std::max(both.right, r->right));
        }
        // Room for the corner handles, which reach beyond the bounds.
        constexpr int kMargin = 8;
        both = CRect(both.top - kMargin, both.left - kMargin, both.bottom + kMargin,
            both.right + kMargin);
        // Stored before the repaint is asked for: the next paint then finds equal bounds and does
        // not ask again.
        fDrawnDenseBounds = drawn;
        // Only what the view shows is drawn again: a paint of all it shows asks for nothing.
        const CRect v = GetVisibleRect();
        // An empty visible rectangle, as without a host, does not limit the area.
        if (v.bottom > v.top && v.right > v.left)
            both = CRect(std::max(both.top, v.top), std::max(both.left, v.left),
                std::min(both.bottom, v.bottom), std::min(both.right, v.right));
        // A paint that already covers the whole area repairs it by itself, so no further one is
        // requested.
        if (both.bottom > both.top && both.right > both.left && !Contains(surfaceDirty, both))
            InvalidateSelectionRect(both);
    }
    if (dense) {
        DrawSelectionBounds(is, dense->first);
        return;
    }
    HighLightCommonAction highlight(HighLightCommonAction::kDrawCommand, layer, dirty, is);
    highlight.ApplyToSelection();
}

// --- Content of pages

CoordRect DocumentFrame::GetContentBounds(CoordRect rect, Layer* layer, float tolerance)
{
    // With a layer, the answer is the extent of its selection, and the rectangle and tolerance are
    // not used. The result is scaled by the active layer's drawing scale and goes through whole
    // numbers.
    if (layer) {
        CalcSelExtentsMatchAllAction extents(layer);
        extents.ApplyToSelection();
        CoordRect r = extents.fRect;
        Layer* active = ActiveLayer();
        ScaleCoordRect(r, active ? active->GetDrawingScale() : 1.0f);
        return CoordRect(CoordRectToCRect(r));
    }
    // One action runs over the visible layers in turn and gathers their matches in a single
    // rectangle.
    CalcSelExtentsMatchIntersectAction extents(nullptr, rect, tolerance);
    for (Layer* l = fDocument ? fDocument->GetFirstLayer() : nullptr; l; l = l->GetNext()) {
        if (!(l->GetFlags() & Layer::kVisibleFlag))
            continue;
        const LongRatio ratio = l->GetUnitRatio();
        // The rectangle is brought into each layer's units by the inverse of its ratio: 2 / 1
        // gives 0.5. The query starts again from the original rectangle for every layer, otherwise
        // the factors would multiply up.
        const float k = ratio.fN ? float(ratio.fD) / float(ratio.fN) : 1.0f;
        extents.fQueryRect = rect;
        ScaleCoordRect(extents.fQueryRect, k);
        extents.fSrcLayer = l;
        if (!ApplyActionToLayer(&extents, fDocument, true))
            break;
    }
    return extents.fRect;
}

bool DocumentFrame::PageHasContent(CoordRect rect, Layer* layer, float tolerance)
{
    return !CoordRectIsEmpty(GetContentBounds(rect, layer, tolerance));
}

CoordRect GetLayerSelectionExtents(DocumentFrame*, Layer* layer)
{
    if (!layer)
        return CoordRect();
    CalcSelExtentsMatchAllAction extents(layer);
    extents.ApplyToLayer(true);
    // Top and left are set to 0, so the result measures from the layer's origin to the far edges
    // of the shapes, not from the first shape.
    return CoordRect(0, 0, extents.fRect.bottom, extents.fRect.right);
}
