/*
 * Types into the custom pattern size dialog and answers it through a scripted modal runner. The
 * starting size decides whether the two fields are linked: equal sides start linked, unequal ones
 * do not. Width and height are held between 1 and 512, both while typing and when OK is pressed.
 */
#include "ui/panels/patterns/QLEPCustomSizeWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ScriptedModalRunner.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CustomPatternSizeDialogTest : public ::testing::Test {
protected:
    // setModalRunner returns the runner it replaces, which TearDown puts back, so later tests do
    // not use this fixture's runner after it is gone.
    void SetUp() override { fPrevious = AppKitServices::setModalRunner(&fRunner); }
    void TearDown() override { AppKitServices::setModalRunner(fPrevious); }

    static void Type(QLineEdit* field, const char* text)
    {
        // With the old text selected, the first key replaces it; otherwise typing 16 over 8 would
        // add to the 8.
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(text));
    }

    ScriptedModalRunner fRunner;
    ModalRunner* fPrevious = nullptr;
};

TEST_F(CustomPatternSizeDialogTest, LinkedFieldsFollowEachOtherAndValuesStayWithinTheLimit)
{
    QLEPCustomSizeWindowController dialog;
    dialog.setupCurrentSize(QPointF(8, 8));
    dialog.window();
    EXPECT_TRUE(dialog.linkSizeCheckBox()->isChecked());
    EXPECT_EQ(dialog.xSize()->text(), QStringLiteral("8"));
    Type(dialog.xSize(), "16");
    EXPECT_EQ(dialog.ySize()->text(), QStringLiteral("16"));
    // The keys arrive one by one. The text is cut to 512 when the third digit goes past the limit,
    // and the linked width follows to 512.
    Type(dialog.ySize(), "600");
    EXPECT_EQ(dialog.ySize()->text(), QStringLiteral("512"));
    EXPECT_EQ(dialog.xSize()->text(), QStringLiteral("512"));
    Type(dialog.xSize(), "-3");
    // A negative entry does not get through, so the last accepted value stays.
    EXPECT_EQ(dialog.xSize()->text(), QStringLiteral("512"));

    QLEPCustomSizeWindowController unlinked;
    unlinked.setupCurrentSize(QPointF(8, 16));
    unlinked.window();
    EXPECT_FALSE(unlinked.linkSizeCheckBox()->isChecked());
    EXPECT_EQ(unlinked.ySize()->text(), QStringLiteral("16"));
    Type(unlinked.xSize(), "20");
    EXPECT_EQ(unlinked.ySize()->text(), QStringLiteral("16"));
}

TEST_F(CustomPatternSizeDialogTest, OkAnswersTheSizeKeptBetweenOneAnd512AndCancelAnswersZero)
{
    struct Case {
        const char* width;
        const char* height;
        QPointF size;
    };
    for (const Case& k : {Case {"0", "1", {1, 1}}, Case {"2", "abc", {2, 1}}, Case {"20", "30", {20, 30}},
             Case {"512", "513", {512, 512}}, Case {"7 px", "", {7, 1}}}) {
        QLEPCustomSizeWindowController dialog;
        // Unequal sides leave the fields unlinked, so setting the height does not overwrite the
        // width just set.
        dialog.setupCurrentSize(QPointF(8, 16));
        // Runs inside startModal, where the dialog is open; clicking OK ends the run with 1.
        fRunner.setHandler([&](QWidget* window, ScriptedModalRunner&) {
            dialog.xSize()->setText(QString::fromLatin1(k.width));
            dialog.ySize()->setText(QString::fromLatin1(k.height));
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        });
        EXPECT_EQ(dialog.startModal(), 1);
        // A value that is too small or has no number becomes 1, as with 0, abc and the empty text.
        // 513 becomes 512, and 7 px counts as its leading 7.
        EXPECT_EQ(dialog.getNewSize(), k.size) << k.width << " x " << k.height;
    }
    QLEPCustomSizeWindowController dialog;
    fRunner.setHandler([](QWidget* window, ScriptedModalRunner&) {
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.startModal(), 0);
}

} // namespace
