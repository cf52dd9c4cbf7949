/*
 * Tests that the table view posts its selection notification before the selection changes, whether
 * the change comes from code, the selection model, a click or an arrow key. The fixture's observer
 * records the selected row at the moment of each notification, so the recorded list trails the
 * real selection by one step.
 */
#include "ui/controls/QLTableView.h"

#include "platform/appkit/PlatformNotificationCenter.h"

#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// In the record, -1 stands for no selected row. Selecting row 2 and then row 4 therefore records
// -1 and 2.
struct QLTableViewTest : ::testing::Test {
    QLTableViewTest()
    {
        for (int row = 0; row < 5; ++row)
            model.appendRow({new QStandardItem(QStringLiteral("row %1").arg(row)),
                new QStandardItem(QStringLiteral("second"))});
        table.setModel(&model);
        table.resize(200, 200);
        PlatformNotificationCenter::defaultCenter().addObserver(this,
            QLTableViewSelectionWillChangeNotification, nullptr,
            [this](const PlatformNotification& note) {
                EXPECT_EQ(note.object, &table);
                // Seen before the change: the rows still hold the old selection.
                seen.push_back(table.selectedRow());
            });
    }
    // The observer's callback captures this, so it is removed here, while the members it uses
    // still exist.
    ~QLTableViewTest() override { PlatformNotificationCenter::defaultCenter().removeObserver(this); }

    QStandardItemModel model;
    QLTableView table;
    std::vector<int> seen;
};

} // namespace

TEST_F(QLTableViewTest, ProgrammaticSelectionAnnouncesBeforeItChanges)
{
    table.selectRowIndexes({2}, false);
    table.selectRowIndexes({4}, false);
    EXPECT_EQ(seen, (std::vector<int> {-1, 2}));
    EXPECT_EQ(table.selectedRowIndexes(), (std::set<int> {4}));

    // Selecting what is already selected changes nothing and is not announced.
    table.selectRowIndexes({4}, false);
    EXPECT_EQ(seen.size(), 2u);

    // The selection model's own select announces as well (the chooser's history relies on it).
    table.selectionModel()->select(model.index(1, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(seen.back(), 4);
    EXPECT_EQ(table.selectedRow(), 1);

    // Rows past the end are ignored.
    table.selectRowIndexes({9}, true);
    EXPECT_EQ(table.selectedRowIndexes(), (std::set<int> {1}));
}

TEST_F(QLTableViewTest, ClicksAndArrowKeysAnnounceTheirChange)
{
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table, 20000));
    const QRect cell = table.visualRect(model.index(3, 0));
    // The click goes to the viewport, which receives the mouse events of a Qt item view, while the
    // key press below goes to the table itself.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(table.selectedRow(), 3);
    ASSERT_EQ(seen, (std::vector<int> {-1}));

    // Moves on from the clicked row 3, so this also needs the click to have set the current row.
    QTest::keyClick(&table, Qt::Key_Down);
    EXPECT_EQ(table.selectedRow(), 4);
    EXPECT_EQ(seen, (std::vector<int> {-1, 3}));
}
