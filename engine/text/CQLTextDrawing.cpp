// The text's layout in its frame, its drawing and its screen marks.
#include "engine/text/CQLText.h"

#include "engine/geometry/Angles.h"
#include "engine/imaging/CGlobalsManager.h"
#include "engine/imaging/PenSetup.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/text/ObjcObjectWrapper.h"
#include "engine/text/TextLayerServices.h"
#include "platform/graphics/AffineTransform.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <algorithm>
#include <cmath>

namespace {

// Stands for a container side without a bound; AdjustFrameToText also reads it as a sign that the
// text was not measured.
constexpr double kUnlimited = TextContainer::kTextUnlimited;
constexpr float kFrameGrey = 0.54f;
constexpr float kPortGrey = 0.65f;
constexpr float kMarkSize = 18; // view units
constexpr float kPortDrop = 15; // from the top edge to a port's centre

// The length of a frame side taken from its two corners is the same at any angle, so the size can
// be read without turning the frame back.
float Distance(const CoordPoint& a, const CoordPoint& b)
{
    return float(std::hypot(double(a.v) - b.v, double(a.h) - b.h));
}

CoordPoint Turned(const CoordPoint& p, float angle, const CoordPoint& centre)
{
    CoordPoint out;
    RotatePointByAngle(angle, out, p, centre);
    return out;
}

// Gives null for a null surface as well as for one of another class.
CGlobalsManager* Globals(CSurfaceManager* surface)
{
    return dynamic_cast<CGlobalsManager*>(surface);
}

// Expects four corners in order round the frame and leaves the closed path current, for the caller
// to stroke, fill or clip with.
void FramePath(IS* is, const CoordPoint* c)
{
    is->BeginPath();
    is->MoveTo(c[0].h, c[0].v);
    for (int i = 1; i < 4; ++i)
        is->LineTo(c[i].h, c[i].v);
    is->ClosePath();
}

void SquarePath(IS* is, float x, float y, float half)
{
    is->BeginPath();
    is->AddRect(GRect {x - half, y - half, 2 * half, 2 * half});
}

void Stroke(IS* is, float x1, float y1, float x2, float y2)
{
    is->BeginPath();
    is->MoveTo(x1, y1);
    is->LineTo(x2, y2);
    is->StrokePath();
}

// The scale of the marks' view units: the scaled screen's scale, whose coordinates the marks
// give directly while it is set to 1.
class ViewUnits {
public:
    // The old scale is read before it is set to 1, so Scale() still gives the real one for turning
    // model units into view units.
    explicit ViewUnits(IS* is)
        : fScaled(dynamic_cast<ScaledQuartzIS*>(is))
    {
        if (fScaled) {
            fScale = fScaled->GetQuartzScale();
            fScaled->SetQuartzScale(1);
        }
    }
    // Restoring here covers the early returns of the drawing methods too.
    ~ViewUnits()
    {
        if (fScaled)
            fScaled->SetQuartzScale(fScale);
    }
    ViewUnits(const ViewUnits&) = delete;
    ViewUnits& operator=(const ViewUnits&) = delete;
    bool Valid() const { return fScaled != nullptr; }
    float Scale() const { return fScale; }

private:
    ScaledQuartzIS* fScaled;
    float fScale = 1;
};

} // namespace

// --- Container and frame

std::pair<double, double> CQLText::GetFrameSizeInView(float scale)
{
    // Height comes first in the pair. At scale 2 with one unit per point, a frame 200 wide and 100
    // high gives a width of 394 and a height of 194. A side shorter than 6 view units gives a
    // negative size, which FitContainer raises to 0.
    const double u = UnitsPerPoint();
    const double height
        = (double(scale) * Distance(fCorners[2].GetCoordPoint(), fCorners[1].GetCoordPoint()) - 6)
        * u;
    const double width
        = (double(scale) * Distance(fCorners[1].GetCoordPoint(), fCorners[0].GetCoordPoint()) - 6)
        * u;
    return {height, width};
}

