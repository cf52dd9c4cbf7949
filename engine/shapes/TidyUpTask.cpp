/*
 * Keeps a linked queue of tasks and an index from shapes to their tasks. Constructing a task
 * enters it in the queue, and a shape task in the index too, while its destructor takes it out
 * again. A run repeats the tasks until the linked points rest, then empties the queue and
 * refreshes the groups concerned. A shape must be forgotten here before it is freed, or its tasks
 * would keep a dangling pointer.
 */
#include "engine/shapes/TidyUpTask.h"

#include "engine/shapes/CQLShape.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/LinkedPoint.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {
TidyUpTask* gQueue = nullptr;

// The shape tasks alive, by shape.
std::unordered_map<const CQLShape*, std::vector<TidyUpShape*>>& TasksByShape()
{
    // Allocated once and not freed, so that it outlives static objects whose destructors may still
    // reach it.
    static auto* tasks = new std::unordered_map<const CQLShape*, std::vector<TidyUpShape*>>();
    return *tasks;
}
} // namespace

TidyUpTask::TidyUpTask()
    : fNext(gQueue)
    , fQueued(true)
{
    // New tasks go to the front, so the latest one queued runs first.
    gQueue = this;
}

TidyUpTask::~TidyUpTask()
{
    if (!fQueued)
        return;
    // Deleted while still waiting: leave the queue.
    for (TidyUpTask** link = &gQueue; *link; link = &(*link)->fNext) {
        if (*link == this) {
            *link = fNext;
            break;
        }
    }
}

TidyUpShape::TidyUpShape(CQLShape* shape, DBPoint* vertex, const void* oldPositions, long value)
    : fShape(shape)
    , fVertex(vertex)
    , fHasOld(oldPositions != nullptr)
    , fValue(value)
{
    // The pointer must lead to two CoordPoints when it is not null.
    if (fHasOld) {
        const auto* old = static_cast<const CoordPoint*>(oldPositions);
        fOld[0] = old[0];
        fOld[1] = old[1];
    }
    if (fShape)
        TasksByShape()[fShape].push_back(this);
}

TidyUpShape::~TidyUpShape()
{
    if (!fShape)
        return;
    auto& byShape = TasksByShape();
    const auto it = byShape.find(fShape);
    if (it == byShape.end())
        return;
    std::erase(it->second, this);
    if (it->second.empty())
        byShape.erase(it);
}

void ForgetTidyUpTasksOf(const CQLShape* shape)
{
    auto& byShape = TasksByShape();
    if (byShape.empty())
        return;
    const auto it = byShape.find(shape);
    if (it == byShape.end())
        return;
    for (TidyUpShape* task : it->second) {
        // A null shape makes Run do nothing and keeps the destructor away from the index entry
        // erased below.
        task->fShape = nullptr;
        task->fVertex = nullptr;
    }
    byShape.erase(it);
}

void TidyUpShape::Run()
{
    if (fShape)
        fShape->TidyUp(fVertex, fHasOld ? fOld : nullptr, fValue);
}

long CountTidyUpTasks()
{
    long n = 0;
    for (TidyUpTask* t = gQueue; t; t = t->fNext)
        ++n;
    return n;
}

void DiscardTidyUpTasks()
{
    while (TidyUpTask* t = gQueue) {
        gQueue = t->fNext;
        // Already unlinked, so the destructor can skip its search of the queue.
        t->fQueued = false;
        delete t;
    }
}

void RunTidyUpTasks()
{
    // A guard object, so that the running flag is cleared even when a task throws.
    struct Running {
        Running() { SetTidyUpRunning(true); }
        ~Running() { SetTidyUpRunning(false); }
    } running;
    CommitAllLinkedPoints();
    do {
        // Cleared before each pass, so that the loop's test sees only movement from that pass.
        // Tasks stay queued meanwhile, because a point moved by one may require another to run
        // again.
        SetLinkedPointsMoved(false);
        for (TidyUpTask* t = gQueue; t; t = t->fNext)
            t->Run();
    } while (GetLinkedPointsMoved());

    // The vector keeps the order in which groups were met; the set makes each appear once, however
    // many of its members had tasks.
    std::vector<CQLShape*> groups;
    std::unordered_set<CQLShape*> seen;
    while (TidyUpTask* t = gQueue) {
        gQueue = t->fNext;
        t->fQueued = false;
        if (auto* task = dynamic_cast<TidyUpShape*>(t)) {
            // Null once the shape has been forgotten; such a task adds no group.
            CQLShape* shape = task->GetShape();
            CQLShape* owner = shape ? shape->GetOwner() : nullptr;
            if (owner) {
                CQLShape* outermost = owner->GetTopOwner();
                if (seen.insert(outermost).second)
                    groups.push_back(outermost);
            }
        }
        delete t;
    }
    for (CQLShape* group : groups) {
        // Invalidated before and after the extents change, so that both the old and the new area
        // are repainted.
        group->Invalidate();
        group->RecalcExtents();
        group->Invalidate();
    }
}

TidyUpTask* RefreshAndQueueTidyUp(CQLShape* shape, DBPoint* vertex, void* data, long value)
{
    // The qualified name calls CQLShape's own version even if the shape's class overrides it, so
    // an override may call this function without recursion.
    shape->CQLShape::CreateTidyUpTask(vertex, data, value);
    return new TidyUpShape(shape, vertex, data, value);
}
