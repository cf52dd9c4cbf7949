#pragma once

#include "engine/dimensions/CQLAssocDim.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/shapes/DBPoint.h"

#include <cstdint>

// The centre mark (71) of a circle, ellipse or arc: a cross at the centre and four centre
// lines along the marked shape's axes, turned by the shape's angle. It shows no text.
class CQLCenterDim : public CQLAssocDim {
public:
    // The drawn and tested lengths, in model units.
    struct Lengths {
        float len = 0;
        float gap = 0;
        float ext = 0;
    };

    CQLCenterDim();
    CQLCenterDim(const CQLCenterDim& other);
    CQLCenterDim(LStream* stream, int type);
    // The other platform's record.
    CQLCenterDim(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLCenterDim() override;

    long GetNumShapePoints() override;
    DBPoint* GetShapeDBPoint(long i) override;
    const DBPoint* GetShapeDBPointConst(long i) override;
    void SetShapeDBPoint(long i, const DBPoint& point) override;
    CoordPoint GetRotationCenter() override;
    void Offset(const CoordPoint& delta) override;
    void ScaleGeometry(const LongRatio& ratio, double factor) override;
    void Map(MapAction* action) override;
    bool Flip(FlipAction* action) override;
    void MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b) override;
    void Rotate(RotateAction* action) override;
    CQLShape* Clone(DuplicateAction* action) override;
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;
    void RecalcExtents() override;
    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    // 1 the centre, 2 and 3 left and right on the curve, 4 and 5 above and below.
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    TidyUpTask* CreateTidyUpTask(DBPoint* vertex, void* data, long value) override;
    void TidyUp(DBPoint* vertex, void* data, long value) override;
    void WriteData(LStream* stream) override;

    // The standard's cross length, gap and extension for the layer.
    Lengths GetLengths() const;
    // p turned about the centre by the shape's angle.
    CoordPoint Turned(const CoordPoint& p) const;

    DBPoint fCenterPoint;
    CoordPoint fRadii; // v: vertical radius, h: horizontal radius
    int64_t fCenterReserved = 0;
};
