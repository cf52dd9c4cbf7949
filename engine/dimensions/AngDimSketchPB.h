#pragma once

#include "engine/dimensions/LineDimSketchCommon.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"

#include <cstdint>

class CQLAngularDim;
class CQLShape;
class IS;
class CSurfaceManager;

// The working record of an angular dimension (72): the first line's point A (fFirstPoint),
// the second line's point B (fSecondPoint), the anchor C (fLocation) and the vertex where the
// lines meet. fToolStep holds the draw flags: bit 0 first witness line, bit 1 second, bit 2
// the arc and the text frame.
struct AngDimSketchPB : LineDimSketchCommon {
    AngDimSketchPB();
    // Loaded from the shape and laid out again.
    explicit AngDimSketchPB(CQLAngularDim* dimension);

    void LoadFromShape(CQLAngularDim* dimension);
    // Writes the layout back into the shape.
    void ApplyToDimension(CQLAngularDim* dimension) const;

    // Tool side: the four points, then Measure.
    void SetupFromPoints(const CoordPoint& a, const CoordPoint& b, const CoordPoint& c,
        const CoordPoint& vertex, CSurfaceManager* layer);
    // Line lengths and directions from the vertex, the standard in the layer's units, then
    // ComputeGeometry.
    void Measure(CSurfaceManager* layer);
    void ComputeGeometry(CSurfaceManager* layer);
    // Which angle is measured, the value and the two arc pieces.
    void LayoutArcs(CSurfaceManager* layer);
    void LayoutText(CSurfaceManager* layer);
    // Handles 1 and 2 the line points, 3 and 4 the arc ends, 5 the vertex, 10 the text; the
    // point is the offset from where the move started.
    void MoveHandle(int handle, const CoordPoint& point, CSurfaceManager* layer);
    // The witness lines flagged in fToolStep, the arc pieces and the text frame.
    void DrawFeedback(IS* is, CSurfaceManager* layer) const;
    // The snapshot the handle moves start from.
    void TakeSnapshot();
    // Switches the segment witness-line rule on; when the lines' ends are known, the witness
    // lines and the reference points are laid out by it at once.
    void UseSegmentRule(CSurfaceManager* layer);

    // The witness line of a line known by its two ends, for an arc of radius r about v.
    static void ComputeSegmentWitnessLine(const CoordPoint& v, float r, float direction,
        const CoordPoint& endA, const CoordPoint& endB, float gap, float ext, CoordPoint& arcEnd,
        CoordPoint& reference, CoordPoint& witnessStart, CoordPoint& witnessEnd);
    // p lies between q and r: the directions to them differ by 180 degrees within 1.
    static bool PointsOpposite(const CoordPoint& p, const CoordPoint& q, const CoordPoint& r);

    CoordRect fUnusedRect;
    CoordPoint fVertex;
    CoordPoint fArcEnd1, fArcEnd2;
    CoordPoint fWitness1Start, fWitness1End;
    CoordPoint fWitness2Start, fWitness2End;
    float fRadius = 0;
    float fLineLength1 = 0, fLineLength2 = 0;
    float fLineAngle1 = 0, fLineAngle2 = 0;
    float fArcStart = 0, fArcSweep = 0;
    int16_t fArcKind = 0;
    float fArc2Start = 0, fArc2Sweep = 0;
    int16_t fArc2Kind = 0;
    CoordPoint fStartA, fStartB;
    CoordPoint fStartArcEnd1, fStartArcEnd2;
    CoordPoint fStartAnchor, fStartVertex;
    CoordPoint fLastMovePoint;
    int16_t fValueKind = 0;
    CQLShape* fLineShape1 = nullptr;
    CQLShape* fLineShape2 = nullptr;
    int16_t fLineVertexA[2] = {0, 0};
    int16_t fLineVertexB[2] = {0, 0};
    bool fUseSegments = false;
    CoordPoint fLine1EndA, fLine1EndB, fLine2EndA, fLine2EndB;
    bool fHasSegments = false;
    CoordPoint fRefPoint1, fRefPoint2;
    bool fReflex = false;
    bool fSnapToGrid = false;
    int32_t fGrid[4] = {1, 1, 1, 1};
    int64_t fGridReserved = 0;

private:
    bool SegmentRule() const { return fUseSegments && fHasSegments; }
    void PointWitnessLines(float gap, float ext);
    void SegmentWitnessLines(float gap, float ext);
};

// A new dimension on the layer from the tool's block; the block takes the dimension's fill.
// Linked, its line points follow the block's two line shapes.
CQLAngularDim* NewAngularDimension(
    AngDimSketchPB& block, CSurfaceManager* layer, bool link = false);
// The point v + distance along the direction (degrees, growing towards -v).
CoordPoint PointAlong(const CoordPoint& v, float distance, float direction);
// The point the tool keeps for a picked segment: the farthest from the vertex on the click's
// side of it, among the click and the segment's ends on that side.
CoordPoint PickRayPoint(const CoordPoint& click, const CoordPoint& vertex, const CoordPoint& endA,
    const CoordPoint& endB);
