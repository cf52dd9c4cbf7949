#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/TDynamicArray.h"

#include <cstdint>
#include <vector>

// One segment of an outline: a line or an arc. Sweeps are bearings (0 up, clockwise on the
// page); an arc runs from its sweep start through decreasing bearings to its sweep end, and
// equal values mean a full turn.
struct SegmentRecord {
    static constexpr int32_t kLine = 1;
    static constexpr int32_t kCircularArc = 21;
    static constexpr int32_t kEllipticalArc = 22;
    static constexpr int16_t kCutMarker = 4;

    int32_t fKind = 0;
    int16_t fStartMarker = 0; // kCutMarker: this end is an intersection point
    CoordPoint fStart;
    int16_t fEndMarker = 0;
    CoordPoint fEnd;
    float fSweepStart = 0;
    float fSweepEnd = 0;
    CoordPoint fRadii; // v vertical, h horizontal semi-axis
    CoordPoint fCentre;
    float fRotation = 0; // elliptical arcs: counter-clockwise, degrees
    int16_t fReserved = 0; // 1 from the outline builders; not read here
    uint8_t fFlag = 0; // the owning shape's flag; not read here
};

using SegmentArray = TDynamicArray<SegmentRecord>;

// The eight segments of a rounded rectangle, clockwise from the top edge, every point turned
// by angle about the rotation centre. corners: top-left, top-right, bottom-right, bottom-left.
void BuildRoundRectSegments(const CoordPoint corners[4], const CoordPoint& rotationCentre,
    int cornerStyle, const CoordPoint& radii, std::vector<SegmentRecord>& records, float angle);

// A whole ellipse as one record starting and ending at its rightmost point.
void MakeEllipseSegmentRecord(const CoordPoint& centre, const CoordPoint& radii, uint8_t flag,
    SegmentRecord& record, float rotation);

// Cuts a and b against each other; each one's pieces go to its own array. With allIntersections
// false the first accepted cut ends the search. True when a piece was written.
bool IntersectSegmentsByKind(const SegmentRecord& a, const SegmentRecord& b, SegmentArray& piecesA,
    SegmentArray& piecesB, bool allIntersections, float scale);

bool IntersectLineLine(const SegmentRecord& a, const SegmentRecord& b, SegmentArray& piecesA,
    SegmentArray& piecesB, bool allIntersections, float scale);
bool IntersectLineCircularArc(const SegmentRecord& line, const SegmentRecord& arc,
    SegmentArray& linePieces, SegmentArray& arcPieces, bool allIntersections, float scale);
bool IntersectLineEllipticalArc(const SegmentRecord& line, const SegmentRecord& arc,
    SegmentArray& linePieces, SegmentArray& arcPieces, bool allIntersections, float scale);
bool IntersectCircularArcs(const SegmentRecord& a, const SegmentRecord& b, SegmentArray& piecesA,
    SegmentArray& piecesB, bool allIntersections, float scale);
bool IntersectCircularEllipticalArcs(const SegmentRecord& circular, const SegmentRecord& elliptical,
    SegmentArray& circularPieces, SegmentArray& ellipticalPieces, bool allIntersections,
    float scale);
bool IntersectEllipticalArcs(const SegmentRecord& a, const SegmentRecord& b, SegmentArray& piecesA,
    SegmentArray& piecesB, bool allIntersections, float scale);

// The roots of a*x^2 + b*x + c, the one with +sqrt first; false when they are not real.
bool SolveQuadratic(double a, double b, double c, double& r1, double& r2);

// Chord points along an elliptical arc given by its sweep bearings, from its start to its end.
// fine: at least 1.5 degrees apart instead of 20.
void FlattenEllipticalArc(std::vector<CoordPoint>& points, const CoordPoint& centre, bool fine,
    float rh, float rv, float sweepStart, float sweepEnd, float rotation);
