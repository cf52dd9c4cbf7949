#pragma once

#include "engine/shapes/CParallelMixIn.h"
#include "engine/shapes/CQLFillShape.h"
#include "engine/shapes/CQLWallSegment.h"
#include "engine/shapes/PolygonLoops.h"

#include <functional>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

struct ParallelLineSketchBlock;

// The architectural wall, type 103: straight segments meeting at nodes, each a band of the
// wall's thickness or its own. The band fill paints the bodies; the shape's own fill paints the
// rooms, the closed cycles of segments. Shape points: the nodes, then four corner vertices per
// segment.
class CQLWall : public CQLFillShape, public CParallelMixIn {
public:
    static constexpr int32_t kTypeId = 103;

    CQLWall();
    CQLWall(const CQLWall& other);
    explicit CQLWall(const ParallelLineSketchBlock& sketch);
    // Throws -19 for a short record or counts that cannot fit, -50 for a node number out of
    // range.
    CQLWall(LStream* stream, int type);
    ~CQLWall() override;

    // 103 reads a wall; 101 and 100 read a parallel polygon or line and convert it; else null.
    static CQLWall* CreateWall(LStream* stream, int type);
    static CQLWall* CreateWallFromLegacyStream(int type, LStream* stream, const void* colorTable,
        uint64_t colorCount, const DashStyle* dashTable, uint64_t dashCount);
    // A wall from a parallel line (100) or parallel polygon (101); null for other shapes.
    static CQLWall* CreateFromParallelShape(CQLShape* shape);

