/*
 * Checks that the shared services start out as Qt implementations, that a test can swap one for
 * the length of a block, and that a reset leaves them usable. The services are reached through
 * static accessors, so a replacement left in place would still be in force for later tests.
 */
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/CursorService.h"
#include "platform/appkit/DelayedCalls.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/ModifierKeysProvider.h"
#include "platform/appkit/QtEventSource.h"
#include "platform/appkit/WindowTracker.h"

#include <gtest/gtest.h>

namespace {

TEST(AppKitServicesTest, ScopedReplacementsComeAndGo)
{
    Beeper& original = AppKitServices::beeper();
    EXPECT_NE(dynamic_cast<QtBeeper*>(&original), nullptr);
    RecordingBeeper recording;
    ScriptedModifierKeys keys;
    keys.setModifierFlags(ModifierFlag::Option);
    {
        ScopedService<Beeper> beeper(&AppKitServices::setBeeper, &recording);
        ScopedService<ModifierKeysProvider> modifiers(&AppKitServices::setModifierKeys, &keys);
        AppKitServices::beeper().beep();
        EXPECT_EQ(recording.count(), 1);
        EXPECT_EQ(AppKitServices::modifierKeys().currentModifierFlags(), ModifierFlag::Option);
    }
    EXPECT_EQ(&AppKitServices::beeper(), &original);
    EXPECT_NE(&AppKitServices::modifierKeys(), &keys);
}

TEST(AppKitServicesTest, DefaultsAreTheQtImplementationsAndCanBeDropped)
{
    EXPECT_NE(dynamic_cast<QtEventSource*>(&AppKitServices::eventSource()), nullptr);
    EXPECT_NE(dynamic_cast<QtCursorService*>(&AppKitServices::cursors()), nullptr);
    // The same address twice shows that the tracker is kept between calls, not made afresh for
    // each.
    WindowTracker* tracker = &AppKitServices::windowTracker();
    EXPECT_EQ(&AppKitServices::windowTracker(), tracker);
    EXPECT_EQ(AppKitServices::delayedCalls().pendingCount(), 0);
    AppKitServices::resetToDefaults();
    // Made again on the next use.
    EXPECT_NE(dynamic_cast<QtEventSource*>(&AppKitServices::eventSource()), nullptr);
}

} // namespace