void CQLText::FitContainer()
{
    if (!fTextContainer)
        return;
    // A fixed frame sets the line width. Its height bounds the container only when a next text can
    // take the rest; the last text is laid out in full, which is how its used height can exceed
    // the frame and show an overflow.
    if (fFrameMode == 1) {
        const auto [height, width] = GetFrameSizeInView(LayerScale());
        fTextContainer->SetSize(
            GSize {std::max(width, 0.0), fNextText ? std::max(height, 0.0) : kUnlimited});
        return;
    }
    if (!fTextStorage || fTextStorage->Length() == 0)
        return;
    LayoutManager* manager = fTextContainer->GetLayoutManager();
    if (!manager)
        return;
    // Both bounds are lifted before measuring, otherwise the lines would still break at the
    // previous width. Layout must be complete before the used rectangle is read.
    fTextContainer->SetSize(GSize {kUnlimited, kUnlimited});
    manager->EnsureLayout(fTextContainer.get());
    const GRect used = manager->UsedRect(fTextContainer.get());
    // The container starts at 0 while the used rectangle may not: with x 5 and width 100 it has to
    // be 105 wide to hold the text.
    fTextContainer->SetSize(GSize {used.x + used.width, used.y + used.height});
}

// Measures from the container's top, so any space above the used rectangle counts. Without a
// layout manager the height is 0.
double CQLText::GetUsedTextHeight()
{
    LayoutManager* manager = fTextContainer ? fTextContainer->GetLayoutManager() : nullptr;
    if (!manager)
        return 0;
    const GRect used = manager->UsedRect(fTextContainer.get());
    return used.y + used.height;
}

CoordRect CQLText::GetUnrotatedFrame()
{
    const CoordPoint c0 = fCorners[0].GetCoordPoint();
    const CoordPoint c2 = fCorners[2].GetCoordPoint();
    // Turning about the centre leaves the middle of the diagonal in place, so corners 0 and 2 are
    // enough to recover the unturned frame.
    const CoordPoint mid = MidPoint(c0, c2);
    const float back = NormalizeAngle(-fAngle);
    return CoordRect(Turned(c0, back, mid), Turned(c2, back, mid));
}

void CQLText::SetUnrotatedFrame(const CoordRect& box)
{
    // The centre is taken before the loop overwrites the corners. As the box is given in the old
    // frame's unturned position, turning about the old centre keeps unchanged edges where they
    // were: a frame that only grows at the bottom keeps its top corners at any angle.
    const CoordPoint centre = MidPoint(fCorners[0].GetCoordPoint(), fCorners[2].GetCoordPoint());
    for (int i = 0; i < 4; ++i) {
        const CoordPoint corner = GetRectCorner(box, i);
        fCorners[i].SetCoordPoint(fAngle != 0 ? Turned(corner, fAngle, centre) : corner);
    }
    // All four corners are joined, since in a turned frame corners 0 and 2 alone need not reach
    // the outermost points.
    CoordRect r = kEmptyBounds;
    for (const DBPoint& c : fCorners)
        r.Union(c.GetCoordPoint());
    SetExtents(r);
}

// Fits the frame round the measured text, the reverse of FitContainer's work on a fixed frame, and
// so leaves mode 1 alone.
void CQLText::AdjustFrameToText(float scale)
{
    if (fFrameMode == 1)
        return;
    FitContainer();
    const GSize size = fTextContainer ? fTextContainer->Size() : GSize {kUnlimited, kUnlimited};
    // An empty text keeps its frame.
    if (size.width >= kUnlimited || size.height >= kUnlimited)
        return;
    const double s = scale > 0 ? scale : 1.0;
    const double u = UnitsPerPoint();
    const CoordRect old = GetUnrotatedFrame();
    // The inverse of GetFrameSizeInView: a text 94 units wide at scale 2 with one unit per point
    // gives (94 + 6) / 2 = 50, and 50 * 2 - 6 is 94 again.
    const double height = (size.height / u + 6) / s;
    const double width = (size.width / u + 6) / s;
    double left = old.left;
    const double oldWidth = double(old.right) - old.left;
    // The alignment picks the edge that stays put while the width changes. For a frame from 10 to
    // 110 and a new width of 60, code 1 gives 30 to 90 about the same middle, code -1 gives 50 to
    // 110 with the right edge held, and other codes give 10 to 70. The top stays in each case.
    switch (GetHorizontalAlignment()) {
    case 1:
        left += (oldWidth - width) / 2;
        break;
    case -1:
        left += oldWidth - width;
        break;
    default:
        break;
    }
    SetUnrotatedFrame(
        CoordRect(old.top, float(left), float(double(old.top) + height), float(left + width)));
}

// --- Mark geometry, in view units about the frame's centre, x right and y down