    // --- Shape interface
    void Offset(const CoordPoint& delta) override;
    DBPoint* GetDatumVertex(int* kind) override;
    CoordPoint GetDatumCenter(int* kind) override;
    CoordRect ComputeExtents() override;
    void RecalcExtents() override;
    void SetPenEndCap1(int code) override;
    void SetPenEndCap2(int code) override;
    void EnumerateFillModels(const FillModelCallback& callback) override;
    void GetAttributes(ShapeAttributes* attributes) override;
    void SetAttributes(const ShapeAttributes& attributes, Layer* layer) override;
    long GetNumShapePoints() override;
    CoordPoint GetShapePoint(long i) override;
    void SetShapePoint(long i, const CoordPoint& p) override;
    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    bool IsClosed() override;
    void WriteData(LStream* stream) override;
    bool SupportsAttribute(int kind) override;
    void CopyFrom(CQLShape* other) override;
    DBPoint* GetShapeDBPoint(long i) override;
    const DBPoint* GetShapeDBPointConst(long i) override;
    void SetShapeDBPoint(long i, const DBPoint& point) override;
    double GetArea() override;
    bool HasArea() override;
    double GetPerimeter() override;
    bool HasPerimeter() override;
    CQLShape* Clone(DuplicateAction* action) override;
    bool Flip(FlipAction* action) override;
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;
    void Map(MapAction* action) override;
    void MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b) override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
    bool Resize(ResizeAction* action) override;
    void Rotate(RotateAction* action) override;
    CoordPoint GetRotationCenter() override;
    void IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;
    void IntersectionsWithEllipse(const CoordPoint& centre, const CoordPoint& radii, float angle,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;
    bool FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode) override;
    void InsertVertex(std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint) override;
    void DeleteVertex(std::vector<CQLShape*>& result, const CoordPoint& p) override;
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    TidyUpTask* CreateTidyUpTask(DBPoint* vertex, void* data, long value) override;
    void TidyUp(DBPoint* vertex, void* data, long value) override;
    bool FindEdgeAtPoint(const CoordPoint& p, CoordPoint* start, CoordPoint* end, long* startIndex,
        long* endIndex) override;

    virtual bool HitEdge(const CoordPoint& p, CoordPoint* start, CoordPoint* end, bool* found);
    virtual long GetNodeCount();

    FillModel GetWallFillModel() const { return fParallelAttr.fFillModel; }
    void SetWallFillModel(const FillModel& fill);
    float GetWallOpacity() const { return fParallelAttr.fFillModel.fOpacity; }
    void SetWallOpacity(float opacity);
    void SetWallFillIndex(int index) { fParallelAttr.fFillModel.fFillIndex = index; }
    void SetWallFillType(int type) { fParallelAttr.fFillModel.fFillType = type; }

    // --- Segments and joins
    // Edges, joins, open ends and outline links from the nodes; the rooms when asked; the
    // corner vertices refreshed unless asked to keep them.
    void Rebuild(bool findRooms, bool keepCorners = false);
    void JoinNode(WallNode* node);
    void JoinPair(WallNode* node, CQLWallSegment* a, CQLWallSegment* b, bool inner);
    void StepJoin(WallNode* node, CQLWallSegment* a, CQLWallSegment* b, const LineEquation& g,
        const LineEquation& i);
    void LinkOutline(WallNode* node, bool closedEnd);
    // The node's segments by angle, each as its (side A, side B) corners; with all false a node
    // of two segments gives only the first.
    void WalkSegmentsAround(WallNode* node, bool all,
        const std::function<void(CQLWallSegment*, WallCorner*, WallCorner*)>& visitor);

    // --- Rooms, drawing and outline
    void FindRooms();
    // (from, to, kind, adjust): kind 0 opens a polyline, 1 continues, 2 ends it, 3 is a single
    // edge; adjust 1 for outline edges, 0 for seams.
    using OutlineVisitor = std::function<void(WallCorner*, WallCorner*, int, int)>;
    void WalkOutline(const OutlineVisitor& visitor);
    const std::vector<PolygonLoops>& GetRooms() const { return fRooms; }

    // --- Editing
    WallNode* AppendFromSketch(const std::vector<CoordPoint>& points, bool closed, double width,
        WallNode* start);
    WallNode* AppendSketchedSegments(const ParallelLineSketchBlock& sketch, bool connect);
    WallNode* FindOrSplitAtPoint(const CoordPoint& p);
    void ConnectSegmentAtPoint(CQLWall* other, WallNode* node, const CoordPoint& p);
    void AppendCopy(const std::vector<CQLWallSegment*>& segments, const std::vector<WallNode*>& nodes);
    // A new wall without the node, or null when the node has more than two segments.
    CQLWall* DeleteNode(long index);
    void DeleteSegment(long index, std::vector<CQLWall*>& result);
    void NormalizeThickness();
    void SetSegmentThickness(const std::vector<int32_t>& segments, double thickness);
    void RestoreSegmentThicknesses(const std::map<int32_t, float>& thicknesses);
    std::map<int32_t, float> GetSegmentThicknessOverrides() const;
    double GetCommonSegmentThickness() const;
    double GetCommonSegmentThickness(const std::vector<int32_t>& segments) const;
    void RestoreParallelAttributes(
        const ParallelAttr& attr, const std::map<int32_t, float>& thicknesses, bool reset);
    void SelectSegment(int32_t number, bool extend);
    void DeselectSegment(int32_t number);
    void ClearSegmentSelection();
    const std::unordered_set<int32_t>& GetSelectedSegments() const { return fSelectedSegments; }
    int32_t FindSegmentAtPoint(const CoordPoint& p);
    bool HasSingleSegment() const { return fSegments.size() == 1; }

    bool SegmentHit(CQLWallSegment* segment, const CoordPoint& p);
    long NodeIndex(const WallNode* node) const;
    long SegmentIndex(const CQLWallSegment* segment) const;
    WallNode* AddNode(const DBPoint& vertex);
    CQLWallSegment* AddSegment(WallNode* start, WallNode* end, float thickness);

    std::vector<std::unique_ptr<CQLWallSegment>> fSegments;
    std::vector<std::unique_ptr<WallNode>> fNodes;
    std::vector<WallNode*> fOpenEnds;
    std::vector<PolygonLoops> fRooms;
    std::unordered_set<int32_t> fSelectedSegments;

private:
    void ReadRecord(LStream* stream);
    void JoinReachableNodes(CQLWallSegment* from);
    void AddCorner(WallNode* node, CQLWallSegment* a, CQLWallSegment* b, const CoordPoint& p);
    void BuildRoom(const std::vector<WallNode*>& cycle);
    void RemoveSegment(CQLWallSegment* segment);
    void RemoveNode(WallNode* node);
    void MoveNodesForHandle(int handle, const CoordPoint& offset);
};

// Installs the wall's node count for the link records of older files.
void InstallWallNodeCountQuery();
