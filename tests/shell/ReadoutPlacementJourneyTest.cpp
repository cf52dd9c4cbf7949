// Where the show-size read-out goes while a shape is drawn: beside the pointer, clear of the
// shape being drawn and inside the screen.

#include "tests/shell/JourneySupport.h"

#include "ui/panels/QLShowSizeFloatingPalette.h"

#include <QScreen>

#include <cmath>
#include <functional>

using namespace shell_test;

namespace {

class ReadoutPlacementJourneyTest : public WindowJourneyTest {
protected:
    QLShowSizeFloatingPalette* Palette() const
    {
        return dynamic_cast<QLShowSizeFloatingPalette*>(&QLShowSizePalette::sharedPalette());
    }
    // After a move to the point: the read-out, when shown, lies near the pointer, not under
    // it, inside the screen, and clear of the shape as the test tells it from the pointer.
    Step Check(QPoint at, std::function<bool(QRect box, QPoint pointer)> clear, int* seen)
    {
        return [this, at, clear, seen] {
            QLShowSizeFloatingPalette* palette = Palette();
            if (!palette || !palette->isVisible())
                return;
            ++*seen;
            const QRect box = palette->window()->frameGeometry();
            const QPoint pointer = fView->mapToGlobal(at);
            SCOPED_TRACE(testing::Message()
                << "pointer " << pointer.x() << "," << pointer.y() << " box " << box.x() << ","
                << box.y() << " " << box.width() << "x" << box.height());
            EXPECT_FALSE(box.contains(pointer));
            EXPECT_LE((box.center() - pointer).manhattanLength(), 250);
            ASSERT_NE(fWindow->screen(), nullptr);
            EXPECT_TRUE(fWindow->screen()->availableGeometry().contains(box));
            EXPECT_TRUE(clear(box, pointer));
        };
    }
};

// A rectangle dragged towards each corner of the view: the read-out is never over the
// rectangle, even where its usual place would be off the screen.
TEST_F(ReadoutPlacementJourneyTest, TheRectangleReadoutStaysOffTheRectangleAndOnTheScreen)
{
    ASSERT_NE(Palette(), nullptr);
    ASSERT_TRUE(Palette()->isActive());
    const QRect area = fView->rect();
    const QPoint middle = area.center();
    const QPoint ends[] = {area.topLeft() + QPoint(20, 20), area.topRight() + QPoint(-20, 20),
        area.bottomRight() - QPoint(20, 20), area.bottomLeft() + QPoint(20, -20)};
    for (const QPoint end : ends) {
        SCOPED_TRACE(testing::Message() << "to " << end.x() << "," << end.y());
        int seen = 0;
        const QPoint start = fView->mapToGlobal(middle);
        const auto clear = [start](QRect box, QPoint pointer) {
            return !box.intersects(QRect(start, pointer).normalized());
        };
        std::vector<Step> steps {Letter(fView, 'u'), Move(fView, middle), Press(fView, middle)};
        for (int i = 1; i <= 4; ++i) {
            const QPoint at = middle + (end - middle) * i / 4;
            steps.push_back(Move(fView, at));
            steps.push_back(Check(at, clear, &seen));
        }
        steps.push_back(Release(fView, end));
        Play(std::move(steps));
        EXPECT_GT(seen, 0);
    }
}

// An arc swept round its centre: the angle read-out never lies over the circle the arc is on.
TEST_F(ReadoutPlacementJourneyTest, TheArcReadoutStaysOffTheArc)
{
    const QPoint centre = fView->rect().center();
    const int radius = 80;
    const QPoint globalCentre = fView->mapToGlobal(centre);
    const auto clear = [globalCentre](QRect box, QPoint pointer) {
        const double r = std::hypot(pointer.x() - globalCentre.x(), pointer.y() - globalCentre.y());
        // The nearest point of the box to the centre lies beyond the circle.
        const int x = std::clamp(globalCentre.x(), box.left(), box.right());
        const int y = std::clamp(globalCentre.y(), box.top(), box.bottom());
        return std::hypot(x - globalCentre.x(), y - globalCentre.y()) > r - 1;
    };
    int seen = 0;
    const QPoint first = centre + QPoint(radius, 0);
    std::vector<Step> steps {Letter(fView, 'a'), Move(fView, centre), Press(fView, centre)};
    for (int i = 1; i <= 4; ++i) {
        const QPoint at = centre + (first - centre) * i / 4;
        steps.push_back(Move(fView, at));
        steps.push_back(Check(at, clear, &seen));
    }
    steps.push_back(Release(fView, first));
    for (int degrees = 20; degrees <= 240; degrees += 20) {
        const double a = degrees * M_PI / 180;
        const QPoint at = centre
            + QPoint(
                int(std::lround(radius * std::cos(a))), int(std::lround(-radius * std::sin(a))));
        steps.push_back(Move(fView, at));
        steps.push_back(Check(at, clear, &seen));
    }
    const double a = 240 * M_PI / 180;
    const QPoint last = centre
        + QPoint(int(std::lround(radius * std::cos(a))), int(std::lround(-radius * std::sin(a))));
    steps.push_back(Press(fView, last));
    steps.push_back(Release(fView, last));
    const uint64_t before = Layer::CountShapes(fLayer);
    Play(std::move(steps));
    EXPECT_GT(seen, 4);
    EXPECT_EQ(Layer::CountShapes(fLayer), before + 1);
}

} // namespace
