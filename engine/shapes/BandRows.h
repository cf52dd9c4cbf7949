#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/shapes/ShapeSupport.h"
#include "engine/stream/ParallelAttr.h"

class CQLPolygonShape;
class FlipAction;
class IS;
struct RedrawParams;

// The rows of the polygon bands (multi-line and parallel polygon): n points per row, row r at
// indices rn to rn + n - 1; row 0 the reference line, the edges the two rows given.
struct BandRows {
    CQLPolygonShape* fShape;
    long fN; // points per row
    long fRows; // rows present
    long fEdge1; // row of the first edge
    long fEdge2; // row of the second edge

    CoordPoint At(long row, long i) const;
    bool Closed() const;

    // The filled area of row 0, the filled band between the edges, then the edges, the end caps
    // and the seams by the attributes.
    bool HitTest(const CoordPoint& p, const ParallelAttr& attr) const;
    // The first edge segment near p: the first edge's segments, then the second's.
    bool FindEdge(const CoordPoint& p, CoordPoint* a, CoordPoint* b, long* i1, long* i2) const;
    // Rows 0, 1 and 2 in turn, vertex i as handle 2i + 1; row 0's midpoints as 2i + 2.
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) const;
    // Half the absolute shoelace sum over the first count points in index order.
    double ShoelaceArea(long count) const;
    // The mean of the first count points.
    CoordPoint MeanPoint(long count) const;
    // The segment of the edges whose band quadrilateral (when the band is filled) or outline
    // holds p, or -1.
    long FindBandSegment(const CoordPoint& p, const ParallelAttr& attr) const;

private:
    // The first segment whose band quadrilateral holds p, or -1.
    long BandQuadAt(const CoordPoint& p) const;
    // The shape's pen width in device units, at least 1.
    int16_t PenHitWidth() const;
};

// Whether the fills of the shape's surface are shown and the redraw is not in outline mode.
bool PaintsFills(const RedrawParams* params);
