/*
 * Provides the common ground for tests of shape-creating tools: a gesture fixture whose
 * create-shape dialogs answer from a script instead of waiting for a user. SetUp registers a
 * factory for each scripted dialog and builds the tool; when the tool then runs a dialog, the
 * answer comes from ShapeDialogScript, which also records what was asked. A test calls Answer
 * before the click that opens the dialog. RunClick runs the tool at once, whereas Drag only queues
 * events that RunPress must then feed to it.
 */
#pragma once

#include "tests/app/tools/GestureSupport.h"

#include "app/tools/QLCreateShapeDialogs.h"
#include "engine/shapes/CQLShape.h"
#include "platform/appkit/ModifierFlags.h"

#include <QString>

namespace tool_test {

// What the scripted create-shape dialogs answer and what they were asked.
struct ShapeDialogScript {
    // All state is static because the factories create the dialogs, so a test has no instance to
    // configure. An answer stays in force for later dialogs until Answer is called again.
    static inline int sResponse = 0;
    // The slots mean what the dialog makes of them: width and height in 0 and 1, or the circle's
    // single value in 0; slot 2 is the radius or Xr, and slot 3 is Yr.
    static inline float sValues[4] = {};
    static inline int sRuns = 0;
    static inline QString sTitle;
    static inline bool sIsRadius = false;
    static inline QString sLastIdentifier;

