// Dimensions that follow their shapes, on the templates as shipped: their grid and snapping,
// their scales and units. A dimension clicked onto a shape's corners is linked to them, follows
// the shape as it is dragged, resized and turned, comes back exactly with Undo and Redo, and reads
// what the shape's own sizes read.

#include "tests/shell/ShippedTemplatesJourney.h"

#include "app/tools/framework/QLOverlayView.h"
#include "app/view/QLDocument.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/document/CDocument.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/CQLWall.h"
#include "engine/shapes/LinkedPoint.h"
#include "platform/appkit/Clock.h"
#include "platform/appkit/ManualDelayedCalls.h"
#include "platform/appkit/QtModalRunner.h"
#include "ui/controls/QLPDropDownButton.h"
#include "ui/controls/QLPDropDownItemView.h"
#include "ui/panels/QLPPalettesManager.h"
#include "ui/panels/QLPResizePanelViewController.h"
#include "ui/panels/QLShowSizeFloatingPalette.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cmath>
#include <set>

using namespace shell_test;

namespace {

class FollowingDimensionsJourneyTest : public ShippedTemplatesJourneyTest {
protected:
    void SetUp() override
    {
        ShippedTemplatesJourneyTest::SetUp();
        QLPPalettesManager::shared().setPalettesDisplay(false);
    }

    // File > New from Template…, a double click on the named template's tile: the journey goes
    // on in the new drawing's window.
    void OpenTemplate(const QString& name)
    {
        fDocument = NewFromTemplate(name);
        ASSERT_NE(fDocument, nullptr) << name.toStdString();
        fWindow = WindowOf(fDocument);
        fView = DrawingViewOf(fDocument);
        ASSERT_TRUE(fWindow && fView);
        fWindow->activateWindow();
        fView->setFocus();
        ASSERT_TRUE(WaitForFocus(fView));
        fLayer = fDocument->cDocument()->activeLayer();
        ASSERT_NE(fLayer, nullptr);
        NoteTemplateShapes();
    }

    QAbstractButton* Button(const QString& name) const
    {
        auto* panel = fWindow->findChild<QWidget*>(QStringLiteral("leftPanelView"));
        return panel ? panel->findChild<QAbstractButton*>(name) : nullptr;
    }
    void Click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        const QPoint centre = w->rect().center();
        Play({Move(w, centre), Press(w, centre), Release(w, centre)});
    }
    static std::vector<Step> ClickAt(QWidget* w, QPoint at)
    {
        return {Move(w, at), Press(w, at), Release(w, at)};
    }
    // Where a point of the drawing lies in the drawing view.
    QPoint ViewPoint(CoordPoint p) const
    {
        const CPoint s = fLayer->ModelToSurfacePoint(p);
        return QPoint(s.h, s.v) - fView->viewOrigin().toPoint();
    }

    // The rectangle drawn last (a plan sheet has a border of its own).
    CQLRectangle* Rectangle() const
    {
        CQLRectangle* last = nullptr;
        for (CQLShape* s : TopLevelShapes())
            if (auto* r = dynamic_cast<CQLRectangle*>(s); r && fDrawnBefore.count(s) == 0)
                last = r;
        return last;
    }
    // Takes note of the template's own shapes.
    void NoteTemplateShapes()
    {
        for (CQLShape* s : TopLevelShapes())
            fDrawnBefore.insert(s);
    }
    std::set<CQLShape*> fDrawnBefore;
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
    QPoint Middle() const
    {
        const auto c = Corners(Rectangle());
        return (ViewPoint(c[0]) + ViewPoint(c[2])) / 2;
    }
    void SelectTheRectangle()
    {
        Click(Button(QStringLiteral("arrow")));
        Play(ClickAt(fView, Middle()));
        ASSERT_TRUE(WaitFor([&] { return Rectangle() && Rectangle()->IsSelected(); }));
    }

