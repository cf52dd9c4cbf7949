/*
 * Checks how the interface colours dialog keeps four rows of pop-up, colour well and held colour
 * in step with a usage mask. Bit i of the mask belongs to row i: set means the document's own
 * colour and pop-up item 1, clear means the standard colour and item 0. The tests change a row
 * through its pop-up or its well and compare the mask, the answer and what is shown.
 */
#include "ui/controls/QLColorWell.h"
#include "ui/dialogs/DocumentSetupDialogs.h"
#include "ui/dialogs/QLInterfaceColorsWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ScriptedModalRunner.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

class InterfaceColorsDialogTest : public ::testing::Test {
protected:
    void SetUp() override { fPrevious = AppKitServices::setModalRunner(&fRunner); }
    void TearDown() override { AppKitServices::setModalRunner(fPrevious); }

    ScriptedModalRunner fRunner;
    ModalRunner* fPrevious = nullptr;
    const QColor fOwnGrid {10, 20, 30};
    const QColor fOwnGuides {200, 100, 0};
};

TEST_F(InterfaceColorsDialogTest, ControlsFollowTheMask)
{
    // 0b0010 sets bit 1 only, so row 1 shows its own grid colour, while the yellow passed for row
    // 0 is not shown.
    QLInterfaceColorsWindowController dialog(0b0010, Qt::yellow, fOwnGrid, fOwnGuides, Qt::cyan);
    dialog.window();
    EXPECT_EQ(dialog.popUpAt(0)->currentIndex(), 0);
    EXPECT_EQ(dialog.popUpAt(1)->currentIndex(), 1);
    EXPECT_EQ(dialog.wellAt(0)->color(), QLInterfaceColorsWindowController::standardColor(0));
    EXPECT_EQ(dialog.wellAt(1)->color(), fOwnGrid);
    EXPECT_EQ(dialog.wellAt(2)->color(), QLInterfaceColorsWindowController::standardColor(2));
}

TEST_F(InterfaceColorsDialogTest, ItemOneKeepsTheHeldColourAndItemZeroPutsTheStandardBack)
{
    QLInterfaceColorsWindowController dialog(0, Qt::yellow, fOwnGrid, fOwnGuides, Qt::cyan);
    dialog.window();
    dialog.popUpAt(2)->setCurrentIndex(1);
    dialog.popUpAction(2);
    EXPECT_EQ(dialog.colorUsageMask(), 0b0100);
    EXPECT_EQ(dialog.answer().guidesColor, fOwnGuides); // not what the well shows
    EXPECT_EQ(dialog.wellAt(2)->color(), QLInterfaceColorsWindowController::standardColor(2));

    // Picking in a well switches its row to own colour without the pop-up: bit 3 joins bit 2, and
    // 0b0100 becomes 0b1100.
    dialog.wellAt(3)->pick(Qt::magenta);
    EXPECT_EQ(dialog.colorUsageMask(), 0b1100);
    EXPECT_EQ(dialog.popUpAt(3)->currentIndex(), 1);
    EXPECT_EQ(dialog.answer().smartSnapColor, QColor(Qt::magenta));

    dialog.popUpAt(3)->setCurrentIndex(0);
    dialog.popUpAction(3);
    EXPECT_EQ(dialog.colorUsageMask(), 0b0100);
    // Going back to item 0 overwrites the held colour too, so the magenta picked above is gone
    // from the answer.
    EXPECT_EQ(dialog.answer().smartSnapColor, QLInterfaceColorsWindowController::standardColor(3));
    EXPECT_EQ(dialog.wellAt(3)->color(), QLInterfaceColorsWindowController::standardColor(3));
}

TEST_F(InterfaceColorsDialogTest, RestoreDefaultsThenOKGivesMaskZero)
{
    ControllerRegistry registry;
    ControllerRegistry* previous = ControllerRegistry::setShared(&registry);
    RegisterDocumentSetupDialogs();
    auto dialog = registry.make<QLInterfaceColorsDialog>(QLInterfaceColorsDialog::kIdentifier);
    // The shared pointer is put back before the first ASSERT, which could leave the test early and
    // keep the pointer on a local registry that no longer exists.
    ControllerRegistry::setShared(previous);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(registry.contains(QStringLiteral("QLDrawingSizeWindowController")));
    auto* colors = static_cast<QLInterfaceColorsWindowController*>(dialog.get());
    // 15 is 0b1111: all four rows start with their own colours, so restoring has something to
    // change in each.
    colors->initWith(InterfaceColorsAnswer {15, Qt::yellow, fOwnGrid, fOwnGuides, Qt::cyan});
    QWidget* window = colors->window();
    colors->restoreDefaultsAction();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(colors->popUpAt(i)->currentIndex(), 0);
        EXPECT_EQ(colors->wellAt(i)->color(), QLInterfaceColorsWindowController::standardColor(i));
    }
    int response = -1;
    QWidget parent;
    fRunner.setHoldsSheets(true);
    fRunner.beginSheet(window, &parent, [&](int r) { response = r; });
    colors->okAction();
    EXPECT_EQ(response, 1);
    EXPECT_EQ(colors->answer().colorUsageMask, 0);
    EXPECT_EQ(
        colors->answer().gridPageBreaksColor, QLInterfaceColorsWindowController::standardColor(1));
}

} // namespace
