// Every tool letter typed in the drawing of the assembled program chooses its tool.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLTool.h"
#include "ui/panels/QLPPalettesManager.h"

using namespace shell_test;

namespace {

class ToolLettersJourneyTest : public WindowJourneyTest { };

struct LetterCase {
    char letter;
    int64_t toolId; // a type with variants starts on its first
};

TEST_F(ToolLettersJourneyTest, EachLetterChoosesItsTool)
{
    const LetterCase cases[] = {{'a', -371}, {'b', -401}, {'c', -362}, {'d', 47}, {'e', -365},
        {'f', -405}, {'g', -404}, {'h', 52}, {'i', -391}, {'j', -402}, {'k', 46}, {'l', -331},
        {'m', -512}, {'n', -453}, {'o', -353}, {'p', -443}, {'q', -452}, {'r', 50}, {'s', -327},
        {'t', 31}, {'u', 34}, {'v', 30}, {'w', -431}, {'x', -451}, {'y', -392}, {'z', 42},
        {' ', 52}};
    QWidget* v = fView;
    for (const LetterCase& c : cases) {
        SCOPED_TRACE(std::string("letter '") + c.letter + "'");
        // From the arrow tool each time.
        Play({Key(v, Qt::Key_Escape)});
        ASSERT_NE(fView->currentTool(), nullptr);
        ASSERT_EQ(fView->currentTool()->toolId(), 30);
        Play({Letter(v, c.letter)});
        ASSERT_NE(fView->currentTool(), nullptr);
        EXPECT_EQ(fView->currentTool()->toolId(), c.toolId);
    }
}

} // namespace
