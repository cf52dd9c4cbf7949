// The walls' section of the Properties tab in the assembled program.

#include "tests/shell/JourneySupport.h"

#include "engine/shapes/CQLWall.h"

#include <QToolButton>

using namespace shell_test;

namespace {

class WallSectionJourneyTest : public WindowJourneyTest { };

// A wall drawn with its tool letter and a drag brings the parallel-lines section; its
// disclosure closes the section to a strip and opens it again.
TEST_F(WallSectionJourneyTest, TheDisclosureClosesAndOpensTheSection)
{
    std::vector<Step> steps {Letter(fView, 'w')};
    Append(steps, Drag(fView, QPoint(120, 200), QPoint(320, 200)));
    Play(std::move(steps));
    ASSERT_EQ(fLayer->GetSelectionCount(), 1u);
    ASSERT_NE(dynamic_cast<CQLWall*>(fLayer->GetSelection()[0]), nullptr);

    auto* section = fWindow->findChild<QWidget*>(QStringLiteral("parallelLinesPanelContainerView"));
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->isVisible());
    auto* disclosure = section->findChild<QToolButton*>(QStringLiteral("disclosureButton"));
    auto* content = section->findChild<QWidget*>(QStringLiteral("parallelLinesContent"));
    ASSERT_NE(disclosure, nullptr);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->height(), 351);
    EXPECT_TRUE(content->isVisible());

    const QPoint centre = disclosure->rect().center();
    Play({Move(disclosure, centre), Press(disclosure, centre), Release(disclosure, centre)});
    EXPECT_FALSE(disclosure->isChecked());
    EXPECT_EQ(content->height(), 15);
    Play({Press(disclosure, centre), Release(disclosure, centre)});
    EXPECT_TRUE(disclosure->isChecked());
    EXPECT_EQ(content->height(), 351);
}

} // namespace