namespace {
struct FrameHalves {
    float width;
    float height;
};
} // namespace

// Half sizes in view units, taken from the side lengths and so independent of the angle.
static FrameHalves Halves(const DBPoint* corners, float scale)
{
    return {Distance(corners[1].GetCoordPoint(), corners[0].GetCoordPoint()) / 2 * scale,
        Distance(corners[2].GetCoordPoint(), corners[1].GetCoordPoint()) / 2 * scale};
}

// The limits are half sizes: the frame must be more than 48 view units wide and 18 high on screen,
// so the marker disappears when zoomed far out.
bool CQLText::FrameFitsOverflowMarker(float scale)
{
    const FrameHalves f = Halves(fCorners, scale);
    return f.width > 24 && f.height > 9;
}

// Asks for more than 60 view units of height and 18 of width, which leaves room for ports that
// start 6 units below the top edge and end at 24.
bool CQLText::FrameFitsPorts(float scale)
{
    const FrameHalves f = Halves(fCorners, scale);
    return f.height > 30 && f.width > 9;
}

// The marker straddles the bottom edge, 27 units in from the right side, or halfway between centre
// and right side in a narrow frame. Both rules give 27 at a half width of 54, so the marker
// doesn't jump when the frame is resized past it.
static CoordPoint OverflowCentre(const FrameHalves& f)
{
    return CoordPoint(f.height, f.width > 54 ? f.width - 27 : f.width / 2);
}

// Ports sit on the side edges, out on the right and in on the left, so half of each lies outside
// the frame.
static CoordPoint PortCentre(const FrameHalves& f, bool out)
{
    return CoordPoint(-f.height + kPortDrop, out ? f.width : -f.width);
}

namespace {
// A view-unit offset from the frame's centre as a model point, turned with the text.
CoordPoint ModelPoint(const CoordPoint& local, float scale, float angle, const CoordPoint& centre)
{
    // Dividing by the scale keeps the marks the same size on screen at any zoom. The turn comes
    // last, about the same centre the offset is measured from.
    const CoordPoint p(centre.v + local.v / scale, centre.h + local.h / scale);
    return Turned(p, angle, centre);
}

// Gives the upright bounds of the turned mark, which can be larger than the mark: at 45 degrees a
// side of 18 view units needs about 25.5.
CoordRect TurnedSquare(const CoordPoint& local, float scale, float angle, const CoordPoint& centre)
{
    CoordRect r = kEmptyBounds;
    const float half = kMarkSize / 2;
    for (const auto& [dv, dh] :
        {std::pair {-half, -half}, {-half, half}, {half, half}, {half, -half}})
        r.Union(ModelPoint(CoordPoint(local.v + dv, local.h + dh), scale, angle, centre));
    return r;
}

// Callers divide by this value, so a missing surface and a scale that is zero, negative or not
// finite all give 1.
float SurfaceScale(CSurfaceManager* surface)
{
    const float s = surface ? surface->GetScale() : 1.0f;
    return s > 0 && std::isfinite(s) ? s : 1.0f;
}
} // namespace

CoordRect CQLText::OverflowMarkerRect(float scale)
{
    return TurnedSquare(
        OverflowCentre(Halves(fCorners, scale)), scale, fAngle, GetRotationCenter());
}

CoordRect CQLText::PortRect(bool out, float scale)
{
    return TurnedSquare(
        PortCentre(Halves(fCorners, scale), out), scale, fAngle, GetRotationCenter());
}

// A default rectangle means there is no connector: an end is missing or one of the frames is too
// small for ports. The end points must match those in DrawConnector, or parts of the line would be
// left out of the redraw bounds.
CoordRect CQLText::ConnectorBounds(CQLText* from, CQLText* to)
{
    const float scale = SurfaceScale(GetSurfaceManager());
    if (!from || !to || !from->FrameFitsPorts(scale) || !to->FrameFitsPorts(scale))
        return CoordRect();
    const CoordPoint a = ModelPoint(PortCentre(Halves(from->fCorners, scale), true), scale,
        from->fAngle, from->GetRotationCenter());
    const CoordPoint b = ModelPoint(
        PortCentre(Halves(to->fCorners, scale), false), scale, to->fAngle, to->GetRotationCenter());
    CoordRect r(a, b);
    // Grows the box by one view unit on each side, which makes room for the line's thickness even
    // when the line is level or upright and the box has no height or width.
    r.Inset(-1 / scale);
    return r;
}

