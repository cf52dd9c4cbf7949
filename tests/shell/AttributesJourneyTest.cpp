// The colours-and-lines section of the Properties tab with real clicks and keys: on a
// selection each change is one undo step; with nothing selected the next shape takes it.
#include "tests/shell/JourneySupport.h"

#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "engine/document/CDocument.h"
#include "engine/shapes/CQLShape.h"
#include "ui/panels/QLPPalettesManager.h"
#include "ui/panels/QLPTabHolderViewController.h"
#include "engine/document/Preferences.h"
#include "ui/controls/QLLineStyleImage.h"
#include "ui/panels/attributes/QLPColorPanel.h"
#include "ui/panels/attributes/QLPFillOptionsViewController.h"
#include "ui/panels/attributes/QLPGradientEditView.h"
#include "ui/panels/attributes/QLPPanelSwatchesViewController.h"
#include "ui/panels/attributes/QLPPropertiesColorsLinesController.h"
#include "ui/panels/attributes/QLPSwatchesItem.h"

#include <cstring>

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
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
        SharedColorPanel().hide();
        QLPPalettesManager::shared().setPalettesDisplay(false);
        WindowJourneyTest::TearDown();
    }
    QComboBox* Weight() const
    {
        return fWindow->findChild<QComboBox*>(QStringLiteral("lineWidthComboBox"));
    }
    // The Swatches tab of the document's window shown, and its panel.
    static QLPPanelSwatchesViewController* ShowSwatches(PlatformDocument* document)
    {
        QMainWindow* window = WindowOf(document);
        auto* tab = window->findChild<QAbstractButton*>(QStringLiteral("SwatchesTabButton"));
        EXPECT_NE(tab, nullptr);
        if (!tab)
            return nullptr;
        const QPoint centre = tab->rect().center();
        Play({Move(tab, centre), Press(tab, centre), Release(tab, centre)});
        auto* controller
            = dynamic_cast<QLPDocumentWindowController*>(document->windowControllers().front().get());
        auto* holder = controller ? dynamic_cast<QLPTabHolderViewController*>(
                           controller->documentViewController()->rightPanelViewController())
                                  : nullptr;
        if (!holder)
            return nullptr;
        auto* panel = dynamic_cast<QLPPanelSwatchesViewController*>(
            holder->tabController()->tabViewItemController(2));
        EXPECT_TRUE(panel && panel->view()->isVisible());
        return panel;
    }
    // Press, release and the double-click of a second press.
    static std::vector<Step> DoubleClickOn(QWidget* w)
    {
        const QPoint at = w->rect().center();
        return {Press(w, at), Release(w, at), DoubleClick(w, at)};
    }
    // Types a colour into the colour panel's hex field, as a user picks one there.
    static void PickInColorPanel(const QString& hex)
    {
        QLineEdit* field = nullptr;
        for (QLineEdit* edit : SharedColorPanel().findChildren<QLineEdit*>())
            if (edit->isVisible() && edit->text().startsWith(QLatin1Char('#')))
                field = edit;
        ASSERT_NE(field, nullptr);
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, hex);
        QTest::keyClick(field, Qt::Key_Return);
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

