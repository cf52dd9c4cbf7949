#pragma once

#include "engine/stream/ParallelAttr.h"
#include "engine/undo/BaseUndoInfo.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class CDocument;
class CQLWall;

// A change of the parallel-line attributes of walls, of the document's current ones, or of
// the thickness of some segments of one wall. Undo puts the earlier attributes back together
// with each segment's own thickness; redo applies the change again.
class ParallelAttributesUndoInfo : public BaseUndoInfo {
public:
    // The selected walls, one new set of attributes each; reset: every segment follows the
    // wall's thickness again.
    ParallelAttributesUndoInfo(CDocument* document, const std::vector<CQLWall*>& walls,
        const std::vector<ParallelAttr>& attributes, bool reset);
    // The document's current parallel-line attributes.
    ParallelAttributesUndoInfo(CDocument* document, const ParallelAttr& attributes);
    // Some segments of one wall get a thickness of their own.
    ParallelAttributesUndoInfo(CQLWall* wall, const std::set<int32_t>& segments, float thickness);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Parallel Attributes"; }

    std::vector<CQLWall*> fWalls; // not owned
    std::vector<ParallelAttr> fOldAttributes;
    std::vector<ParallelAttr> fNewAttributes;
    // Per wall: segment index to its own thickness (-1: it follows the wall).
    std::vector<std::map<int32_t, float>> fThicknessMaps;
    std::set<int32_t> fSegments;
    bool fSegmentForm = false;
    float fThickness = 0;
    uint8_t fRestoring = 0;
    uint8_t fResetSegments = 0;
    CDocument* fTarget = nullptr; // the sender of the notification; null in the segment form
};
