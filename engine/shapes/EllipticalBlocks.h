#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/stream/PenModel.h"

#include <cstdint>

class CQLShape;

// The circle tool's record.
struct LongCircleInfo : AdvancedGenericSketcherBlock {
    float fRadius = 0;
    CoordPoint fCenter;
    // Method 0: the point on the circle; 1: the ends of a diameter; 2: three points.
    CoordPoint fFirstPoint;
    CoordPoint fSecondPoint;
    CoordPoint fThirdPoint;
    int16_t fCircleFlag = 0; // set to 0 by the tool
};

// The arc tool's record; also the arc part of the arc resize record.
struct LongArcSketcherBlock : AdvancedGenericSketcherBlock {
    LongArcSketcherBlock() { fPenShape = 1; }

    CoordPoint fFirstPoint;
    CoordPoint fCenter;
    CoordPoint fSecondPoint;
    CoordPoint fThirdPoint;
    float fRadius = 0;
    CoordPoint fRadii; // v vertical, h horizontal
    float fStartAngle = 0; // bearings: clockwise from straight up
    float fEndAngle = 0;
    float fSweep = 0; // [0, 360)
    uint8_t fReversed = 0; // 1 while fSecondPoint is the moving end
    uint8_t fSweepFlag = 0; // cleared as the sweep starts
    int16_t fTakeDocumentPen = 0;
    float fRotation = 0; // of an elliptical arc about its centre
};

// The resize feedback record of arcs: what the first step of an angle drag sets up and the
// end exchange carried from step to step.
struct ResizeFeedbackParamsProtoArc : ResizeFeedbackParams {
    int32_t fArcType = 0; // the arc type it was set up for; 0 not yet
    CoordPoint fCenter;
    CoordRect fBox; // centre +- radii, grown by 1
    int32_t fSweep = 0;
    PenModel fPen;
    float fRotation = 0;
    CoordPoint fStartPoint;
    CoordPoint fEndPoint;
    uint8_t fDragsEnd = 0; // 0 the start point is dragged, 1 the end point
    float fRunningSweep = 0;
    uint8_t fExchanged = 0;
    // The angles the preview leaves behind, and the document's angle snap.
    LongArcSketcherBlock fArcBlock;
    int16_t fAngleSnap = 0;
};

// What an arc's Resize keeps to exchange on undo and redo, owned by the resize action.
struct ArcResizeState {
    CQLShape* fShape = nullptr; // the arc the state belongs to; null before the first resize
    CoordRect fExtents;
    // Unlinked copies: the state keeps positions, the arc keeps its links.
    DBPoint fCenter;
    DBPoint fVertices[3];
    float fStartAngle = 0;
    float fEndAngle = 0;
    float fAngle = 0;
    CoordPoint fRadii;
    // The new angles of an angle-handle drag, counter-clockwise from the horizontal axis.
    float fArcAngles[2] = {};
    bool fHasArcAngles = false; // clear: the offset of the handle decides
};

// Values typed into the size panel for shapes that take up to six of them (three points of a
// circle or an arc, or its angles and radii), with the current values beside them.
struct TypedResizeValueSet {
    double fVals[6] = {};
    double fCurrent[6] = {};
    bool fAbsolute = false;
};
