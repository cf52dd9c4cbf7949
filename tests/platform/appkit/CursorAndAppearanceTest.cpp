/*
 * Exercises cursors, the cursor service, the light and dark appearance and the scale of animation
 * times. The recording service is checked through its log, which shows what a change led to and
 * also that a surplus call led to nothing; the Qt service is checked through the application's
 * override cursor. Theme, override cursor and animation scale outlast a single object, so the
 * tests that change them put them back before they end.
 */
#include "platform/appkit/AnimationTiming.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/CursorService.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

Cursor imageCursor(const QString& name, QPoint hotSpot)
{
    QImage image(17, 17, QImage::Format_ARGB32_Premultiplied);
    // QImage leaves the pixels of a new image uninitialised, so they are filled before use.
    image.fill(Qt::transparent);
    return Cursor::fromImage(image, hotSpot, name);
}

TEST(CursorTest, CursorsCompareByIdentityAndKeepTheirHotSpot)
{
    const Cursor zoomIn = imageCursor(QStringLiteral("zoomIn"), {5, 6});
    const Cursor again = zoomIn;
    // Same name, pixels and hot spot, but a separate call to fromImage, so it must differ from
    // zoomIn; a copy such as again stays equal.
    const Cursor other = imageCursor(QStringLiteral("zoomIn"), {5, 6});
    EXPECT_EQ(zoomIn, again);
    EXPECT_NE(zoomIn, other);
    EXPECT_EQ(zoomIn.hotSpot(), QPoint(5, 6));
    EXPECT_EQ(zoomIn.qcursor().hotSpot(), QPoint(5, 6));
    EXPECT_EQ(Cursor::openHand(), Cursor::openHand());
    EXPECT_TRUE(Cursor().isNull());
}

TEST(CursorServiceTest, PushPopSetAndBalancedHiding)
{
    RecordingCursorService cursors;
    const Cursor rotate = imageCursor(QStringLiteral("rotateHandleCursor"), {5, 5});
    cursors.push(rotate);
    cursors.push(Cursor::closedHand());
    EXPECT_EQ(cursors.current(), Cursor::closedHand());
    cursors.pop();
    EXPECT_EQ(cursors.current(), rotate);
    cursors.set(Cursor::resizeLeftRight()); // replaces the top
    cursors.pop();
    // The stack went rotate, closedHand, back to rotate, then resizeLeftRight in its place. The
    // pop before this one emptied it and logged "restored", so this one must add no entry.
    cursors.pop(); // one too many: nothing happens
    EXPECT_TRUE(cursors.current().isNull());
    EXPECT_EQ(cursors.log(),
        (QStringList {"current rotateHandleCursor", "current closedHand",
            "current rotateHandleCursor", "current resizeLeftRight", "restored"}));

    cursors.clearLog();
    // Hiding nests: two calls to hide need two to unhide before the cursor shows again. Only the
    // changes between shown and hidden are logged, so the three calls to hide in this part give
    // two "hidden" entries and a hideCount of 2.
    cursors.hide();
    cursors.hide();
    cursors.unhide();
    EXPECT_TRUE(cursors.isHidden());
    cursors.unhide();
    cursors.unhide(); // one too many
    EXPECT_FALSE(cursors.isHidden());
    cursors.hide();
    EXPECT_EQ(cursors.log(), (QStringList {"hidden", "restored", "hidden"}));
    EXPECT_EQ(cursors.hideCount(), 2);
}

TEST(CursorServiceTest, ViewCursorsBelongToTheirViews)
{
    RecordingCursorService cursors;
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("scrollView"));
    const Cursor point = imageCursor(QStringLiteral("point"), {0, 0});
    cursors.setViewCursor(view, point);
    EXPECT_EQ(cursors.viewCursor(view), point);
    cursors.setViewCursor(view, Cursor());
    EXPECT_TRUE(cursors.viewCursor(view).isNull());
    cursors.setViewCursor(view, point);
    EXPECT_EQ(cursors.log(),
        (QStringList {"view scrollView point", "view scrollView none", "view scrollView point"}));
    // The address serves only as a key once the view is deleted. The service must have dropped its
    // entry by then, or a new widget at the same address could inherit the cursor.
    const QWidget* gone = view;
    delete view;
    EXPECT_TRUE(cursors.viewCursor(gone).isNull());
}