CoordRect CQLText::GetHighlightRect()
{
    if (fFrameMode != 1)
        return CoordRect();
    CoordRect r;
    bool any = false;
    // Covers the line to the next text and the one from the previous text. Default rectangles are
    // skipped instead of joined, as they stand for no line and not for a place.
    for (const CoordRect& c :
        {ConnectorBounds(this, fNextText), ConnectorBounds(fPrevText, this)}) {
        if (c == CoordRect())
            continue;
        if (!any)
            r = c;
        else
            r.Union(c);
        any = true;
    }
    return any ? r : CoordRect();
}

// The marks and connectors reach outside the frame, so they are added to the inherited bounds.
// Ports are included whether or not the text is selected, and the overflow marker without asking
// if the text overflows.
CoordRect CQLText::GetRedrawBounds()
{
    CoordRect r = CQLRectangularShape::GetRedrawBounds();
    if (fFrameMode != 1)
        return r;
    CSurfaceManager* layer = GetSurfaceManager();
    const float scale = SurfaceScale(layer);
    if (IsSelected() && !fNextText && !TextLayerHidesClippedBounds(layer)
        && FrameFitsOverflowMarker(scale))
        r.Union(OverflowMarkerRect(scale));
    if (FrameFitsPorts(scale)) {
        r.Union(PortRect(true, scale));
        if (fPrevText)
            r.Union(PortRect(false, scale));
    }
    const CoordRect highlight = GetHighlightRect();
    if (!(highlight == CoordRect()))
        r.Union(highlight);
    r.Inset(-1 / scale);
    return r;
}

// The kind is written only on a hit, and the caller may pass null for it.
bool CQLText::HitAuxiliaryHandle(AuxiliaryHandleQueryParams* query, long* kind)
{
    CoordPoint p;
    if (fFrameMode != 1 || !TextQueryPoint(query, &p))
        return false;
    const long found = AuxiliaryHandleAt(p);
    if (found == 0)
        return false;
    if (kind)
        *kind = found;
    return true;
}

long CQLText::AuxiliaryHandleAt(const CoordPoint& p)
{
    if (fFrameMode != 1)
        return 0;
    CSurfaceManager* layer = GetSurfaceManager();
    const float scale = SurfaceScale(layer);
    const CoordPoint centre = GetRotationCenter();
    // The point is turned back instead of the marks being turned forward, so each mark can be
    // tested as an upright square at any angle.
    const CoordPoint back = Turned(p, NormalizeAngle(-fAngle), centre);
    // Brings the point into the marks' units: at scale 2 a point 10 model units right of the
    // centre gets h = 20.
    const CoordPoint local((back.v - centre.v) * scale, (back.h - centre.h) * scale);
    const FrameHalves f = Halves(fCorners, scale);
    const auto hits = [&local](const CoordPoint& c) {
        return std::fabs(local.v - c.v) <= kMarkSize / 2
            && std::fabs(local.h - c.h) <= kMarkSize / 2;
    };
    // The overflow marker is tested first and so wins where marks overlap. The size conditions are
    // those used for drawing, so a mark too small to show can't be hit.
    if (!fNextText && !TextLayerHidesClippedBounds(layer) && FrameFitsOverflowMarker(scale)
        && hits(OverflowCentre(f)))
        return kOverflowHandle;
    if (FrameFitsPorts(scale)) {
        if (hits(PortCentre(f, true)))
            return kOutPortHandle;
        if (fPrevText && hits(PortCentre(f, false)))
            return kInPortHandle;
    }
    return 0;
}

// Returns the corners as they were before the call, in both directions: passing the result back
// undoes the change and returns the corners needed to redo it.
void* CQLText::ApplyAuxiliaryHandleChange(long kind, void* corners)
{
    if (kind != kOverflowHandle || fFrameMode != 1)
        return nullptr;
    auto* saved = new CoordPoint[4];
    for (int i = 0; i < 4; ++i)
        saved[i] = fCorners[i].GetCoordPoint();
    if (corners) {
        const auto* given = static_cast<const CoordPoint*>(corners);
        for (int i = 0; i < 4; ++i)
            fCorners[i].SetCoordPoint(given[i]);
    } else {
        const float s = LayerScale();
        const double u = UnitsPerPoint();
        const double used = GetUsedTextHeight();
        // The frame only grows here; one that already holds its text keeps its corners.
        if (used > GetFrameSizeInView(s).first) {
            CoordRect box = GetUnrotatedFrame();
            // Rounded up so that the text is sure to fit: a used height of 200 at scale 2 with one
            // unit per point gives ceil(206 / 2) = 103, and 103 * 2 - 6 is 200.
            box.bottom = float(box.top + std::ceil((used / u + 6) / s));
            SetUnrotatedFrame(box);
        }
    }
    // Needed above all after restoring corners, which does not set the extents. The container is
    // fitted last, from the final corners.
    RecalcExtents();
    FitContainer();
    return saved;
}

