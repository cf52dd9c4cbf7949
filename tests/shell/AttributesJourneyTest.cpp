// The colours-and-lines section of the Properties tab with real clicks and keys: on a
// selection each change is one undo step; with nothing selected the next shape takes it.
#include "tests/shell/JourneySupport.h"

#include "engine/document/CDocument.h"
#include "engine/shapes/CQLShape.h"
#include "ui/panels/QLPPalettesManager.h"
#include "ui/panels/attributes/QLPFillOptionsViewController.h"
#include "ui/panels/attributes/QLPPanelSwatchesViewController.h"
#include "ui/panels/attributes/QLPPropertiesColorsLinesController.h"
#include "ui/panels/attributes/QLPSwatchesItem.h"

#include <cstring>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using namespace shell_test;

namespace {

bool SameDash(const DashStyle& a, const DashStyle& b)
{
    return std::memcmp(a.seg, b.seg, sizeof a.seg) == 0;
}

class ColorsLinesJourneyTest : public WindowJourneyTest {
protected:
    void TearDown() override
    {
        QLPPalettesManager::shared().setPalettesDisplay(false);
        WindowJourneyTest::TearDown();
    }
    QComboBox* Weight() const
    {
        return fWindow->findChild<QComboBox*>(QStringLiteral("lineWidthComboBox"));
    }
    // Clicks into the weight box, replaces its text and presses Return.
    std::vector<Step> TypeWeight(const char* text)
    {
        QLineEdit* edit = Weight()->lineEdit();
        const QPoint at = edit->rect().center();
        std::vector<Step> steps {
            Press(edit, at), Release(edit, at), Key(edit, Qt::Key_A, Qt::ControlModifier)};
        for (const char* c = text; *c; ++c)
            steps.push_back(Letter(edit, *c));
        steps.push_back(Key(edit, Qt::Key_Return));
        return steps;
    }
    // Opens the fill chooser from the fill well's button and clicks swatch n.
    std::vector<Step> ChooseFillSwatch(int n)
    {
        auto* well = fWindow->findChild<QWidget*>(QStringLiteral("fillView"));
        auto* button = well->findChild<QToolButton*>(QStringLiteral("fillModelButton"));
        const QPoint at = button->rect().center();
        return {Press(button, at), Release(button, at), [this, n] {
                    auto* item = fWindow->findChild<QLPSwatchesItem*>(
                        QStringLiteral("fillOption%1").arg(n));
                    ASSERT_NE(item, nullptr);
                    ASSERT_TRUE(item->isVisible());
                    QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
                }};
    }
};

TEST_F(ColorsLinesJourneyTest, PanelChangesAreOneUndoStepEachOrTheNextShapesDefaults)
{
    ASSERT_NE(Weight(), nullptr);
    ASSERT_TRUE(Weight()->isVisible());
    CDocument* doc = fDocument->cDocument()->document();
    ASSERT_GE(doc->GetColors().size(), 3u);

    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(220, 190)));
    ASSERT_EQ(TopLevelShapes().size(), 1u);
    CQLShape* first = TopLevelShapes().front();
    // Disabled when the new rectangle is selected already.
    Choose("selectAll:");
    ASSERT_TRUE(fLayer->IsInSelection(first));
    const float width = first->GetPenWidth();
    const FillModel fill = first->GetFillModel();

    std::vector<Step> steps = TypeWeight("5");
    Append(steps, ChooseFillSwatch(3));
    Play(std::move(steps));
    EXPECT_FLOAT_EQ(first->GetPenWidth(), 5);
    EXPECT_EQ(first->GetFillModel().fFillType, 1);
    EXPECT_EQ(first->GetFillModel().fFillIndex, 3);

    ASSERT_TRUE(Choose("undo:"));
    EXPECT_EQ(first->GetFillModel(), fill);
    EXPECT_FLOAT_EQ(first->GetPenWidth(), 5);
    ASSERT_TRUE(Choose("undo:"));
    EXPECT_FLOAT_EQ(first->GetPenWidth(), width);
    EXPECT_EQ(TopLevelShapes().size(), 1u);

    // Nothing selected: the document's defaults, and the next rectangle takes them.
    // A click on an empty spot with the arrow tool clears the selection.
    const QPoint empty(400, 300);
    Play({[this] { fView->setFocus(); }, Letter(fView, 'v'), Move(fView, empty),
        Press(fView, empty), Release(fView, empty)});
    ASSERT_EQ(fLayer->GetSelectionCount(), 0u);
    steps = TypeWeight("3");
    Append(steps, ChooseFillSwatch(2));
    Play(std::move(steps));
    EXPECT_FLOAT_EQ(doc->GetPenModel()->GetWidth(), 3);
    EXPECT_FLOAT_EQ(first->GetPenWidth(), width);
    Play(DrawRectangle(fView, QPoint(260, 140), QPoint(330, 220)));
    ASSERT_EQ(TopLevelShapes().size(), 2u);
    CQLShape* second
        = TopLevelShapes().back() == first ? TopLevelShapes().front() : TopLevelShapes().back();
    EXPECT_FLOAT_EQ(second->GetPenWidth(), 3);
    EXPECT_EQ(second->GetFillModel().fFillType, 1);
    EXPECT_EQ(second->GetFillModel().fFillIndex, 2);
}

