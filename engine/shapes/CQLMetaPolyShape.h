#pragma once

#include "engine/geometry/TDynamicArray.h"
#include "engine/shapes/CQLFillShape.h"

class CQLPolygonShape;

// One filled outline made of lines, polygons, curves and arcs joined end to end (type 53).
// Its members stay shapes of the layer, owned by it as a group's are; the chain members come
// first in chain order, then the closed extra members.
class CQLMetaPolyShape : public CQLFillShape {
public:
    static constexpr int32_t kTypeId = 53;
    // ConvertToPolygon refuses outlines of more points.
    static constexpr int64_t kMaxPolygonPoints = 64000000;

    CQLMetaPolyShape();
    // The same members (not copies).
    CQLMetaPolyShape(const CQLMetaPolyShape& other);
    // A member count that is negative or cannot fit in the stream throws -19.
    CQLMetaPolyShape(LStream* stream, int type);
    CQLMetaPolyShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLMetaPolyShape() override;

    void SetClosed(bool closed);
    long GetExtraCount() const { return fExtraCount; }
    // Sorts the members into a chain; whether any member is left.
    bool ChainMembers();
    // A new polygon of the chain's outline; null when a member is not a line or open polygon,
    // when there are extra members, or when the outline would be too long.
    CQLPolygonShape* ConvertToPolygon();
    CoordPoint GetChainStartPoint();
    void OrientMembers();
    void AppendMember(CQLShape* shape);
    void RemoveShapeAt(long i);

    // Whether a shape may join a chain, and whether it counts as closed.
    static bool IsChainableMember(CQLShape* shape);
    static bool IsClosedShapeKind(CQLShape* shape);

    void PrepareForDelete(Layer* layer) override;
    void Offset(const CoordPoint& delta) override;
    DBPoint* GetDatumVertex(int* kind) override;
    CoordPoint GetDatumCenter(int* kind) override;
    CoordRect ComputeExtents() override;
    void RecalcExtents() override;
    void SetPenModel(const PenModel& pen, Layer* layer = nullptr) override;
    long GetNumShapePoints() override;
    CoordPoint GetShapePoint(long i) override;
    void SetShapePoint(long i, const CoordPoint& p) override;
    bool IsContainer() override;
    long GetShapeCount() override;
    void SetShapeCount(long count) override;
    CQLShape* GetShape(long i) override;
    void SetShape(long i, CQLShape* shape) override;
    void RemoveShape(CQLShape* shape) override;
    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    void AddOutlineToRegion(IS* is, BezierPathOptions* options) override;
    bool HitTestOutline(const CoordPoint& p, ApplyParams* hit) override;
    bool IsClosed() override;
    void WriteData(LStream* stream) override;
    double GetArea() override;
    bool HasArea() override;
    double GetPerimeter() override;
    bool HasPerimeter() override;
    CQLShape* Clone(DuplicateAction* action) override;
    bool Flip(FlipAction* action) override;
    void Map(MapAction* action) override;
    void MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b) override;
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;
    bool Resize(ResizeAction* action) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    void Rotate(RotateAction* action) override;
    CoordPoint GetRotationCenter() override;
    void IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;
    void IntersectionsWithEllipse(const CoordPoint& centre, const CoordPoint& radii, float angle,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;
    CRect GetRotatedBounds(IS* is, float angle) override;

    CoordPoint fRefPoint;
    uint8_t fClosed = 0;
    int32_t fChainCount = 0;
    int32_t fExtraCount = 0;
    int64_t fReserved = 0;
    uint8_t fReservedByte = 0;
    int16_t fReservedShort = 0;
    TDynamicArray<CQLShape*> fMembers;

private:
    bool Meet(const CoordPoint& a, const CoordPoint& b);
    // The chain's outline into the imaging system's path, every member continuing it.
    void FillPass(IS* is);
    void OutlinePass(IS* is, bool outlineMode);
    // The closed outline's area, or its length.
    double MeasureOutline(bool area);
    template <class F> void WithOwnAttributes(CQLShape* member, F&& f);
    // f(member, index) for each chain member present, with its own attributes.
    template <class F> void ForEachChainMember(F&& f);
};
