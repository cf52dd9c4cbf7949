/*
 * Exercises the option panels of the star and regular polygon tools by setting text in their
 * fields, calling the panels' editing callbacks directly, and comparing field and setting
 * afterwards. The settings are shared values reached through accessor functions and outlive a
 * single test, so the fixture puts them back to defaults before and after each one. A panel needs
 * the open window's context, so the window comes first. The undo test also goes through the
 * document's undo manager and expects the fields to follow the restored settings.
 */
#include "tests/app/view/WindowTestSupport.h"

#include "engine/undo/RegularPolygonToolPropertiesUndoInfo.h"
#include "engine/undo/StarToolPropertiesUndoInfo.h"
#include "platform/foundation/UndoManager.h"
#include "ui/panels/QLRegularPolygonPropertiesViewController.h"
#include "ui/panels/QLStarPropertiesViewController.h"

#include <QLabel>
#include <QLineEdit>

using namespace view_test;

namespace {

class StarPolygonOptionsTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Reset before the window opens, so nothing built with it can pick up values from an
        // earlier test.
        SharedStarToolSettings() = {};
        SharedRegularPolygonToolSettings() = {};
        fController = OpenWindow();
    }
    void TearDown() override
    {
        SharedStarToolSettings() = {};
        SharedRegularPolygonToolSettings() = {};
        WindowFixture::TearDown();
    }
    // The caller owns the panel. As a local of the test body it is destroyed before TearDown runs.
    template <typename Panel> std::unique_ptr<Panel> Make()
    {
        auto panel = std::make_unique<Panel>();
        panel->view()->show();
        panel->setGlobalContextDataSource(fController->globalContextDataSource());
        return panel;
    }
    // The star panel is passed here too, so it has to stay derived from the polygon panel.
    // QLineEdit::setText does not emit editingFinished, so the end of the edit is reported by
    // hand.
    static void EndEditing(QLRegularPolygonPropertiesViewController& panel, QLineEdit* field,
        const QString& text)
    {
        field->setText(text);
        panel.controlTextDidEndEditing(field);
    }

    QLPDocumentViewController* fController = nullptr;
};

// The number is range-checked on its whole value: 2, 65 and 65539 (3 in its low 16 bits) are
// refused and the field shows the setting again; 3 and 64 are taken.
TEST_F(StarPolygonOptionsTest, NumbersOutsideThreeToSixtyFourAreRefused)
{
    auto star = Make<QLStarPropertiesViewController>();
    auto polygon = Make<QLRegularPolygonPropertiesViewController>();
    struct Case {
        const char* text;
        int star;
        int polygon;
    };
    // 5 and 6 are the default side counts, so a refused entry is one that leaves them standing.
    // Empty text and "x" are refused like numbers out of range.
    for (const Case& c : {Case {"2", 5, 6}, Case {"65", 5, 6}, Case {"65539", 5, 6},
             Case {"", 5, 6}, Case {"x", 5, 6}, Case {"64", 64, 64}, Case {"3", 3, 3}}) {
        EndEditing(*star, star->numberOfSidesTextField(), QString::fromLatin1(c.text));
        EndEditing(*polygon, polygon->numberOfSidesTextField(), QString::fromLatin1(c.text));
        EXPECT_EQ(SharedStarToolSettings().fNumberOfSides, c.star) << c.text;
        EXPECT_EQ(SharedRegularPolygonToolSettings().fNumberOfSides, c.polygon) << c.text;
        EXPECT_EQ(star->numberOfSidesTextField()->text(), QString::number(c.star)) << c.text;
        EXPECT_EQ(polygon->numberOfSidesTextField()->text(), QString::number(c.polygon)) << c.text;
        // Each row starts from the defaults again. The panels are not told, so their fields keep
        // the last number until the next end of editing.
        SharedStarToolSettings() = {};
        SharedRegularPolygonToolSettings() = {};
    }
    EXPECT_EQ(star->rangeLabel()->text(), polygon->rangeLabel()->text());
    EXPECT_TRUE(star->rangeLabel()->text().contains(QStringLiteral("3")));
    EXPECT_TRUE(star->rangeLabel()->text().contains(QStringLiteral("64")));
}

// Typing keeps a plain number in range; ending the edit adds the percent sign and applies it.
TEST_F(StarPolygonOptionsTest, ThicknessTypingAndEndOfEditing)
{
    auto star = Make<QLStarPropertiesViewController>();
    QLineEdit* field = star->starThicknessTextField();
    EXPECT_EQ(field->text(), QStringLiteral("50%"));
    // While typing, 70000 is clamped to 65535, "-4" and "abc" empty the field, and the percent
    // sign is dropped while decimals stay.
    for (const auto& [typed, shown] : {std::pair {"70000", "65535"}, std::pair {"-4", ""},
             std::pair {"abc", ""}, std::pair {"30%", "30"}, std::pair {"12.5", "12.5"}}) {
        field->setText(QString::fromLatin1(typed));
        star->controlTextDidChange(field);
        EXPECT_EQ(field->text(), QString::fromLatin1(shown)) << typed;
    }
    EndEditing(*star, field, QStringLiteral("30"));
    EXPECT_EQ(field->text(), QStringLiteral("30%"));
    EXPECT_EQ(star->thickness(), 30);
    // 40000 is above 32767; held as a signed 16-bit number it would read back as -25536.
    EndEditing(*star, field, QStringLiteral("40000"));
    EXPECT_EQ(star->thickness(), 40000) << "the setting is unsigned";
    EXPECT_EQ(field->text(), QStringLiteral("40000%"));
    // Ending the edit refuses 70000 where typing clamps it. The field is refilled from the
    // unchanged setting, this time with six decimals.
    EndEditing(*star, field, QStringLiteral("70000%"));
    EXPECT_EQ(star->thickness(), 40000);
    EXPECT_EQ(field->text(), QStringLiteral("40000.000000%"));
    // Empty text counts as zero here, unlike in the number-of-sides field, where it brings the old
    // setting back.
    EndEditing(*star, field, QString());
    EXPECT_EQ(field->text(), QStringLiteral("0%"));
    EXPECT_EQ(star->thickness(), 0);
}

// One undo step per change, titled "Star Attributes"; undo shows the restored values.
TEST_F(StarPolygonOptionsTest, UndoRestoresTheStarAndRefreshesBothFields)
{
    auto star = Make<QLStarPropertiesViewController>();
    // The field checks after each undo rely on the panel refreshing itself, with no call from the
    // test.
    ASSERT_TRUE(star->isSubscribed());
    EndEditing(*star, star->numberOfSidesTextField(), QStringLiteral("8"));
    EndEditing(*star, star->starThicknessTextField(), QStringLiteral("20"));
    EXPECT_EQ(SharedStarToolSettings().fNumberOfSides, 8);
    std::shared_ptr<UndoManager> undo = Document()->undoManager();
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Star Attributes"));
    // The latest edit goes first: thickness returns from 20 to 50%, and the second undo takes the
    // sides from 8 to 5.
    undo->undo();
    EXPECT_EQ(star->starThicknessTextField()->text(), QStringLiteral("50%"));
    undo->undo();
    EXPECT_EQ(SharedStarToolSettings().fNumberOfSides, 5);
    EXPECT_EQ(star->numberOfSidesTextField()->text(), QStringLiteral("5"));
    EXPECT_EQ(star->starThicknessTextField()->text(), QStringLiteral("50%"));
}

} // namespace