// The Swatches tab: a click on a colour swatch selects it, a right-click on it offers the apply
// items, and Apply to Fill gives the selected rectangle that colour (1-based) in one step.
TEST_F(ColorsLinesJourneyTest, SwatchesTabAppliesAColourToTheSelection)
{
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(220, 190)));
    ASSERT_EQ(TopLevelShapes().size(), 1u);
    CQLShape* shape = TopLevelShapes().front();
    ASSERT_TRUE(fLayer->IsInSelection(shape));
    const FillModel before = shape->GetFillModel();

    auto* tab = fWindow->findChild<QAbstractButton*>(QStringLiteral("SwatchesTabButton"));
    ASSERT_NE(tab, nullptr);
    const QPoint centre = tab->rect().center();
    Play({Move(tab, centre), Press(tab, centre), Release(tab, centre)});
    auto* swatch = fWindow->findChild<QLPSwatchesItem*>(QStringLiteral("swatch0_3"));
    ASSERT_NE(swatch, nullptr);
    ASSERT_TRUE(swatch->isVisible());
    const QPoint at = swatch->rect().center();
    Play({Press(swatch, at), Release(swatch, at),
        [swatch, at] { QTest::mouseClick(swatch, Qt::RightButton, {}, at); },
        [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QAction* apply = nullptr;
            for (QAction* a : menu->actions())
                if (a->text() == QStringLiteral("Apply to Fill"))
                    apply = a;
            ASSERT_NE(apply, nullptr);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(apply).center());
        }});
    EXPECT_TRUE(swatch->isSelected());
    EXPECT_EQ(shape->GetFillModel().fFillType, 1);
    EXPECT_EQ(shape->GetFillModel().fFillIndex, 4);
    ASSERT_TRUE(Choose("undo:"));
    EXPECT_EQ(shape->GetFillModel(), before);
}

// With palettes display on, the Properties palette holds the colours and lines and the
// Swatches palette the swatches of the same document.
TEST_F(ColorsLinesJourneyTest, PalettesShowTheColoursAndLinesAndTheSwatches)
{
    QAction* switchPalettes = MenuAction(fWindow, QStringLiteral("onSwitchPalettes:"));
    ASSERT_NE(switchPalettes, nullptr);
    switchPalettes->trigger();
    Settle();
    QLPPalettesManager& palettes = QLPPalettesManager::shared();
    ASSERT_TRUE(palettes.palettesDisplay());
    QLPPanel* properties
        = QLPPalettesManager::palette(QStringLiteral("Properties"), palettes.palettes());
    QLPPanel* swatches
        = QLPPalettesManager::palette(QStringLiteral("Swatches"), palettes.palettes());
    ASSERT_NE(properties, nullptr);
    ASSERT_NE(swatches, nullptr);
    auto* weight = properties->findChild<QComboBox*>(QStringLiteral("lineWidthComboBox"));
    ASSERT_NE(weight, nullptr);
    EXPECT_TRUE(weight->isVisible());
    auto* panel = dynamic_cast<QLPPanelSwatchesViewController*>(swatches->contentViewController());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->numberOfItemsInSection(0),
        int(fDocument->cDocument()->document()->GetColors().size()));
}

// On a line: typed pen opacity, and the end-mark and line-style pop-ups driven from the
// keyboard, one undo step each, taken back in turn.
TEST_F(ColorsLinesJourneyTest, OpacityEndMarkAndStyleAreOneStepEach)
{
    std::vector<Step> draw {Letter(fView, 'l')};
    Append(draw, Drag(fView, QPoint(120, 120), QPoint(260, 200)));
    Play(std::move(draw));
    ASSERT_EQ(TopLevelShapes().size(), 1u);
    CQLShape* line = TopLevelShapes().front();
    ASSERT_TRUE(fLayer->IsInSelection(line));
    const float opacity = line->GetPenOpacity();
    const int endMark = line->GetPenEndCap1();
    const DashStyle dash = line->GetPenDash();

    auto* field = fWindow->findChild<QLineEdit*>(QStringLiteral("penOpacityTextField"));
    auto* ends = fWindow->findChild<QComboBox*>(QStringLiteral("endMarkStartPopUp"));
    auto* style = fWindow->findChild<QComboBox*>(QStringLiteral("lineStylePopUp"));
    ASSERT_TRUE(field && ends && style);
    ASSERT_TRUE(ends->isEnabled());
    const QPoint in = field->rect().center();
    Play({Press(field, in), Release(field, in), Key(field, Qt::Key_A, Qt::ControlModifier),
        Letter(field, '1'), Letter(field, '5'), Letter(field, '0'),
        [field] { EXPECT_EQ(field->text(), QStringLiteral("100")); },
        Key(field, Qt::Key_A, Qt::ControlModifier), Letter(field, '4'), Letter(field, '0'),
        Key(field, Qt::Key_Return), Key(ends, Qt::Key_Down), Key(style, Qt::Key_Down)});
    EXPECT_FLOAT_EQ(line->GetPenOpacity(), 0.4f);
    EXPECT_EQ(field->text(), QStringLiteral("40%"));
    EXPECT_EQ(line->GetPenEndCap1(), endMark + 1);
    EXPECT_FALSE(SameDash(line->GetPenDash(), dash));

    ASSERT_TRUE(Choose("undo:"));
    EXPECT_TRUE(SameDash(line->GetPenDash(), dash));
    EXPECT_EQ(line->GetPenEndCap1(), endMark + 1);
    ASSERT_TRUE(Choose("undo:"));
    EXPECT_EQ(line->GetPenEndCap1(), endMark);
    EXPECT_FLOAT_EQ(line->GetPenOpacity(), 0.4f);
    ASSERT_TRUE(Choose("undo:"));
    EXPECT_FLOAT_EQ(line->GetPenOpacity(), opacity);
}

} // namespace
