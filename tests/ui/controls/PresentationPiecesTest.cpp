/*
 * Tests the corner layer, the non-clipping view and the storyboard segues with their animator by
 * driving them directly and reading back paths, flags, parents and geometry. The layer tests
 * flatten a path into comparable elements, and a counting subclass shows when a layout rebuilds
 * it. The segue tests run perform and then dismiss on two view controllers, checking that the
 * presented view gains and loses the presenter's view as its parent. Fades are stepped by hand
 * through the animation's current time, so no event loop has to run.
 */
#include "ui/controls/QLPCornerLayer.h"
#include "ui/controls/QLPNoClippingView.h"
#include "ui/controls/QLPresentationAnimator.h"
#include "ui/controls/QLStoryboardSegue.h"

#include "platform/appkit/AnimationTiming.h"
#include "platform/appkit/ViewController.h"

#include <QGraphicsOpacityEffect>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A value copy of one path element. The defaulted comparison is exact, which works here because
// the expected coordinates are whole numbers.
struct Element {
    QPainterPath::ElementType type;
    double x;
    double y;
    bool operator==(const Element&) const = default;
};

// Flattens the path so that a whole outline can be compared in one expectation. A cubic takes
// three elements: C with the first control point, then two D entries with the second control point
// and the end point.
std::vector<Element> ElementsOf(const QPainterPath& path)
{
    std::vector<Element> elements;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        elements.push_back({e.type, e.x, e.y});
    }
    return elements;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Element. It makes a failed comparison print type and coordinates instead of raw bytes.
void PrintTo(const Element& e, std::ostream* os)
{
    *os << "{" << int(e.type) << ", " << e.x << ", " << e.y << "}";
}

constexpr auto M = QPainterPath::MoveToElement;
constexpr auto L = QPainterPath::LineToElement;
constexpr auto C = QPainterPath::CurveToElement;
constexpr auto D = QPainterPath::CurveToDataElement;

// A counter of how often the path is built.
class CountingCornerLayer : public QLPCornerLayer {
public:
    QPainterPath cornerPath() const override
    {
        ++builds;
        return QLPCornerLayer::cornerPath();
    }
    // Mutable because the overridden cornerPath is const.
    mutable int builds = 0;
};

// Durations at their real length for the test's life.
struct RealTiming {
    // Reads the old scale in the initializer list, before the body overwrites it, so the
    // destructor can put it back for the tests that follow.
    RealTiming()
        : previous(AnimationTiming::scale())
    {
        AnimationTiming::setScale(1.0);
    }
    ~RealTiming() { AnimationTiming::setScale(previous); }
    double previous;
};

} // namespace

TEST(CornerLayer, RoundsEachChosenCornerWithOneCubicAtHalfTheRadius)
{
    // In this y-up outline the top left corner is (0, 20). With radius 4 its curve runs from (0,
    // 16) to (4, 20), and its control points (0, 18) and (2, 20) lie 2 from the corner, half the
    // radius.
    QLPCornerLayer layer;
    layer.setBounds(QRectF(0, 0, 40, 20));
    layer.setCornerType(CornerType::topLeft | CornerType::topRight | CornerType::bottomLeft
        | CornerType::bottomRight);
    ASSERT_EQ(int(layer.cornerType()), 15);
    layer.layoutSublayers();
    // Closing adds the line back to the start.
    EXPECT_EQ(ElementsOf(layer.path()),
        (std::vector<Element> {{M, 0, 16}, {C, 0, 18}, {D, 2, 20}, {D, 4, 20}, {L, 36, 20},
            {C, 38, 20}, {D, 40, 18}, {D, 40, 16}, {L, 40, 4}, {C, 40, 2}, {D, 38, 0}, {D, 36, 0},
            {L, 4, 0}, {C, 2, 0}, {D, 0, 2}, {D, 0, 4}, {L, 0, 16}}));

    QLPCornerLayer plain;
    plain.setBounds(QRectF(0, 0, 40, 20));
    plain.layoutSublayers();
    EXPECT_EQ(ElementsOf(plain.path()),
        (std::vector<Element> {{M, 0, 20}, {L, 40, 20}, {L, 40, 0}, {L, 0, 0}, {L, 0, 20}}));
}

