#pragma once

#include "engine/dimensions/LineDimSketchCommon.h"

#include <cstdint>

class CQLLineDim;
class CQLShape;
class CSurfaceManager;
class IS;

// The block of the linear kinds (and of radial ones rebuilt as a whole): the dimension line
// and the two witness lines, and for a perpendicular dimension its reference segment.
struct LineDimSketchPB : LineDimSketchCommon {
    static constexpr uint8_t kBlockKind = 1;
    LineDimSketchPB() { fBlockKind = kBlockKind; }
    // From an existing dimension.
    explicit LineDimSketchPB(CQLLineDim* dimension);
    // The common part of another block, with the tool's own fields of the source.
    explicit LineDimSketchPB(const LineDimSketchCommon& common);

    uint8_t fToolData[32] = {};
    CoordPoint fDimLineStart; // point 7
    CoordPoint fDimLineEnd; // point 8
    CoordPoint fWitness1Start; // point 3
    CoordPoint fWitness1End; // point 4
    CoordPoint fWitness2Start; // point 5
    CoordPoint fWitness2End; // point 6
    CQLShape* fRefShape = nullptr;
    int16_t fRefIndex = 0; // end vertex of the reference segment
};

// The block of the radius and diameter kinds.
struct RadDimSketchPB : LineDimSketchCommon {
    static constexpr uint8_t kBlockKind = 2;
    RadDimSketchPB() { fBlockKind = kBlockKind; }
    // From an existing dimension: the centre from point 7 (radius), the midpoint of 7 and 8
    // (diameter) or point 0; with centreFromPoint0 always point 0.
    explicit RadDimSketchPB(CQLLineDim* dimension, bool centreFromPoint0 = false);

    // The radius and diameter tools' placement for the mouse point; ends with the layout.
    void TrackPoint(const CoordPoint& mouse, bool constrain, CSurfaceManager* layer);

    CQLShape* fTarget = nullptr;
    float fRadiusV = 0;
    float fRadiusH = 0;
    CoordPoint fCenter;
};

// Lays the block out by its kind; other kinds are left alone.
void ComputeLineDimGeometry(LineDimSketchCommon& block, CSurfaceManager* layer);
void LayoutHorizontal(LineDimSketchPB& block, CSurfaceManager* layer);
void LayoutVertical(LineDimSketchPB& block, CSurfaceManager* layer);
void LayoutAligned(LineDimSketchPB& block, CSurfaceManager* layer);
void LayoutRadial(RadDimSketchPB& block, CSurfaceManager* layer);

// The witness line of the defining coordinate p for the location c along one axis: from the
// gap beyond p to ext beyond c; both ends c when c lies within the gap of p.
void WitnessLineEnds(float p, float c, float gap, float ext, float& start, float& end);

// Hairline feedback of a laid-out block.
void DrawLinearFeedback(const LineDimSketchPB& block, IS* is);
void DrawRadialFeedback(const RadDimSketchPB& block, IS* is, CSurfaceManager* surface);

// A drag offset projected onto the direction of angle; angle 0 leaves it unchanged.
CoordPoint ConstrainToAngle(const CoordPoint& offset, float angle);

// Applies a handle drag (3 start, 4 end of the dimension line, 10 the text) to a radial block.
void MoveRadialHandle(RadDimSketchPB& block, int handle, const CoordPoint& offset);

// A new dimension of the block's kind on the layer, linked to the measured shapes when link
// is set.
CQLLineDim* NewLinearDimension(LineDimSketchPB& block, CSurfaceManager* layer, bool link);
CQLLineDim* NewRadialDimension(RadDimSketchPB& block, CSurfaceManager* layer, bool link);
