#pragma once

#include "app/view/QLTool.h"
#include "engine/geometry/CRect.h"
#include "engine/shapes/ShapeAttributes.h"

class CQLShape;
class Layer;
struct LongRndRectInfo;

// The attributes picked up with the dropper, one record for the whole program.
struct CopiedAttributes {
    ShapeAttributes fAttributes;
    bool fFilled = false;
};
CopiedAttributes& SharedCopiedAttributes();

// Fills the record from the layer's document defaults while it is unfilled; false when it was
// filled already.
bool CopyDefaultAttributes(Layer* layer);
// The shape's attributes over the record (filled first); false without a shape.
bool CopyShapeAttributes(CQLShape* shape, Layer* layer);
// A pattern fill whose index lies past the layer's pattern list becomes no fill.
void ValidateCopiedAttributeIndices(ShapeAttributes* attributes, Layer* layer);

// Option-click picks up a shape's attributes, a click pours them onto a shape or its
// outermost group; Command-click leaves the tool.
class QLAttributesDropperTool : public QLTool {
public:
    using QLTool::QLTool;

    int64_t toolType() const override { return 47; }
    bool supportsToolId(int64_t id) const override { return id == 47; }
    int64_t shapeIDForToolID(int64_t id) const { return id; }
    unsigned cursorMode() const { return 0; }
    void activate() override;
    void finish() override;
    Cursor currentCursorForFlagModifiers(quint64 flags) override;
    void flagsChanged(const ToolEvent& event) override;
    void processMouseMoveEvent(const ToolEvent& event) override;
    bool doItsStuff(const ToolEvent& event) override;

    CRect previousInvalidationRect() const { return m_previousInvalidationRect; }
    void setPreviousInvalidationRect(const CRect& rect) { m_previousInvalidationRect = rect; }
    LongRndRectInfo* feedbackParams() const { return m_feedbackParams; }
    void setFeedbackParams(LongRndRectInfo* params) { m_feedbackParams = params; }

private:
    CRect m_previousInvalidationRect;
    LongRndRectInfo* m_feedbackParams = nullptr; // not used for drawing
};

void RegisterAttributesDropperTool();
