/*
 * Drives a ruler with no parent window and checks its ticks, labels, origin clicks and marker
 * line. The fixture ties the ruler to a delegate that logs each call, and fixes label widths at 10
 * so that label thinning does not depend on fonts. A drawing test registers a unit, selects it by
 * name and calls Draw, which records the drawing calls; Strokes then picks the line segments out
 * of that record. Registered units live in a registry shared by the process, so TearDown resets
 * it.
 */
#include "app/view/QLRulerUnit.h"
#include "app/view/QLRulerView.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace {

// A stroke: its start and end.
struct Stroke {
    GPoint a;
    GPoint b;
};

// Keeps only paths of two elements, a start and one line, and takes the first point of each. A
// path that joined several ticks would be left out, so the counts below rely on ticks and
// separator being stroked one by one.
std::vector<Stroke> Strokes(const RecordingGraphicsContext& ctx)
{
    std::vector<Stroke> out;
    for (const RecordedCall& c : ctx.Calls())
        if (c.name == "StrokePath" && c.elements.size() == 2)
            out.push_back({c.elements[0].points[0], c.elements[1].points[0]});
    return out;
}

// Answers the ruler's questions from plain fields that a test sets, and keeps the proposals and
// changes in order of arrival.
class Delegate : public QLRulerDelegate {
public:
    double originOffsetFor(QLRulerView*) override { return fOrigin; }
    double rulerViewAllowedOffsetFor(QLRulerView*, double proposed) override
    {
        // Logged before any snapping, so a test sees the ruler's own proposal and not the answer
        // to it.
        fProposed.push_back(proposed);
        // Snaps to the nearest multiple of ten: 43 becomes 4.3, rounds to 4 and gives 40, while 40
        // comes back unchanged.
        return fSnap ? std::round(proposed / 10) * 10 : proposed;
    }
    void rulerViewDidChangeOriginOffset(QLRulerView* ruler, double offset) override
    {
        fChanges.push_back({ruler, offset});
    }
    bool rulerViewDidReceiveTrackingEvent(QLRulerView*, const ToolEvent&) override
    {
        return fHandlesDrags;
    }

    double fOrigin = 0;
    bool fSnap = true;
    bool fHandlesDrags = false;
    std::vector<double> fProposed;
    std::vector<std::pair<QLRulerView*, double>> fChanges;
};

class RulerViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fRuler.resize(400, 16);
        fRuler.setDelegate(&fDelegate);
        fRuler.setLabelWidthFunction([](const QString&) { return 10.0; });
    }
    void TearDown() override { RulerUnitRegistry::reset(); }

    // The result refers to the context held by the fixture, so the next Draw makes an earlier
    // reference invalid. A new context each time also keeps old strokes out of the counts.
    const RecordingGraphicsContext& Draw(QRectF dirty = QRectF(0, 0, 400, 16))
    {
        fContext = std::make_unique<RecordingGraphicsContext>();
        fLabels = fRuler.drawRect(dirty, *fContext);
        return *fContext;
    }

    QLRulerView fRuler {nullptr, RulerOrientation::Horizontal};
    Delegate fDelegate;
    QList<RulerLabel> fLabels;
    std::unique_ptr<RecordingGraphicsContext> fContext;
};

TEST_F(RulerViewTest, LevelsStopAtAStepThatIsNoWholeNumber)
{
    QLRulerView::registerUnitWithName(
        QStringLiteral("Step36"), {}, 36, false, {1}, {0.5, 0.25, 0.125});
    // The numbered step is 36 points. Its divisions fall at 18 and 9 points; the next would be
    // 4.5, no whole number, so two levels remain beside the numbered marks.
    fRuler.setMeasurementUnits(QStringLiteral("Step36"));
    fDelegate.fOrigin = 16; // a numbered mark at the corner's edge
    const RecordingGraphicsContext& ctx = Draw();
    // Tick positions by length: level 0 ticks are 16/3 long, level 1 16/4, majors full.
    std::map<double, std::set<double>> byLength;
    // Lengths are rounded to a thousandth to serve as map keys, so 16/3 is found as 5.333. Half a
    // point is taken off x because the strokes run through pixel centres.
    for (const Stroke& s : Strokes(ctx))
        if (s.a.x == s.b.x)
            byLength[std::round(std::fabs(s.a.y - s.b.y) * 1000) / 1000].insert(s.a.x - 0.5);
    ASSERT_EQ(byLength.size(), 3u);
    const std::set<double>& level0 = byLength[std::round(16.0 / 3 * 1000) / 1000];
    const std::set<double>& level1 = byLength[4];
    // Level 0 falls on the numbered marks as well: from the origin at 16 it has ticks at 34 and
    // 52, the second being the next numbered mark.
    EXPECT_TRUE(level0.count(16 + 18) && level0.count(16 + 36));
    EXPECT_TRUE(level1.count(16 + 9) && level1.count(16 + 27));
    EXPECT_FALSE(level1.count(16 + 4.5));
    for (double p : level0)
        EXPECT_EQ(std::fmod(p - 16, 18), 0) << p;
    // Nothing in the corner square, and the separator starts at the ruler's thickness.
    for (const Stroke& s : Strokes(ctx))
        EXPECT_GE(std::min(s.a.x, s.b.x), 16) << s.a.x;
}

