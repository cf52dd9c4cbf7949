#include "tests/shell/JourneySupport.h"

#include "platform/appkit/ControllerRegistry.h"
#include "ui/panels/attributes/QLPatternPopover.h"
#include "ui/panels/patterns/QLPatEditView.h"
#include "ui/panels/patterns/QLPatternEditor.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <cstring>

// The pattern editor in the assembled program. No menu opens it yet (the swatches panel will):
// it is made by its identifier from the program's registry and run as the panel will run it.
namespace {

class PatternEditorWindowTest : public shell_test::JourneyTest { };

QLPPixelPattern White8()
{
    return *QLPPixelPattern::newPat();
}

uint32_t WordAt(const QLPPixelPattern& p, int x, int y)
{
    uint32_t word = 0;
    std::memcpy(&word, p.pixels() + y * p.fRowBytes + x * 4, 4); // little-endian, as the editor reads
    return word;
}

TEST_F(PatternEditorWindowTest, TheProgramMakesTheEditorAndItEditsUnderRealInput)
{
    ASSERT_TRUE(LaunchWithDrawing());
    auto editor = ControllerRegistry::shared().make<QLPatternEditor>(QLPatternEditor::kIdentifier);
    ASSERT_TRUE(editor);
    QLPPixelPattern stripe = White8();
    std::memset(stripe.mutablePixels(), 0, 4); // pixel (0, 0) clear black
    editor->setupWith(White8(), {stripe});
    editor->window()->setWindowTitle(QStringLiteral("New Pattern"));

    fModal.setHandler([](QWidget* window, ScriptedModalRunner&) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 20000));
        auto* view = window->findChild<QLPatEditView*>(QStringLiteral("fEditView"));
        const int s = view->getModifyStep();
        // A pencil stroke along row 2, then the document pattern laid over.
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(s / 2, 2 * s + s / 2));
        QTest::mouseMove(view, QPoint(3 * s + s / 2, 2 * s + s / 2));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(3 * s + s / 2, 2 * s + s / 2));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("overlayButton")), Qt::LeftButton);
        auto* chooser = window->findChild<QLPatternPopover*>(QStringLiteral("overlayChooser"));
        ASSERT_TRUE(chooser);
        ASSERT_FALSE(chooser->items().isEmpty());
        QTest::mouseDClick(chooser->items().front(), Qt::LeftButton);
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("fOKButton")), Qt::LeftButton);
    });
    EXPECT_EQ(editor->runModal(), 1);
    auto edited = editor->getEditedPattern();
    EXPECT_EQ(WordAt(*edited, 0, 2), 0xFF000000u);
    EXPECT_EQ(WordAt(*edited, 3, 2), 0xFF000000u);
    EXPECT_EQ(WordAt(*edited, 0, 0), 0u);
    EXPECT_EQ(WordAt(*edited, 5, 5), 0xFFFFFFFFu);
}

} // namespace