    // A horizontal dimension clicked on the two points with the palette's button, the pointer
    // gliding between the clicks; the anchor 40 pixels above the middle.
    CQLLineDim* DimensionBetween(QPoint first, QPoint second)
    {
        Click(Button(QStringLiteral("dimensionHorizontalButton")));
        const QPoint anchor = (first + second) / 2 + QPoint(0, -40);
        std::vector<Step> steps = ClickAt(fView, first);
        for (int i = 1; i <= 3; ++i)
            steps.push_back(Move(fView, first + (second - first) * i / 4));
        Append(steps, ClickAt(fView, second));
        steps.push_back(Move(fView, second + (anchor - second) / 2));
        Append(steps, ClickAt(fView, anchor));
        const size_t before = Dimensions().size();
        Play(std::move(steps));
        const std::vector<CQLLineDim*> dims = Dimensions();
        return dims.size() == before + 1 ? dims.back() : nullptr;
    }
    CQLLineDim* DimensionTopEdge(QPoint off = {})
    {
        const auto c = Corners(Rectangle());
        return DimensionBetween(ViewPoint(c[0]) + off, ViewPoint(c[1]) + off);
    }

    // The rectangle's corner each end of the dimension shares its link with, -1 for none.
    static std::array<int, 2> LinkedCorners(CQLLineDim* d, CQLShape* shape)
    {
        std::array<int, 2> corner {-1, -1};
        for (int i = 0; i < 2; ++i) {
            LinkedPoint* link = d->fPoints[i].GetLinkedPoint();
            for (long k = 0; link && k < shape->GetNumShapePoints(); ++k)
                if (shape->GetShapeDBPointConst(k)->GetLinkedPoint() == link)
                    corner[i] = int(k);
        }
        return corner;
    }

    QtModalRunner fRunner;
    ScopedService<ModalRunner> fRunnerGuard {&AppKitServices::setModalRunner, &fRunner};
};

class FollowingDimensionsOnTemplateTest : public FollowingDimensionsJourneyTest,
                                          public ::testing::WithParamInterface<const char*> { };