TEST_F(RulerViewTest, StepsOfTenOrFiveUnitsUseTheDecimalCycle)
{
    // 3.6 points a unit, numbered every 10 units (36 points): the cycle 0.5, 0.1, 0.2 gives
    // 18 and 3.6 (below 4): one level only.
    QLRulerView::registerUnitWithName(QStringLiteral("Ten"), {}, 3.6, false, {10}, {0.25});
    fRuler.setMeasurementUnits(QStringLiteral("Ten"));
    const RecordingGraphicsContext& ctx = Draw();
    std::set<double> lengths;
    for (const Stroke& s : Strokes(ctx))
        if (s.a.x == s.b.x)
            lengths.insert(std::round(std::fabs(s.a.y - s.b.y) * 1000) / 1000);
    // The single level gives 16/3 and the numbered marks 16. A second level would add the length 4
    // to the set.
    EXPECT_EQ(lengths, (std::set<double> {std::round(16.0 / 3 * 1000) / 1000, 16}));
}

TEST_F(RulerViewTest, AnUnregisteredUnitDrawsBackgroundAndSeparatorOnly)
{
    fRuler.setMeasurementUnits(QStringLiteral("Nothing"));
    const RecordingGraphicsContext& ctx = Draw();
    EXPECT_EQ(ctx.Count("FillRect"), 1u);
    // The one stroke left is the separator, which begins past the corner square, at the ruler's
    // thickness of 16.
    ASSERT_EQ(Strokes(ctx).size(), 1u);
    EXPECT_EQ(Strokes(ctx)[0].a.x, 16);
    EXPECT_TRUE(fLabels.isEmpty());
}

TEST_F(RulerViewTest, LabelsAreThinnedWhenOneDoesNotFit)
{
    QLRulerView::registerUnitWithName(QStringLiteral("U"), {}, 36, false, {1}, {0.5});
    fRuler.setMeasurementUnits(QStringLiteral("U"));
    Draw();
    const qsizetype all = fLabels.size();
    ASSERT_GT(all, 4);
    EXPECT_EQ(fLabels[0].text, "0");
    EXPECT_EQ(fLabels[1].text, "1");

    // Within the margin of the step (36 - 5 < 32): every second label, from the first.
    fRuler.setLabelWidthFunction([](const QString& t) { return t == "3" ? 32.0 : 10.0; });
    Draw();
    // One label that is too wide thins them all. The first is kept, so an odd count rounds up: 11
    // labels would leave 6.
    EXPECT_EQ(fLabels.size(), (all + 1) / 2);
    EXPECT_EQ(fLabels[0].text, "0");
    EXPECT_EQ(fLabels[1].text, "2");
}

TEST_F(RulerViewTest, ClicksSetTheOriginThroughTheDelegate)
{
    // The corner square resets this axis (the other ruler belongs to a scroll view).
    fRuler.mouseUp(QPointF(5, 5));
    ASSERT_EQ(fDelegate.fChanges.size(), 1u);
    EXPECT_EQ(fDelegate.fChanges[0].second, 0);

    // Elsewhere the allowed value applies only when it differs from the proposal.
    fRuler.mouseUp(QPointF(40, 5));
    // 40 is already a multiple of ten, so the delegate is asked but no change is reported.
    EXPECT_EQ(fDelegate.fProposed.back(), 40);
    EXPECT_EQ(fDelegate.fChanges.size(), 1u);
    fRuler.mouseUp(QPointF(43, 5));
    ASSERT_EQ(fDelegate.fChanges.size(), 2u);
    EXPECT_EQ(fDelegate.fChanges[1].second, 40);

    // A point on the corner's far edge is outside it.
    fRuler.mouseUp(QPointF(16, 3));
    EXPECT_EQ(fDelegate.fProposed.back(), 16);

    // A handled drag: the mouse-up only clears the flag.
    fDelegate.fHandlesDrags = true;
    fRuler.mouseDragged(ToolEvent::mouse(EventType::LeftMouseDragged, QPointF(50, 5)));
    EXPECT_TRUE(fRuler.dragHandled());
    // Counted before the release, to show that the mouse-up after a handled drag does not even ask
    // the delegate.
    const size_t proposals = fDelegate.fProposed.size();
    fRuler.mouseUp(QPointF(53, 5));
    EXPECT_FALSE(fRuler.dragHandled());
    EXPECT_EQ(fDelegate.fProposed.size(), proposals);
}

TEST_F(RulerViewTest, MarkerLineShowsInsideTheRulerOnly)
{
    fRuler.moveRulerlineFromLocation(0, 100);
    ASSERT_TRUE(fRuler.rulerLineView());
    EXPECT_EQ(fRuler.rulerLineView()->parentWidget(), &fRuler);
    EXPECT_EQ(fRuler.rulerLineView()->x(), 100);
    EXPECT_EQ(fRuler.rulerLineView()->size(), QSize(1, 16));
    // 0 and 10 lie in the corner square, and 401 lies past the ruler's width of 400.
    for (double hidden : {0.0, 10.0, 401.0}) {
        // Brings the line back into the ruler first, so that its missing parent below comes from
        // the second move and not from the round before.
        fRuler.moveRulerlineFromLocation(100, 120);
        fRuler.moveRulerlineFromLocation(120, hidden);
        EXPECT_EQ(fRuler.rulerLineView()->parentWidget(), nullptr) << hidden;
    }
}

} // namespace