// --- Drawing

void CQLText::Redraw(IS* is, ApplyParams*, RedrawParams* params)
{
    if (!is)
        return;
    CSurfaceManager* layer = GetSurfaceManager();
    if (TextLayerHidesText(layer))
        return;
    CoordPoint corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = GetScaledShapePoint(i, is);
    // In this mode the frame outline is all that is drawn; for a selected fixed frame the outline
    // comes first and the text follows.
    const bool outline = (TextRedrawMode(params) & 4) != 0;
    const bool fixed = fFrameMode == 1;
    const bool screen = is->IsScreen();
    if ((fixed && IsSelected() && screen) || outline) {
        is->BeginDrawing();
        FramePath(is, corners);
        is->SetStrokeColor(kFrameGrey, kFrameGrey, kFrameGrey, 1);
        is->SetLineWidth(1);
        is->StrokePath();
        is->EndDrawing();
        if (outline)
            return;
    }
    // Switched off while the text is drawn and put back at the end. The early returns are all
    // above this line, so the caller's setting is not lost.
    const bool snapping = is->GetPixelSnapping();
    is->SetPixelSnapping(false);
    is->BeginDrawing();
    if (fFillModel.fFillType != 0 && TextLayerDrawsFills(layer)) {
        FramePath(is, corners);
        const FillModel fill = fFillModel;
        ApplyFillModel(is, &fill, this, Globals(layer), nullptr, false);
    }
    const float drawingScale = is->GetDrawingScale() > 0 ? is->GetDrawingScale() : LayerScale();
    const auto [height, width] = GetFrameSizeInView(drawingScale);
    LayoutManager* manager = fTextContainer ? fTextContainer->GetLayoutManager() : nullptr;
    const double used = GetUsedTextHeight();
    auto* quartz = dynamic_cast<QuartzIS*>(is);
    // While fEditing is set the glyphs are not drawn here, but the fill and the marks still are.
    if (!fEditing && manager && quartz && !GetContainerCharRange().IsEmpty()) {
        is->SaveState();
        is->SetAlpha(GetPenOpacity());
        if (fixed) {
            // Only a fixed frame can be smaller than its text, so only there are the glyphs cut
            // off at the edge.
            FramePath(is, corners);
            is->Clip();
        }
        CoordRect box = kEmptyBounds;
        for (const CoordPoint& c : corners)
            box.Union(c);
        // The bounds of a turned rectangle share its centre, so this is the frame's centre at any
        // angle.
        const CoordPoint centre = BoxCentre(box);
        // The offset is the top of the text measured from the centre, y down. For a height of 100
        // and 40 used, code 2 gives 10, code 1 gives -20 and other codes give -50. Mode 0 skips
        // the codes and centres the text.
        double offset = -used / 2;
        if (fFrameMode != 0) {
            switch (GetVerticalAlignment()) {
            case 2:
                offset = height / 2 - used;
                break;
            case 1:
                offset = -used / 2;
                break;
            default:
                offset = -height / 2;
                break;
            }
        }
        auto* scaled = dynamic_cast<ScaledQuartzIS*>(is);
        const double q = scaled ? scaled->GetQuartzScale() : 1.0;
        is->Translate(float(centre.h * q), float(centre.v * q));
        if (IsMirrored())
            is->Scale(-1, 1);
        // The mirroring above reverses the sense of a turn, so the sign is swapped to keep the
        // glyphs lined up with the frame.
        if (fAngle != 0)
            is->Rotate(IsMirrored() ? fAngle : -fAngle);
        // Takes text units back to output units, undoing the factor in GetFrameSizeInView.
        // Starting at -width / 2 therefore puts the text 3 view units inside the left edge.
        const double k = q * is->GetOutputFactor() / (double(drawingScale) * UnitsPerPoint());
        is->Scale(float(k), float(k));
        manager->DrawGlyphs(
            fTextContainer.get(), quartz->GetContext(), GPoint {-width / 2, offset});
        // Ends the clip as well as the transforms, so the overflow line below can be drawn on the
        // frame's edge in full.
        is->RestoreState();
    }
    if (fixed && screen) {
        // A text with a next one passes its surplus on and does not count as overflowing.
        const bool overflow = !fNextText && !TextLayerHidesClippedBounds(layer) && used > height;
        if (overflow) {
            is->BeginPath();
            is->MoveTo(corners[2].h, corners[2].v);
            is->LineTo(corners[3].h, corners[3].v);
            is->SetStrokeColor(1, 0, 0, 1);
            is->SetLineWidth(2);
            is->StrokePath();
        }
        if (IsSelected())
            DrawMarks(is, overflow);
    }
    is->SetPixelSnapping(snapping);
    is->EndDrawing();
}