// With the template's grid and object snapping on, a horizontal dimension clicked on a
// rectangle's top corners, or a pixel or two off them, takes the corners and their links:
// dragged, the rectangle takes the dimension along.
TEST_P(FollowingDimensionsOnTemplateTest, ADimensionClickedOnCornersIsLinkedWhateverTheGrid)
{
    OpenTemplate(QString::fromLatin1(GetParam()));
    Play(DrawRectangle(fView, QPoint(200, 200), QPoint(313, 287)));
    CQLRectangle* rect = Rectangle();
    ASSERT_NE(rect, nullptr);
    std::vector<CQLLineDim*> dims;
    for (const QPoint off : {QPoint(0, 0), QPoint(2, -1), QPoint(-2, 2)}) {
        SCOPED_TRACE(testing::Message() << off.x() << "," << off.y());
        CQLLineDim* d = DimensionTopEdge(off);
        ASSERT_NE(d, nullptr);
        const auto c = Corners(rect);
        EXPECT_EQ(d->fPoints[0].GetCoordPoint(), c[0]);
        EXPECT_EQ(d->fPoints[1].GetCoordPoint(), c[1]);
        const auto linked = LinkedCorners(d, rect);
        EXPECT_GE(linked[0], 0);
        EXPECT_GE(linked[1], 0);
        dims.push_back(d);
    }
    SelectTheRectangle();
    const auto placed = Corners(rect);
    Play(Drag(fView, Middle(), Middle() + QPoint(30, 20), 6));
    ASSERT_TRUE(WaitFor([&] { return Corners(rect)[0] != placed[0]; })) << "not moved";
    const auto moved = Corners(rect);
    for (CQLLineDim* d : dims) {
        EXPECT_EQ(d->fPoints[0].GetCoordPoint(), moved[0]);
        EXPECT_EQ(d->fPoints[1].GetCoordPoint(), moved[1]);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, FollowingDimensionsOnTemplateTest,
    ::testing::Values("A4 (millimetres)", "A3 Plan 1:50", "A4 (inches)"));

// Everything of a dimension a person sees: its ends, line, witness lines, leader and shoulder,
// text box and value.
struct DimensionState {
    std::array<CoordPoint, CQLLineDim::kPointCount> points;
    CoordRect text, value;
    double measured;
    std::string Describe() const
    {
        std::string out;
        for (const CoordPoint& p : points)
            out += std::to_string(p.v) + "," + std::to_string(p.h) + " ";
        out += "text " + std::to_string(text.top) + "," + std::to_string(text.left) + ","
            + std::to_string(text.bottom) + "," + std::to_string(text.right);
        return out + " value " + std::to_string(measured);
    }
};

DimensionState StateOf(CQLLineDim* d)
{
    DimensionState s;
    for (int i = 0; i < CQLLineDim::kPointCount; ++i)
        s.points[size_t(i)] = d->fPoints[i].GetCoordPoint();
    s.text = d->fTextRect;
    s.value = d->fValueRect;
    s.measured = d->GetValue();
    return s;
}

// Equal within the float rounding a shape's own turn back leaves: a thousandth of a unit.
void ExpectSameState(const DimensionState& now, const DimensionState& was, const char* what)
{
    SCOPED_TRACE(what);
    bool same = std::fabs(now.measured - was.measured) < 1e-3;
    for (size_t i = 0; i < now.points.size(); ++i)
        same = same && std::fabs(now.points[i].v - was.points[i].v) < 1e-3
            && std::fabs(now.points[i].h - was.points[i].h) < 1e-3;
    for (const auto& [a, b] : {std::pair {now.text, was.text}, std::pair {now.value, was.value}})
        same = same && std::fabs(a.top - b.top) < 1e-3 && std::fabs(a.left - b.left) < 1e-3
            && std::fabs(a.bottom - b.bottom) < 1e-3 && std::fabs(a.right - b.right) < 1e-3;
    EXPECT_TRUE(same) << "now " << now.Describe() << "\nwas " << was.Describe();
}

// On the shipped millimetre template, a dimension on a rectangle's top corners follows it as it
// is dragged, resized by a handle and turned; Undo puts every point of the dimension back where
// it was before each, and Redo where it was after, as they do for the rectangle.
TEST_F(FollowingDimensionsJourneyTest, UndoAndRedoPutALinkedDimensionBackExactly)
{
    OpenTemplate(QStringLiteral("A4 (millimetres)"));
    Play(DrawRectangle(fView, QPoint(200, 200), QPoint(313, 287)));
    CQLRectangle* rect = Rectangle();
    ASSERT_NE(rect, nullptr);
    CQLLineDim* d = DimensionTopEdge();
    ASSERT_NE(d, nullptr);
    ASSERT_GE(LinkedCorners(d, rect)[0], 0);
    ASSERT_GE(LinkedCorners(d, rect)[1], 0);
    std::vector<DimensionState> states {StateOf(d)};
    std::vector<std::array<CoordPoint, 4>> shapes {Corners(rect)};
    const auto changed = [&] { return !(Corners(rect) == shapes.back()); };

    SelectTheRectangle();
    Play(Drag(fView, Middle(), Middle() + QPoint(30, 20), 6));
    ASSERT_TRUE(WaitFor(changed)) << "not moved";
    states.push_back(StateOf(d));
    shapes.push_back(Corners(rect));

    const QPoint handle = ViewPoint(Corners(rect)[2]);
    Play(Drag(fView, handle, handle + QPoint(40, 10), 6));
    ASSERT_TRUE(WaitFor(changed)) << "not resized";
    states.push_back(StateOf(d));
    shapes.push_back(Corners(rect));

    Click(Button(QStringLiteral("rotate")));
    const QPoint from = Middle() + QPoint(80, 0);
    Play(Drag(fView, from, from + QPoint(0, -60), 8));
    ASSERT_TRUE(WaitFor([&] { return rect->fAngle != 0; })) << "not turned";
    states.push_back(StateOf(d));
    shapes.push_back(Corners(rect));

    const char* const steps[] = {"placed", "dragged", "resized", "turned"};
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(Choose("undo:"));
        ExpectSameState(StateOf(d), states[i - 1], steps[i - 1]);
    }
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(Choose("redo:"));
        ExpectSameState(StateOf(d), states[i], steps[i]);
    }
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(Choose("undo:"));
        ExpectSameState(StateOf(d), states[i - 1], steps[i - 1]);
    }
}

