#pragma once

#include "engine/document/StdFrame.h"
#include "engine/geometry/CRect.h"

// A rectangle of the window side: origin and size in floats.
struct HostRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The view a document frame drives: a virtual canvas of up to about two million units a side
// whose size, bounds origin and scroll position the frame sets, inside a scroll view that
// shows part of it. Coordinates are flipped (y grows downward).
class FrameViewHost : public FrameOwnerView {
public:
    ~FrameViewHost() override;

    // The view's frame in its superview.
    virtual HostRect GetFrame() const = 0;
    virtual void SetFrame(const HostRect& frame) = 0;
    // The view coordinates of the view's top-left corner.
    virtual void SetBoundsOrigin(double x, double y) = 0;
    // Scrolls so that the view point is at the top left of the visible area.
    virtual void ScrollPoint(double x, double y) = 0;
    // The visible part of the view (top, left, bottom, right); all zero outside a scroll view.
    virtual CRect GetVisibleRect() const = 0;
    // The frame of the view's window on the screen, measured from the screen's bottom left.
    virtual HostRect GetWindowFrame() const = 0;
};
