#pragma once

#include "app/tools/framework/QLModalMouseSketcherTool.h"
#include "engine/geometry/CoordPoint.h"

#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>

class CDocument;
class GraphicsContext;
class Layer;
struct LineDimSketchCommon;
struct PenModel;

// The base of the dimension tools: the user clicks points in turn and between clicks the
// tool follows the mouse with the button up. It keeps the step of the current dimension, the
// prompt for each step and the count of clicks that missed the shape or edge asked for.
class QLDimensionTool : public QLModalMouseSketcherTool {
public:
    using QLModalMouseSketcherTool::QLModalMouseSketcherTool;
    // The point and the modifier flags of the mouse.
    using PickTracking = std::function<void(const CoordPoint&, quint64)>;
    // The last point, the final modifiers and whether the pick was accepted (not Escape).
    using PickCompletion = std::function<void(const CoordPoint&, quint64, bool)>;

    void activate() override;
    unsigned cursorMode() const override { return 2; }
    void setupDefaultCursorPromptSettings() override;
    virtual QString cursorStringForState(int32_t state) const;
    // Whether the prompt goes below the pointer in the state, off a line placed through it.
    virtual bool promptBelowPointerInState(int32_t) const { return false; }
    void setPickingState(int32_t state);
    void updateCursor();

    // Follows the mouse until the next click; the click is consumed.
    void pickPoint(const PickTracking& tracking, const PickCompletion& completion);
    // A layer point in the overlay's coordinates.
    virtual QPointF convertPoint(const CoordPoint& p);
    void drawPickedPoint(GraphicsContext& context, const CoordPoint& p);
    // Adds the closed outline through the points, converted to the view, to the current path.
    void addViewOutline(GraphicsContext& context, const CoordPoint* points, int count);
    // Counts a miss: the first three beep and answer true; the fourth shows the alert, ends
    // the tool and answers false.
    bool countMissWithAlert(const QString& message);

    int32_t pickingState() const { return m_pickingState; }
    bool isFirstDim() const { return m_isFirstDim; }
    void setIsFirstDim(bool first) { m_isFirstDim = first; }
    int64_t pickingEdgeErrorCount() const { return m_pickingEdgeErrorCount; }
    void setPickingEdgeErrorCount(int64_t count) { m_pickingEdgeErrorCount = count; }

private:
    int32_t m_pickingState = 1;
    bool m_isFirstDim = true;
    int64_t m_pickingEdgeErrorCount = 0;
};

// The common part of a new dimension block from the document: the format of the index for its
// unit system, its dimension standard, its current pen with the dash and without end marks,
// and the dimension font.
void SetupDimensionBlockFromDocument(LineDimSketchCommon& block, CDocument* document, int index);
// The document's dimension end marks and their ratios on a pen.
void ApplyDimensionEndMarks(PenModel& pen, CDocument* document);
// The dimension-linking preference.
bool DimensionLinkingOn();
