#pragma once

#include "tests/app/tools/ToolTestSupport.h"

#include "app/tools/QLCreateLineDialog.h"
#include "app/tools/QLShowSizePalette.h"
#include "platform/appkit/ControllerRegistry.h"

#include <optional>
#include <vector>

namespace tool_test {

// Records what the tools show in the live-size palette.
class RecordingShowSizePalette : public QLShowSizePalette {
public:
    bool isActive() const override { return true; }
    void showLineSizeForLocation(
        CoordPoint, CoordPoint first, CoordPoint second, std::optional<float> angle) override
    {
        lines.push_back({first, second, angle});
    }
    void showRectSizeForLocation(CoordPoint, float length, float height) override
    {
        calls.push_back({"rect", length, height});
    }
    void showCircleSizeForLocation(CoordPoint, int method, CoordPoint, CoordPoint) override
    {
        calls.push_back({"circle", float(method), 0});
    }
    void showArc1SizeForLocation(
        CoordPoint, int arcId, float h, float, float, bool, std::optional<CoordPoint>) override
    {
        calls.push_back({"arc1", float(arcId), h});
    }
    void showArc2SizeForLocation(
        CoordPoint, float delta, float angle, std::optional<CoordPoint>) override
    {
        calls.push_back({"arc2", delta, angle});
    }
    void showRoundedRectSizeForLocation(CoordPoint, int corner, float, float, float, float) override
    {
        calls.push_back({"roundrect", float(corner), 0});
    }
    void showPolySizeForLocation(
        CoordPoint, CoordPoint, CoordPoint, CoordPoint, CoordPoint) override
    {
        calls.push_back({"poly", 0, 0});
    }
    void showInfoForLocation(CoordPoint) override { calls.push_back({"info", 0, 0}); }
    void showLineDimSizeForLocation(
        CoordPoint, int type, CoordPoint first, CoordPoint second) override
    {
        dimensions.push_back({type, first, second});
    }
    void showRadDimSizeForLocation(
        CoordPoint, int type, CoordPoint first, CoordPoint second, CoordPoint, CoordPoint) override
    {
        dimensions.push_back({type, first, second});
    }

    struct Line {
        CoordPoint first;
        CoordPoint second;
        std::optional<float> angle;
    };
    struct Call {
        const char* name;
        float a;
        float b;
    };
    struct Dimension {
        int type;
        CoordPoint first;
        CoordPoint second;
    };
    std::vector<Line> lines;
    std::vector<Call> calls;
    std::vector<Dimension> dimensions;
};

// A create-line dialog that answers as the test says.
class ScriptedLineDialog : public QLCreateLineDialog {
public:
    static inline int sResponse = 0;
    static inline float sLength = 0;
    static inline float sAngle = 0;
    static inline int sRuns = 0;

    void initWithDimUnitDS(const DimUnitDS&, int16_t, int16_t) override { }
    int runModal() override
    {
        ++sRuns;
        return sResponse;
    }
    float getLength() const override { return sLength; }
    float getAngle() const override { return sAngle; }
};

// Records the delegate calls of a tool.
class RecordingToolDelegate : public QLToolDelegate {
public:
    void toolDidChangeMouseLPoint(QLTool*, QPointF) override { }
    void toolDidFinish(QLTool*) override { ++finished; }
    int finished = 0;
};

// A drawing view with scripted gestures: the events of a gesture are posted, the press is
// taken from the source as the view would hand it to the tool, and the tool runs its loop.
class GestureFixture : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        fPreviousRegistry = ControllerRegistry::setShared(&fRegistry);
        fRegistry.registerFactory(
            QLCreateLineDialog::kIdentifier, [] { return new ScriptedLineDialog(); });
        ScriptedLineDialog::sRuns = 0;
        QLShowSizePalette::setSharedPalette(&fPalette);
        fOrigin = fScroll->documentVisibleRect().topLeft() + QPointF(100, 100);
        // Points go where the mouse is unless a test turns snapping on.
        fFrame->fSnapStep = LongRatio {0, 1};
        CDocument* document = fLayer->GetDocument();
        document->SetSnapToObject(false);
        document->SetSmartSnap(false);
        document->SetSnapToGuides(false);
        document->SetAngleSnap(0);
    }
    void TearDown() override
    {
        QLShowSizePalette::setSharedPalette(nullptr);
        ControllerRegistry::setShared(fPreviousRegistry);
        ToolFixture::TearDown();
    }

    // A view point of a layer point.
    QPointF At(float v, float h) const { return ViewPointOf(CoordPoint(v, h)); }
    CoordPoint Origin() const { return LayerPointOf(fOrigin); }
    // Posts one event of the gesture `delay` seconds after the previous one.
    void Then(EventType type, QPointF viewPoint, double delay = 0.02, quint64 flags = 0)
    {
        fEvents.postAfter(Mouse(type, Widget(viewPoint), flags), delay);
    }
    // Press, drags through the points, release; the press's flags go to every event.
    void ScriptDrag(std::vector<QPointF> points, quint64 flags = 0, double firstDelay = 0.02)
    {
        Then(EventType::LeftMouseDown, points.front(), 0.01, flags);
        for (size_t i = 1; i < points.size(); ++i)
            Then(EventType::LeftMouseDragged, points[i], i == 1 ? firstDelay : 0.02, flags);
        Then(EventType::LeftMouseUp, points.back(), 0.02, flags);
    }
    // Hands the posted press to the tool.
    bool RunPress(QLTool& tool)
    {
        const std::optional<ToolEvent> down
            = fEvents.next(EventMasks::LeftMouseDown, EventSource::Forever);
        EXPECT_TRUE(down.has_value());
        return down && tool.doItsStuff(*down);
    }
    std::vector<CQLShape*> Shapes() const
    {
        std::vector<CQLShape*> all;
        for (CQLShape* s = fLayer->GetFirstShape(); s; s = s->fNext)
            all.push_back(s);
        return all;
    }
    std::vector<CQLShape*> Selection() const
    {
        std::vector<CQLShape*> selected;
        for (uint64_t i = 0; i < fLayer->GetSelectionCount(); ++i)
            selected.push_back(fLayer->GetSelection()[i]);
        return selected;
    }
    UndoManager& Undo() { return *fOwner->fUndo; }

    ControllerRegistry fRegistry;
    ControllerRegistry* fPreviousRegistry = nullptr;
    RecordingShowSizePalette fPalette;
    QPointF fOrigin;
};

} // namespace tool_test