TEST(CornerLayer, BuildsThePathOnlyWhenTheBoundsChange)
{
    CountingCornerLayer layer;
    // The negative size differs from the bounds set below, so the first layout counts as a change
    // and builds.
    EXPECT_EQ(layer.lastBounds(), QRectF(0, 0, -1, -1));
    EXPECT_EQ(layer._cornerRadius(), 4.0);
    layer.setBounds(QRectF(0, 0, 10, 10));
    layer.layoutSublayers();
    layer.layoutSublayers();
    EXPECT_EQ(layer.builds, 1);
    // A new corner set waits for the next change of bounds.
    layer.setCornerType(CornerType::topLeft);
    layer.layoutSublayers();
    EXPECT_EQ(layer.builds, 1);
    layer.setBounds(QRectF(0, 0, 12, 10));
    layer.layoutSublayers();
    EXPECT_EQ(layer.builds, 2);
    // The outline starts below the top left corner: height 10 minus radius 4 gives 6. Without the
    // corner it would start at 10, so this shows that the waiting corner set was picked up by the
    // rebuild.
    EXPECT_EQ(layer.path().elementAt(0).y, 6.0);

    // A copy starts afresh: no corners, the first layout builds.
    const QLPCornerLayer copy(layer);
    EXPECT_EQ(copy.cornerType(), CornerTypes());
    EXPECT_EQ(copy.lastBounds(), QRectF(0, 0, -1, -1));
    EXPECT_EQ(copy._cornerRadius(), 4.0);
}

TEST(NoClippingView, ItsLayerNeverMasksToBounds)
{
    QLPNoClippingView view;
    EXPECT_FALSE(view.wantsDefaultClipping());
    view.awakeFromNib();
    ASSERT_TRUE(view.layer());
    // Asks for masking on purpose: the layer has to refuse the setting, not merely start without
    // it.
    view.layer()->setMasksToBounds(true);
    EXPECT_FALSE(view.layer()->masksToBounds());
    EXPECT_TRUE(view.testAttribute(Qt::WA_PaintUnclipped));
}

TEST(PresentationAnimator, WithoutDurationShowsAndRemovesAtOnceFillingThePresenter)
{
    ViewController from;
    from.setView(new QWidget);
    from.view()->resize(200, 100);
    // Qt holds back the resize event of a hidden widget until it is shown, so the presenter is
    // made visible before its resize is expected to reach the presented view.
    from.view()->show();
    ViewController presented;
    presented.setView(new QWidget);

    QLStoryboardSegue segue(QStringLiteral("show"), &from, &presented);
    EXPECT_EQ(segue.animationDiration(), 0.0);
    segue.perform();
    EXPECT_EQ(presented.view()->parentWidget(), from.view());
    EXPECT_EQ(presented.view()->geometry(), QRect(0, 0, 200, 100));
    EXPECT_FALSE(segue.animator()->currentAnimation());
    from.view()->resize(300, 120);
    EXPECT_EQ(presented.view()->geometry(), QRect(0, 0, 300, 120));

    segue.dismiss();
    EXPECT_FALSE(presented.view()->parentWidget());
}

TEST(PresentationAnimator, ToolPropertiesFadeInAndOutOverAThirdOfASecond)
{
    // The expected 300 ms is 0.3 s at scale 1.0, so the scale has to be set before perform creates
    // the animation.
    RealTiming timing;
    ViewController from;
    from.setView(new QWidget);
    ViewController presented;
    presented.setView(new QWidget);
    QLToolProperiesStoryboardSegue segue(QStringLiteral("tool"), &from, &presented);
    EXPECT_EQ(segue.animationDiration(), 0.3);
    segue.perform();
    QPropertyAnimation* fadeIn = segue.animator()->currentAnimation();
    ASSERT_TRUE(fadeIn);
    EXPECT_EQ(fadeIn->duration(), 300);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(presented.view()->graphicsEffect());
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->opacity(), 0.0);
    EXPECT_EQ(presented.view()->parentWidget(), from.view());
    // Jumping to the end finishes the fade within this call. The opacity effect exists just for
    // the fade and is gone afterwards.
    fadeIn->setCurrentTime(300);
    EXPECT_FALSE(presented.view()->graphicsEffect());

    segue.dismiss();
    // Dismissing starts an animation of its own, so the pointer is fetched again instead of
    // reusing fadeIn.
    QPropertyAnimation* fadeOut = segue.animator()->currentAnimation();
    ASSERT_TRUE(fadeOut);
    EXPECT_EQ(fadeOut->duration(), 300);
    fadeOut->setCurrentTime(150);
    // Still there while it fades.
    EXPECT_EQ(presented.view()->parentWidget(), from.view());
    fadeOut->setCurrentTime(300);
    EXPECT_FALSE(presented.view()->parentWidget());
}

TEST(PresentationAnimator, OffscreenTheFadeTakesNoTime)
{
    // No RealTiming here, unlike the test above: the same segue runs at whatever scale is already
    // in force, and perform and dismiss have to finish before they return.
    ViewController from;
    from.setView(new QWidget);
    ViewController presented;
    presented.setView(new QWidget);
    QLToolProperiesStoryboardSegue segue(QStringLiteral("tool"), &from, &presented);
    segue.perform();
    EXPECT_FALSE(segue.animator()->currentAnimation());
    EXPECT_EQ(presented.view()->parentWidget(), from.view());
    segue.dismiss();
    EXPECT_FALSE(presented.view()->parentWidget());
}
