// The shared font panel opened from the Text menu, on a selected text and on a text being
// typed, and the pen colour chosen in the Properties tab while a text is typed, through the
// assembled program.

#include "tests/shell/JourneySupport.h"

#include "engine/document/CDocument.h"
#include "engine/text/CQLText.h"
#include "engine/text/TextParams.h"
#include "platform/appkit/FontPanel.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/TextStorage.h"
#include "ui/panels/attributes/QLPSwatchesItem.h"

#include <QApplication>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QToolButton>

namespace {

using shell_test::WindowJourneyTest;

class FontPanelJourneyTest : public WindowJourneyTest {
protected:
    void TearDown() override
    {
        if (FontPanel::exists())
            FontPanel::shared().dialog()->hide();
        WindowJourneyTest::TearDown();
    }

    // The text tool's letter, a click, the characters typed: the text being edited.
    std::vector<Step> TypeText(QPoint at, const char* characters)
    {
        QWidget* v = fView;
        const QString typed = QString::fromLatin1(characters);
        return {Letter(v, 't'), Move(v, at), Press(v, at), Release(v, at),
            [typed] { QTest::keyClicks(QApplication::focusWidget(), typed); }};
    }
    CQLText* OnlyText() const
    {
        const std::vector<CQLShape*> shapes = TopLevelShapes();
        return shapes.size() == 1 ? dynamic_cast<CQLText*>(shapes.front()) : nullptr;
    }
    static TextAttributes AttributesAt(CQLText* text, qsizetype i)
    {
        return text->GetTextStorage()->Attributed().AttributesAt(i);
    }
    static QFontDialog* Panel()
    {
        return FontPanel::exists() ? FontPanel::shared().dialog() : nullptr;
    }
    // A click on the row of the panel's list that shows the name.
    static Step ClickPanelRow(const QString& name)
    {
        return [name] {
            ASSERT_NE(Panel(), nullptr);
            for (QListView* list : Panel()->findChildren<QListView*>()) {
                const QModelIndexList found = list->model()->match(
                    list->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
                if (found.isEmpty())
                    continue;
                list->scrollTo(found.front());
                const QPoint row = list->visualRect(found.front()).center();
                QTest::mouseMove(list->viewport(), row - QPoint(0, 12));
                QTest::mouseMove(list->viewport(), row);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
                return;
            }
            ADD_FAILURE() << "no row " << name.toStdString();
        };
    }
};

// A selected text, Text > Show Fonts by its key, a family clicked in the panel: the text takes
// the family in one undo step, and Undo gives back its font.
TEST_F(FontPanelJourneyTest, AFamilyChosenInTheFontPanelChangesTheSelectedTextAndUndoes)
{
    QAction* show = MenuAction(fWindow, QStringLiteral("orderFrontFontPanel:"));
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));

    std::vector<Step> steps = TypeText(QPoint(150, 150), "Wq");
    steps.push_back(Key(fView, Qt::Key_Escape));
    steps.push_back(Letter(fView, 'v'));
    Append(steps, Drag(fView, QPoint(100, 100), QPoint(300, 220)));
    Play(std::move(steps));
    CQLText* text = OnlyText();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(fLayer->IsInSelection(text));
    const Font before = AttributesAt(text, 0).EffectiveFont();
    ASSERT_NE(before.Family(), QStringLiteral("DejaVu Serif"));

    Play({Key(fView, Qt::Key_T, Qt::ControlModifier)});
    ASSERT_NE(Panel(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return Panel()->isVisible(); }, 10000));
    // The panel shows the drawn font of the selection.
    EXPECT_EQ(Panel()->currentFont().family(), before.DrawnFamily());
    const int undoSteps = fDocument->undoManager()->undoCount();

    Play({ClickPanelRow(QStringLiteral("DejaVu Serif"))});
    const Font after = AttributesAt(text, 0).EffectiveFont();
    EXPECT_EQ(after.Family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(after.PointSize(), before.PointSize());
    EXPECT_EQ(AttributesAt(text, 1).EffectiveFont().Family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(fDocument->undoManager()->undoCount(), undoSteps + 1);

    ASSERT_TRUE(Choose("undo:"));
    EXPECT_EQ(AttributesAt(text, 0).EffectiveFont(), before);
    EXPECT_EQ(AttributesAt(text, 1).EffectiveFont(), before);
}

// With nothing selected, a size typed in the Text tab becomes the drawing's default text size,
// and Show Fonts shows the default text font at that size, not the application's font.
TEST_F(FontPanelJourneyTest, WithNothingSelectedThePanelShowsTheDefaultTextFont)
{
    ASSERT_EQ(fLayer->GetSelectionCount(), 0);
    QLineEdit* field = fWindow->findChild<QLineEdit*>(QStringLiteral("fontSizeField"));
    ASSERT_TRUE(field && field->isVisible());
    const QPoint centre = field->rect().center();
    Play({Move(field, centre), Press(field, centre), Release(field, centre),
        Key(field, Qt::Key_A, Qt::ControlModifier),
        [field] { QTest::keyClicks(field, QStringLiteral("31")); }, Key(field, Qt::Key_Return)});
    const TextParams* defaults = fDocument->cDocument()->document()->GetDefaultTextParams();
    ASSERT_EQ(defaults->fSize, 31.f);

    ASSERT_TRUE(Choose("orderFrontFontPanel:"));
    ASSERT_NE(Panel(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return Panel()->isVisible(); }, kWaitMs));
    const Font drawn(QString::fromStdString(defaults->fFontName), 31);
    EXPECT_EQ(Panel()->currentFont().family(), drawn.DrawnFamily());
    EXPECT_EQ(Panel()->currentFont().pointSizeF(), 31.0);
}