// Grouped with its rectangle and turned with the group, the dimension comes back with Undo as
// it was before the turn, and with Redo as it was after.
TEST_F(FollowingDimensionsJourneyTest, UndoAndRedoPutAGroupedDimensionBackExactly)
{
    OpenTemplate(QStringLiteral("A4 (millimetres)"));
    Play(DrawRectangle(fView, QPoint(200, 200), QPoint(313, 287)));
    CQLRectangle* rect = Rectangle();
    ASSERT_NE(rect, nullptr);
    CQLLineDim* d = DimensionTopEdge();
    ASSERT_NE(d, nullptr);
    ASSERT_GE(LinkedCorners(d, rect)[0], 0);
    Click(Button(QStringLiteral("arrow")));
    Play({Key(fView, Qt::Key_A, Qt::ControlModifier), Key(fView, Qt::Key_G, Qt::ControlModifier),
        Until([&] { return rect->GetOwner() && d->GetOwner(); }, "grouped")});
    const DimensionState placed = StateOf(d);
    const auto corners = Corners(rect);
    const QPoint middle = (ViewPoint(corners[0]) + ViewPoint(corners[2])) / 2;
    Click(Button(QStringLiteral("rotate")));
    const QPoint from = middle + QPoint(80, 0);
    Play(Drag(fView, from, from + QPoint(0, -60), 8));
    ASSERT_TRUE(WaitFor([&] { return !(Corners(rect) == corners); })) << "not turned";
    const DimensionState turned = StateOf(d);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Choose("undo:"));
        ExpectSameState(StateOf(d), placed, "placed");
        ASSERT_TRUE(Choose("redo:"));
        ExpectSameState(StateOf(d), turned, "turned");
    }
}

// A template with the size a rectangle is given there.
struct SizedCase {
    const char* name;
    const char* width;
    const char* height;
};

void PrintTo(const SizedCase& c, std::ostream* out)
{
    *out << c.name;
}

class SizedRectangleOnTemplateTest : public FollowingDimensionsJourneyTest,
                                     public ::testing::WithParamInterface<SizedCase> {
protected:
    QLPResizePanelViewController* SizePanel() const
    {
        auto* window = dynamic_cast<QLPDocumentWindowController*>(
            fDocument->windowControllers().front().get());
        return window && window->documentViewController()
            ? window->documentViewController()->findChild<QLPResizePanelViewController*>()
            : nullptr;
    }
    // The number a text starts with, without its unit.
    static std::string Number(const QString& text)
    {
        return text.section(QLatin1Char(' '), 0, 0).toStdString();
    }
};

