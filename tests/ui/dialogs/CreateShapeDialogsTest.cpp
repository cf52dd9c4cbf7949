/*
 * Runs the size dialogs for rectangles, circles and both kinds of rounded rectangle under a
 * scripted modal runner. A handler finds fields by object name, types lengths and ends the dialog
 * from inside runModal(); the getters then give drawing units, ten to the millimetre. The last
 * test makes the dialogs through the shared registry instead of by their constructors.
 */
#include "ui/dialogs/QLPCreateCircleWindowController.h"
#include "ui/dialogs/QLPCreateRectWindowControllers.h"
#include "ui/dialogs/QLPCreateRoundedRectangleEllipticalWindowController.h"
#include "ui/dialogs/QLPCreateRoundedRectangleWindowController.h"
#include "ui/dialogs/ShapeSizeDialogs.h"

#include "engine/dimensions/Units.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ScriptedModalRunner.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class CreateShapeDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The former runner is kept for TearDown(), since fRunner goes away with the fixture.
        fPrevious = AppKitServices::setModalRunner(&fRunner);
        FillDimUnitDS(fMillimetres, kUnitMillimetres, 2, 100);
    }
    void TearDown() override { AppKitServices::setModalRunner(fPrevious); }

    // Gives null when the window has no line edit of that name, which is why the handlers assert
    // on it before using a field.
    static QLineEdit* Field(QWidget* window, const char* name)
    {
        return window->findChild<QLineEdit*>(QString::fromLatin1(name));
    }

    ScriptedModalRunner fRunner;
    ModalRunner* fPrevious = nullptr;
    DimUnitDS fMillimetres;
};

TEST_F(CreateShapeDialogsTest, TheRectangleDialogShowsTheCallersTitleAndReadsTheTypedSize)
{
    QLPCreateRectWindowControllers dialog(fMillimetres);
    dialog.setTitle(QStringLiteral("Ellipse"));
    fRunner.setHandler([&](QWidget* window, ScriptedModalRunner&) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Ellipse"));
        QLineEdit* width = Field(window, "widthField");
        QLineEdit* height = Field(window, "heightField");
        ASSERT_NE(width, nullptr);
        ASSERT_NE(height, nullptr);
        EXPECT_EQ(width->text(), QStringLiteral("30.00 mm")); // 300 drawing units
        EXPECT_EQ(height->text(), QStringLiteral("30.00 mm"));
        // Width and height differ, 4 mm and 2 mm, so swapped getters would show up as 20 and 40.
        width->setText(QStringLiteral("4 mm"));
        height->setText(QStringLiteral("2 mm"));
        dialog.OKAction();
    });
    EXPECT_EQ(dialog.runModal(), 1);
    EXPECT_FLOAT_EQ(dialog.getWidth(), 40);
    EXPECT_FLOAT_EQ(dialog.getHeight(), 20);

    // A second dialog without setTitle() shows that the title comes from the caller and has no
    // default text.
    QLPCreateRectWindowControllers untitled(fMillimetres);
    fRunner.setHandler([&](QWidget* window, ScriptedModalRunner&) {
        EXPECT_TRUE(window->windowTitle().isEmpty());
        // The handler must end the dialog it runs in; the one of the first dialog refers to that
        // dialog, so a new one is set.
        untitled.cancelAction();
    });
    EXPECT_EQ(untitled.runModal(), 0);
}

