// Menu items mark only what is on: an item that is off, also after being on, shows no box.

#include "tests/shell/JourneySupport.h"

namespace {

using shell_test::WindowJourneyTest;

class MenuMarksJourneyTest : public WindowJourneyTest { };

TEST_F(MenuMarksJourneyTest, AnItemTurnedOnAndOffAgainShowsNoEmptyBox)
{
    const QString action = QStringLiteral("toggleHighlightClippedText:");
    QAction* item = MenuAction(fWindow, action);
    ASSERT_NE(item, nullptr);
    const bool first = item->isChecked();
    EXPECT_EQ(item->isCheckable(), first);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        item = MenuAction(fWindow, action);
        EXPECT_EQ(item->isChecked(), i == 0 ? !first : first);
        EXPECT_EQ(item->isCheckable(), item->isChecked());
    }
}

} // namespace
