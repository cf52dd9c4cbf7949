/*
 * Drives the styled buttons through toggles, presses, palette changes and enabling, then reads
 * back the layer colours, tints and images that result. Where a colour depends on the palette, a
 * light or dark one is set explicitly, so the outcome does not hang on the desktop's theme. Two
 * small subclasses hook into the toggle buttons: one counts calls of the appearance hook, the
 * other supplies images by name and logs the names asked for. The buttons are widgets, so a
 * QApplication must exist before these tests run.
 */
#include "ui/controls/QLPPenStyleButton.h"
#include "ui/controls/QLPToggleButton.h"
#include "ui/controls/QLRoundedBorderButton.h"
#include "ui/controls/QLTemplateImageButton.h"

#include "platform/appkit/Appearance.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QPalette Palette(bool dark)
{
    Appearance appearance;
    return dark ? appearance.darkPalette() : appearance.lightPalette();
}

QImage SomeImage()
{
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size and format starts with undefined pixels, so it is filled before
    // use.
    image.fill(Qt::black);
    return image;
}

// The override replaces the base class's painting, so this button counts the calls but does not
// change its look.
class CountingToggleButton : public QLPToggleButton {
public:
    int paints = 0;

protected:
    void updateToggleAppearance() override { ++paints; }
};

class NamedImageButton : public QLPToggleSelectedImageButton {
public:
    QStringList asked;

protected:
    // Returns a null image for "missing", red for "on" and blue for other names, so one pixel
    // tells which name was used.
    QImage imageForName(const QString& name) const override
    {
        // The hook is const but has to log the name. Casting const away is legal here because the
        // test's button is not a const object.
        const_cast<NamedImageButton*>(this)->asked << name;
        if (name == QLatin1String("missing"))
            return {};
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(name == QLatin1String("on") ? Qt::red : Qt::blue);
        return image;
    }
};

} // namespace

TEST(ToggleButton, UnchangedValueRepaintsOnlyWithoutAnImage)
{
    CountingToggleButton button;
    EXPECT_FALSE(button.isToggled());
    // No image yet: even an unchanged value paints the look.
    button.setToggled(false);
    EXPECT_EQ(button.paints, 1);
    button.setToggled(true);
    EXPECT_EQ(button.paints, 2);
    EXPECT_TRUE(button.toggled());

    button.setImage(SomeImage());
    button.setToggled(true);
    // The image is there and the value was already true, so the count stays at 2. It also shows
    // that setImage() does not run the hook.
    EXPECT_EQ(button.paints, 2);
    button.setToggled(false);
    EXPECT_EQ(button.paints, 3);
    EXPECT_FALSE(button.isToggled());
}

TEST(ToggleButton, SelectedImageButtonShowsTheImageOfItsState)
{
    NamedImageButton button;
    button.setImageName(QStringLiteral("off"));
    button.setToggledImageName(QStringLiteral("on"));
    // Starting without an image, an unchanged value still gives it its image.
    button.setToggled(false);
    EXPECT_EQ(button.image().pixel(0, 0), QColor(Qt::blue).rgb());
    button.setToggled(true);
    EXPECT_EQ(button.image().pixel(0, 0), QColor(Qt::red).rgb());

    // A name that names no image leaves none, so the next unchanged value paints again.
    button.setToggledImageName(QStringLiteral("missing"));
    // The button is on and still has its red image, so setting true again would paint nothing.
    // Going through false makes the next call a real change, which asks for "missing".
    button.setToggled(false);
    button.setToggled(true);
    EXPECT_FALSE(button.hasImage());
    // Drops the names logged so far, so the check below sees just the request made by the last
    // call.
    button.asked.clear();
    button.setToggled(true);
    EXPECT_EQ(button.asked, QStringList({QStringLiteral("missing")}));
}

TEST(ToggleButton, SelectedColorButtonKeepsTheAccentAcrossAppearanceChanges)
{
    QLPToggleSelectedColorButton button;
    button.setPalette(Palette(false));
    button.setImage(SomeImage());
    EXPECT_EQ(button.layerCornerRadius(), 2);
    button.setToggled(true);
    EXPECT_EQ(button.layerBackgroundColor(), button.palette().color(QPalette::Highlight));
    EXPECT_EQ(button.contentTintColor(), QColor(Qt::white));
    button.setToggled(false);
    // Off means a fully transparent background, so the alpha is checked and not a colour.
    EXPECT_EQ(button.layerBackgroundColor().alpha(), 0);
    EXPECT_EQ(button.contentTintColor(), QColor(Qt::black));

    // The user picks another accent colour and the appearance changes.
    button.setToggled(true);
    QPalette dark = Palette(true);
    dark.setColor(QPalette::Highlight, QColor(200, 30, 90));
    // There is no setToggled() after this: the palette change alone must recompute the background
    // from the new highlight and keep the white tint.
    button.setPalette(dark);
    EXPECT_EQ(button.layerBackgroundColor(), QColor(200, 30, 90));
    EXPECT_EQ(button.contentTintColor(), QColor(Qt::white));
}