// Draws in view units about the frame's centre and needs the scaled screen; on any other surface
// it draws nothing. The positions come from the same helpers as the hit test, so the two stay in
// step.
void CQLText::DrawMarks(IS* is, bool overflow)
{
    ViewUnits view(is);
    if (!view.Valid())
        return;
    const float scale = view.Scale();
    const FrameHalves f = Halves(fCorners, scale);
    const CoordPoint centre = GetRotationCenter();
    is->SaveState();
    is->Translate(centre.h * scale, centre.v * scale);
    if (fAngle != 0)
        is->Rotate(-fAngle);
    if (overflow && FrameFitsOverflowMarker(scale)) {
        const CoordPoint c = OverflowCentre(f);
        SquarePath(is, c.h, c.v, kMarkSize / 2);
        is->SetFillColor(1, 0, 0, 1);
        is->FillPath();
        is->SetStrokeColor(1, 1, 1, 1);
        is->SetLineWidth(1);
        // Three strokes 9 units wide and a shorter one of 5 below them, all inside the 18-unit
        // square.
        for (const float dy : {-4.5f, -1.5f, 1.5f})
            Stroke(is, c.h - 4.5f, c.v + dy, c.h + 4.5f, c.v + dy);
        Stroke(is, c.h - 2.5f, c.v + 4.5f, c.h + 2.5f, c.v + 4.5f);
    }
    if (FrameFitsPorts(scale)) {
        // The out-port is drawn for each frame that fits it, even with no next text; the in-port
        // needs a previous text, as in AuxiliaryHandleAt.
        for (const bool out : {true, false}) {
            if (!out && !fPrevText)
                continue;
            const CoordPoint c = PortCentre(f, out);
            SquarePath(is, c.h, c.v, kMarkSize / 2);
            is->SetFillColor(kPortGrey, kPortGrey, kPortGrey, 1);
            is->FillPath();
            // Pulled in by half the line width, so the stroke ends exactly at the square's edge:
            // 8.5 + 0.5 = 9.
            SquarePath(is, c.h, c.v, kMarkSize / 2 - 0.5f);
            is->SetStrokeColor(kFrameGrey, kFrameGrey, kFrameGrey, 1);
            is->SetLineWidth(1);
            is->StrokePath();
            // The chain-link mark: two overlapping ovals.
            is->SaveState();
            is->Translate(c.h, c.v);
            is->Rotate(-45);
            is->BeginPath();
            // The ovals run from -6 to 1.2 and from -1.2 to 6, so they overlap by 2.4 units about
            // the port's centre.
            is->AddEllipseInRect(GRect {-6.0, -2.57, 7.2, 5.14});
            is->AddEllipseInRect(GRect {-1.2, -2.57, 7.2, 5.14});
            is->SetStrokeColor(1, 1, 1, 1);
            is->SetLineWidth(1.5f);
            is->StrokePath();
            is->RestoreState();
        }
    }
    is->RestoreState();
}

void CQLText::DrawHighlight(IS* is)
{
    if (!is || fFrameMode != 1 || !is->IsScreen() || fEditing)
        return;
    if (fNextText)
        DrawConnector(is, this, fNextText);
    // A selected previous text is left to draw this line as its own outgoing one; drawing it twice
    // would lay one set of dashes over the other.
    if (fPrevText && !fPrevText->IsSelected())
        DrawConnector(is, fPrevText, this);
}