    // Also clears the records of the last run, so it must come before the gesture and not between
    // the gesture and its checks. sIsRadius is left alone and keeps the value of the last circle
    // dialog.
    static void Answer(int response, float a = 0, float b = 0, float c = 0, float d = 0)
    {
        sResponse = response;
        sValues[0] = a;
        sValues[1] = b;
        sValues[2] = c;
        sValues[3] = d;
        sRuns = 0;
        sTitle.clear();
        sLastIdentifier.clear();
    }
};

// The only scripted dialog that records a title. The ellipse test finds "Ellipse" there, so the
// ellipse tool asks for its size through this dialog as well.
class ScriptedRectDialog : public QLCreateRectDialog {
public:
    void initWithDimUnitDS(const DimUnitDS&) override { }
    void setTitle(const QString& title) override { ShapeDialogScript::sTitle = title; }
    QString title() const override { return ShapeDialogScript::sTitle; }
    // Returns at once with the scripted response, so no nested event loop can hang the test. The
    // identifier tells afterwards which kind of dialog ran.
    int runModal() override
    {
        ++ShapeDialogScript::sRuns;
        ShapeDialogScript::sLastIdentifier = kIdentifier;
        return ShapeDialogScript::sResponse;
    }
    float getWidth() const override { return ShapeDialogScript::sValues[0]; }
    float getHeight() const override { return ShapeDialogScript::sValues[1]; }
};

class ScriptedCircleDialog : public QLCreateCircleDialog {
public:
    void initWithDimUnitDS(const DimUnitDS&) override { }
    // Overwrites the script's flag, which lets a test see whether the tool asked for a radius or a
    // diameter.
    void setIsCircleRadius(bool radius) override { ShapeDialogScript::sIsRadius = radius; }
    bool isCircleRadius() const override { return ShapeDialogScript::sIsRadius; }
    int runModal() override
    {
        ++ShapeDialogScript::sRuns;
        ShapeDialogScript::sLastIdentifier = kIdentifier;
        return ShapeDialogScript::sResponse;
    }
    float getValue() const override { return ShapeDialogScript::sValues[0]; }
};

class ScriptedRoundedRectDialog : public QLCreateRoundedRectDialog {
public:
    void initWithDimUnitDS(const DimUnitDS&) override { }
    int runModal() override
    {
        ++ShapeDialogScript::sRuns;
        ShapeDialogScript::sLastIdentifier = kIdentifier;
        return ShapeDialogScript::sResponse;
    }
    float getWidth() const override { return ShapeDialogScript::sValues[0]; }
    float getHeight() const override { return ShapeDialogScript::sValues[1]; }
    float getRadius() const override { return ShapeDialogScript::sValues[2]; }
};

class ScriptedEllipticalRoundedRectDialog : public QLCreateEllipticalRoundedRectDialog {
public:
    void initWithDimUnitDS(const DimUnitDS&) override { }
    int runModal() override
    {
        ++ShapeDialogScript::sRuns;
        ShapeDialogScript::sLastIdentifier = kIdentifier;
        return ShapeDialogScript::sResponse;
    }
    float getWidth() const override { return ShapeDialogScript::sValues[0]; }
    float getHeight() const override { return ShapeDialogScript::sValues[1]; }
    float getXr() const override { return ShapeDialogScript::sValues[2]; }
    float getYr() const override { return ShapeDialogScript::sValues[3]; }
};

// A gesture fixture with the create-shape dialogs scripted and a tool of the test's kind.
template <typename Tool> class CreationFixture : public GestureFixture {
protected:
    void SetUp() override
    {
        GestureFixture::SetUp();
        fRegistry.registerFactory(
            QLCreateRectDialog::kIdentifier, [] { return new ScriptedRectDialog(); });
        fRegistry.registerFactory(
            QLCreateCircleDialog::kIdentifier, [] { return new ScriptedCircleDialog(); });
        fRegistry.registerFactory(
            QLCreateRoundedRectDialog::kIdentifier, [] { return new ScriptedRoundedRectDialog(); });
        fRegistry.registerFactory(QLCreateEllipticalRoundedRectDialog::kIdentifier,
            [] { return new ScriptedEllipticalRoundedRectDialog(); });
        // Drops the values and the response a previous test left behind; a test that wants a shape
        // from a dialog must script its own answer.
        ShapeDialogScript::Answer(0);
        fTool = std::make_shared<Tool>(fView, fFrame);
        fTool->setDelegate(&fDelegate);
    }
    void TearDown() override
    {
        // The tool was built on the fixture's view and frame, so it is released before the base
        // class takes those down.
        fTool.reset();
        GestureFixture::TearDown();
    }

    // The view point of a layer point, and the layer point the view gives back for it.
    QPointF View(const CoordPoint& p) const { return ViewPointOf(p); }
    // Expected positions must pass through the same conversion as the posted events, or its
    // rounding would look like an error of the tool.
    CoordPoint Snapped(const CoordPoint& p) const { return LayerPointOf(ViewPointOf(p)); }
    // A press posted and handed to the tool with a click count.
    bool RunClick(QPointF at, int clickCount, quint64 flags = 0)
    {
        // The event is posted and fetched back so that it comes from the queue like any other, and
        // its click count can be set before the tool sees it.
        fEvents.postAfter(Mouse(EventType::LeftMouseDown, Widget(at), flags), 0.01);
        std::optional<ToolEvent> down
            = fEvents.next(EventMasks::LeftMouseDown, EventSource::Forever);
        // A function that returns a value cannot use ASSERT_TRUE, so the failure is recorded here
        // and the test below avoids dereferencing an empty optional.
        EXPECT_TRUE(down.has_value());
        if (!down)
            return false;
        down->setClickCount(clickCount);
        return fTool->doItsStuff(*down);
    }
    // A press (apart from any earlier click), drags through the points and a release.
    void Drag(std::vector<QPointF> points, quint64 flags = 0)
    {
        // At least one point is needed. A single point gives a press and release on the same spot
        // with no drag between.
        Then(EventType::LeftMouseDown, points.front(), 1.0, flags);
        for (size_t i = 1; i < points.size(); ++i)
            Then(EventType::LeftMouseDragged, points[i], 0.02, flags);
        Then(EventType::LeftMouseUp, points.back(), 0.02, flags);
    }
    CQLShape* OnlyShape() const
    {
        const std::vector<CQLShape*> shapes = Shapes();
        EXPECT_EQ(shapes.size(), 1u);
        // Gives null unless there is exactly one shape, so callers must check the pointer before
        // using it.
        return shapes.size() == 1 ? shapes[0] : nullptr;
    }
    QString UndoTitle() { return Undo().undoActionName(); }

    std::shared_ptr<Tool> fTool;
    // The tool is given this object's address, so it must outlive the tool; resetting fTool in
    // TearDown ensures that.
    RecordingToolDelegate fDelegate;
};

} // namespace tool_test
