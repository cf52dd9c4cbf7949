#pragma once

#include "engine/geometry/CoordPoint.h"

#include <cstdint>

class ApplyParams;
class CGlobalsManager;
class CQLShape;
class CSurfaceManager;
class IS;
struct PenModel;
struct RedrawParams;

// Which ends of an open path: the first (vertex 0 of a line), the second, or both. With
// kEndMarkTurned the marks lie beyond their end points, pointing back at them, and each
// marked end gets an outward stroke.
enum : int {
    kFirstEnd = 0x1000,
    kSecondEnd = 0x2000,
    kBothEnds = 0x3000,
    kEndMarkTurned = 0x40,
};

// One row of the end-mark table: the mark of one code at one pen weight.
struct EndCapStyle {
    int16_t fWeight;
    int16_t fKind; // 1 arrowhead, 3 dot, 4 tick, 5 cross, 6 the last two arrow codes
    int16_t fVariant;
    int16_t fLength; // along the line at ratio 1
    int16_t fWidth; // across the line
    int16_t fZero1;
    int16_t fInset; // how far the stroke reaches into the mark
    int16_t fZero2;
};

// The row of an end-mark code for a pen weight (the pen's effective width truncated); the
// weight-1 group when no group serves that weight. A code outside 0 to 15 has no mark.
const EndCapStyle& LookupEndCapStyle(int code, int weight);

// The reach of the pen's end marks: for each end with a mark, the larger of its length and
// width times its ratio; the larger of the two ends; 0 without marks.
float GetEndMarksExtent(const PenModel& pen);

// The ends named in ends pulled back along the segment for their marks, so that the stroke
// stops where each mark begins; sizes are divided by the imaging system's drawing scale.
void ComputeLineEndTrim(const CoordPoint& a, const CoordPoint& b, const PenModel& pen, int ends,
    CoordPoint* outA, CoordPoint* outB, IS* is, CSurfaceManager* surface);
// Unmarked ends named in ends lengthened (border position outside) or shortened (inside) for
// the pen. The outputs start as copies of a and b; nothing happens when a point is missing.
void AdjustLineEndsForPen(const PenModel& pen, int ends, bool closedMode, const CoordPoint* a,
    const CoordPoint* b, CoordPoint* outA, CoordPoint* outB, CSurfaceManager* surface,
    CGlobalsManager* layer);
// Draws the mark of code at a (kFirstEnd) or at b (kSecondEnd), pointing outward along a-b.
// beyondEnd moves an arrowhead out so that its notch lies at the end point; outwardLength is
// the length of the outward stroke of kEndMarkTurned; keepPattern lets a pattern pen draw
// its marks with the pattern (else they are black).
void DrawLineEnd(const CoordPoint& a, const CoordPoint& b, int code, int end, const PenModel& pen,
    bool beyondEnd, float ratio, float outwardLength, bool keepPattern, IS* is, CQLShape* shape,
    const RedrawParams* params);
// Calls the shape's Redraw; true.
bool RedrawShapeCallback(IS* is, ApplyParams* action, CQLShape* shape, RedrawParams* params);
