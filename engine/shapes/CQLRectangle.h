#pragma once

#include "engine/shapes/CQLRectangleCommon.h"

struct LongEllipSketchBlock;

// The rectangle, possibly turned: type 9 resizes symmetrically about its centre, type 10 from
// the dragged side.
class CQLRectangle : public CQLRectangleCommon {
public:
    static constexpr int32_t kCentredTypeId = 9;
    static constexpr int32_t kTypeId = 10;
    // The bytes of the class data after the filled-shape header.
    static constexpr int32_t kRecordSize = 136;

    explicit CQLRectangle(int type = kCentredTypeId);
    // Unlinked: the corners are copies at their current positions without their links.
    CQLRectangle(const CQLRectangle& other, bool unlinked = true);
    explicit CQLRectangle(const LongEllipSketchBlock& block);
    CQLRectangle(LStream* stream, int type);
    CQLRectangle(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);

    DBPoint* GetDatumVertex(int* kind) override;
    long GetNumShapePoints() override;
    CoordPoint GetShapePoint(long i) override;
    void SetShapePoint(long i, const CoordPoint& p) override;
    DBPoint* GetShapeDBPoint(long i) override;
    const DBPoint* GetShapeDBPointConst(long i) override;
    void SetShapeDBPoint(long i, const DBPoint& point) override;
    void CopyFrom(CQLShape* other) override;
    double GetArea() override;
    bool HasArea() override;
    double GetPerimeter() override;
    bool HasPerimeter() override;
    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    bool IsClosed() override;
    void WriteData(LStream* stream) override;
    CQLShape* Clone(DuplicateAction* action) override;
    bool Flip(FlipAction* action) override;
    void Map(MapAction* action) override;
    void MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b) override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    bool HitTestOutline(const CoordPoint& p, ApplyParams* hit) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
    bool Resize(ResizeAction* action) override;
    void IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;
    void IntersectionsWithEllipse(const CoordPoint& centre, const CoordPoint& radii, float angle,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;
    bool FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode) override;
    void InsertVertex(std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint) override;
    void DeleteVertex(std::vector<CQLShape*>& result, const CoordPoint& p) override;
    TidyUpTask* CreateTidyUpTask(DBPoint* vertex, void* data, long value) override;
    void TidyUp(DBPoint* vertex, void* data, long value) override;
    bool FindEdgeAtPoint(const CoordPoint& p, CoordPoint* start, CoordPoint* end, long* startIndex,
        long* endIndex) override;
    void ClearDatumVertex() override;

    // Handles 2 and 8, 3 and 7, 4 and 6 exchanged while the corners run in mirrored order.
    virtual int GetEffectiveHandle(int handle);
    bool CornersMirrored();

    int64_t fRectReserved = 0;

protected:
    bool HitsEdge(const CoordPoint& p, int a, int b);
    // Saves the box into the record, or takes the saved box back when it is this shape's.
    bool SwapSavedState(ResizeParams& params);
    void SaveState(ResizeParams& params);
    // The box a drag of the record's handle gives, unturned, about the old centre.
    CoordRect NewBox(const ResizeParams& params, int handle, const CoordPoint& offset);
    // Sets the corners to the box's, turned by the shape's angle about the centre of corners
    // a and c.
    void SetCornersFromBox(const CoordRect& box, int a, int c);

private:
    void ReadCorners(LStream* stream);
};
