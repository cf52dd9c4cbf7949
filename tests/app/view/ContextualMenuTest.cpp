/*
 * Builds the context menus for a test document and compares their titles, tags, actions and check
 * marks with fixed lists. The menus come from QLPContextualMenuManager by a context code, while
 * the grid and angle snap menus are filled in place by FillGridMenu and FillAngleSnapMenu. Both of
 * these read the document's units, so a test changes the document first, fills the menu again and
 * then looks at it. Titles and Tags turn a menu into plain lists, which lets a whole run of
 * entries be compared in one step.
 */
#include "tests/app/view/ViewTestSupport.h"

#include "app/view/QLPContextualMenuManager.h"
#include "platform/appkit/MenuItem.h"

#include <QMenu>

using namespace view_test;

namespace {

QStringList Titles(QMenu* menu)
{
    QStringList titles;
    for (QAction* a : menu->actions())
        titles << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return titles;
}

// Actions that are not a MenuItem are left out, so an index into this list need not match the same
// index into the menu or into Titles.
QList<qint64> Tags(QMenu* menu)
{
    QList<qint64> tags;
    for (QAction* a : menu->actions())
        if (auto* item = dynamic_cast<MenuItem*>(a))
            tags << item->tag();
    return tags;
}

class ContextualMenuTest : public ViewFixture {
protected:
    // Changes the document but fills no menu; each caller runs FillAngleSnapMenu afterwards to see
    // the effect. The units are set before the snap.
    void SetAngleUnits(int n, int snap)
    {
        CDocument* doc = fDocument->document();
        doc->fUnits.fDefAngleUnits = EncodeAngleUnits(n);
        doc->SetAngleSnap(snap);
    }
};

} // namespace

TEST_F(ContextualMenuTest, MenusByContextCode)
{
    CDocument* doc = fDocument->document();
    // Codes without a menu give a null pointer, not an empty menu, so a caller has to check before
    // using the result.
    for (const int code : {0, 6, -1})
        EXPECT_EQ(QLPContextualMenuManager::menuForType(code, doc), nullptr) << code;
    // The caller owns the returned menu, hence the unique_ptr. Submenus are reached through their
    // actions and are not deleted separately.
    std::unique_ptr<QMenu> object(QLPContextualMenuManager::menuForType(2, doc));
    EXPECT_EQ(object->title(), QStringLiteral("Contextual Menu"));
    // An ASSERT, since the checks below index as far as 28 and would read past the end of a
    // shorter list.
    ASSERT_EQ(object->actions().size(), 29);
    EXPECT_EQ(object->actions()[12]->text(), QStringLiteral("Select All"));
    EXPECT_EQ(dynamic_cast<MenuItem*>(object->actions()[28])->action(), QStringLiteral("unlock:"));
    QMenu* border = object->actions()[19]->menu();
    ASSERT_TRUE(border);
    EXPECT_EQ(Titles(border), (QStringList {"Inside", "Center", "Outside"}));
    EXPECT_EQ(Tags(border), (QList<qint64> {1, 2, 3}));
    QMenu* arrange = object->actions()[16]->menu();
    ASSERT_TRUE(arrange);
    EXPECT_EQ(arrange->actions().size(), 11);
    EXPECT_EQ(dynamic_cast<MenuItem*>(arrange->actions()[7])->action(),
        QStringLiteral("doRotateOptions:"));

    std::unique_ptr<QMenu> text(QLPContextualMenuManager::menuForType(3, doc));
    ASSERT_EQ(text->actions().size(), 24);
    EXPECT_EQ(
        dynamic_cast<MenuItem*>(text->actions()[12])->action(), QStringLiteral("selectAllText:"));
    EXPECT_EQ(text->actions()[20]->text(), QStringLiteral("Create Outlines"));
    // Mixed kinds take the image menu.
    std::unique_ptr<QMenu> mixed(QLPContextualMenuManager::menuForType(5, doc));
    EXPECT_EQ(mixed->actions().size(), 19);
    std::unique_ptr<QMenu> none(QLPContextualMenuManager::menuForType(1, doc));
    ASSERT_EQ(none->actions().size(), 15);
    // Takes entries 8, 9 and 10; entry 9, Set Grid, must also come with a submenu that is already
    // filled.
    EXPECT_EQ(Titles(none.get()).mid(8, 3),
        (QStringList {"Set Scale/Units...", "Set Grid", "Set Angle Snap"}));
    EXPECT_TRUE(none->actions()[9]->menu() && !none->actions()[9]->menu()->isEmpty());
    EXPECT_EQ(
        dynamic_cast<MenuItem*>(none->actions()[14])->action(), QStringLiteral("onDrawingSize:"));
}

