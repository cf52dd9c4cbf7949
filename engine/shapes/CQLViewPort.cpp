/*
 * Draws the document's layers a second time inside a polygon frame and stores the values that set
 * up this view. Redraw first asks CanDraw, then builds one transform from the source centre, the
 * display scale and the shape's angle, clips to the frame or outline, and hands over to
 * RedrawViewedLayers. Both use GetDisplayScale, so a scale of 0 there stops the drawing. Reading
 * and writing share one field order: view values, points, two reserved integers.
 */
#include "engine/shapes/CQLViewPort.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/RedrawAction.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/stream/LStream.h"
#include "platform/graphics/AffineTransform.h"

#include <cmath>

namespace {
constexpr double kDegreesToRadians = 0.01745329252;
// The source point, length, clip mode and point count before the points; the reserved
// values after them.
constexpr int64_t kTrailer = 16;
} // namespace

CQLViewPort::CQLViewPort()
    : CQLPolygonShape(kViewPortTypeId, 0)
{
}

CQLViewPort::CQLViewPort(LStream* stream, int type)
    : CQLPolygonShape(stream, type)
{
    DCoordPoint centre;
    double length = 0;
    int32_t count = 0;
    *stream >> centre >> length >> fClipMode >> count;
    // The count comes from the stream, so it is checked against what is left, with 16 bytes kept
    // for the two reserved integers, before it sizes the point storage.
    CheckPointCount(stream, count, kTrailer);
    fSourceCenter = CoordPoint(float(centre.v), float(centre.h));
    fSourceLength = float(length);
    SetNumShapePoints(count);
    ReadPointRecords(stream);
    *stream >> fViewReserved1 >> fViewReserved2;
    fViewReserved1 = 0;
    fViewReserved2 = 0;
}

void CQLViewPort::WriteData(LStream* stream)
{
    if (!stream)
        return;
    WriteHeader(stream);
    *stream << DCoordPoint {fSourceCenter.v, fSourceCenter.h, 0} << double(fSourceLength)
            << fClipMode << int32_t(GetNumShapePoints());
    WritePointRecords(stream);
    *stream << int64_t(0) << int64_t(0);
}

CQLShape* CQLViewPort::Clone(DuplicateAction* action)
{
    auto* copy = new CQLViewPort(*this);
    ClonePointsInto(copy, action);
    return copy;
}

void CQLViewPort::InsertVertex(std::vector<CQLShape*>&, const CoordPoint&, bool) { }
void CQLViewPort::DeleteVertex(std::vector<CQLShape*>&, const CoordPoint&) { }

float CQLViewPort::GetDisplayScale()
{
    if (GetNumShapePoints() < 3 || !(fSourceLength > 0) || !std::isfinite(fSourceLength))
        return 0;
    // Points 1 and 2 lying 50 apart with a source length of 200 give 0.25, a view at a quarter of
    // the size.
    return PointDistance(GetShapePoint(1), GetShapePoint(2)) / fSourceLength;
}

bool CQLViewPort::CanDraw()
{
    if (fClipMode == 0 || !(fSourceLength > 0) || !std::isfinite(fSourceLength))
        return false;
    const long n = GetNumShapePoints();
    // Redraw reads frame points up to index 3 without a check, and mode 2 starts its outline at
    // point 4, so it needs a fifth.
    if (n < 4 || (fClipMode == 2 && n < 5))
        return false;
    const float s = GetDisplayScale();
    return s > 0 && std::isfinite(s);
}

void CQLViewPort::Redraw(IS* is, ApplyParams* action, RedrawParams*)
{
    if (!is || !CanDraw())
        return;
    is->SaveState();
    const uint8_t penMode = is->GetPenMode();
    is->SetPenMode(1);
    const bool snapping = is->GetPixelSnapping();
    is->SetPixelSnapping(false);

    const float scale = is->GetScale();
    const long n = GetNumShapePoints();
    std::vector<CoordPoint> points(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i)
        points[size_t(i)] = GetScaledShapePoint(i, is);
    const double s = GetDisplayScale();
    const CoordPoint source = is->ScalePointForOutput(
        CoordPoint(fSourceCenter.v * scale, fSourceCenter.h * scale));
    const CoordPoint mid((points[0].v + points[2].v) * 0.5f * scale,
        (points[0].h + points[2].h) * 0.5f * scale);
    const CoordPoint centre = is->ScalePointForOutput(mid);
    // Taken from the last call back: the source centre goes to the origin, is scaled and turned
    // there, and lands on the middle of the frame's 0-2 diagonal. The scale must not be 0, as 1 /
    // s and the inverse need it.
    const AffineTransform m = AffineTransform::Identity()
                                  .Translated(centre.h, centre.v)
                                  .Rotated(-fAngle * kDegreesToRadians)
                                  .Scaled(s, s)
                                  .Translated(-source.h, -source.v);
    is->SetTransform(m, float(1 / s));

    // The part of the drawing the frame shows.
    const AffineTransform back = m.Inverted();
    CoordRect area = kEmptyBounds;
    for (const CoordPoint& p : points) {
        // Map takes horizontal before vertical while CoordPoint takes vertical first, so x and y
        // change places. For a turned frame the union is the upright box around it, larger than
        // the frame itself.
        const GPoint q = back.Map(double(p.h) * scale, double(p.v) * scale);
        area.Union(CoordPoint(float(q.y / scale), float(q.x / scale)));
    }
    const float drawingScale = is->GetDrawingScale();
    const CoordRect update(area.top * drawingScale, area.left * drawingScale,
        area.bottom * drawingScale, area.right * drawingScale);

    const long from = fClipMode == 2 ? 4 : 0;
    const long to = fClipMode == 2 ? n - 1 : 3;
    // Starting at the last point makes the loop's first line the closing edge: with nine points
    // mode 2 begins at 8 and runs 4 to 8. A mode other than 1 or 2 draws without this clip.
    if (fClipMode == 1 || fClipMode == 2) {
        is->BeginPath();
        is->MoveTo(points[size_t(to)].h, points[size_t(to)].v);
        for (long i = from; i <= to; ++i)
            is->LineTo(points[size_t(i)].h, points[size_t(i)].v);
        is->ClosePath();
        is->EOClip();
    }
    RedrawViewedLayers(action, is, update);

    is->SetPenMode(penMode);
    is->SetPixelSnapping(snapping);
    is->ClearTransform();
    is->RestoreState();
}