void CQLText::DrawConnector(IS* is, CQLText* from, CQLText* to)
{
    ViewUnits view(is);
    if (!view.Valid())
        return;
    const float scale = view.Scale();
    if (!from->FrameFitsPorts(scale) || !to->FrameFitsPorts(scale))
        return;
    // Each end is turned with its own text, since the two frames can have different angles.
    const CoordPoint a = ModelPoint(PortCentre(Halves(from->fCorners, scale), true), scale,
        from->fAngle, from->GetRotationCenter());
    const CoordPoint b = ModelPoint(
        PortCentre(Halves(to->fCorners, scale), false), scale, to->fAngle, to->GetRotationCenter());
    static const double kDash[2] = {6, 2};
    is->SaveState();
    is->SetLineDash(kDash, 2, 0);
    is->SetStrokeColor(kFrameGrey, kFrameGrey, kFrameGrey, 1);
    is->SetLineWidth(1);
    // The quartz scale is 1 here, so the model points are multiplied by the scale by hand, and the
    // line width and dashes stay constant at any zoom.
    Stroke(is, a.h * scale, a.v * scale, b.h * scale, b.v * scale);
    is->RestoreState();
}

// --- Outlines

std::unique_ptr<std::vector<GlyphOutline>> CQLText::GetGlyphOutlines()
{
    LayoutManager* manager = fTextContainer ? fTextContainer->GetLayoutManager() : nullptr;
    TextStorage* storage = GetChainTextStorage();
    if (!manager || !storage)
        return nullptr;
    const std::vector<LaidGlyph> glyphs = manager->Glyphs(fTextContainer.get());
    if (glyphs.empty())
        return nullptr;
    // From here the placement follows Redraw, with the layer's scale and model units as the
    // target. A change to the offsets or the order of transforms in one has to be made in the
    // other, or the outlines would no longer lie on the drawn text.
    const float s = LayerScale();
    const double u = UnitsPerPoint();
    const auto [height, width] = GetFrameSizeInView(s);
    const double used = GetUsedTextHeight();
    double offset = -used / 2;
    if (fFrameMode != 0)
        offset = GetVerticalAlignment() == 2 ? height / 2 - used
            : GetVerticalAlignment() == 1    ? -used / 2
                                             : -height / 2;
    const CoordPoint centre = GetRotationCenter();
    AffineTransform t = AffineTransform::Translation(centre.h, centre.v);
    if (IsMirrored())
        t = t.Scaled(-1, 1);
    // The transform takes radians, while Redraw passes the angle to the drawing surface in
    // degrees.
    if (fAngle != 0)
        t = t.Rotated((IsMirrored() ? fAngle : -fAngle) * M_PI / 180.0);
    // Text units to model units: with one unit per point and scale 2, 10 text units become 5 model
    // units.
    const double k = 1 / (u * s);
    t = t.Scaled(k, k).Translated(-width / 2, offset);

    auto outlines = std::make_unique<std::vector<GlyphOutline>>();
    // The glyphs' character ranges index the whole chain's string, not just the part this
    // container shows.
    const QString& text = storage->String();
    for (const LaidGlyph& glyph : glyphs) {
        bool lineBreak = false;
        for (qsizetype i = glyph.characters.location; i < glyph.characters.End() && i < text.size();
             ++i)
            lineBreak = lineBreak || IsLineBreak(text[i].unicode());
        // Glyph 0 and glyphs whose characters include a line break give no outline.
        if (glyph.glyph == 0 || lineBreak)
            continue;
        const AffineTransform at = t.Translated(glyph.position.x, glyph.position.y);
        auto path = std::make_shared<Path>();
        path->AddPath(glyph.font.GlyphOutline(glyph.glyph), &at);
        const GRect bounds = path->GetBoundingBox();
        // A shape is dropped only when it has neither width nor height, so a flat stroke is kept.
        // Blank glyphs fall out here, which means the returned list can be empty without being
        // null.
        if (path->IsEmpty() || (bounds.width <= 0 && bounds.height <= 0))
            continue;
        GlyphOutline entry;
        const TextColor color = glyph.attributes.EffectiveColor();
        entry.fColor[0] = float(color.red);
        entry.fColor[1] = float(color.green);
        entry.fColor[2] = float(color.blue);
        entry.fColor[3] = float(color.alpha);
        entry.fPath = std::make_unique<ObjcObjectWrapper>(std::move(path));
        outlines->push_back(std::move(entry));
    }
    return outlines;
}