TEST(GridTitles, EachUnitSystem)
{
    // A division is a numerator and a denominator. With units 0 the value 1 stands for 10 mm, so
    // {1, 2} gives 5 mm and {100, 1} gives 1 m. With 0x400 it stands for an inch: 30 is two feet
    // and six inches, written 2'6".
    struct Row {
        uint16_t units;
        LongRatio division;
        const char* title;
    };
    const Row rows[] = {
        {0, {1, 2}, "5 mm"},
        {0, {100, 1}, "1 m"},
        {0, {25, 1}, "250 mm"},
        {0x400, {12, 1}, "1'0\""},
        {0x400, {30, 1}, "2'6\""},
        {0x400, {1, 4}, "1/4\""},
        {0x4002, {5, 1}, "0.5'"},
        {0x4001, {1, 2}, "0.500\""},
        {0x4001, {18, 1}, "1'6\""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GridDivisionTitle(row.units, row.division), QString::fromUtf8(row.title))
            << row.title;
    // The flag drops trailing zeros: with three places 0.5 is "0.500" without it and "0.5" with
    // it, and 2.0 loses its decimal point as well.
    EXPECT_EQ(FormatGridValue(3, false, 0.5), QStringLiteral("0.500"));
    EXPECT_EQ(FormatGridValue(3, true, 0.5), QStringLiteral("0.5"));
    EXPECT_EQ(FormatGridValue(3, true, 2.0), QStringLiteral("2"));
}

TEST_F(ContextualMenuTest, GridMenuIsKeptUntilUnitsOrScaleChange)
{
    CDocument* doc = fDocument->document();
    QMenu menu;
    FillGridMenu(doc, &menu);
    ASSERT_GE(menu.actions().size(), 2);
    auto* first = dynamic_cast<MenuItem*>(menu.actions()[1]);
    EXPECT_EQ(dynamic_cast<MenuItem*>(menu.actions()[0])->tag(), -1);
    EXPECT_EQ(first->tag(), 0);
    // The check mark is set by hand as a marker. A fill that built the items anew would lose it,
    // so finding it again below shows that the menu was kept.
    first->setState(ControlState::On);
    FillGridMenu(doc, &menu);
    EXPECT_EQ(menu.actions()[1], first);
    EXPECT_EQ(first->state(), ControlState::On);

    ASSERT_TRUE(fLayer->SetScale(LongRatio {1, 4}));
    FillGridMenu(doc, &menu);
    // The item is fetched again because the rebuild may have deleted the one first points to. Its
    // state is compared, not its address, as a new item can be allocated where an old one was.
    auto* rebuilt = dynamic_cast<MenuItem*>(menu.actions()[1]);
    EXPECT_EQ(rebuilt->state(), ControlState::Off);
}

// A tag is the number of steps in a full turn and the title is the size of one step, so title
// times tag gives the units of the turn: 45 times 8 and 1 times 360 both make 360.
TEST_F(ContextualMenuTest, AngleSnapChoicesOfCustomUnits)
{
    QMenu menu;
    SetAngleUnits(360, 7);
    FillAngleSnapMenu(fDocument->document(), &menu);
    QStringList titles = Titles(&menu);
    EXPECT_EQ(titles.first(), QStringLiteral("None"));
    EXPECT_EQ(titles.mid(1, 18),
        (QStringList {"45", "40", "36", "30", "24", "20", "18", "15", "12", "10", "9", "8", "6",
            "5", "4", "3", "2", "1"}));
    EXPECT_EQ(Tags(&menu).mid(1, 18),
        (QList<qint64> {8, 9, 10, 12, 15, 18, 20, 24, 30, 36, 40, 45, 60, 72, 90, 120, 180, 360}));
    auto* custom = dynamic_cast<MenuItem*>(menu.actions().last());
    EXPECT_EQ(custom->text(), QStringLiteral("Custom…"));
    EXPECT_EQ(custom->tag(), -1);
    EXPECT_EQ(custom->action(), QStringLiteral("setCustomAngleSnap:"));
    // The snap of 7 matches no entry in the list, so Custom is checked. The 45 set next is in the
    // list, and the mark goes away.
    EXPECT_EQ(custom->state(), ControlState::On);

    SetAngleUnits(360, 45);
    FillAngleSnapMenu(fDocument->document(), &menu);
    EXPECT_EQ(dynamic_cast<MenuItem*>(menu.actions().last())->state(), ControlState::Off);

    SetAngleUnits(256, 0);
    FillAngleSnapMenu(fDocument->document(), &menu);
    // Halving goes on below one unit, where the titles turn into fractions: 256 / 256 is 1, 256 /
    // 512 is 1/2 and 256 / 2048 is 1/8.
    EXPECT_EQ(Titles(&menu).mid(1, 9),
        (QStringList {"32", "16", "8", "4", "2", "1", "1/2", "1/4", "1/8"}));
    EXPECT_EQ(Tags(&menu).mid(1, 9), (QList<qint64> {8, 16, 32, 64, 128, 256, 512, 1024, 2048}));
    EXPECT_EQ(dynamic_cast<MenuItem*>(menu.actions().last())->state(), ControlState::Off);

    SetAngleUnits(100, 0);
    FillAngleSnapMenu(fDocument->document(), &menu);
    // A turn of 100 follows a 1-2-5 pattern instead of plain halving, from 20 down to 1 and on
    // through fractions to 1/100.
    EXPECT_EQ(Titles(&menu).mid(1, 11),
        (QStringList {"20", "10", "5", "2", "1", "1/2", "1/5", "1/10", "1/20", "1/50", "1/100"}));

    // A count that one of 2 to 8 divides down to 1 has no steps; a larger prime has 1.
    SetAngleUnits(7, 0);
    FillAngleSnapMenu(fDocument->document(), &menu);
    EXPECT_EQ(Titles(&menu), (QStringList {"None", "Custom…"}));
    SetAngleUnits(11, 0);
    FillAngleSnapMenu(fDocument->document(), &menu);
    EXPECT_EQ(Titles(&menu), (QStringList {"None", "1", "Custom…"}));
}

TEST_F(ContextualMenuTest, StandardUnitsCopyTheApplicationsMenu)
{
    QMenu standard;
    for (const int tag : {0, 15, 45, -1}) {
        auto* item = new MenuItem(QString::number(tag), QStringLiteral("setAngleSnap:"), &standard);
        item->setTag(tag);
        standard.addAction(item);
    }
    // The source is static and the lambda refers to a local menu, so it has to be cleared before
    // this test returns; otherwise a later fill would reach a destroyed menu.
    QLPContextualMenuManager::setDegreeAngleSnapMenuSource([&standard] { return &standard; });
    // Zero angle units select the standard case, in which the entries come from the source menu
    // and not from a computed list of steps.
    SetAngleUnits(0, 15);
    QMenu menu;
    FillAngleSnapMenu(fDocument->document(), &menu);
    EXPECT_EQ(Tags(&menu), (QList<qint64> {0, 15, 45, -1}));
    EXPECT_EQ(dynamic_cast<MenuItem*>(menu.actions().last())->state(), ControlState::Off);
    // 22 is none of the tags 0, 15 and 45, so the last entry, tagged -1, is checked; with 15 it
    // was not.
    fDocument->document()->SetAngleSnap(22);
    FillAngleSnapMenu(fDocument->document(), &menu);
    EXPECT_EQ(dynamic_cast<MenuItem*>(menu.actions().last())->state(), ControlState::On);
    // The application's own menu is left alone.
    FillAngleSnapMenu(fDocument->document(), &standard);
    // Here source and target are the same menu. Emptying the target before copying would lose the
    // entries, and appending copies would leave more than four.
    EXPECT_EQ(standard.actions().size(), 4);
    QLPContextualMenuManager::setDegreeAngleSnapMenuSource(nullptr);
}