// A rectangle given its width and height in the Properties' fields, dimensioned on its corners
// (clicked a pixel off them), reads what its Properties say, at every scale and unit: the
// dimension measures the corners, not the pen's edge beside them.
TEST_P(SizedRectangleOnTemplateTest, ADimensionOnCornersReadsWhatThePropertiesSay)
{
    const SizedCase& c = GetParam();
    OpenTemplate(QString::fromLatin1(c.name));
    Play(DrawRectangle(fView, QPoint(30, 150), QPoint(110, 210)));
    ASSERT_NE(Rectangle(), nullptr);
    QLPResizePanelViewController* panel = SizePanel();
    ASSERT_NE(panel, nullptr);
    QLineEdit* width = panel->parametersField(1);
    QLineEdit* height = panel->parametersField(2);
    auto* apply = panel->view()->findChild<QPushButton*>(QStringLiteral("applyButton"));
    ASSERT_TRUE(width && height && apply);
    std::vector<Step> typing = ClickAt(width, width->rect().center());
    Append(typing,
        {Key(width, Qt::Key_A, Qt::ControlModifier),
            [width, &c] { QTest::keyClicks(width, QString::fromUtf8(c.width)); },
            Key(width, Qt::Key_Tab)});
    Append(typing, ClickAt(height, height->rect().center()));
    Append(typing,
        {Key(height, Qt::Key_A, Qt::ControlModifier),
            [height, &c] { QTest::keyClicks(height, QString::fromUtf8(c.height)); },
            Key(height, Qt::Key_Return)});
    Append(typing, ClickAt(apply, apply->rect().center()));
    Play(std::move(typing));
    const QString w = width->text(), h = height->text();
    fView->setFocus();
    ASSERT_TRUE(WaitForFocus(fView));

    CQLLineDim* across = DimensionTopEdge(QPoint(1, -1));
    ASSERT_NE(across, nullptr);
    EXPECT_EQ(Number(QString::fromStdString(across->fText)), Number(w)) << w.toStdString();
    // The right edge, with the vertical tool.
    Click(Button(QStringLiteral("dimensionVerticalButton")));
    const auto corners = Corners(Rectangle());
    const QPoint top = ViewPoint(corners[1]) + QPoint(-1, 1), bottom = ViewPoint(corners[2]);
    std::vector<Step> steps = ClickAt(fView, top);
    steps.push_back(Move(fView, (top + bottom) / 2));
    Append(steps, ClickAt(fView, bottom));
    steps.push_back(Move(fView, bottom + QPoint(20, -10)));
    Append(steps, ClickAt(fView, bottom + QPoint(40, -20)));
    const size_t before = Dimensions().size();
    Play(std::move(steps));
    ASSERT_EQ(Dimensions().size(), before + 1);
    CQLLineDim* down = Dimensions().back();
    EXPECT_EQ(Number(QString::fromStdString(down->fText)), Number(h)) << h.toStdString();
    for (CQLLineDim* d : {across, down}) {
        const auto linked = LinkedCorners(d, Rectangle());
        EXPECT_TRUE(linked[0] >= 0 && linked[1] >= 0) << d->fShapeType;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, SizedRectangleOnTemplateTest,
    ::testing::Values(SizedCase {"A4 (millimetres)", "30 mm", "22.5 mm"},
        SizedCase {"A3 Plan 1:50", "5 m", "2500 mm"},
        SizedCase {"A3 Plan 1:100", "6.25 m", "4.25 m"},
        SizedCase {"A4 (inches)", "1.25\"", "0.75\""}));

// On the 1:50 plan, a wall polygon drawn round a room and a horizontal dimension clicked onto
// the two inner corners of its top wall: both ends are linked to the wall's corners, so that
// dragged, the wall takes the whole dimension along and it still reads the room's width.
TEST_F(FollowingDimensionsJourneyTest, ADimensionOnAWallsInnerCornersFollowsTheWall)
{
    OpenTemplate(QStringLiteral("A3 Plan 1:50"));
    FakeClock clock;
    ManualDelayedCalls calls {clock};
    ScopedService<DelayedCalls> callsGuard(&AppKitServices::setDelayedCalls, &calls);
    auto* panel = fWindow->findChild<QWidget*>(QStringLiteral("leftPanelView"));
    ASSERT_NE(panel, nullptr);
    auto* family = panel->findChild<QLPDropDownButton*>(QStringLiteral("parallellines"));
    ASSERT_NE(family, nullptr);
    QLPDropDownItemView* row = nullptr;
    for (QLPDropDownItemView* item : family->dropDownContainerView()->items())
        if (item->tag() == -433)
            row = item;
    ASSERT_NE(row, nullptr);
    const auto onRow
        = [family, row] { return family->mapFromGlobal(row->mapToGlobal(row->rect().center())); };
    const QPoint centre = family->rect().center();
    Play({Move(family, centre), Press(family, centre), [&] { calls.advance(0.5); },
        [&] { QTest::mouseMove(family, onRow()); },
        [&] { QTest::mouseRelease(family, Qt::LeftButton, {}, onRow()); }});
    ASSERT_EQ(fView->currentTool()->toolId(), -433);
    QWidget* v = fView;
    const QPoint a(60, 150), b(230, 150), m(230, 263), d(60, 263);
    // The first wall dragged, the others clicked, the last ended by a double click.
    Play({Move(v, a), Press(v, a), Move(v, (a + b) / 2), Move(v, b), Release(v, b),
        Move(v, (b + m) / 2), Move(v, m), Press(v, m), Release(v, m), Move(v, (m + d) / 2),
        Move(v, d), Press(v, d), Release(v, d), DoubleClick(v, d), Key(v, Qt::Key_Escape)});
    CQLWall* wall = nullptr;
    for (CQLShape* s : TopLevelShapes())
        if (auto* w = dynamic_cast<CQLWall*>(s))
            wall = w;
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->fSegments.size(), 4u);
    // The inner corners of the top wall: the two corners of its segment nearer the room.
    const long nodes = wall->GetNodeCount();
    std::vector<CoordPoint> top;
    for (size_t k = 0; k < wall->fSegments.size(); ++k) {
        std::vector<CoordPoint> c;
        for (int i = 0; i < 4; ++i)
            c.push_back(wall->GetShapePoint(nodes + long(4 * k + i)));
        std::sort(c.begin(), c.end(), [](CoordPoint p, CoordPoint q) { return p.v < q.v; });
        if (top.empty() || c[0].v < top[0].v)
            top = {c[2], c[3]};
    }
    std::sort(top.begin(), top.end(), [](CoordPoint p, CoordPoint q) { return p.h < q.h; });
    CQLLineDim* dim = DimensionBetween(ViewPoint(top[0]) + QPoint(1, 1), ViewPoint(top[1]));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->fPoints[0].GetCoordPoint(), top[0]);
    EXPECT_EQ(dim->fPoints[1].GetCoordPoint(), top[1]);
    const auto linked = LinkedCorners(dim, wall);
    EXPECT_TRUE(linked[0] >= 0 && linked[1] >= 0) << linked[0] << " " << linked[1];
    const double width = dim->GetValue();
    EXPECT_DOUBLE_EQ(width, double(top[1].h) - top[0].h);

    // The left wall, taken and dragged to the right.
    Click(Button(QStringLiteral("arrow")));
    const QPoint left = ViewPoint(CoordPoint(
        (top[0].v + wall->GetExtents().bottom) / 2, (wall->GetExtents().left + top[0].h) / 2));
    Play(ClickAt(fView, left));
    ASSERT_TRUE(WaitFor([&] { return wall->IsSelected(); }));
    const CoordPoint was = wall->GetShapePoint(0);
    Play(Drag(fView, left, left + QPoint(28, 0), 6));
    ASSERT_TRUE(WaitFor([&] { return !(wall->GetShapePoint(0) == was); })) << "not moved";
    const CoordPoint by = wall->GetShapePoint(0) - was;
    EXPECT_EQ(dim->fPoints[0].GetCoordPoint(), top[0] + by);
    EXPECT_EQ(dim->fPoints[1].GetCoordPoint(), top[1] + by);
    EXPECT_DOUBLE_EQ(dim->GetValue(), width);
    EXPECT_DOUBLE_EQ(dim->GetValue(),
        double(dim->fPoints[1].GetCoordPoint().h) - dim->fPoints[0].GetCoordPoint().h);

    // Saved and read back, both ends are still the wall's.
    const QString path = Temp(QStringLiteral("room.ql70"));
    bool saved = false;
    fDocument->saveToURL(QUrl::fromLocalFile(path), QStringLiteral("Quillon Document"),
        SaveAsOperation, [&saved](const PlatformDocumentError& error) { saved = error.isNull(); });
    ASSERT_TRUE(saved);
    std::shared_ptr<QLDocument> read = QLDocument::make();
    PlatformDocumentError error;
    ASSERT_TRUE(
        read->readFromURL(QUrl::fromLocalFile(path), QStringLiteral("Quillon Document"), &error));
    CQLWall* readWall = nullptr;
    CQLLineDim* readDim = nullptr;
    for (CQLShape* s = read->cDocument()->activeLayer()->GetFirstShape(); s; s = s->fNext) {
        if (auto* w = dynamic_cast<CQLWall*>(s))
            readWall = w;
        if (auto* l = dynamic_cast<CQLLineDim*>(s))
            readDim = l;
    }
    ASSERT_TRUE(readWall && readDim);
    const auto readLinks = LinkedCorners(readDim, readWall);
    EXPECT_TRUE(readLinks[0] >= 0 && readLinks[1] >= 0) << readLinks[0] << " " << readLinks[1];
    EXPECT_DOUBLE_EQ(readDim->GetValue(), width);
    read->close();
}