TEST(CursorServiceTest, QtServiceKeepsOneOverrideCursor)
{
    {
        QtCursorService cursors;
        QWidget view;
        cursors.setViewCursor(&view, Cursor::iBeam());
        EXPECT_EQ(view.cursor().shape(), Qt::IBeamCursor);
        cursors.push(Cursor::closedHand());
        // An assertion that ends the test, because the next line dereferences the pointer.
        ASSERT_TRUE(QGuiApplication::overrideCursor());
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
        cursors.hide();
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
        cursors.unhide();
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
        cursors.pop();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // Left without a pop on purpose, so that an override is still set when the service is
        // destroyed at the end of the block.
        cursors.push(Cursor::openHand());
    }
    // A service that goes away takes its override with it.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(AppearanceTest, ThemesSwitchThePaletteAndSystemGivesTheStartingOneBack)
{
    Appearance appearance;
    // The machine running the test may start light or dark, so the starting state is noted, not
    // assumed.
    const bool startedDark = appearance.isDark();
    int changes = 0;
    QObject::connect(&appearance, &Appearance::appearanceChanged, [&] { ++changes; });

    appearance.applyTheme(Theme::Dark);
    EXPECT_TRUE(appearance.isDark());
    QWidget widget;
    EXPECT_TRUE(Appearance::isDark(&widget));
    appearance.applyTheme(Theme::Light);
    EXPECT_FALSE(appearance.isDark());
    appearance.applyTheme(Theme::System);
    EXPECT_EQ(appearance.isDark(), startedDark);
    EXPECT_EQ(QGuiApplication::palette(), appearance.systemPalette());
    EXPECT_EQ(appearance.theme(), Theme::System);
    // Started light, the switches to Dark and to Light both change the appearance; started dark,
    // those to Light and back to System do. Either way there are at least two changes, and more
    // signals are allowed.
    EXPECT_GE(changes, 2);
    EXPECT_EQ(appearance.accentColor(), appearance.systemPalette().color(QPalette::Highlight));
}

TEST(AppearanceTest, NamedColoursHaveLightAndDarkValues)
{
    for (const char* name :
        {"documentViewBackground", "documentCanvasBackground", "rulerBackground", "rulerDivisions",
            "rulerSeparator", "contrastFieldBackground", "contrastFieldBorder", "darkSeparator",
            "editPatternViewGrid", "penAttributesButtonBorder", "roundedTextFieldBorder",
            "templatePickerSelectionBackground", "toolsDropDownBackground",
            "toolsDropDownButtonArrow"}) {
        SCOPED_TRACE(name);
        const QColor light = Appearance::namedColor(QString::fromLatin1(name), false);
        const QColor dark = Appearance::namedColor(QString::fromLatin1(name), true);
        EXPECT_TRUE(light.isValid());
        EXPECT_TRUE(dark.isValid());
        EXPECT_NE(light, dark);
    }
    // Backgrounds are lighter in the light appearance.
    EXPECT_GT(Appearance::namedColor(QStringLiteral("rulerBackground"), false).lightness(),
        Appearance::namedColor(QStringLiteral("rulerBackground"), true).lightness());
    // An unknown name gives an invalid colour and no fallback, which is why the loop above checks
    // validity before it compares.
    EXPECT_FALSE(Appearance::namedColor(QStringLiteral("noSuchColour"), false).isValid());

    Appearance appearance;
    appearance.applyTheme(Theme::Dark);
    // Called without a flag, namedColor picks the variant from the theme in force, here the dark
    // one.
    EXPECT_EQ(appearance.namedColor(QStringLiteral("darkSeparator")),
        Appearance::namedColor(QStringLiteral("darkSeparator"), true));
    // The palette belongs to the application, so the starting one is given back for the tests that
    // follow.
    appearance.applyTheme(Theme::System);
}

TEST(AnimationTimingTest, AnimationsTakeNoTimeOffscreen)
{
    // Relies on the scale being 0 when the test begins. At scale 1 a duration comes back
    // unchanged, and 0.25 seconds are 250 milliseconds.
    EXPECT_EQ(AnimationTiming::duration(0.3), 0.0);
    AnimationTiming::setScale(1);
    EXPECT_DOUBLE_EQ(AnimationTiming::duration(0.3), 0.3);
    EXPECT_EQ(AnimationTiming::milliseconds(0.25), 250);
    // The scale is static and would otherwise slow animations in later tests.
    AnimationTiming::setScale(0);
}

} // namespace