// While a text is typed, a size typed in the font panel changes the selected characters only.
TEST_F(FontPanelJourneyTest, TheFontPanelChangesTheSelectedCharactersOfATypedText)
{
    std::vector<Step> steps = TypeText(QPoint(150, 150), "Wq");
    steps.push_back(
        [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ShiftModifier); });
    steps.push_back([this] { Choose("orderFrontFontPanel:"); });
    Play(std::move(steps));
    CQLText* text = OnlyText();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->fEditing);
    ASSERT_NE(Panel(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return Panel()->isVisible(); }, 10000));
    const Font before = AttributesAt(text, 0).EffectiveFont();

    Play({[] {
        // The size field takes whole numbers only.
        QLineEdit* size = nullptr;
        for (QLineEdit* edit : Panel()->findChildren<QLineEdit*>())
            if (edit->validator())
                size = edit;
        ASSERT_NE(size, nullptr);
        size->selectAll();
        QTest::keyClicks(size, QStringLiteral("30"));
    }});
    ASSERT_TRUE(text->fEditing);
    EXPECT_EQ(AttributesAt(text, 0).EffectiveFont(), before);
    EXPECT_EQ(AttributesAt(text, 1).EffectiveFont(), before.WithPointSize(30));
}

// While a text is typed, a pen colour chosen in the Properties tab colours the selected
// characters and leaves the others as they were.
TEST_F(FontPanelJourneyTest, APenColourChosenWhileTypingColoursTheSelectedCharacters)
{
    CDocument* drawing = fDocument->cDocument()->document();
    ASSERT_GE(drawing->GetColors().size(), 3u);
    const ColorInfo& third = drawing->GetColors()[2];
    auto* pen = fWindow->findChild<QWidget*>(QStringLiteral("penView"));
    ASSERT_NE(pen, nullptr);
    auto* button = pen->findChild<QToolButton*>(QStringLiteral("fillModelButton"));
    ASSERT_NE(button, nullptr);

    std::vector<Step> steps = TypeText(QPoint(150, 150), "Wqz");
    steps.push_back([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left); });
    steps.push_back(
        [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ShiftModifier); });
    std::vector<TextColor> before;
    steps.push_back([this, &before] {
        for (qsizetype i = 0; i < 3; ++i)
            before.push_back(AttributesAt(OnlyText(), i).EffectiveColor());
    });
    const QPoint at = button->rect().center();
    steps.push_back(Move(button, at));
    steps.push_back(Press(button, at));
    steps.push_back(Release(button, at));
    steps.push_back([this] {
        auto* item = fWindow->findChild<QLPSwatchesItem*>(QStringLiteral("fillOption3"));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isVisible());
        const QPoint centre = item->rect().center();
        QTest::mouseMove(item, centre - QPoint(6, 6));
        QTest::mouseMove(item, centre);
        QTest::mouseClick(item, Qt::LeftButton, {}, centre);
    });
    Play(std::move(steps));
    CQLText* text = OnlyText();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->fEditing);
    ASSERT_EQ(text->GetTextStorage()->String(), QStringLiteral("Wqz"));

    ASSERT_EQ(before.size(), 3u);
    const TextColor coloured = AttributesAt(text, 1).EffectiveColor();
    EXPECT_NE(coloured, before[1]);
    EXPECT_NEAR(coloured.red, third.fRed, 1 / 255.0);
    EXPECT_NEAR(coloured.green, third.fGreen, 1 / 255.0);
    EXPECT_NEAR(coloured.blue, third.fBlue, 1 / 255.0);
    for (qsizetype other : {0, 2})
        EXPECT_EQ(AttributesAt(text, other).EffectiveColor(), before[size_t(other)]) << other;
}

// With nothing selected Show Fonts shows the drawing's font for new text, not the program's.
TEST_F(FontPanelJourneyTest, WithNothingSelectedThePanelShowsTheDrawingsTextFont)
{
    TextParams* defaults = fDocument->cDocument()->document()->GetDefaultTextParams();
    defaults->fFontName = "DejaVu Serif";
    defaults->fSize = 30;
    ASSERT_FALSE(fLayer->HasSelection());
    Play({Key(fView, Qt::Key_T, Qt::ControlModifier)});
    ASSERT_NE(Panel(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return Panel()->isVisible(); }, 10000));
    EXPECT_EQ(Panel()->currentFont().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(Panel()->currentFont().pointSize(), 30);
}

} // namespace
