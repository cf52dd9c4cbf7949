/*
 * Moves the selection through a drag action and takes the move back by negating its offsets. The
 * constructor copies the points before Do moves anything, so the record must be built first.
 */
#include "engine/undo/AlignmentUndoInfo.h"
#include "engine/undo/UndoSupport.h"

#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/TidyUpTask.h"

AlignmentUndoInfo::AlignmentUndoInfo(Layer* layer, const CoordPoint* offset)
    : UndoInfo(layer)
    , fAction(layer, offset ? *offset : CoordPoint())
{
    for (CQLShape* shape : fShapes) {
        const long n = shape->GetNumShapePoints();
        for (long i = 0; i < n; ++i) {
            fPoints.push_back(shape->GetShapePoint(i));
            const DBPoint* p = shape->GetShapeDBPointConst(i);
            if (p && p->IsLinked())
                fHasLinkedPoints = true;
        }
    }
    // Without linked points the negated offset is the whole undo, so the copies are dropped.
    if (!fHasLinkedPoints) {
        fPoints.clear();
        fPoints.shrink_to_fit();
    }
}

void AlignmentUndoInfo::Do()
{
    fAction.ApplyToSelection();
    RunTidyUpTasks();
}

void AlignmentUndoInfo::UndoRedo()
{
    ReselectShapes(fLayer, &fShapes);
    fAction.NegateOffsets();
    Do();
    if (fDone && fHasLinkedPoints) {
        size_t k = 0;
        for (CQLShape* shape : fShapes) {
            const long n = shape->GetNumShapePoints();
            // The index k runs on across shapes, so this walk must follow the constructor's order.
            for (long i = 0; i < n && k < fPoints.size(); ++i)
                shape->SetShapePoint(i, fPoints[k++]);
            shape->RecalcExtents();
        }
    }
    RunTidyUpTasks();
    UndoInfo::UndoRedo();
}
