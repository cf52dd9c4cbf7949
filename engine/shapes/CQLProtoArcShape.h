#pragma once

#include "engine/shapes/CQLEllipticalShape.h"

#include <cstdint>

struct LongArcSketcherBlock;

// An arc: part of a circle (types 21, 23) or of an ellipse (type 22, turned by fAngle)
// between two bearings (0 up, clockwise on the page). It runs from the start counter-clockwise
// to the end. Vertices: 0 centre, 1 start point, 2 end point, 3 middle point.
class CQLProtoArcShape : public CQLEllipticalShape {
public:
    static constexpr int32_t kCircularArc = 21;
    static constexpr int32_t kEllipticalArc = 22;
    static constexpr int32_t kThreePointArc = 23;

    ~CQLProtoArcShape() override;

    void GetArcAngles(float& start, float& end) override;
    long GetNumShapePoints() override;
    CoordPoint GetFirstShapePoint() override;
    CoordPoint GetLastShapePoint() override;
    bool IsClosed() override;
    CoordPoint GetRotationCenter() override;
    void SetFillModel(const FillModel& fill) override;
    CoordRect ComputeExtents() override;
    void RecalcExtents() override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    bool HitTestOutline(const CoordPoint& p, ApplyParams* hit) override;
    void AddOutlineToRegion(IS* is, BezierPathOptions* options) override;
    void IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;
    void IntersectionsWithEllipse(const CoordPoint& centre, const CoordPoint& radii, float angle,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;
    TidyUpTask* CreateTidyUpTask(DBPoint* vertex, void* data, long value) override;
    void TidyUp(DBPoint* vertex, void* data, long value) override;
    void WriteData(LStream* stream) override;
    bool Flip(FlipAction* action) override;
    void Rotate(RotateAction* action) override;
    CRect GetRotatedBounds(IS* is, float angle) override;

    // (end - start) brought into (-360, 0].
    float GetSweep();
    // Sets start, end and middle points from the centre, radii and angles (turned by fAngle
    // for type 22).
    void UpdateArcPoints();
    // Centre, radius and angles from vertices 1, 3 and 2; false, changing nothing, when
    // they lie on a line or coincide.
    bool FitThreePoints();
    // Whether the arc passes the bearing.
    bool PassesBearing(float bearing);

    float fStartAngle = 0;
    float fEndAngle = 0;
    uint8_t fArcFlag = 0;

protected:
    CQLProtoArcShape();
    CQLProtoArcShape(const CQLEllipticalShape& other, bool detach);
    CQLProtoArcShape(LStream* stream, int type);
    CQLProtoArcShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);

    bool InArc(const CoordPoint& p);
};

// The whole-degree sweep (minus 360 when it is at least 1) and start,
// the surface box of the centre +- the radii and the pen, for angular dimensions on arcs.
struct ArcDimensionAngles {
    int32_t fSweep = 0;
    int32_t fStart = 0;
    CRect fBox;
    PenModel fPen;
};
ArcDimensionAngles GetArcDimensionAngles(CQLProtoArcShape* arc, int type, IS* is);
// (90 - a) brought into [0, 360), in 16-bit arithmetic.
int16_t CompassToCounterClockwise(int16_t a);
// Grows the rectangle for the arc's pen by the device pen width.
void OutsetRectForPen(CQLProtoArcShape* arc, CRect* rect, IS* is);
