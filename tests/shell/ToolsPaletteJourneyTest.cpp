// The tools palettes of the left panel, used with real mouse input in the assembled program.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLCDocument.h"
#include "app/tools/framework/QLCursorPrompt.h"
#include "app/view/QLDocument.h"
#include "app/view/QLTool.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/undo/StarToolPropertiesUndoInfo.h"
#include "platform/foundation/UndoManager.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "app/view/DocumentWindowServices.h"
#include "ui/controls/QLPDropDownButton.h"
#include "ui/controls/QLPToggleButton.h"
#include "ui/panels/QLPPalettesManager.h"
#include "ui/panels/QLShowSizeFloatingPalette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

using namespace shell_test;

namespace {

class ToolsPaletteJourneyTest : public WindowJourneyTest {
protected:
    void SetUp() override
    {
        WindowJourneyTest::SetUp();
        QLPPalettesManager::shared().setPalettesDisplay(false);
    }

    QAbstractButton* Button(const char* name) const
    {
        auto* panel = fWindow->findChild<QWidget*>(QStringLiteral("leftPanelView"));
        return panel ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    }

    void Click(QWidget* w)
    {
        const QPoint centre = w->rect().center();
        Play({Move(w, centre), Press(w, centre), Release(w, centre)});
    }

    int Rectangles() const
    {
        int count = 0;
        for (CQLShape* s = fLayer->GetFirstShape(); s; s = s->fNext)
            count += dynamic_cast<CQLRectangle*>(s) != nullptr;
        return count;
    }
};

// The rectangle button of the left panel picks the rectangle tool and lights up; a drag in
// the drawing then makes a rectangle.
TEST_F(ToolsPaletteJourneyTest, RectangleButtonDrawsARectangle)
{
    QAbstractButton* rect = Button("rect");
    ASSERT_NE(rect, nullptr);
    ASSERT_TRUE(rect->isVisible());
    Click(rect);
    ASSERT_NE(fView->currentTool(), nullptr);
    EXPECT_EQ(fView->currentTool()->toolType(), 34);
    auto* toggle = qobject_cast<QLPToggleButton*>(rect);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isToggled());
    auto* arrow = qobject_cast<QLPToggleButton*>(Button("arrow"));
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->isToggled());
    // A drag with no tool letter: the button alone chose the tool.
    Play(Drag(fView, QPoint(120, 120), QPoint(220, 200)));
    EXPECT_EQ(Rectangles(), 1);
}

// A dimension button reaches its dimension tool; the measure button the measure tool.
TEST_F(ToolsPaletteJourneyTest, DimensionButtonsReachTheirTools)
{
    for (const auto& [name, id] : {std::pair {"dimensionVerticalButton", 541},
             std::pair {"dimensionAngularButton", 547}, std::pair {"measureButton", 53}}) {
        QAbstractButton* button = Button(name);
        ASSERT_NE(button, nullptr) << name;
        Click(button);
        ASSERT_NE(fView->currentTool(), nullptr) << name;
        EXPECT_EQ(fView->currentTool()->toolId(), id) << name;
    }
}

// The marquee is the arrow tool under another type: only its own button lights up. A line
// variant chosen elsewhere stays on the line button after another tool.
TEST_F(ToolsPaletteJourneyTest, HighlightFollowsTypesAndDropDownsKeepTheirVariant)
{
    auto* arrow = qobject_cast<QLPToggleButton*>(Button("arrow"));
    auto* marquee = qobject_cast<QLPDropDownButton*>(Button("marquee"));
    auto* line = qobject_cast<QLPDropDownButton*>(Button("line"));
    ASSERT_TRUE(arrow && marquee && line);
    EXPECT_TRUE(arrow->isToggled());
    EXPECT_FALSE(marquee->isToggled());
    Click(marquee);
    EXPECT_EQ(fView->currentTool()->toolId(), -512);
    EXPECT_TRUE(marquee->isToggled());
    EXPECT_FALSE(arrow->isToggled());

    auto* window
        = dynamic_cast<QLPDocumentWindowController*>(fDocument->windowControllers().front().get());
    ASSERT_NE(window, nullptr);
    window->documentViewController()->toolsController()->changeTool(-333);
    Settle();
    EXPECT_TRUE(line->isToggled());
    EXPECT_EQ(line->tag(), -333);
    Click(Button("rect"));
    EXPECT_FALSE(line->isToggled());
    Click(line);
    EXPECT_EQ(fView->currentTool()->toolId(), -333);
}

