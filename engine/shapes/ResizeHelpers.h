#pragma once

#include "engine/geometry/CRect.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/LongRatio.h"

#include <cstdint>

class CQLShape;
struct ResizeFeedbackParams;

// Box handles, numbered clockwise from the top side; odd numbers are sides, even corners.
enum : int16_t {
    kHandleTop = 1,
    kHandleTopRight = 2,
    kHandleRight = 3,
    kHandleBottomRight = 4,
    kHandleBottom = 5,
    kHandleBottomLeft = 6,
    kHandleLeft = 7,
    kHandleTopLeft = 8,
};

// The snap grid of a resize: 8 bytes the snapping does not read, then the step as a ratio.
struct SnapGrid {
    uint8_t fUnused[8] = {};
    int32_t fNumerator = 0;
    int32_t fDenominator = 0;
};

// What a box shape had before a resize, so that the same record applied again swaps back.
struct SavedBoxState {
    CQLShape* fShape = nullptr; // none saved
    CoordRect fExtents;
    CoordPoint fCorners[4];
    float fAngle = 0;
    CoordPoint fCornerSize;
    CRect fSourceRect; // a bitmap's shown part
};

// The segment of a Bezier that a handle drag changes and the segment beside it, filled when
// the drag begins (ResizeFeedbackParamsBezier::Setup). The smooth flag lets the opposite handle
// of the dragged one follow it; the reference offset and the saved opposite position make the
// same record undo and redo.
struct BezierNeighbourhoodBlock {
    int64_t fFirstIndex = 0; // the first point of the first segment
    CoordPoint fSegment[4];
    CoordPoint fNeighbour[3]; // after its first anchor
    uint8_t fConstrain = 0;
    uint8_t fNoNeighbour = 0;
    uint8_t fSmooth = 0;
    uint8_t fValid = 0; // set by Setup
    CoordPoint fReferenceOffset;
    CoordPoint fOpposite; // the opposite handle's other position
};

// The part of a resize that the shapes read and write.
struct ResizeParams {
    int16_t fHandle = 0; // 1 to 8, or -1: the shape chooses
    CoordPoint fOffset; // the drag vector
    uint8_t fConstrain = 0; // Shift held as the drag began
    uint8_t fSnap = 0; // the grid applies
    uint8_t fCrop = 0; // a bitmap crops while the constrain flag is set too
    SnapGrid fGrid;
    // What a container's first application caches, so that undo and redo map back and forth.
    CQLShape* fCachedShape = nullptr;
    CoordRect fOldBox;
    CoordRect fNewBox;
    uint8_t fSignedMapping = 0;
    LongRatio fMapState {1, 1};
    SavedBoxState fSavedBox;
    // How many consecutive records a typed resize filled, this one first.
    int16_t fEntryCount = 1;
    // Specific Beziers: the neighbourhood of the dragged point.
    BezierNeighbourhoodBlock fBezier;
};

struct DoublePoint {
    double x = 0;
    double y = 0;
};

// Sizes typed into the position panel: a point, a percentage and whether they are absolute.
struct TypedResizeValues {
    DoublePoint fPoint;
    double fPercent = 0;
    bool fAbsolute = false;
    // Rounded rectangles: the corner radius (the horizontal one for elliptical corners) and the
    // vertical radius of elliptical corners; absolute values count from the shape's own.
    double fCornerValues[2] = {};
    // How many records the resize record pointer addresses; shapes fill at most this many.
    int fRecordCapacity = 1;
};

// The new box of a (possibly rotated) box shape whose box is spanned by p and q, for a drag of
// the handle by offset.
void ComputeResizeRect(CoordRect* out, CQLShape* shape, int handle, const CoordPoint& offset,
    CoordPoint p, CoordPoint q, bool symmetric, bool proportional, bool rotateCorners);
// The new box of a container (box, or its extents when null) for a dragged handle. A result
// without width or height gives the box unchanged.
void ComputeResizeTransform(CQLShape* shape, int handle, const CoordPoint& offset,
    const CoordRect* box, CoordRect* out, bool normalise, bool proportional);
// A container's Resize: maps it from its old box into the new one; applied again it maps
// back, and again forward.
void ResizeShapeByMap(CQLShape* shape, ResizeParams* record);
// A container's DrawResizeFeedback: the new box's size through the record's callback, else the
// box as a hairline on the record's imaging system.
void DrawResizeFeedbackByMap(CQLShape* shape, ResizeFeedbackParams* feedback);
// A container's ApplyResizeParams: turns typed values into a handle and an offset.
bool ApplyResizeParamsByMap(CQLShape* shape, ResizeParams* record, const DoublePoint& current,
    const TypedResizeValues& values);
// The drag of typed values: absolute ones are a position the drag runs to from current.
CoordPoint TypedResizeOffset(const TypedResizeValues& values, const DoublePoint& current);
// out = p + the polar vector (length, angle) - q; nothing when a point is missing.
void OffsetPointPolar(
    CoordPoint* out, const CoordPoint* p, const CoordPoint* q, float length, float angle);
void ResizeHook(void* a, void* b, void* c);