// The line-style list: row k shows the sample of style k+1 of the document's table, in the
// list's text colour, and choosing it gives the line that style.
TEST_F(ColorsLinesJourneyTest, LineStyleRowsShowTheirOwnStyles)
{
    std::vector<Step> draw {Letter(fView, 'l')};
    Append(draw, Drag(fView, QPoint(120, 120), QPoint(260, 200)));
    Play(std::move(draw));
    ASSERT_EQ(TopLevelShapes().size(), 1u);
    CQLShape* line = TopLevelShapes().front();
    CDocument* doc = fDocument->cDocument()->document();
    ASSERT_NE(doc->fDashTable, nullptr);
    auto* style = fWindow->findChild<QComboBox*>(QStringLiteral("lineStylePopUp"));
    ASSERT_TRUE(style && style->isEnabled());
    ASSERT_EQ(style->count(), 16);

    const QPoint at = style->rect().center();
    Play({Press(style, at), Release(style, at)});
    QAbstractItemView* list = style->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 10000));
    const QColor ink = list->palette().color(QPalette::Text);
    auto picture = [list](int row) {
        const QIcon icon = list->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
        return icon.pixmap(QSize(62, 13)).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
    };
    int distinct = 0;
    for (int k = 0; k < 16; ++k) {
        const QImage expected = QLLineStyleImage::tinted(
            QLLineStyleImage::initWithSize(QSizeF(62, 13), k + 1, doc, 0), ink);
        EXPECT_EQ(picture(k), expected) << "row " << k;
        if (k > 0 && !SameDash(doc->fDashTable[k], doc->fDashTable[k - 1]))
            ++distinct;
    }
    // The table's neighbours differ, so a row showing its neighbour's sample would fail above.
    EXPECT_GT(distinct, 8);
    // The samples take the list's text colour, not white.
    const QImage sample = picture(0);
    bool inked = false;
    for (int x = 0; x < sample.width() && !inked; ++x)
        for (int y = 0; y < sample.height() && !inked; ++y) {
            const QColor c = sample.pixelColor(x, y);
            inked = c.alpha() == 255 && c.rgb() == ink.rgb();
        }
    EXPECT_TRUE(inked);

    std::vector<Step> choose;
    for (int k = list->currentIndex().row(); k < 4; ++k)
        choose.push_back(Key(list, Qt::Key_Down));
    choose.push_back(Key(list, Qt::Key_Return));
    Play(std::move(choose));
    EXPECT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }, 10000));
    EXPECT_TRUE(SameDash(line->GetPenDash(), doc->fDashTable[4]));
    EXPECT_EQ(style->currentIndex(), 4);
    EXPECT_FALSE(style->itemIcon(style->currentIndex()).isNull());
}