// While the anchor of a horizontal dimension is placed, its preview shows the value where it
// will stand, the read-out beside the pointer gives the length it will read, and the "Anchor"
// prompt stands beside the pointer clear of the line being placed.
TEST_F(
    FollowingDimensionsJourneyTest, TheDimensionBeingPlacedShowsItsValueAndKeepsItsPromptOffTheLine)
{
    OpenTemplate(QStringLiteral("A4 (millimetres)"));
    Play(DrawRectangle(fView, QPoint(100, 200), QPoint(213, 287)));
    ASSERT_NE(Rectangle(), nullptr);
    auto* palette = dynamic_cast<QLShowSizeFloatingPalette*>(&QLShowSizePalette::sharedPalette());
    ASSERT_TRUE(palette && palette->isActive());
    Click(Button(QStringLiteral("dimensionHorizontalButton")));
    const auto c = Corners(Rectangle());
    const QPoint first = ViewPoint(c[0]), second = ViewPoint(c[1]);
    const QPoint anchor = (first + second) / 2 + QPoint(0, -40);
    QImage preview;
    QPoint overlayOrigin;
    QStringList readout;
    QRect prompt;
    const auto look = [&] {
        auto* overlay = fWindow->findChild<QLOverlayView*>();
        ASSERT_NE(overlay, nullptr);
        preview = overlay->grab().toImage();
        overlayOrigin = overlay->mapToGlobal(QPoint(0, 0));
        for (QLabel* label : palette->labels())
            readout << label->text();
        auto* text = fWindow->findChild<QLabel*>(QStringLiteral("cursorPromptLabel"));
        ASSERT_TRUE(text && text->isVisible());
        EXPECT_EQ(text->text(), QStringLiteral("Anchor"));
        prompt = QRect(text->mapToGlobal(QPoint(0, 0)), text->size());
    };
    std::vector<Step> steps = ClickAt(fView, first);
    steps.push_back(Move(fView, (first + second) / 2));
    Append(steps, ClickAt(fView, second));
    Append(steps, {Move(fView, anchor + QPoint(-10, 20)), Move(fView, anchor), look});
    Append(steps, ClickAt(fView, anchor));
    Play(std::move(steps));
    ASSERT_FALSE(preview.isNull());
    ASSERT_EQ(Dimensions().size(), 1u);
    CQLLineDim* d = Dimensions().front();
    ASSERT_FALSE(d->fText.empty());

    // The value is drawn inside the box its text takes.
    const CPoint top = fLayer->ModelToSurfacePoint(CoordPoint(d->fTextRect.top, d->fTextRect.left));
    const CPoint bottom
        = fLayer->ModelToSurfacePoint(CoordPoint(d->fTextRect.bottom, d->fTextRect.right));
    const QPoint origin = fView->mapToGlobal(-fView->viewOrigin().toPoint()) - overlayOrigin;
    const QRect box = QRect(QPoint(top.h, top.v) + origin, QPoint(bottom.h, bottom.v) + origin)
                          .adjusted(3, 3, -3, -3);
    int inked = 0;
    for (int y = std::max(box.top(), 0); y <= std::min(box.bottom(), preview.height() - 1); ++y)
        for (int x = std::max(box.left(), 0); x <= std::min(box.right(), preview.width() - 1); ++x)
            inked += qAlpha(preview.pixel(x, y)) > 0;
    EXPECT_GT(inked, 10) << "no value in the box " << box.x() << "," << box.y() << " "
                         << box.width() << "x" << box.height();
    // The read-out gives the length, as the dimension reads it.
    EXPECT_TRUE(readout.join(QLatin1Char(' ')).contains(QString::fromStdString(d->fText)))
        << readout.join(QLatin1Char('|')).toStdString() << " for " << d->fText;
    // The prompt is beside the pointer, clear of the line through it and of the value.
    const QPoint pointer = fView->mapToGlobal(anchor);
    const int line = fView->mapToGlobal(ViewPoint(d->fPoints[7].GetCoordPoint())).y();
    EXPECT_FALSE(prompt.top() - 2 <= line && line <= prompt.bottom() + 2)
        << prompt.top() << ".." << prompt.bottom() << " line " << line;
    const QRect value = box.translated(overlayOrigin);
    EXPECT_FALSE(prompt.intersects(value))
        << prompt.x() << "," << prompt.y() << " " << prompt.width() << "x" << prompt.height()
        << " over the value at " << value.x() << "," << value.y();
    EXPECT_LE((prompt.center() - pointer).manhattanLength(), 80);
}

