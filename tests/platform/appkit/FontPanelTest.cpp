/*
 * Drives the shared font panel through its real dialog and checks what it sends to the responders.
 * The fixture registers a receiver, selects a font and shows the panel; clicks and key presses
 * then make the panel send an action, and the receiver converts its probe font or an empty
 * attribute set through the shared font manager while that action runs. The panel, the dispatcher
 * and the font manager outlive a single test, so the teardown undoes what the setup did.
 */
#include "platform/appkit/FontPanel.h"

#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Responder.h"
#include "platform/text/FontManager.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Answers what the panel sends by converting a probe font and attributes the way a text
// would, through the shared font manager.
class Receiver : public Responder {
public:
    Receiver()
    {
        addAction(QStringLiteral("changeFont:"), [this](const ActionSender& sender) {
            fromPanel = sender.object() == &FontPanel::shared();
            // The conversion has to happen inside the action: the panel's change is pending only
            // while it is being sent, and a later conversion would find nothing to apply.
            fonts.push_back(FontManager::Shared().ConvertFont(probe));
        });
        addAction(QStringLiteral("changeAttributes:"), [this](const ActionSender&) {
            // Starting from empty attributes means that the underline style recorded can come only
            // from the panel's change.
            underlines.push_back(FontManager::Shared().ConvertAttributes({}).underlineStyle);
        });
    }
    Font probe;
    bool fromPanel = false;
    std::vector<Font> fonts;
    std::vector<int> underlines;
};

class FontPanelTest : public ::testing::Test {
protected:
    // The font is selected before the panel is ordered front, so it opens on a known selection.
    // The wait for exposure comes last because the tests send mouse and key events to the dialog.
    void SetUp() override
    {
        AppKitServices::actionDispatcher().addApplicationResponder(&fReceiver);
        FontManager::Shared().SetSelectedFont(
            Font(QStringLiteral("Lucida Grande"), 12, true), false);
        fReceiver.probe = Font(QStringLiteral("Lucida Grande"), 12, true);
        FontPanel::shared().orderFront();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog(), 10000));
    }
    // The dialog is hidden first, and the receiver is taken off the dispatcher before the fixture
    // destroys it, so that no later action can reach a dead responder.
    void TearDown() override
    {
        Dialog()->hide();
        AppKitServices::actionDispatcher().removeApplicationResponder(&fReceiver);
        FontManager::SetShared(nullptr);
    }
    static QFontDialog* Dialog() { return FontPanel::shared().dialog(); }
    // The dialog's list that holds the name.
    static QListView* ListHolding(const QString& name, QModelIndex* index)
    {
        for (QListView* list : Dialog()->findChildren<QListView*>()) {
            // Asks for one exact match from the first row on. When no list has the name, the
            // result is null and the caller's index stays invalid.
            const QModelIndexList found = list->model()->match(
                list->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
            if (!found.isEmpty()) {
                *index = found.front();
                return list;
            }
        }
        return nullptr;
    }
    static void ClickRow(const QString& name)
    {
        QModelIndex index;
        QListView* list = ListHolding(name, &index);
        ASSERT_NE(list, nullptr) << name.toStdString();
        list->scrollTo(index);
        // The row's rectangle is in viewport coordinates, so the click goes to the viewport and
        // not to the list; scrolling first brings the row into view.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }
    // The size field takes whole numbers only.
    static QLineEdit* SizeField()
    {
        // The dialog has several line edits, and the one with a validator is taken as the size
        // field.
        for (QLineEdit* edit : Dialog()->findChildren<QLineEdit*>())
            if (edit->validator())
                return edit;
        return nullptr;
    }

    Receiver fReceiver;
};

// The panel shows the selection's font drawn; a size typed in it changes only the size and a
// family clicked only the family, so an aliased family and the traits stay as they were.
TEST_F(FontPanelTest, AChoiceChangesOnlyTheAspectChosen)
{
    // Lucida Grande is drawn with DejaVu Sans here, so the dialog's family differs from the name
    // in the selection.
    EXPECT_EQ(Dialog()->currentFont().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(Dialog()->currentFont().bold());
    EXPECT_TRUE(fReceiver.fonts.empty()) << "showing the selection sends nothing";

    QLineEdit* size = SizeField();
    ASSERT_NE(size, nullptr);
    // Selecting the old text makes the typed digits replace it; otherwise 18 would be added to the
    // 12 already there.
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("18"));
    ASSERT_FALSE(fReceiver.fonts.empty());
    EXPECT_TRUE(fReceiver.fromPanel);
    // Checks the last font received, since typing two digits may send more than one change. The
    // name is still Lucida Grande, not the DejaVu Sans that is drawn.
    EXPECT_EQ(fReceiver.fonts.back(), Font(QStringLiteral("Lucida Grande"), 18, true));
    EXPECT_EQ(FontManager::Shared().PendingChange().kind, FontChange::Kind::None)
        << "the change is not left behind for later conversions";

    ClickRow(QStringLiteral("DejaVu Serif"));
    // The size is 12 and not 18 because the receiver converts the same unchanged probe each time;
    // only the family comes from this click.
    EXPECT_EQ(fReceiver.fonts.back(), Font(QStringLiteral("DejaVu Serif"), 12, true));
}

TEST_F(FontPanelTest, TheUnderlineBoxChangesAttributes)
{
    QCheckBox* underline = nullptr;
    // The label may contain an ampersand that marks its shortcut key, so it is removed before
    // comparing.
    for (QCheckBox* box : Dialog()->findChildren<QCheckBox*>())
        if (box->text().remove(QLatin1Char('&')) == QStringLiteral("Underline"))
            underline = box;
    ASSERT_NE(underline, nullptr);
    // Clicks near the left edge, where the box itself is drawn, because the middle of a wide check
    // box can lie beyond its label and miss.
    QTest::mouseClick(underline, Qt::LeftButton, {}, QPoint(6, underline->height() / 2));
    QTest::mouseClick(underline, Qt::LeftButton, {}, QPoint(6, underline->height() / 2));
    // The first click turns the underline on and the second turns it off, giving 1 and then 0,
    // with no font change sent alongside.
    EXPECT_EQ(fReceiver.underlines, (std::vector<int> {1, 0}));
    EXPECT_TRUE(fReceiver.fonts.empty());
}

// While shown, the panel follows the selected font without sending it back.
TEST_F(FontPanelTest, ThePanelFollowsTheSelectedFont)
{
    FontManager::Shared().SetSelectedFont(Font(QStringLiteral("DejaVu Serif"), 20), false);
    EXPECT_EQ(Dialog()->currentFont().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(Dialog()->currentFont().pointSizeF(), 20);
    EXPECT_FALSE(Dialog()->currentFont().bold());
    EXPECT_TRUE(fReceiver.fonts.empty());
}

} // namespace
