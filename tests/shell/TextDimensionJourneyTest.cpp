// The text menu on a text typed with the mouse and keys, the area labels and smoothing of
// shapes drawn with their tools' letters, and the dimension tools' options, through the
// assembled program.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLCDocument.h"
#include "app/view/QLPContextualMenuManager.h"
#include "app/view/QLTool.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/text/CQLText.h"
#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/TextStorage.h"
#include "ui/controls/QLPSegmentedView.h"
#include "ui/panels/QLPPalettesManager.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>

#include <cmath>
#include <memory>
#include <optional>

namespace {

using shell_test::WindowJourneyTest;

class TextDimensionJourneyTest : public WindowJourneyTest {
protected:

    std::vector<CQLShape*> Shapes() const
    {
        std::vector<CQLShape*> shapes;
        for (CQLShape* s = fLayer->GetFirstShape(); s; s = s->fNext)
            shapes.push_back(s);
        return shapes;
    }
    // The shapes the steps added, in the order of the layer.
    std::vector<CQLShape*> Added(const std::vector<CQLShape*>& before) const
    {
        std::vector<CQLShape*> added;
        for (CQLShape* s : Shapes())
            if (std::find(before.begin(), before.end(), s) == before.end())
                added.push_back(s);
        return added;
    }
    // Validates the main menu's item and, when enabled, chooses it.
    bool Choose(const char* action)
    {
        QAction* item = MenuAction(fWindow, QString::fromLatin1(action));
        if (!item || !item->isEnabled())
            return false;
        item->trigger();
        // The event ends, and with it the undo group of what the choice did.
        Settle();
        return true;
    }
    // A click on the widget as a hand makes it, at its centre unless told.
    void Click(QWidget* w, std::optional<QPoint> at = std::nullopt)
    {
        const QPoint p = at.value_or(w->rect().center());
        Play({Move(w, p), Press(w, p), Release(w, p)});
    }
    // The horizontal dimension button of the tools panel, clicked; whether its tool came.
    bool ChooseDimensionTool()
    {
        QLPPalettesManager::shared().setPalettesDisplay(false);
        auto* panel = fWindow->findChild<QWidget*>(QStringLiteral("leftPanelView"));
        QAbstractButton* button = panel
            ? panel->findChild<QAbstractButton*>(QStringLiteral("dimensionHorizontalButton"))
            : nullptr;
        if (!button)
            return false;
        Click(button);
        return QTest::qWaitFor(
            [this] { return fView->currentTool() && fView->currentTool()->toolType() == 540; },
            10000);
    }
    // A control of the tool-options bar above the drawing.
    template <typename T> T* Options(const char* name) const
    {
        auto* bar = fWindow->findChild<QWidget*>(QStringLiteral("topToolOptionsView"));
        return bar ? bar->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    // The shape's contextual menu item, validated and chosen when enabled.
    static bool ChooseInObjectMenu(const char* action)
    {
        std::unique_ptr<QMenu> menu(QLPContextualMenuManager::objectContextualMenu());
        for (QAction* a : menu->actions()) {
            auto* item = dynamic_cast<MenuItem*>(a);
            if (!item || item->action() != QLatin1String(action))
                continue;
            if (!AppKitServices::actionDispatcher().validate(*item))
                return false;
            item->trigger();
            Settle();
            return true;
        }
        ADD_FAILURE() << action << " is not in the shape's menu";
        return false;
    }

};

TEST_F(TextDimensionJourneyTest, UnderlineATypedTextThenUndo)
{
    QWidget* v = fView;
    const QPoint click(150, 150);
    std::vector<Step> steps {Letter(v, 't'), Move(v, click), Press(v, click), Release(v, click),
        UntilEditingText(),
        [] { QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Wq")); },
        Key(v, Qt::Key_Escape), Letter(v, 'v')};
    // A marquee round the text selects it.
    for (Step& step : Drag(v, QPoint(100, 100), QPoint(300, 220)))
        steps.push_back(std::move(step));
    Play(std::move(steps));
    ASSERT_EQ(Shapes().size(), 1u);
    auto* text = dynamic_cast<CQLText*>(Shapes().front());
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetTextStorage()->String(), QStringLiteral("Wq"));
    ASSERT_TRUE(fLayer->IsInSelection(text));

    const auto underlined = [text] {
        return text->GetTextStorage()->Attributed().AttributesAt(0).underlineStyle != 0;
    };
    for (const char* item : {"uppercaseText:", "alignTextCenter:", "alignMiddle:", "flipText:",
             "selectAllText:", "toggleText:", "toggleHighlightClippedText:", "createTextOutlines:"}) {
        QAction* action = MenuAction(fWindow, QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        EXPECT_TRUE(action->isEnabled()) << item;
    }
    QAction* underline = MenuAction(fWindow, QStringLiteral("underline:"));
    ASSERT_NE(underline, nullptr);
    EXPECT_FALSE(underline->isChecked());
    ASSERT_TRUE(Choose("underline:"));
    EXPECT_TRUE(underlined());
    EXPECT_TRUE(MenuAction(fWindow, QStringLiteral("underline:"))->isChecked());
    ASSERT_TRUE(Choose("undo:"));
    EXPECT_FALSE(underlined());

    // The case change goes through its own record too.
    ASSERT_TRUE(Choose("uppercaseText:"));
    EXPECT_EQ(text->GetTextStorage()->String(), QStringLiteral("WQ"));

    // Text > Hide Text hides the text of every layer, checks its item, and undoes.
    CDocument* drawing = fDocument->cDocument()->document();
    const auto hidden = [drawing] {
        return DocumentCommandEntries::shared().isTextHidden(drawing, false);
    };
    ASSERT_FALSE(hidden());
    ASSERT_TRUE(Choose("toggleText:"));
    EXPECT_TRUE(hidden());
    EXPECT_TRUE(MenuAction(fWindow, QStringLiteral("toggleText:"))->isChecked());
    ASSERT_TRUE(Choose("undo:"));
    EXPECT_FALSE(hidden());
}

TEST_F(TextDimensionJourneyTest, AreaLabelsAndSmoothingOfDrawnShapes)
{
    QWidget* v = fView;
    std::vector<Step> steps = DrawRectangle(v, QPoint(120, 120), QPoint(220, 180));
    Play(std::move(steps));
    ASSERT_EQ(Shapes().size(), 1u);
    CQLShape* rect = Shapes().front();
    fLayer->DeselectAll();
    EXPECT_FALSE(ChooseInObjectMenu("showArea:")) << "nothing selected";
    fLayer->SelectShape(rect, true);

    EXPECT_FALSE(ChooseInObjectMenu("hideArea:")) << "no label to hide yet";
    ASSERT_TRUE(ChooseInObjectMenu("showArea:"));
    ASSERT_EQ(Shapes().size(), 2u);
    CQLShape* label = rect->GetAttachedArea();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(ChooseInObjectMenu("showArea:")) << "the area is shown already";
    ASSERT_TRUE(ChooseInObjectMenu("hideArea:"));
    EXPECT_EQ(Shapes().size(), 1u);
    EXPECT_EQ(rect->GetAttachedArea(), nullptr);
    ASSERT_TRUE(Choose("undo:"));
    EXPECT_EQ(Shapes().size(), 2u);
    EXPECT_EQ(rect->GetAttachedArea(), label);

    // A polyline drawn with its letter becomes a curve, and Undo brings the polyline back.
    const std::vector<CQLShape*> before = Shapes();
    const QPoint a(320, 100), b(400, 100), m(400, 170), d(340, 200);
    Play({Letter(v, 'y'), Move(v, a), Press(v, a), Move(v, b), Release(v, b), Move(v, m),
        Press(v, m), Release(v, m), Move(v, d), Press(v, d), Release(v, d), DoubleClick(v, d),
        Key(v, Qt::Key_Escape)});
    const std::vector<CQLShape*> drawn = Added(before);
    ASSERT_EQ(drawn.size(), 1u);
    CQLShape* polyline = drawn.front();
    const int32_t polylineType = polyline->fShapeType;
    fLayer->DeselectAll();
    fLayer->SelectShape(polyline, true);
    ASSERT_TRUE(Choose("smooth:"));
    const std::vector<CQLShape*> curves = Added(before);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_NE(curves.front(), polyline);
    EXPECT_TRUE(curves.front()->fShapeType == 12 || curves.front()->fShapeType == 14)
        << curves.front()->fShapeType;
    ASSERT_TRUE(Choose("undo:"));
    ASSERT_EQ(Added(before).size(), 1u);
    EXPECT_EQ(Added(before).front(), polyline);
    EXPECT_EQ(polyline->fShapeType, polylineType);
}

// The Chained segment of the horizontal dimension tool's options, then two dimensions
// clicked: the second starts where the first ended.
TEST_F(TextDimensionJourneyTest, TheChainedModeChainsClickedDimensions)
{
    ASSERT_TRUE(ChooseDimensionTool());
    QLPSegmentedView* mode = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            mode = Options<QLPSegmentedView>("dimensionModeSegmentedControl");
            return mode && mode->isVisible();
        },
        10000));
    ASSERT_EQ(mode->buttons().size(), 3);
    EXPECT_EQ(mode->selectedIndex(), 0);
    QAbstractButton* chained = mode->buttons().at(1);
    EXPECT_EQ(chained->text(), QStringLiteral("Chained"));
    Click(chained);
    CDocument* document = fDocument->cDocument()->document();
    EXPECT_EQ(document->fAttributes.fDimensionMode, 1);
    EXPECT_EQ(mode->selectedIndex(), 1);

