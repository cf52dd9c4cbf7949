/*
 * Helps sketches that collect points one by one: it turns a moving point onto an allowed
 * direction, measures the bounds of the points and keeps a temporary polygon in step with them.
 * The growing bounds and the polygon both remember how many points they have taken in, so an
 * update works mainly on the new end of the array. A change to an earlier point therefore goes
 * unnoticed by them.
 */
#include "app/tools/creation/PolySketchSupport.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/SketcherBlocks.h"
#include "platform/appkit/ModifierFlags.h"

#include <cmath>

namespace {
constexpr uint8_t kVertexType = 129; // an anchor
} // namespace

bool ConstrainToDocumentAngleSnap(
    Layer* layer, uint64_t modifiers, const CoordPoint& anchor, CoordPoint* point)
{
    if (!point)
        return false;
    const bool shift = modifiers & ModifierFlag::Shift;
    const int snap = layer && layer->GetDocument() ? layer->GetDocument()->GetAngleSnap() : 0;
    const int n = snap != 0 ? (shift ? 0 : snap) : (shift ? 8 : 0);
    if (n <= 0)
        return false;
    const float a = PointAngle(*point - anchor);
    // The nearest of n equal directions: with n = 8 and a = 50, k = round(1.11) = 1 and s becomes
    // 45.
    const long k = std::lround(double(a) * n / 360.0);
    const float s = float(std::lround(double(k) * 360.0 / n * 65536.0) / 65536.0);
    if (std::fmod(double(s), 180.0) == 0) {
        point->v = anchor.v;
        ConstrainToAxisOrDiagonal(*point, anchor);
    } else if (std::fmod(double(s), 90.0) == 0) {
        point->h = anchor.h;
        ConstrainToAxisOrDiagonal(*point, anchor);
    } else {
        // Keeps h and finds v on the line through the anchor: at 30 degrees, an h 10 past the
        // anchor gives a v about 5.77 past it. Multiples of 90 went to the branches above, so the
        // cosine is not zero here.
        const double t = AngleSin(s) / AngleCos(s);
        point->v = float(anchor.v + t * (point->h - anchor.h));
    }
    return true;
}

CoordRect BoundsOfPoints(const TDynamicArray<CoordPoint>& points)
{
    if (points.GetCount() == 0)
        return CoordRect();
    CoordRect r(points[0], points[0]);
    for (const CoordPoint& p : points)
        r.Union(p);
    return r;
}

CoordRect GrowingBounds::Update(const TDynamicArray<CoordPoint>& points, uint64_t tail)
{
    const uint64_t n = points.GetCount();
    // With 5 points and a tail of 2, points 0 to 2 are merged for good and points 3 and 4 are
    // measured anew at each update.
    const uint64_t settled = n > tail ? n - tail : 0;
    // After a removal the count falls back, so that points added later in the freed places are
    // merged as well.
    if (fFixedCount > settled)
        fFixedCount = settled;
    for (; fFixedCount < settled; ++fFixedCount)
        fFixed.Union(points[fFixedCount]);
    CoordRect r = fFixed;
    for (uint64_t i = settled; i < n; ++i)
        r.Union(points[i]);
    return r;
}

PolygonPreview::PolygonPreview() = default;
PolygonPreview::~PolygonPreview() = default;

void PolygonPreview::reset()
{
    m_shape.reset();
    m_synced = 0;
    m_hasTrailing = false;
    m_converted = 0;
}

// The trailing point, if there is one, is the last point of the shape and is not counted in
// m_synced. It has to come off before vertices are cut or appended, or it would end up among them.
// The preview keeps ownership of the returned polygon, which reset() destroys.
CQLPolygonShape* PolygonPreview::sync(const PolySketchBlock& block, const CoordPoint* trailing)
{
    const uint64_t count = block.fVertices.GetCount();
    if (m_shape && count < m_synced) {
        // Vertices taken off the end: drop them from the shape as well.
        if (m_hasTrailing) {
            m_shape->fPoints.pop_back();
            m_hasTrailing = false;
        }
        m_shape->fPoints.resize(size_t(count));
        m_synced = count;
    }
    if (!m_shape) {
        m_shape = std::make_unique<CQLPolygonShape>(block.fID, 0);
        m_synced = 0;
        m_hasTrailing = false;
        m_shape->fExtent = kEmptyBounds;
    }
    // Attributes may change between moves (the fill of an open sketch is cleared).
    m_shape->fPenModel = block.fPenModel;
    m_shape->fFillModel = block.fFillModel;
    m_shape->SetPenStyle(block.fPenShape);
    m_shape->fClosed = block.fClosed ? 1 : 0;
    if (m_hasTrailing) {
        m_shape->fPoints.pop_back();
        m_hasTrailing = false;
    }
    for (uint64_t i = m_synced; i < count; ++i) {
        m_shape->fPoints.push_back(std::make_unique<DBPoint>(block.fVertices[i], kVertexType, 0));
        m_shape->fExtent.Union(block.fVertices[i]);
        ++m_converted;
    }
    m_synced = count;
    if (trailing) {
        m_shape->fPoints.push_back(std::make_unique<DBPoint>(*trailing, kVertexType, 0));
        m_shape->fExtent.Union(*trailing);
        m_hasTrailing = true;
    }
    return m_shape.get();
}
