// The dimension tools in the assembled program: their palette buttons, clicks on a shape's
// corners in a scrolled view, and the read-out beside the pointer.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLTool.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/document/Preferences.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/shapes/CQLRectangle.h"
#include "ui/controls/QLPToggleButton.h"
#include "ui/panels/QLPPalettesManager.h"
#include "ui/panels/QLShowSizeFloatingPalette.h"

#include <QAbstractButton>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <array>

using namespace shell_test;

namespace {

class DimensionToolsJourneyTest : public WindowJourneyTest {
protected:
    void SetUp() override
    {
        WindowJourneyTest::SetUp();
        QLPPalettesManager::shared().setPalettesDisplay(false);
    }

    QAbstractButton* Button(const QString& name) const
    {
        auto* panel = fWindow->findChild<QWidget*>(QStringLiteral("leftPanelView"));
        return panel ? panel->findChild<QAbstractButton*>(name) : nullptr;
    }
    void Click(QWidget* w)
    {
        const QPoint centre = w->rect().center();
        Play({Move(w, centre), Press(w, centre), Release(w, centre)});
    }
    // Where a point of the drawing lies in the drawing view.
    QPoint ViewPoint(CoordPoint p) const
    {
        const CPoint s = fLayer->ModelToSurfacePoint(p);
        return QPoint(s.h, s.v) - fView->viewOrigin().toPoint();
    }
    // A click as the dimension tools take it: the press starts the pick, the release ends it.
    static std::vector<Step> ClickAt(QWidget* w, QPoint at)
    {
        return {Move(w, at), Press(w, at), Release(w, at)};
    }
    // The view scrolled down and right by the wheel.
    void ScrollBy(int notches)
    {
        auto* scroll = fWindow->findChild<QLDocumentScrollView*>();
        ASSERT_NE(scroll, nullptr);
        const int before = scroll->verticalScrollBar()->value();
        QWidget* port = scroll->viewport();
        const QPoint at = port->rect().center();
        Play({[port, at, notches] {
            QWheelEvent wheel(at, port->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(port, &wheel);
        }});
        ASSERT_GT(scroll->verticalScrollBar()->value(), before);
    }
    CQLRectangle* Rectangle() const
    {
        for (CQLShape* s : TopLevelShapes())
            if (auto* r = dynamic_cast<CQLRectangle*>(s))
                return r;
        return nullptr;
    }
    // The dimension measures the rectangle's right edge, from corner to corner.
    bool OnRightEdge(CQLLineDim* d) const
    {
        const auto c = Corners(Rectangle());
        const CoordPoint a = d->fPoints[0].GetCoordPoint();
        const CoordPoint b = d->fPoints[1].GetCoordPoint();
        const bool corners = (a == c[1] && b == c[2]) || (a == c[2] && b == c[1]);
        EXPECT_TRUE(corners) << a.v << "," << a.h << " " << b.v << "," << b.h << " for " << c[1].v
                             << "," << c[1].h << " " << c[2].v << "," << c[2].h;
        EXPECT_EQ(d->GetValue(), double(c[2].v) - double(c[1].v));
        return corners && d->GetValue() == double(c[2].v) - double(c[1].v);
    }
    std::vector<CQLLineDim*> Dimensions() const
    {
        std::vector<CQLLineDim*> found;
        for (CQLShape* s : TopLevelShapes())
            if (auto* d = dynamic_cast<CQLLineDim*>(s))
                found.push_back(d);
        return found;
    }
    // The rectangle's corners by position: top left, top right, bottom right, bottom left.
    static std::array<CoordPoint, 4> Corners(CQLRectangle* r)
    {
        float top = 1e9f, left = 1e9f, bottom = -1e9f, right = -1e9f;
        for (int i = 0; i < 4; ++i) {
            const CoordPoint p = r->GetShapePoint(i);
            top = std::min(top, p.v);
            left = std::min(left, p.h);
            bottom = std::max(bottom, p.v);
            right = std::max(right, p.h);
        }
        return {CoordPoint(top, left), CoordPoint(top, right), CoordPoint(bottom, right),
            CoordPoint(bottom, left)};
    }
    // A vertical dimension of the rectangle's right edge, clicked at its corners with the
    // palette's button; the anchor to the right.
    // check, when given, runs after each move with the pointer's point in the view.
    CQLLineDim* DimensionRightEdge(std::function<void(QPoint)> check = {})
    {
        CQLRectangle* rect = Rectangle();
        if (!rect)
            return nullptr;
        Click(Button(QStringLiteral("dimensionVerticalButton")));
        const auto c = Corners(rect);
        const QPoint first = ViewPoint(c[1]);
        const QPoint second = ViewPoint(c[2]);
        const QPoint anchor = second + QPoint(40, -20);
        std::vector<Step> steps = ClickAt(fView, first);
        const auto moveTo = [&](QPoint at) {
            steps.push_back(Move(fView, at));
            if (check)
                steps.push_back([check, at] { check(at); });
        };
        for (int i = 1; i <= 4; ++i)
            moveTo(first + (second - first) * i / 4);
        Append(steps, ClickAt(fView, second));
        for (int i = 1; i <= 2; ++i)
            moveTo(second + (anchor - second) * i / 2);
        Append(steps, ClickAt(fView, anchor));
        const size_t before = Dimensions().size();
        Play(std::move(steps));
        const std::vector<CQLLineDim*> dims = Dimensions();
        return dims.size() == before + 1 ? dims.back() : nullptr;
    }
};

// Each dimension button lights up alone when its tool is chosen.
TEST_F(DimensionToolsJourneyTest, EachDimensionButtonLightsUpForItsOwnTool)
{
    const char* const names[]
        = {"dimensionHorizontalButton", "dimensionVerticalButton", "dimensionSlopeButton",
            "dimensionPerpendicularButton", "dimensionDiameterButton", "dimensionRadiusButton",
            "dimensionCircleMarkButton", "dimensionAngularButton", "measureButton"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        QAbstractButton* button = Button(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        Click(button);
        for (const char* other : names) {
            auto* toggle = qobject_cast<QLPToggleButton*>(Button(QString::fromLatin1(other)));
            ASSERT_NE(toggle, nullptr);
            EXPECT_EQ(toggle->isToggled(), other == name) << other;
        }
    }
}

// In a scrolled view, a rectangle's right edge dimensioned at its corners: each click is
// taken where it was made, the read-out stays beside the pointer and never under it, and the
// value is the rectangle's height exactly.
TEST_F(DimensionToolsJourneyTest, TheVerticalToolTakesBothCornersInAScrolledView)
{
    ScrollBy(3);
    Play(DrawRectangle(fView, QPoint(120, 100), QPoint(240, 220)));
    CQLRectangle* rect = Rectangle();
    ASSERT_NE(rect, nullptr);
    auto* palette = dynamic_cast<QLShowSizeFloatingPalette*>(&QLShowSizePalette::sharedPalette());
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(palette->isActive());
    int seen = 0;
    const auto check = [&](QPoint at) {
        if (!palette->isVisible())
            return;
        ++seen;
        const QRect box = palette->window()->frameGeometry();
        const QPoint pointer = fView->mapToGlobal(at);
        EXPECT_FALSE(box.contains(pointer));
        EXPECT_LE((box.center() - pointer).manhattanLength(), 250);
        if (QScreen* screen = fWindow->screen()) {
            EXPECT_TRUE(screen->availableGeometry().contains(box));
        }
    };
    CQLLineDim* d = DimensionRightEdge(check);
    ASSERT_NE(d, nullptr);
    EXPECT_GT(seen, 0);
    EXPECT_EQ(d->fShapeType, 66);
    // Its points are the corners clicked, exactly: the value is the rectangle's height.
    EXPECT_TRUE(OnRightEdge(d));
    ASSERT_NE(fView->currentTool(), nullptr);
    EXPECT_EQ(fView->currentTool()->toolId(), 541);
}

} // namespace
