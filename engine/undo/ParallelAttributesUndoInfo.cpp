/*
 * Applies parallel-line attributes in one of three forms, picked in Do: no walls means the
 * document's current attributes, the segment flag means some segments of one wall, and otherwise
 * whole walls are changed. The constructors capture the earlier state, and UndoRedo turns
 * fRestoring over and runs Do again. Each run ends with a notification and the tidy-up tasks.
 */
#include "engine/undo/ParallelAttributesUndoInfo.h"

#include "engine/core/CQLPNotificationCenter.h"
#include "engine/document/CDocument.h"
#include "engine/shapes/CQLWall.h"
#include "engine/shapes/TidyUpTask.h"

#include <utility>

ParallelAttributesUndoInfo::ParallelAttributesUndoInfo(CDocument* document,
    const std::vector<CQLWall*>& walls, const std::vector<ParallelAttr>& attributes, bool reset)
    : fWalls(walls)
    , fResetSegments(reset ? 1 : 0)
    , fTarget(document)
{
    for (size_t i = 0; i < fWalls.size(); ++i) {
        // A null wall still gets an entry in each vector, so one index fits them all.
        CQLWall* wall = fWalls[i];
        fOldAttributes.push_back(wall ? wall->fParallelAttr : ParallelAttr());
        // A wall beyond the end of the given attributes keeps its own: with three walls and two
        // sets, the third wall's new value is its old one.
        fNewAttributes.push_back(i < attributes.size() ? attributes[i] : fOldAttributes.back());
        fThicknessMaps.push_back(
            wall ? wall->GetSegmentThicknessOverrides() : std::map<int32_t, float>());
    }
}

ParallelAttributesUndoInfo::ParallelAttributesUndoInfo(
    CDocument* document, const ParallelAttr& attributes)
    : fTarget(document)
{
    fNewAttributes.push_back(attributes);
    fOldAttributes.push_back(document ? document->GetParallelAttr() : attributes);
}

ParallelAttributesUndoInfo::ParallelAttributesUndoInfo(
    CQLWall* wall, const std::set<int32_t>& segments, float thickness)
    : fWalls {wall}
    , fSegments(segments)
    , fSegmentForm(true)
    , fThickness(thickness)
{
    std::map<int32_t, float> map
        = wall ? wall->GetSegmentThicknessOverrides() : std::map<int32_t, float>();
    // emplace leaves existing entries alone: overrides {2: 4.0} with segments {2, 5} become {2:
    // 4.0, 5: -1}, so undo makes segment 5 follow the wall again.
    for (int32_t k : segments)
        map.emplace(k, -1.0f);
    fThicknessMaps.push_back(std::move(map));
}

void ParallelAttributesUndoInfo::Do()
{
    // A wall record built from an empty list lands here too, but its fNewAttributes is empty, so
    // the document is left alone.
    if (fWalls.empty()) {
        if (fTarget && !fNewAttributes.empty())
            fTarget->fAttributes.fParallelAttr = fNewAttributes.front();
    } else if (fSegmentForm) {
        if (CQLWall* wall = fWalls.front()) {
            if (fRestoring)
                wall->RestoreSegmentThicknesses(fThicknessMaps.front());
            else
                wall->SetSegmentThickness(
                    std::vector<int32_t>(fSegments.begin(), fSegments.end()), fThickness);
        }
    } else {
        // Earlier segment thicknesses are handed over only when restoring; a first run or a redo
        // passes an empty map.
        static const std::map<int32_t, float> none;
        for (size_t i = 0; i < fWalls.size(); ++i) {
            if (CQLWall* wall = fWalls[i])
                wall->RestoreParallelAttributes(
                    fNewAttributes[i], fRestoring ? fThicknessMaps[i] : none, fResetSegments != 0);
        }
    }
    CQLPNotificationCenter::GetInstance()->PostNotification(
        "ParallelAttributesDidChangedNotification", fTarget, nullptr);
    RunTidyUpTasks();
}

void ParallelAttributesUndoInfo::UndoRedo()
{
    // The segment form has no attribute vectors to swap; fRestoring alone chooses between the
    // saved map and the new thickness.
    if (!fSegmentForm)
        std::swap(fOldAttributes, fNewAttributes);
    fRestoring = fRestoring ? 0 : 1;
    Do();
}
