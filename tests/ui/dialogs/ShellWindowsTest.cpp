/*
 * Covers the windows around the application proper: preferences, theme and display choosers, About
 * and What's New, along with the link fields some of them use. Every test starts with empty user
 * defaults, and addresses that would be opened are collected in fUrls instead. Modal runs are
 * driven by a handler that clicks a button from inside the run, so it has to be set before the run
 * starts. TearDown puts theme, defaults and preferences back, since they are shared by the whole
 * process.
 */
#include "engine/fileio/PreferencesStorage.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/ScriptedModalRunner.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/controls/AppearanceThemes.h"
#include "ui/controls/PalettesDisplay.h"
#include "ui/controls/QLHyperlinkTextField.h"
#include "ui/controls/QLPAdjustableHyperlinkTextField.h"
#include "ui/controls/QLPTheme.h"
#include "ui/controls/UrlOpener.h"
#include "ui/dialogs/QLLSPreferencesWindowController.h"
#include "ui/dialogs/QLPAboutWindowController.h"
#include "ui/dialogs/QLSelectDisplayOptionsWindowController.h"
#include "ui/dialogs/QLSelectThemeWindowController.h"
#include "ui/dialogs/QLWhatsNewWindowController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

class ShellWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseDefaults({});
        UrlOpener::setHandler([this](const QUrl& url) {
            fUrls.append(url);
            return true;
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture and must not outlive it.
        UrlOpener::setHandler(nullptr);
        AppKitServices::appearance().applyTheme(Theme::System);
        UserDefaults::setStandardUserDefaults(nullptr);
        ResetPreferences();
    }
    // Replaces the standard defaults entirely, so a key not in values counts as never stored. The
    // preferences are reset after the new store is in place, so that nothing read from the former
    // one lingers.
    void UseDefaults(const QVariantMap& values)
    {
        auto defaults = std::make_unique<UserDefaults>();
        for (auto it = values.begin(); it != values.end(); ++it)
            defaults->setObject(it.value(), it.key());
        UserDefaults::setStandardUserDefaults(std::move(defaults));
        ResetPreferences();
    }
    // Gives an invalid QVariant for a key that was never stored, which lets a test tell a missing
    // value from a stored zero.
    static QVariant Stored(const char* key)
    {
        return UserDefaults::standardUserDefaults().objectForKey(QString::fromLatin1(key));
    }
    // Sends press and release straight to the widget, without the event queue or a real pointer.
    // The point is in the widget's own coordinates. The release names the left button as its cause
    // but reports no button as still held, as Qt does for a real click.
    static void Click(QWidget* widget, QPointF at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }

    QList<QUrl> fUrls;
    ScriptedModalRunner fModal;
    // Declared after the runner it installs, so it is destroyed before it.
    ScopedService<ModalRunner> fModalGuard {&AppKitServices::setModalRunner, &fModal};
};