TEST_F(CreateShapeDialogsTest, TheCircleDialogAsksForARadiusOrADiameter)
{
    struct Case {
        bool radius;
        const char* title;
        const char* label;
    };
    for (const Case& c :
        {Case {true, "Circle Radius", "Radius:"}, Case {false, "Circle Diameter", "Diameter:"}}) {
        SCOPED_TRACE(c.title);
        QLPCreateCircleWindowController dialog(fMillimetres);
        // A radius is the default. The choice is made before runModal(), so that the title and
        // label are right once the window is shown.
        EXPECT_TRUE(dialog.isCircleRadius());
        dialog.setIsCircleRadius(c.radius);
        fRunner.setHandler([&](QWidget* window, ScriptedModalRunner&) {
            EXPECT_EQ(window->windowTitle(), QString::fromLatin1(c.title));
            auto* label = window->findChild<QLabel*>(QStringLiteral("label"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), QString::fromLatin1(c.label));
            QLineEdit* field = Field(window, "field");
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->text(), QStringLiteral("30.00 mm"));
            field->setText(QStringLiteral("3 mm"));
            dialog.OKAction();
        });
        EXPECT_EQ(dialog.runModal(), 1);
        // Both passes give 30 for 3 mm: the diameter is returned as typed and not halved, so the
        // caller has to look at isCircleRadius().
        EXPECT_FLOAT_EQ(dialog.getValue(), 30);
    }
}

TEST_F(CreateShapeDialogsTest, TheRoundedRectangleDialogsStartFromTheirDefaults)
{
    QLPCreateRoundedRectangleWindowController plain(fMillimetres);
    fRunner.setHandler([&](QWidget* window, ScriptedModalRunner&) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Rounded Rectangle"));
        ASSERT_NE(Field(window, "radiusField"), nullptr);
        // The default radius is 60 drawing units, shown as 6.00 mm.
        EXPECT_EQ(Field(window, "radiusField")->text(), QStringLiteral("6.00 mm"));
        EXPECT_NE(window->findChild<QLabel*>(QStringLiteral("radiusLabel")), nullptr);
        Field(window, "radiusField")->setText(QStringLiteral("1.5 mm"));
        plain.OKAction();
    });
    EXPECT_EQ(plain.runModal(), 1);
    // Only the radius was edited, so width and height come back with their default of 300. The
    // radius of 1.5 mm becomes 15.
    EXPECT_FLOAT_EQ(plain.getWidth(), 300);
    EXPECT_FLOAT_EQ(plain.getHeight(), 300);
    EXPECT_FLOAT_EQ(plain.getRadius(), 15);

    QLPCreateRoundedRectangleEllipticalWindowController elliptical(fMillimetres);
    fRunner.setHandler([&](QWidget* window, ScriptedModalRunner&) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Rounded Rectangle"));
        ASSERT_NE(Field(window, "yrField"), nullptr);
        // OK is still accepted with text that cannot be read. The dialog ends with 1 and that
        // field falls back to its earlier value, while the untouched one keeps its default of 60.
        Field(window, "yrField")->setText(QStringLiteral("not a length"));
        elliptical.OKAction();
    });
    EXPECT_EQ(elliptical.runModal(), 1);
    EXPECT_FLOAT_EQ(elliptical.getXr(), 60);
    EXPECT_FLOAT_EQ(elliptical.getYr(), 60); // unparsable: the value the field held
}

TEST_F(CreateShapeDialogsTest, TheRegistryMakesEachDialogForTheTools)
{
    ControllerRegistry registry;
    ControllerRegistry* previous = ControllerRegistry::setShared(&registry);
    // Registration comes after the local registry is made the shared one and before the first
    // make().
    RegisterShapeSizeDialogs();
    EXPECT_NE(QLCreateRectDialog::make(fMillimetres), nullptr);
    EXPECT_NE(QLCreateCircleDialog::make(fMillimetres), nullptr);
    EXPECT_NE(QLCreateRoundedRectDialog::make(fMillimetres), nullptr);
    std::unique_ptr<QLCreateEllipticalRoundedRectDialog> dialog
        = QLCreateEllipticalRoundedRectDialog::make(fMillimetres);
    ASSERT_NE(dialog, nullptr);
    // Ends the dialog with 0 without a handler; the getter must still give the default width.
    fRunner.queueResponse(0);
    EXPECT_EQ(dialog->runModal(), 0);
    EXPECT_FLOAT_EQ(dialog->getWidth(), 300);
    // Puts the former registry back while the local one still exists.
    ControllerRegistry::setShared(previous);
}

} // namespace
