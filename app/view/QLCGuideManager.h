#pragma once

#include "engine/geometry/CoordPoint.h"

#include <QColor>
#include <QPointF>

#include <cstdint>
#include <functional>

class Layer;
class QWidget;
class StdFrame;

// Shows the position of a guide being dragged; the tools layer puts the show-size palette
// behind it. Without one nothing is shown.
class GuideDragReadout {
public:
    virtual ~GuideDragReadout();
    virtual void prepareToShowWithGlobalsManager(Layer* layer, QWidget* view) = 0;
    virtual void showGuideInfoForLocation(CoordPoint point, float position, bool isVertical) = 0;
    virtual void hide() = 0;

    static GuideDragReadout* shared();
    // Not owned; answers the one replaced.
    static GuideDragReadout* setShared(GuideDragReadout* readout);
};

// The guide list of a frame as the window side edits it. Locations are in view points along
// the guide's axis, positions in the active layer's model units.
class QLCGuideManager {
public:
    explicit QLCGuideManager(StdFrame* frame)
        : m_frame(frame)
    {
    }

    StdFrame* frame() const { return m_frame; }
    void setFrame(StdFrame* frame) { m_frame = frame; }

    // Visits the guides in list order until the block answers false.
    using GuideVisitor = std::function<bool(bool vertical, double location, int64_t index)>;
    void enumerateGuides(const GuideVisitor& block) const;
    void appendGuideAt(double location, bool isVertical);
    // The index must be valid; an invalid one changes nothing.
    void removeGuideAt(int64_t index);
    void moveGuideAt(int64_t index, double toLocation);

    void prepareForGuideDraggingInView(QWidget* view);
    void dragGuideWithMouseAt(QPointF point, double position, bool isVertical);
    void finishGuideDragging();

    bool isShowGuides() const;
    void setShowGuides(bool show);
    QColor guidesColor() const;

    // floor(position · s + 0.5) and trunc(location) ÷ s through the active layer.
    double locationOfPosition(float position) const;
    float positionOfLocation(double location) const;

private:
    Layer* activeLayer() const;

    StdFrame* m_frame;
};
