/*
 * Checks the two choosers that list names to load, one for layers and one for reports, by the
 * answer their sheets give: 1 for load, 0 for cancel. fResponse starts at -1, so an unchanged -1
 * means that no sheet has answered. The answer and the selected index are separate, and a caller
 * needs both.
 */
#include "ui/dialogs/QLLoadLayerWindowController.h"
#include "ui/dialogs/QLLoadReportWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ScriptedModalRunner.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class LoadChoosersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fPrevious = AppKitServices::setModalRunner(&fRunner);
        fRunner.setHoldsSheets(true);
    }
    void TearDown() override { AppKitServices::setModalRunner(fPrevious); }

    ScriptedModalRunner fRunner;
    ModalRunner* fPrevious = nullptr;
    QWidget fParent;
    int fResponse = -1;
};

TEST_F(LoadChoosersTest, TheLayerChooserStartsOnTheFirstNameAndLoadsOnADoubleClickOnARow)
{
    QLLoadLayerWindowController chooser(
        {QStringLiteral("Walls"), QStringLiteral("Doors"), QStringLiteral("Notes")});
    QWidget* window = chooser.window();
    // The height leaves free space below the three rows, which the first double-click needs, and
    // showing the window gives the rows real positions.
    window->resize(300, 400);
    window->show();
    EXPECT_EQ(chooser.selectedNameIndex(), 0);
    EXPECT_TRUE(chooser.loadButton()->isEnabled());
    EXPECT_EQ(chooser.tableView()->item(2, 0)->text(), QStringLiteral("Notes"));
    fRunner.beginSheet(window, &fParent, [this](int r) { fResponse = r; });

    QWidget* rows = chooser.tableView()->viewport();
    QTest::mouseDClick(rows, Qt::LeftButton, {}, QPoint(20, rows->height() - 5));
    EXPECT_EQ(fResponse, -1); // below the last row
    // visualRect is in viewport coordinates, the same ones the mouse event is sent in.
    const QRect second = chooser.tableView()->visualRect(chooser.tableView()->model()->index(1, 0));
    chooser.tableView()->selectRow(1);
    QTest::mouseDClick(rows, Qt::LeftButton, {}, second.center());
    EXPECT_EQ(fResponse, 1);
    EXPECT_EQ(chooser.selectedNameIndex(), 1);

    fRunner.beginSheet(window, &fParent, [this](int r) { fResponse = r; });
    // The same window can be shown as a sheet again after it has answered, this time ending with
    // 0.
    chooser.onButton(1);
    EXPECT_EQ(fResponse, 0);
    window->hide();
}

TEST_F(LoadChoosersTest, AnEmptyLayerChooserCannotLoad)
{
    QLLoadLayerWindowController chooser;
    chooser.window();
    EXPECT_EQ(chooser.selectedNameIndex(), -1);
    EXPECT_FALSE(chooser.loadButton()->isEnabled());
}

TEST_F(LoadChoosersTest, TheReportChooserConfirmsWithoutASelection)
{
    QLLoadReportWindowController chooser({QStringLiteral("Areas"), QStringLiteral("Doors")});
    chooser.load(); // not a sheet yet: nothing
    chooser.beginSheetModalFor(&fParent, [this](int r) { fResponse = r; });
    EXPECT_TRUE(chooser.isSheet());
    // No row is preselected here, yet load still answers 1 below, so an accepted sheet can come
    // with index -1.
    EXPECT_EQ(chooser.selectedReportIndex(), -1);
    auto* cell = qobject_cast<QLabel*>(chooser.reportsListView()->cellWidget(1, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->objectName(), QStringLiteral("reportName"));
    EXPECT_EQ(cell->text(), QStringLiteral("Doors"));
    chooser.load();
    EXPECT_EQ(fResponse, 1);
    EXPECT_FALSE(chooser.isSheet());

    fResponse = -1;
    // The sheet has already ended, so a late cancel must not call the old callback a second time.
    chooser.cancel();
    EXPECT_EQ(fResponse, -1);
    chooser.beginSheetModalFor(&fParent, [this](int r) { fResponse = r; });
    chooser.reportsListView()->selectRow(0);
    chooser.cancel();
    EXPECT_EQ(fResponse, 0);
    // Cancelling leaves the selection as it was; only the answer tells a cancel from a load.
    EXPECT_EQ(chooser.selectedReportIndex(), 0);
}

} // namespace
