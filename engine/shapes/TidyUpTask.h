#pragma once

#include "engine/geometry/CoordPoint.h"

class CQLShape;
struct DBPoint;

// A task queued while linked vertices move, run by RunTidyUpTasks when the action ends. A task
// is made on the heap and joins the process-wide queue as it is constructed; the run deletes
// it.
class TidyUpTask {
public:
    TidyUpTask();
    virtual ~TidyUpTask();
    TidyUpTask(const TidyUpTask&) = delete;
    TidyUpTask& operator=(const TidyUpTask&) = delete;

    virtual void Run() = 0;

    TidyUpTask* fNext = nullptr;

private:
    friend void RunTidyUpTasks();
    friend void DiscardTidyUpTasks();
    bool fQueued = false;
};

// Lets one shape adjust itself to one of its vertices that moved: the run calls the shape's
// TidyUp with the vertex, the vertex's old positions (settled, latest; copied here, as the
// mover's copy does not outlive the move) and the number.
class TidyUpShape : public TidyUpTask {
public:
    TidyUpShape(CQLShape* shape, DBPoint* vertex, const void* oldPositions, long value);
    ~TidyUpShape() override;

    void Run() override;
    CQLShape* GetShape() const { return fShape; }

private:
    friend void ForgetTidyUpTasksOf(const CQLShape* shape);
    CQLShape* fShape;
    DBPoint* fVertex;
    CoordPoint fOld[2];
    bool fHasOld;
    long fValue;
};

// The tidy-up of a band shape: its attached measures refreshed as the plain shape's are, then
// a task that lets the shape follow the vertex.
TidyUpTask* RefreshAndQueueTidyUp(CQLShape* shape, DBPoint* vertex, void* data, long value);

// Commits every linked point, runs the queued tasks in passes until no pass moves a linked
// point, deletes them, and settles the outermost groups of the shapes they adjusted.
void RunTidyUpTasks();
// Called as a shape goes away: its waiting tasks stay queued but do nothing.
void ForgetTidyUpTasksOf(const CQLShape* shape);
// The number of tasks waiting.
long CountTidyUpTasks();
// Deletes the waiting tasks without running them (the shapes they name are going away).
void DiscardTidyUpTasks();
