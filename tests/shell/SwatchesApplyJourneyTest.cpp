// The Swatches tab of the assembled program: a click selects a swatch; the options menu and the
// selected swatch's right-click menu apply it to the selection, one undo step each, and the
// swatches' tooltip says so.

#include "tests/shell/JourneySupport.h"

#include "engine/shapes/CQLWall.h"
#include "ui/panels/attributes/QLPSwatchesItem.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QToolTip>

using namespace shell_test;

namespace {

class SwatchesApplyJourneyTest : public WindowJourneyTest {
protected:
    // Shows the Swatches tab by a click on it.
    void ShowSwatches()
    {
        auto* tab = fWindow->findChild<QAbstractButton*>(QStringLiteral("SwatchesTabButton"));
        ASSERT_NE(tab, nullptr);
        const QPoint centre = tab->rect().center();
        Play({Move(tab, centre), Press(tab, centre), Release(tab, centre)});
    }
    // Clicks the shown menu's item of that text.
    static Step ChooseInPopup(const char* text)
    {
        return [text] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << text;
            QAction* item = nullptr;
            for (QAction* a : menu->actions())
                if (a->text() == QLatin1String(text))
                    item = a;
            ASSERT_NE(item, nullptr) << text;
            ASSERT_TRUE(item->isEnabled()) << text;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        };
    }
};

enum class From { RightClick, OptionsMenu };
enum class Part { Fill, ParallelFill, Stroke };

struct ApplyCase {
    From from;
    const char* item;
    Part part;
};

TEST_F(SwatchesApplyJourneyTest, TheApplyItemsGiveTheSelectedSwatchInOneStep)
{
    const ApplyCase cases[] = {
        {From::OptionsMenu, "Apply to Fill", Part::Fill},
        {From::OptionsMenu, "Apply to Stroke", Part::Stroke},
        {From::RightClick, "Apply to Stroke", Part::Stroke},
        {From::RightClick, "Apply to Parallel Fill", Part::ParallelFill},
        {From::OptionsMenu, "Apply to Parallel Fill", Part::ParallelFill},
    };
    ShowSwatches();
    auto* swatch = fWindow->findChild<QLPSwatchesItem*>(QStringLiteral("swatch0_5"));
    auto* options = fWindow->findChild<QToolButton*>(QStringLiteral("editButton"));
    ASSERT_TRUE(swatch && options);
    ASSERT_TRUE(swatch->isVisible());

    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.from == From::OptionsMenu ? " from Options" : ""));
        // A wall for the parallel fill, else a rectangle, selected on its own.
        std::vector<Step> draw;
        if (c.part == Part::ParallelFill) {
            draw.push_back(Letter(fView, 'w'));
            Append(draw, Drag(fView, QPoint(120, 200), QPoint(320, 200)));
        } else {
            draw = DrawRectangle(fView, QPoint(120, 120), QPoint(220, 190));
        }
        Play(std::move(draw));
        ASSERT_EQ(TopLevelShapes().size(), 1u);
        CQLShape* shape = TopLevelShapes().front();
        ASSERT_TRUE(fLayer->IsInSelection(shape));
        const auto index = [shape, part = c.part] {
            if (part == Part::Fill)
                return shape->GetFillModel().fFillIndex;
            if (part == Part::Stroke)
                return shape->GetPenModel().fFillIndex;
            auto* wall = dynamic_cast<CQLWall*>(shape);
            return wall ? wall->fParallelAttr.fFillModel.fFillIndex : -1;
        };
        const int before = index();
        ASSERT_NE(before, 6);

        const QPoint at = swatch->rect().center();
        std::vector<Step> steps {Press(swatch, at), Release(swatch, at)};
        if (c.from == From::RightClick)
            steps.push_back([swatch, at] { QTest::mouseClick(swatch, Qt::RightButton, {}, at); });
        else
            steps.push_back([options] { QTest::mouseClick(options, Qt::LeftButton); });
        steps.push_back(ChooseInPopup(c.item));
        Play(std::move(steps));
        EXPECT_TRUE(swatch->isSelected());
        EXPECT_EQ(index(), 6); // the sixth colour, 1-based
        ASSERT_TRUE(Choose("undo:"));
        EXPECT_EQ(index(), before);

        Play({[this] { fView->setFocus(); }, Letter(fView, 'v')});
        Choose("selectAll:"); // disabled when all is selected already
        Play({Key(fView, Qt::Key_Delete)});
        ASSERT_TRUE(TopLevelShapes().empty());
    }
}

// Over a colour and over the swatches' empty space, the tooltip names the apply items.
TEST_F(SwatchesApplyJourneyTest, TheTooltipTellsWhereTheApplyItemsAre)
{
    ShowSwatches();
    auto* swatch = fWindow->findChild<QLPSwatchesItem*>(QStringLiteral("swatch0_5"));
    auto* collection = fWindow->findChild<QWidget*>(QStringLiteral("collectionView"));
    ASSERT_TRUE(swatch && collection);
    for (QWidget* over : {static_cast<QWidget*>(swatch), collection}) {
        const QPoint at = over == swatch ? swatch->rect().center()
                                         : QPoint(collection->width() - 3, collection->height() - 3);
        // The pointer rests there: the tooltip comes by itself.
        Play({Move(over, at - QPoint(1, 1)), Move(over, at)});
        ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 10000));
        EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Apply to Fill")))
            << QToolTip::text().toStdString();
        EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("right-click")));
        if (over == swatch) {
            EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("RGB: ")));
        }
        QToolTip::hideText();
    }
}

} // namespace
