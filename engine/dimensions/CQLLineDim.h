#pragma once

#include "engine/dimensions/CQLAssocDim.h"
#include "engine/shapes/DBPoint.h"

#include <cstdint>

struct LineDimSketchCommon;

// The horizontal (65), vertical (66), aligned (67), perpendicular (68), radius (69) and
// diameter (70) dimensions. Thirteen points carry the geometry: 0 and 1 the defining points
// (radial: the centre), 2 the location, 3-4 and 5-6 the witness lines, 7-8 the dimension
// line, 9-10 the leader and 11-12 the shoulder. Only the defining points and the location
// are edited; the rest is laid out again from them.
class CQLLineDim : public CQLAssocDim {
public:
    static constexpr int kPointCount = 13;
    static constexpr int kLaidOutPointType = 129;

    explicit CQLLineDim(int kind);
    CQLLineDim(const CQLLineDim& other);
    CQLLineDim(LStream* stream, int type);
    // The other platform's record.
    CQLLineDim(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLLineDim() override;

    bool IsRadial() const { return fShapeType == 69 || fShapeType == 70; }

    long GetNumShapePoints() override;
    DBPoint* GetShapeDBPoint(long i) override;
    const DBPoint* GetShapeDBPointConst(long i) override;
    void SetShapeDBPoint(long i, const DBPoint& point) override;
    CoordPoint GetShapePoint(long i) override;
    void SetShapePoint(long i, const CoordPoint& p) override;
    DBPoint* GetDatumVertex(int* kind) override;
    CoordPoint GetDatumCenter(int* kind) override;
    bool FindDatumVertex(CoordPoint* point, int* kind) override;
    bool MarkDatumVertex(const CoordPoint& p) override;
    void ClearDatumVertex() override;
    void Offset(const CoordPoint& delta) override;
    CoordRect ComputeExtents() override;
    void RecalcExtents() override;
    void SetPenWidth(float width) override;
    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    void WriteData(LStream* stream) override;
    int ReadExtraData(ShapeReaderContext* context) override;
    CQLShape* Clone(DuplicateAction* action) override;
    bool Flip(FlipAction* action) override;
    void Rotate(RotateAction* action) override;
    void Map(MapAction* action) override;
    void MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b) override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    bool FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode) override;
    // 1 and 2 the unlinked defining points of linear kinds, 3 and 4 the dimension line's ends,
    // 10 the text (a corner of its box).
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    bool Resize(ResizeAction* action) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
    // The typed value (current in current.x, requested in the values' point x) as a handle
    // move.
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;
    void ScaleGeometry(const LongRatio& ratio, double factor) override;
    CoordPoint GetRotationCenter() override;
    TidyUpTask* CreateTidyUpTask(DBPoint* vertex, void* data, long value) override;
    void TidyUp(DBPoint* vertex, void* data, long value) override;

    // Refits the dimension from its own points through a sketch block.
    static void RebuildGeometry(CQLLineDim* dimension);
    // The text angle (90 for 66, the measured direction for 67 to 70, else 0), also stored
    // as the shape's angle.
    static float GetTextAngle(CQLLineDim* dimension);
    // Measures, formats and stores the value text; nothing while the label is shown.
    static void UpdateValueText(CSurfaceManager* layer, CQLLineDim* dimension);
    // The whole-text rectangle, laid out for the layer.
    static CoordRect ComputeTextRect(CQLLineDim* dimension, CSurfaceManager* layer);
    // After the document's units changed.
    static void ChangeUnits(CQLLineDim* dimension, CSurfaceManager* layer, int unitCode);

    DBPoint fPoints[kPointCount];
    // The defining points the location and the laid-out points were last fitted to (in
    // memory only): when linked ends move, the location keeps its place relative to them.
    CoordPoint fFittedEnds[2];
    bool fStoredFlag = true;
    double fStoredValue = 0;
    int64_t fLineReserved = 0;

    // Moves the handle (codes of EnumerateHandles) by the offset and refits.
    void MoveHandle(int handle, const CoordPoint& offset);

protected:
    // The text box follows the new font.
    void FontDidChange() override;

private:
    void Refit(CSurfaceManager* layer);
    // Takes the location along with ends that moved away from where it was fitted: its offset
    // from the measured points is kept, and its place along the line (between the ends, in
    // proportion; beyond one, at the same distance from it).
    void FollowFittedEnds();
    // The same for a radial dimension whose line ends moved from the given points.
    void FollowRadialEnds(const CoordPoint& start, const CoordPoint& end);
};

// Copies a laid-out block into the dimension: kind, pen, angle, font, format, standard,
// rectangles, value, points and texts.
void ApplySketchBlock(const LineDimSketchCommon& block, CQLLineDim* dimension);