// The star button brings the star's options above the drawing; typed points shape the next
// star drawn.
TEST_F(ToolsPaletteJourneyTest, StarOptionsShowAndShapeTheNextStar)
{
    SharedStarToolSettings() = {};
    auto* options = fWindow->findChild<QWidget*>(QStringLiteral("topToolOptionsView"));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->findChild<QLineEdit*>(QStringLiteral("starThicknessTextField")), nullptr);
    Click(Button("star"));
    ASSERT_EQ(fView->currentTool()->toolType(), 46);
    auto* points = options->findChild<QLineEdit*>(QStringLiteral("numberOfSidesTextField"));
    ASSERT_NE(points, nullptr);
    ASSERT_TRUE(points->isVisible());
    EXPECT_EQ(points->text(), QStringLiteral("5"));
    const QPoint in = points->rect().center();
    std::vector<Step> steps {Press(points, in), Release(points, in),
        Key(points, Qt::Key_A, Qt::ControlModifier), Letter(points, '8'),
        Key(points, Qt::Key_Return)};
    Play(std::move(steps));
    EXPECT_EQ(SharedStarToolSettings().fNumberOfSides, 8);
    EXPECT_EQ(fDocument->undoManager()->undoActionName(), QStringLiteral("Star Attributes"));
    fView->setFocus();
    Play(Drag(fView, QPoint(150, 150), QPoint(230, 210)));
    CQLPolygonShape* star = nullptr;
    for (CQLShape* s = fLayer->GetFirstShape(); s; s = s->fNext)
        if (auto* polygon = dynamic_cast<CQLPolygonShape*>(s))
            star = polygon;
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->GetNumShapePoints(), 16);
    SharedStarToolSettings() = {};
}

// The parallel-lines button brings the wall options; a typed thickness becomes the drawing's
// default, one undo step.
TEST_F(ToolsPaletteJourneyTest, ParallelLineOptionsSetTheDefaultThickness)
{
    Click(Button("parallellines"));
    ASSERT_EQ(fView->currentTool()->toolType(), 43);
    auto* options = fWindow->findChild<QWidget*>(QStringLiteral("topToolOptionsView"));
    ASSERT_NE(options, nullptr);
    auto* thickness = options->findChild<QLineEdit*>(QStringLiteral("thicknessTextField"));
    ASSERT_NE(thickness, nullptr);
    ASSERT_TRUE(thickness->isVisible());
    CDocument* doc = fDocument->cDocument()->document();
    const double before = doc->GetParallelAttr().fWidth;
    const QPoint in = thickness->rect().center();
    std::vector<Step> steps {Press(thickness, in), Release(thickness, in),
        Key(thickness, Qt::Key_A, Qt::ControlModifier)};
    for (const char c : std::string("0.5"))
        steps.push_back(Letter(thickness, c));
    steps.push_back(Key(thickness, Qt::Key_Return));
    Play(std::move(steps));
    EXPECT_NE(doc->GetParallelAttr().fWidth, before);
    EXPECT_GT(doc->GetParallelAttr().fWidth, 0);
    EXPECT_EQ(fDocument->undoManager()->undoActionName(), QStringLiteral("Parallel Attributes"));
}

// View > Show Size switches the floating read-out; while it is on a rectangle drag shows its
// width and height beside the pointer, and the read-out goes when the drag ends.
TEST_F(ToolsPaletteJourneyTest, ShowSizeReadsOutARectangleDrag)
{
    auto* palette = dynamic_cast<QLShowSizeFloatingPalette*>(&QLShowSizePalette::sharedPalette());
    ASSERT_NE(palette, nullptr);
    QAction* showSize = MenuAction(fWindow, QStringLiteral("showSize:"));
    ASSERT_NE(showSize, nullptr);
    const bool was = palette->isActive();
    showSize->trigger();
    Settle();
    EXPECT_NE(palette->isActive(), was);
    if (!palette->isActive()) {
        showSize->trigger();
        Settle();
    }
    ASSERT_TRUE(palette->isActive());
    Click(Button("rect"));
    bool shown = false;
    QString firstRow;
    std::vector<Step> steps = Drag(fView, QPoint(120, 120), QPoint(200, 180));
    steps.insert(steps.end() - 1, [&] {
        shown = palette->isVisible() && palette->window()->isVisible();
        firstRow = palette->labels().at(0)->text();
    });
    Play(std::move(steps));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(firstRow.startsWith(QStringLiteral("X = "))) << firstRow.toStdString();
    EXPECT_FALSE(palette->isVisible());
    EXPECT_EQ(Rectangles(), 1);
}

