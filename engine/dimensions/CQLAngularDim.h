#pragma once

#include "engine/dimensions/CQLAssocDim.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/shapes/DBPoint.h"

#include <cstdint>

class CQLEArcShape;
struct AngDimSketchPB;
struct TypedResizeValueSet;

// The angle between two lines (72; files may carry 88): an arc about the vertex through the
// anchor, witness lines out from the lines, arrowheads and the angle as text. The layout lives
// in AngDimSketchPB; the shape stores and draws it.
class CQLAngularDim : public CQLAssocDim {
public:
    static constexpr int kDefiningPointType = 0x81;
    static constexpr int kVertexPointType = 0x91;

    CQLAngularDim();
    CQLAngularDim(const CQLAngularDim& other);
    CQLAngularDim(LStream* stream, int type);
    // The other platform's record.
    CQLAngularDim(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLAngularDim() override;

    // Lays the dimension out again from its lines, vertex and anchor.
    static void RebuildGeometry(CQLAngularDim* dimension);

    // Strokes the arc shape's circle in whole degrees.
    virtual void DrawArcShape(CQLEArcShape* arc, IS* is, RedrawParams* params);

    long GetNumShapePoints() override;
    DBPoint* GetShapeDBPoint(long i) override;
    const DBPoint* GetShapeDBPointConst(long i) override;
    void SetShapeDBPoint(long i, const DBPoint& point) override;
    CoordPoint GetRotationCenter() override;
    DBPoint* GetDatumVertex(int* kind) override;
    CoordPoint GetDatumCenter(int* kind) override;
    // The datum flag lives on the line points, the anchor or the vertex.
    bool FindDatumVertex(CoordPoint* point, int* kind) override;
    bool MarkDatumVertex(const CoordPoint& p) override;
    void ClearDatumVertex() override;
    void Offset(const CoordPoint& delta) override;
    void ScaleGeometry(const LongRatio& ratio, double factor) override;
    void Map(MapAction* action) override;
    bool Flip(FlipAction* action) override;
    void MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b) override;
    void Rotate(RotateAction* action) override;
    CQLShape* Clone(DuplicateAction* action) override;
    void SetPenWidth(float width) override;
    bool FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode) override;
    TidyUpTask* CreateTidyUpTask(DBPoint* vertex, void* data, long value) override;
    // Refits the dimension to the two lines its line points follow.
    void TidyUp(DBPoint* vertex, void* data, long value) override;
    void RecalcExtents() override;
    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    // 3 and 4 the arc ends, 1 and 2 the line points, 5 the vertex, 10 the text.
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    // Typed angles of the first and second line (x and y); the radius stays.
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;
    // Values 0 and 1 the angles of the lines (handles 1 and 2), 2 the radius (handle 3). A value
    // counts when it is more than 1/32 from the current one (absolute) or from 0. Fills one
    // record per value that counts, at most capacity, and answers how many.
    int ApplyResizeValues(ResizeParams* records, int capacity, const TypedResizeValueSet& values);
    // Refused for a linked line point's handle. The record's offset becomes the move the
    // handle made, so that the reversed record puts it back.
    bool Resize(ResizeAction* action) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
    void WriteData(LStream* stream) override;


    // The reflex choice of a dimension of exactly 180 degrees.
    bool IsReflexMarked() const { return fReflexMark.IsDatumVertex(); }
    void SetReflexMarked(bool reflex);

    DBPoint fLinePoint1;
    DBPoint fLinePoint2;
    DBPoint fArcEnd1;
    DBPoint fArcEnd2;
    DBPoint fAnchor;
    DBPoint fReflexMark;
    DBPoint fVertex;
    DBPoint fWitness1Start, fWitness1End;
    DBPoint fWitness2Start, fWitness2End;
    float fRadius = 0;
    float fArcStart = 0;
    float fArcSweep = 0;
    int16_t fArcKind = 0;
    float fArc2Start = 0;
    float fArc2Sweep = 0;
    int16_t fArc2Kind = 0;
    int64_t fAngularReserved = 0;

protected:
    // The text box follows the new font.
    void FontDidChange() override;

private:
    struct Sweeps {
        float sweep, sweep2;
        int16_t kind2;
    };
    // A dimension of exactly 180 degrees whose pieces changed in the rebuild after an edit.
    bool HalfTurnChanged(const Sweeps& before) const;
    DBPoint* PointAt(int i);
    // Moves a handle of a block loaded from this dimension; false for a linked line point's.
    bool MoveBlockHandle(AngDimSketchPB& block, int handle, const CoordPoint& offset,
        bool invertReflex, bool segmentsForEveryHandle);
    void SetPointTypes();
};

// An arc's sweep in whole degrees for drawing: start rounded, sweep = end - start rounded and
// brought below one turn. False when the angles cannot be drawn (not finite or out of range).
bool WholeDegreeArc(float startAngle, float endAngle, int& start, int& arc);