TEST(ToggleButton, PressGreysTheTintUntilRelease)
{
    QLPToggleSelectedColorButton button;
    button.setPalette(Palette(false));
    button.resize(30, 30);
    button.show();
    // The spy has to exist before the press and release, as it records just the signals sent after
    // its creation.
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    // While pressed, the tint is grey: 170 in the light palette here, 85 in the dark one below.
    EXPECT_EQ(button.contentTintColor(), QColor(170, 170, 170));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button.contentTintColor(), QColor(Qt::black));
    EXPECT_EQ(clicked.count(), 1);

    QLTemplateImageButton image;
    image.setPalette(Palette(true));
    EXPECT_EQ(image.contentTintColor(), QColor(Qt::white));
    image.resize(30, 30);
    image.show();
    QTest::mousePress(&image, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(image.contentTintColor(), QColor(85, 85, 85));
    // The point (50, 50) lies outside the 30 by 30 button. Such a release is no click, yet the
    // tint must still return to white.
    QTest::mouseRelease(&image, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(image.contentTintColor(), QColor(Qt::white));
    image.setPalette(Palette(false));
    EXPECT_EQ(image.contentTintColor(), QColor(Qt::black));
}

TEST(StyledButtons, BorderedButtonTakesTheNamedBorderColour)
{
    QLPBorderedButton button;
    button.setPalette(Palette(true));
    EXPECT_EQ(button.layerBorderWidth(), 1);
    // The second argument picks the dark variant, so it has to match the flag given to Palette().
    EXPECT_EQ(button.layerBorderColor(),
        Appearance::namedColor(QStringLiteral("penAttributesButtonBorder"), true));
    button.setPalette(Palette(false));
    EXPECT_EQ(button.layerBorderColor(),
        Appearance::namedColor(QStringLiteral("penAttributesButtonBorder"), false));
}

TEST(StyledButtons, PenStyleButtonFollowsStateAndEnabled)
{
    QLPPenStyleButton button;
    button.setPalette(Palette(false));
    EXPECT_EQ(button.layerCornerRadius(), 4);
    EXPECT_EQ(button.contentTintColor(), QColor(Qt::black));
    // Read after the light palette is set, as the expected accent comes from the button's own
    // palette.
    const QColor accent = button.palette().color(QPalette::Highlight);
    button.setChecked(true);
    // The tint changes at once, while the border needs the event loop to run first.
    EXPECT_EQ(button.contentTintColor(), accent);
    // The border follows at the next layout pass.
    QCoreApplication::processEvents();
    EXPECT_EQ(button.layerBorderColor(), accent);
    button.setChecked(false);
    // Unchecking needs its own pass as well, or the border would still show the accent.
    QCoreApplication::processEvents();
    EXPECT_EQ(button.layerBorderColor(),
        Appearance::namedColor(QStringLiteral("penAttributesButtonBorder"), false));

    button.setEnabled(false);
    EXPECT_DOUBLE_EQ(button.alphaValue(), 0.3);
    button.setEnabled(true);
    EXPECT_DOUBLE_EQ(button.alphaValue(), 1.0);
}

TEST(StyledButtons, RoundedBorderButtonIsBlueOnlyWhileOn)
{
    QLRoundedBorderButton button;
    button.setCornerRadius(5);
    button.setBorderWidth(2);
    EXPECT_EQ(button.layerCornerRadius(), 5);
    EXPECT_EQ(button.layerBorderWidth(), 2);
    // The border keeps its width of 2 while off and is hidden by a transparent colour instead.
    EXPECT_EQ(button.layerBorderColor().alpha(), 0);
    button.setChecked(true);
    EXPECT_EQ(button.layerBorderColor(), QColor(48, 105, 220));
    button.setChecked(false);
    EXPECT_EQ(button.layerBorderColor().alpha(), 0);
}