// With a shape selected the alignment section shows; its buttons reach the alignment tools,
// and the chooser's top-right cell aligns the selection to the drawing in one step, while a
// press released outside the cell does nothing.
TEST_F(ToolsPaletteJourneyTest, AlignmentSectionAlignsToTheDrawing)
{
    Play(DrawRectangle(fView, QPoint(150, 150), QPoint(230, 210)));
    ASSERT_EQ(fLayer->GetSelectionCount(), 1u);
    auto* section = fWindow->findChild<QWidget*>(QStringLiteral("alignmentSection"));
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->isVisible());
    auto* first = section->findChild<QAbstractButton*>(QStringLiteral("alignButt1"));
    ASSERT_NE(first, nullptr);
    Click(first);
    EXPECT_EQ(fView->currentTool()->toolId(), 1000);
    EXPECT_TRUE(qobject_cast<QLPToggleButton*>(first)->isToggled());

    auto* open = section->findChild<QAbstractButton*>(QStringLiteral("alignToDrawingButton"));
    ASSERT_NE(open, nullptr);
    Click(open);
    QWidget* chooser = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("alignToDrawing") && w->isVisible())
            chooser = w;
    ASSERT_NE(chooser, nullptr);
    auto* topRight = chooser->findChild<QWidget*>(QStringLiteral("topRightCellView"));
    ASSERT_NE(topRight, nullptr);
    CQLShape* shape = fLayer->GetSelection()[0];
    const CoordRect before = shape->ComputeExtents();
    std::shared_ptr<UndoManager> undo = fDocument->undoManager();
    const int steps = undo->undoCount();
    const QPoint in = topRight->rect().center();
    Play({Press(topRight, in), Move(topRight, QPoint(-40, -40)), Release(topRight, QPoint(-40, -40))});
    EXPECT_EQ(undo->undoCount(), steps);
    Play({Press(topRight, in), Release(topRight, in)});
    EXPECT_EQ(undo->undoCount(), steps + 1);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Align"));
    const CoordRect after = shape->ComputeExtents();
    // The top and right edges meet the fresh drawing's, 8 by 10.5 inches at 254 units an inch.
    EXPECT_NE(before.top, 0);
    EXPECT_FLOAT_EQ(after.top, 0);
    EXPECT_FLOAT_EQ(after.right, 2032);
    EXPECT_FLOAT_EQ(after.bottom - after.top, before.bottom - before.top);
    chooser->hide();
}

// Align Top chosen in the panel with two shapes selected: what it waits for is written in the
// drawing, where a person looks for it, and the click on the reference shape that follows
// aligns the other one to it.
TEST_F(ToolsPaletteJourneyTest, AlignFromThePanelShowsItsPromptInTheDrawing)
{
    std::vector<Step> steps = DrawRectangle(fView, QPoint(120, 120), QPoint(200, 170));
    Append(steps, DrawRectangle(fView, QPoint(260, 150), QPoint(330, 220)));
    Play(std::move(steps));
    ASSERT_EQ(TopLevelShapes().size(), 2u);
    ASSERT_TRUE(Choose("selectAll:"));
    ASSERT_EQ(fLayer->GetSelectionCount(), 2u);
    CQLShape* reference = TopLevelShapes()[0];
    CQLShape* other = TopLevelShapes()[1];
    if (reference->ComputeExtents().left > other->ComputeExtents().left)
        std::swap(reference, other);
    ASSERT_NE(reference->ComputeExtents().top, other->ComputeExtents().top);

    auto* section = fWindow->findChild<QWidget*>(QStringLiteral("alignmentSection"));
    ASSERT_NE(section, nullptr);
    auto* top = section->findChild<QAbstractButton*>(QStringLiteral("alignButt3"));
    ASSERT_NE(top, nullptr);
    Click(top);
    ASSERT_EQ(fView->currentTool()->toolId(), 1002);
    QLCursorPrompt& prompt = QLCursorPrompt::sharedCursorPrompt();
    QLabel* label = prompt.textLabel();
    ASSERT_NE(label, nullptr);
    ASSERT_SOON(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("Click Reference Object"));
    ASSERT_EQ(label->window(), fWindow);
    // Inside the part of the drawing the window shows.
    const QRect seen(fView->mapTo(fWindow, fView->visibleRegion().boundingRect().topLeft()),
        fView->visibleRegion().boundingRect().size());
    const QRect where(label->mapTo(fWindow, QPoint(0, 0)), label->size());
    EXPECT_TRUE(seen.contains(where))
        << where.x() << "," << where.y() << " not in " << seen.x() << "," << seen.y() << " "
        << seen.width() << "x" << seen.height();

    // The pointer glides from the panel into the drawing, onto the reference's left side.
    const QPoint edge(120, 145);
    Play({Move(fView, QPoint(300, 300)), Move(fView, QPoint(200, 250)), Move(fView, edge),
        Press(fView, edge), Release(fView, edge)});
    EXPECT_FLOAT_EQ(other->ComputeExtents().top, reference->ComputeExtents().top);
}

} // namespace