// Selected, a rectangle shows which of its corners a dimension is linked to, and a selected
// dimension which of its ends are linked: a ring round each, apart from the handles.
TEST_F(FollowingDimensionsJourneyTest, ALinkedDimensionsEndsAreMarkedWhenSelected)
{
    OpenTemplate(QStringLiteral("A4 (millimetres)"));
    Play(DrawRectangle(fView, QPoint(100, 200), QPoint(213, 287)));
    CQLRectangle* rect = Rectangle();
    ASSERT_NE(rect, nullptr);
    CQLLineDim* d = DimensionTopEdge();
    ASSERT_NE(d, nullptr);
    const auto c = Corners(rect);
    // Pixels of the ring's colour within 10 pixels of a point of the drawing.
    const auto ringed = [&](CoordPoint at) {
        const QImage shown = fView->grab().toImage();
        const QPoint p = ViewPoint(at);
        int n = 0;
        for (int y = p.y() - 10; y <= p.y() + 10; ++y)
            for (int x = p.x() - 10; x <= p.x() + 10; ++x) {
                if (!shown.rect().contains(x, y))
                    continue;
                const QColor colour = shown.pixelColor(x, y);
                n += colour.red() > 200 && colour.green() > 40 && colour.green() < 130
                    && colour.blue() < 60;
            }
        return n;
    };
    // Nothing selected: a click on the empty page.
    Click(Button(QStringLiteral("arrow")));
    Play(ClickAt(fView, ViewPoint(c[2]) + QPoint(60, 60)));
    ASSERT_TRUE(WaitFor([&] { return !d->IsSelected() && !rect->IsSelected(); }));
    EXPECT_EQ(ringed(c[0]), 0) << "marked with nothing selected";
    SelectTheRectangle();
    ASSERT_TRUE(WaitFor([&] { return ringed(c[0]) > 8 && ringed(c[1]) > 8; }))
        << ringed(c[0]) << " " << ringed(c[1]);
    EXPECT_EQ(ringed(c[2]), 0) << "an unlinked corner marked";
    // The dimension alone, selected by a click on its line.
    const QPoint line
        = (ViewPoint(d->fPoints[7].GetCoordPoint()) + ViewPoint(d->fPoints[8].GetCoordPoint())) / 2;
    Play(ClickAt(fView, line));
    ASSERT_TRUE(WaitFor([&] { return d->IsSelected() && !rect->IsSelected(); }));
    EXPECT_TRUE(WaitFor([&] { return ringed(c[0]) > 8 && ringed(c[1]) > 8; }))
        << ringed(c[0]) << " " << ringed(c[1]);
}

} // namespace