    QWidget* v = fView;
    std::vector<Step> steps;
    for (const QPoint p :
        {QPoint(150, 100), QPoint(150, 180), QPoint(100, 140), QPoint(150, 260), QPoint(100, 220)})
        steps.insert(steps.end(), {Move(v, p), Press(v, p), Release(v, p)});
    steps.push_back(Key(v, Qt::Key_Escape));
    Play(std::move(steps));
    std::vector<CQLLineDim*> dims;
    for (CQLShape* s : Shapes())
        if (auto* dim = dynamic_cast<CQLLineDim*>(s))
            dims.push_back(dim);
    ASSERT_EQ(dims.size(), 2u);
    // Whichever way each dimension orders its points, the two share the second click.
    const auto same = [](const CoordPoint& p, const CoordPoint& q) {
        return std::abs(p.h - q.h) < 0.01f && std::abs(p.v - q.v) < 0.01f;
    };
    int shared = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            shared
                += same(dims[0]->fPoints[i].GetCoordPoint(), dims[1]->fPoints[j].GetCoordPoint());
    EXPECT_EQ(shared, 1);
}

// A dimension just drawn is selected: the Start pop-up shows its start mark, a mark picked
// from the pop-up's list goes on the dimension alone as one undo step, and Undo takes it back
// and the pop-up with it.
TEST_F(TextDimensionJourneyTest, TheStartMarkOfASelectedDimensionChangesAndUndoes)
{
    ASSERT_TRUE(ChooseDimensionTool());
    QWidget* v = fView;
    std::vector<Step> steps;
    for (const QPoint p : {QPoint(120, 200), QPoint(280, 200), QPoint(200, 150)})
        steps.insert(steps.end(), {Move(v, p), Press(v, p), Release(v, p)});
    Play(std::move(steps));
    CQLLineDim* dim = nullptr;
    for (CQLShape* s : Shapes())
        if (auto* d = dynamic_cast<CQLLineDim*>(s))
            dim = d;
    ASSERT_NE(dim, nullptr);
    ASSERT_TRUE(fLayer->IsInSelection(dim));
    CDocument* document = fDocument->cDocument()->document();
    const int start = dim->fPenModel.GetEndCap1();
    const int end = dim->fPenModel.GetEndCap2();
    const uint8_t defaultStart = document->fAttributes.fDimEndMark1;

    auto* popUp = Options<QComboBox>("dimensionStartArrowPopUp");
    ASSERT_NE(popUp, nullptr);
    ASSERT_TRUE(popUp->isEnabled());
    EXPECT_EQ(popUp->currentIndex(), start);
    const int picked = start == 3 ? 2 : 3;
    const int undoCount = fDocument->undoManager()->undoCount();
    Click(popUp);
    QAbstractItemView* list = popUp->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 10000));
    const QRect row = list->visualRect(list->model()->index(picked, 0));
    ASSERT_TRUE(row.isValid());
    Click(list->viewport(), row.center());
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }, 10000));
    EXPECT_EQ(dim->fPenModel.GetEndCap1(), picked);
    EXPECT_EQ(dim->fPenModel.GetEndCap2(), end);
    EXPECT_EQ(document->fAttributes.fDimEndMark1, defaultStart);
    EXPECT_EQ(popUp->currentIndex(), picked);
    EXPECT_EQ(fDocument->undoManager()->undoCount(), undoCount + 1);

    ASSERT_TRUE(Choose("undo:"));
    EXPECT_EQ(dim->fPenModel.GetEndCap1(), start);
    EXPECT_EQ(popUp->currentIndex(), start);
    ASSERT_TRUE(Choose("redo:"));
    EXPECT_EQ(dim->fPenModel.GetEndCap1(), picked);
    EXPECT_EQ(popUp->currentIndex(), picked);
}

} // namespace