// A double-click on a gradient's colour mark opens the colour panel on that stop's colour;
// a colour chosen there recolours the stop, its mark and the bar at once, and OK keeps it.
TEST_F(ColorsLinesJourneyTest, GradientMarkTakesTheColourPanelsPick)
{
    QLPPanelSwatchesViewController* panel = ShowSwatches(fDocument);
    ASSERT_NE(panel, nullptr);
    ASSERT_GE(panel->numberOfItemsInSection(1), 1);
    const QColor picked(0x33, 0x66, 0xcc);
    const QLPGradient before = panel->colorManager()->gradientAtIndex(0);
    ASSERT_NE(before.elements().front().color().rgb(), picked.rgb());
    bool ran = false;
    fModal.setHandler([&](QWidget* window, ScriptedModalRunner&) {
        if (window->objectName() != QStringLiteral("QLPGradientWindowController"))
            return;
        ran = true;
        // As the program's modal runner makes it.
        window->setWindowModality(Qt::ApplicationModal);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        auto* edit = window->findChild<QLPGradientEditView*>();
        ASSERT_NE(edit, nullptr);
        QWidget* strip = edit->colorHolderView();
        ASSERT_GE(edit->colorViews().size(), 2);
        const QRect mark = edit->colorViews().front()->geometry();
        const QPoint at(std::clamp(mark.center().x(), 0, strip->width() - 1), mark.center().y());
        QTest::mousePress(strip, Qt::LeftButton, {}, at);
        QTest::mouseRelease(strip, Qt::LeftButton, {}, at);
        QTest::mouseDClick(strip, Qt::LeftButton, {}, at);
        QTest::mouseRelease(strip, Qt::LeftButton, {}, at);
        QColorDialog& colours = SharedColorPanel();
        ASSERT_TRUE(colours.isVisible());
        EXPECT_EQ(colours.currentColor().rgb(), before.elements().front().color().rgb());
        // Above the modal window, so that it takes the user's clicks.
        EXPECT_EQ(colours.parentWidget(), window);

        PickInColorPanel(picked.name());
        EXPECT_EQ(edit->gradient()->elements().front().color().rgb(), picked.rgb());
        EXPECT_EQ(edit->colorViews().front()->fillColor().rgb(), picked.rgb());
        QWidget* bar = edit->gradientLinearPreview();
        const QColor left = bar->grab().toImage().pixelColor(1, bar->height() / 2);
        EXPECT_NEAR(left.red(), picked.red(), 6);
        EXPECT_NEAR(left.green(), picked.green(), 6);
        EXPECT_NEAR(left.blue(), picked.blue(), 6);
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    auto* swatch = fWindow->findChild<QLPSwatchesItem*>(QStringLiteral("swatch1_0"));
    ASSERT_NE(swatch, nullptr);
    Play(DoubleClickOn(swatch));
    ASSERT_TRUE(ran);
    EXPECT_EQ(panel->colorManager()->gradientAtIndex(0).elements().front().color().rgb(), picked.rgb());
    // The panel is nobody's child once the editor has gone.
    EXPECT_EQ(SharedColorPanel().parentWidget(), nullptr);
}

// Two drawings: editing a swatch colour in one stops the other's editing, a pick recolours
// only the one being edited, and a click into the drawing ends the editing.
TEST_F(ColorsLinesJourneyTest, ColourPanelEditsOneDrawingsSwatchAtATime)
{
    const int16_t newType = GetPreferences().fNewDocumentType;
    GetPreferences().fNewDocumentType = 1; // New makes a blank drawing
    Shell().documents()->newDocument();
    GetPreferences().fNewDocumentType = newType;
    auto* other = dynamic_cast<QLDocument*>(Shell().documents()->documents().back().get());
    ASSERT_TRUE(other && other != fDocument);
    QMainWindow* otherWindow = WindowOf(other);
    ASSERT_NE(otherWindow, nullptr);
    otherWindow->show();
    QLPPanelSwatchesViewController* otherPanel = ShowSwatches(other);
    ASSERT_NE(otherPanel, nullptr);
    auto* otherSwatch = otherWindow->findChild<QLPSwatchesItem*>(QStringLiteral("swatch0_3"));
    ASSERT_NE(otherSwatch, nullptr);
    Play(DoubleClickOn(otherSwatch));
    EXPECT_TRUE(otherPanel->colorEditingActive());

    fWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fWindow));
    QLPPanelSwatchesViewController* panel = ShowSwatches(fDocument);
    ASSERT_NE(panel, nullptr);
    auto* swatch = fWindow->findChild<QLPSwatchesItem*>(QStringLiteral("swatch0_3"));
    ASSERT_NE(swatch, nullptr);
    Play(DoubleClickOn(swatch));
    ASSERT_TRUE(panel->colorEditingActive());
    EXPECT_FALSE(otherPanel->colorEditingActive());
    ASSERT_TRUE(SharedColorPanel().isVisible());

    const QColor otherColour = otherPanel->colorManager()->colorAtIndex(3);
    const QColor picked(0x20, 0xa0, 0x40);
    Play({[picked] { PickInColorPanel(picked.name()); }});
    EXPECT_EQ(panel->colorManager()->colorAtIndex(3).rgb(), picked.rgb());
    EXPECT_EQ(otherPanel->colorManager()->colorAtIndex(3), otherColour);

    // Back in the drawing: the grid lets go, and a later pick changes nothing.
    fWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fWindow));
    const QPoint empty(400, 300);
    Play({Move(fView, empty), Press(fView, empty), Release(fView, empty)});
    EXPECT_TRUE(QTest::qWaitFor([panel] { return !panel->colorEditingActive(); }, 10000));
    EXPECT_FALSE(panel->selectedSwatch().has_value());
    Play({[] { PickInColorPanel(QStringLiteral("#ff00ff")); }});
    EXPECT_EQ(panel->colorManager()->colorAtIndex(3).rgb(), picked.rgb());
    EXPECT_EQ(otherPanel->colorManager()->colorAtIndex(3), otherColour);
}

} // namespace
