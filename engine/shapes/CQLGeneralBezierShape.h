#pragma once

#include "engine/geometry/CPoint.h"
#include "engine/shapes/CQLPolygonShape.h"

#include <cstdint>
#include <functional>

// Walks the segments of a curve: (segment index, its four points, stop flag).
using SegmentCallback = std::function<void(int64_t segment, const CoordPoint* points, bool& stop)>;

// A chain of cubic Bezier segments in the polygon's point array: anchor k at 3k, the control
// points of segment k at 3k + 1 and 3k + 2. The base of every curve shape; the segment count
// always comes from the subclass's GetPrincipalVertexCount.
class CQLGeneralBezierShape : public CQLPolygonShape {
public:
    // Point type bytes.
    static constexpr uint8_t kAnchorType = 129;
    static constexpr uint8_t kControlType = 0;
    static constexpr uint8_t kComputedType = 1;

    CQLGeneralBezierShape(int type, long pointCount, bool closed);
    CQLGeneralBezierShape(const CQLGeneralBezierShape& other);
    // The filled-shape record only; the subclass reads its points.
    CQLGeneralBezierShape(LStream* stream, int type);
    CQLGeneralBezierShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLGeneralBezierShape() override;

    DBPoint* GetDatumVertex(int* kind) override;
    CoordPoint GetDatumCenter(int* kind) override;
    CoordRect ComputeExtents() override;
    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    void AppendToPath(IS* is, BezierPathOptions* options) override;
    // The point is on the shape's surface.
    bool HitTestOutline(const CoordPoint& p, ApplyParams* hit) override;
    double GetArea() override;
    bool HasArea() override;
    double GetPerimeter() override;
    bool HasPerimeter() override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    void AddOutlineToRegion(IS* is, BezierPathOptions* options) override;
    void Rotate(RotateAction* action) override;
    CoordPoint GetRotationCenter() override;
    void IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;
    void IntersectionsWithEllipse(const CoordPoint& centre, const CoordPoint& radii, float angle,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;
    bool FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode) override;
    void InsertVertex(
        std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint) override;
    void DeleteVertex(std::vector<CQLShape*>& result, const CoordPoint& p) override;
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    long GetPrincipalVertexCount() override;
    // Anchor 0 and the last anchor: the ends of the curve.
    CoordPoint GetFirstShapePoint() override;
    CoordPoint GetLastShapePoint() override;

    // Places every control point from the anchors; then the extents and the datum.
    virtual void SmoothControlPoints();
    // The outline into the imaging system's path; options may be null.
    virtual void AddBezierPath(IS* is, const BezierPathOptions* options);
    // Segments 0 to n - 1 with their points as stored.
    virtual void ForEachSegment(const SegmentCallback& callback);

protected:
    // The segment count, never more than the points hold.
    long SegmentCount();
    // Point i, or (0, 0) without points; scaled through the imaging system when given.
    CoordPoint Pt(long i, IS* is = nullptr);
    bool SegmentNear(const CoordPoint& p, const CoordPoint seg[4], int16_t width);
    int16_t DevicePenWidth();
    // The end mark direction points; type 32 looks at the nearer control point first.
    long StartDirectionIndex();
    long EndDirectionIndex(long n);
    // The points of segment k.
    void GetSegment(long k, CoordPoint seg[4]);
    // Throws -19 unless per x n + extra records of the size fit in what the stream has left.
    static void CheckCurveRecords(
        LStream* stream, int64_t n, int64_t per, int64_t extra, int64_t bytes);
    // All points in the other platform's record, in index order, flags cleared.
    void ReadLegacyPoints(LStream* stream);
    // The feedback of the spline classes: a hairline polyline of width 1 in outline mode.
    void DrawPolylineFeedback(IS* is, const std::vector<CoordPoint>& points);
    // The spline classes keep their control vertices after the 3 x segments + 1 curve points,
    // openExtra more of them when open than when closed.
    long SplineVertexStart();
    long SplineVertexCount();
    long SplinePrincipalCount(long openExtra);
    void SetSplinePrincipalCount(long n, long openExtra);
    // Their record: the closed flag and the count, then the points.
    void WriteSplineRecord(LStream* stream, int64_t count);
    // Their other platform's record: the closed flag, a byte, the principal count, the points.
    void ReadLegacySplineRecord(LStream* stream, long openExtra);
    // The first vertex the callback takes, as handle firstHandle + step x its index.
    bool EnumerateSplineVertices(HandleCallback callback, void* context, EnumeratedHandle* out,
        long extra, long firstHandle, long step);
    // The drag vector, held to its dominant axis when constrained.
    static CoordPoint DragOffset(CoordPoint offset, bool constrain);
    // The drag vector of a spline's feedback; false when the feedback is not drawn.
    static bool SplineFeedbackOffset(ResizeFeedbackParams* feedback, CoordPoint* offset);
    void DrawSplineFeedback(ResizeFeedbackParams* feedback, const std::vector<CoordPoint>& line);
};

// The other platform's point record: flags, type and two 16.16 values.
constexpr int64_t kLegacyCurvePointBytes = 10;

// 0.125 a + 0.75 b + 0.125 c, type 1.
void ComputeSplineControlPoint(DBPoint* dst, const DBPoint& a, const DBPoint& b, const DBPoint& c);
// The midpoint of a and b, type 1.
void SetDBPointToMidpoint(DBPoint* dst, const DBPoint& a, const DBPoint& b);
// 0.75 a + 0.25 b; the type stays.
void SetDBPointToWeightedPoint(DBPoint* dst, const DBPoint& a, const DBPoint& b);

// The signed area between a cubic segment and its chord; halves that are not simple are
// split, at most 32 levels deep. Non-finite points give 0.
double BezierSegmentArea(const CoordPoint points[4]);
// The length of a segment in surface units as 64 chords through sampled points.
double BezierSegmentLength(const CPoint points[4]);