TEST_F(ShellWindowsTest, StoredThemeDecodes)
{
    // Numbers are cut to their low byte before they are judged: 258 is 256 + 2 and reads as 2,
    // while 7 is out of range and falls back to 0. A double counts as a number, but a string does
    // not, even when it holds a digit.
    const struct {
        QVariant stored;
        uint8_t theme;
    } cases[] = {{QVariant(), 0}, {0, 0}, {1, 1}, {2, 2}, {7, 0}, {258, 2},
        {QStringLiteral("2"), 0}, {2.0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // An invalid value stands for a key that is absent, so the defaults are left empty for it.
        UseDefaults(c.stored.isValid() ? QVariantMap {{QStringLiteral("selectedTheme"), c.stored}}
                                       : QVariantMap());
        EXPECT_EQ(AppearanceThemes::storedUserSelectedTheme(), c.theme);
    }
}

TEST_F(ShellWindowsTest, ThemesApplyAndResetStoresZero)
{
    AppearanceThemes::applyUserSelectedTheme(2);
    EXPECT_TRUE(AppearanceThemes::isDarkMode(QApplication::palette()));
    AppearanceThemes::applyUserSelectedTheme(1);
    EXPECT_FALSE(AppearanceThemes::isDarkMode(QApplication::palette()));
    AppearanceThemes::applyUserSelectedTheme(0);
    EXPECT_EQ(AppKitServices::appearance().theme(), Theme::System);
    // Stores something other than zero first, so that the zero found afterwards can only come from
    // the reset.
    AppearanceThemes::setStoredUserSelectedTheme(2);
    AppearanceThemes::resetThemeToDefault();
    // Needed before the comparison, because toInt() on a missing value would give 0 as well.
    ASSERT_TRUE(Stored("selectedTheme").isValid());
    EXPECT_EQ(Stored("selectedTheme").toInt(), 0);
    EXPECT_EQ(AppKitServices::appearance().theme(), Theme::System);
    // The colour theme is the one of the first request.
    const auto current = QLPTheme::currentColorTheme();
    EXPECT_EQ(current->vibrantLegacyScrollerColor(), QColor::fromRgbF(0.0784f, 0.0784f, 0.0784f));
    // Compares the pointers: a second request returns the same object, not an equal copy.
    EXPECT_EQ(QLPTheme::currentColorTheme(), current);
}

TEST_F(ShellWindowsTest, PreferencesWindowShowsAndChangesTheSettings)
{
    // Only the layout is stored. The theme and autosave checks below therefore show the defaults:
    // system mode and autosave on.
    UseDefaults({{QStringLiteral("palettesDisplay"), 1}});
    QLLSPreferencesWindowController controller;
    ASSERT_NE(controller.window(), nullptr);
    EXPECT_EQ(controller.window()->findChild<QRadioButton*>(QStringLiteral("systemModeButton")),
        controller.systemModeButton());
    EXPECT_TRUE(controller.systemModeButton()->isChecked());
    EXPECT_FALSE(controller.darkModeButton()->isChecked());
    EXPECT_EQ(controller.interfaceLayoutPopUp()->currentIndex(), 1);
    EXPECT_TRUE(controller.autosaveCheckbox()->isChecked());

    // Unlike in the theme chooser, one click both applies the theme and stores it.
    controller.darkModeButton()->click();
    EXPECT_TRUE(controller.darkModeButton()->isChecked());
    EXPECT_FALSE(controller.systemModeButton()->isChecked());
    EXPECT_EQ(AppKitServices::appearance().theme(), Theme::Dark);
    EXPECT_EQ(Stored("selectedTheme").toInt(), 2);

    controller.interfaceLayoutPopUp()->setCurrentIndex(0);
    // The action is called by hand after the index is set in code, in place of a user's choice
    // from the menu.
    controller.changeInterfaceLayout(controller.interfaceLayoutPopUp());
    EXPECT_FALSE(PalettesDisplay::palettesDisplay());

    controller.autosaveCheckbox()->click();
    EXPECT_FALSE(GetUseAutoSavePreference());
}

TEST_F(ShellWindowsTest, ThemeChooserStoresOnlyOnContinue)
{
    QLSelectThemeWindowController chooser;
    ASSERT_NE(chooser.window(), nullptr);
    EXPECT_TRUE(chooser.systemModeButton()->isChecked());
    // The click previews the theme at once but leaves the defaults untouched; the value 2 is
    // written only when Continue ends the run.
    chooser.darkModeButton()->click();
    EXPECT_EQ(AppKitServices::appearance().theme(), Theme::Dark);
    EXPECT_FALSE(Stored("selectedTheme").isValid());
    // Runs inside runModalForWindow, where it plays the user. Without a click here nothing in the
    // test would press Continue.
    fModal.setHandler([&](QWidget*, ScriptedModalRunner&) { chooser.continueButton()->click(); });
    EXPECT_EQ(chooser.runModalForWindow(), 1);
    EXPECT_EQ(Stored("selectedTheme").toInt(), 2);
    EXPECT_FALSE(chooser.window()->isVisible());
}

TEST_F(ShellWindowsTest, DisplayChooserSetsThePalettesOnContinue)
{
    QLSelectDisplayOptionsWindowController chooser;
    ASSERT_NE(chooser.window(), nullptr);
    EXPECT_TRUE(chooser.singleScreenStyleButton()->isChecked());
    EXPECT_FALSE(chooser.palettesStyleButton()->isChecked());
    // A button that is not one of the chooser's own, though it carries a tag, and a null sender
    // must both leave the choice as it was.
    QRadioButton stray;
    stray.setProperty("tag", 2);
    chooser.onChangeStyle(&stray);
    chooser.onChangeStyle(nullptr);
    EXPECT_TRUE(chooser.singleScreenStyleButton()->isChecked());
    chooser.palettesStyleButton()->click();
    EXPECT_FALSE(chooser.singleScreenStyleButton()->isChecked());
    fModal.setHandler([&](QWidget*, ScriptedModalRunner&) { chooser.continueButton()->click(); });
    chooser.runModalForWindow();
    // The choice is checked only after the run, since it is Continue that puts it into effect.
    EXPECT_TRUE(PalettesDisplay::palettesDisplay());
}

TEST_F(ShellWindowsTest, HyperlinkTakesTheFirstOccurrenceOnly)
{
    QLPAdjustableHyperlinkTextField field;
    // Wide enough to keep the link on one line, which the single rectangle below depends on.
    field.resize(400, 60);
    int clicks = 0;
    QUrl clicked;
    field.setText(QStringLiteral("Read the terms. The terms apply."),
        QUrl(QStringLiteral("https://t.example/")), QStringLiteral("terms"), [&](const QUrl& url) {
            ++clicks;
            clicked = url;
        });
    ASSERT_TRUE(field.linkRange().has_value());
    // "Read the " is nine characters long, so the first "terms" starts at 9. The second one, at
    // 20, stays plain text.
    EXPECT_EQ(field.linkRange()->location, 9);
    EXPECT_EQ(field.linkRange()->length, 5);
    ASSERT_EQ(field.linkRects().size(), 1);
    // A copy, so it can still be used to click the old place after the text has changed.
    const QRectF link = field.linkRects().front();
    EXPECT_EQ(field.cursorShapeAt(link.center()), Qt::PointingHandCursor);
    Click(&field, link.center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicked, QUrl(QStringLiteral("https://t.example/")));
    // A point 40 to the right of the link, on the same line, lies outside its rectangle and must
    // not reach the handler.
    Click(&field, QPointF(link.right() + 40, link.center().y()));
    EXPECT_EQ(clicks, 1);

    // A link text that is not there changes nothing.
    field.setText(QStringLiteral("Other text"), QUrl(), QStringLiteral("absent"), nullptr);
    // The call is dropped as a whole: the old text stays, and so does the old handler although
    // nullptr was passed.
    EXPECT_EQ(field.stringValue(), QStringLiteral("Read the terms. The terms apply."));
    EXPECT_TRUE(field.hasHandler());

    // New text drops the link.
    field.setStringValue(QStringLiteral("Plain"));
    EXPECT_FALSE(field.linkRange().has_value());
    EXPECT_TRUE(field.linkRects().isEmpty());
    EXPECT_EQ(field.cursorShapeAt(link.center()), Qt::ArrowCursor);
    // Clicks where the link used to be; the count stays at 1 because the range, rectangles and
    // handler's reach went with the old text.
    Click(&field, link.center());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ShellWindowsTest, WrappedLinkHasARectanglePerLine)
{
    QLPAdjustableHyperlinkTextField field;
    // Too narrow for the sentence, so the link breaks across lines. It remains one link: a click
    // in either rectangle calls the handler, even with an empty address.
    field.resize(120, 200);
    int clicks = 0;
    field.setText(QStringLiteral("Please read the Software License Agreement today"), QUrl(),
        QStringLiteral("Software License Agreement"), [&](const QUrl&) { ++clicks; });
    ASSERT_GE(field.linkRects().size(), 2);
    Click(&field, field.linkRects()[0].center());
    Click(&field, field.linkRects()[1].center());
    EXPECT_EQ(clicks, 2);
}

TEST_F(ShellWindowsTest, HyperlinkLabelOpensOnlyValidAddresses)
{
    QLHyperlinkTextField label;
    label.setText(QStringLiteral("Changes"));
    label.resize(100, 20);
    // No address has been set yet, so this click opens nothing, just like the next one with text
    // that is no valid address. Only the third click may add to fUrls.
    Click(&label, QPointF(5, 5));
    label.setLinkedRefPath(QStringLiteral("not a url"));
    Click(&label, QPointF(5, 5));
    EXPECT_TRUE(fUrls.isEmpty());
    label.setLinkedRefPath(QStringLiteral("https://w.example/new"));
    Click(&label, QPointF(5, 5));
    EXPECT_EQ(fUrls, QList<QUrl> {QUrl(QStringLiteral("https://w.example/new"))});
}

TEST_F(ShellWindowsTest, AboutWindowFillsItsLabelsAndClosesWhenLeft)
{
    QLPAboutWindowController about;
    about.showWindow();
    EXPECT_EQ(about.productNameLabel()->text(), QStringLiteral("Quillon L.S."));
    // Only the beginning is compared, so the test holds whatever version number follows.
    EXPECT_TRUE(about.versionLabel()->text().startsWith(QStringLiteral("Version ")));
    // Packaged without a licence address: the words stand, with no link that goes nowhere.
    EXPECT_FALSE(about.descriptionTextField()->linkRange().has_value());
    // The header, once, in bold, then the names in the label's own font.
    const QString credit = about.developmentLabel()->text();
    EXPECT_EQ(credit.count(QStringLiteral("Development:")), 1);
    EXPECT_TRUE(credit.contains(QStringLiteral("font-weight:700")));
    // The closing tag before the names shows that the bold type ends with the header.
    EXPECT_TRUE(credit.endsWith(QStringLiteral("</span> The Quillon team")));
    EXPECT_TRUE(about.designLabel()->text().contains(QStringLiteral("Design:")));
    // Sent by hand, so the test does not depend on the window system moving the focus. The window
    // hides but is not destroyed, and can be shown again for the Escape check.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(about.window(), &deactivate);
    EXPECT_FALSE(about.window()->isVisible());
    about.showWindow();
    EXPECT_TRUE(about.window()->isVisible());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(about.window(), &escape);
    EXPECT_FALSE(about.window()->isVisible());
}

// Packaged with a licence address, the About window's words are its link.
TEST_F(ShellWindowsTest, AboutWindowLinksTheLicenceWherePackagedWithItsAddress)
{
    QTemporaryDir dir;
    QFile info(dir.filePath(QStringLiteral("Info.plist")));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(PropertyList::toXml(QVariantMap {
        {QStringLiteral("QLLicenseAgreementURL"), QStringLiteral("https://w.example/licence")}}));
    // Closing writes out what QFile has buffered, and must happen before the bundle is made from
    // the folder.
    info.close();
    Bundle::setMainBundle(std::make_unique<Bundle>(dir.path(), QString()));
    {
        // The inner block destroys the window before the main bundle it was filled from is taken
        // away.
        QLPAboutWindowController about;
        about.showWindow();
        QLPAdjustableHyperlinkTextField* field = about.descriptionTextField();
        ASSERT_TRUE(field->linkRange().has_value());
        // first() below needs a non-empty list, so the test stops here if the link has no
        // rectangle.
        ASSERT_FALSE(field->linkRects().isEmpty());
        EXPECT_EQ(field->linkURL(), QUrl(QStringLiteral("https://w.example/licence")));
        Click(field, field->linkRects().first().center());
        // The click passes through UrlOpener, whose handler from SetUp records the address instead
        // of opening it.
        EXPECT_EQ(fUrls, QList<QUrl> {QUrl(QStringLiteral("https://w.example/licence"))});
    }
    // The main bundle is shared by the process, so the temporary one is removed for the tests that
    // follow.
    Bundle::setMainBundle(nullptr);
}

// Without a page of changes in the bundle's information the link is not offered.
TEST_F(ShellWindowsTest, WhatsNewContinuesWithOneAndOffersNoLinkWithoutAPage)
{
    QLWhatsNewWindowController whatsNew;
    fModal.setHandler([&](QWidget*, ScriptedModalRunner&) { whatsNew.continueButton()->click(); });
    EXPECT_EQ(whatsNew.runModal(), 1);
    EXPECT_TRUE(whatsNew.completeListLabel()->linkedRefPath().isEmpty());
    // isHidden() is used because isVisible() would be false for any label once its window has
    // closed; this shows that the label itself was hidden.
    EXPECT_TRUE(whatsNew.completeListLabel()->isHidden());
    EXPECT_FALSE(whatsNew.window()->isVisible());
}

} // namespace
