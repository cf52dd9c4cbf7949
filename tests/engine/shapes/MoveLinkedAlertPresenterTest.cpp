/*
 * Checks who answers an alert: button 0 when no presenter is installed, otherwise the scripted
 * presenter constructed last. Run records each request in that presenter and takes its queued
 * results.
 */
#include "engine/core/CScriptedAlertPresenter.h"

#include <gtest/gtest.h>

namespace {

TEST(MoveLinkedAlertPresenterTest, WithoutPresenterTheFirstButtonAnswers)
{
    ASSERT_EQ(CAlertPresenter::GetPresenter(), nullptr);
    const CAlertResult result
        = CAlertPresenter::Run(CAlertRequest {"m", "i", {"A", "B"}, true, "s"});
    EXPECT_EQ(result.fButton, 0);
    EXPECT_FALSE(result.fSuppressed);
}

TEST(MoveLinkedAlertPresenterTest, ScriptedPresenterRecordsAnswersAndRestores)
{
    {
        CScriptedAlertPresenter outer;
        {
            // Constructing inner makes it the current presenter and destroying it brings outer
            // back, so presenters must be nested like these scopes. Both requests go to inner,
            // which leaves outer's record empty.
            CScriptedAlertPresenter inner;
            EXPECT_EQ(CAlertPresenter::GetPresenter(), &inner);
            inner.QueueResult(1, true);
            const CAlertResult first
                = CAlertPresenter::Run(CAlertRequest {"one", {}, {}, false, {}});
            EXPECT_EQ(first.fButton, 1);
            EXPECT_TRUE(first.fSuppressed);
            const CAlertResult second
                = CAlertPresenter::Run(CAlertRequest {"two", {}, {}, false, {}});
            EXPECT_EQ(second.fButton, 0); // nothing queued
            ASSERT_EQ(inner.Shown().size(), 2u);
            EXPECT_EQ(inner.Shown()[1].fMessageText, "two");
        }
        EXPECT_EQ(CAlertPresenter::GetPresenter(), &outer);
        EXPECT_TRUE(outer.Shown().empty());
    }
    EXPECT_EQ(CAlertPresenter::GetPresenter(), nullptr);
}

} // namespace
