/*
 * Hands out the window side's services from one static registry of slots. Each slot pairs a
 * borrowed replacement with an owned default: a getter prefers the replacement and otherwise makes
 * the default on demand, while a setter swaps only the borrowed pointer. A default may be built on
 * another service, as the event source is on the clock, so the defaults are destroyed in a fixed
 * order, either by the reset or by a routine Qt runs when the application object goes. The slots
 * are unsynchronised, so calls must come from one thread.
 */
#include "platform/appkit/AppKitServices.h"

#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/Clock.h"
#include "platform/appkit/CursorService.h"
#include "platform/appkit/MeasurementSystemProvider.h"
#include "platform/appkit/ModifierKeysProvider.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/appkit/QtAlertPresenter.h"
#include "platform/appkit/QtDelayedCalls.h"
#include "platform/appkit/QtEventSource.h"
#include "platform/appkit/QtFileChooser.h"
#include "platform/appkit/QtModalRunner.h"
#include "platform/appkit/ScreenProvider.h"
#include "platform/appkit/WindowTracker.h"

#include <QCoreApplication>

#include <memory>
#include <utility>

namespace {

// T is the type callers see, usually an interface. The default is deleted through it, so an
// interface with a derived default needs a virtual destructor.
template <typename T> struct Slot {
    // Not owned: whoever sets it keeps it alive until it is taken out again.
    T* replacement = nullptr;
    // Once made, it stays alive while a replacement hides it and is handed out again afterwards,
    // with its state kept.
    std::unique_ptr<T> fallback;
};

// A new service needs a slot here and a line in both dropDefaults() and resetToDefaults(); without
// them its default would outlive the application object or its replacement would survive a reset.
struct Registry {
    Slot<AlertPresenter> alerts;
    Slot<Beeper> beeper;
    Slot<ModalRunner> modalRunner;
    Slot<FileChooser> fileChooser;
    Slot<ScreenProvider> screens;
    Slot<ModifierKeysProvider> modifierKeys;
    Slot<MeasurementSystemProvider> measurementSystem;
    // T is const here, so a replacement clock can be read through the registry but not advanced; a
    // test keeps its own pointer for that.
    Slot<const Clock> clock;
    Slot<DelayedCalls> delayedCalls;
    Slot<EventSource> eventSource;
    Slot<CursorService> cursors;
    Slot<WindowTracker> windowTracker;
    Slot<ActionDispatcher> actionDispatcher;
    Slot<Appearance> appearance;
};

Registry& registry()
{
    // Built on the first call, so it is ready even for a getter used while other static objects
    // are still being set up.
    static Registry all;
    return all;
}

// Destroys the defaults and leaves replacements in place. Empty slots are passed over, so running
// it again does no harm, and a getter called later makes a new default. References to the old
// defaults are dangling from here on.
void dropDefaults()
{
    Registry& s = registry();
    // Users of other services first.
    s.actionDispatcher.fallback.reset();
    // Goes before the clock, whose address the default event source was given when it was made.
    s.eventSource.fallback.reset();
    s.delayedCalls.fallback.reset();
    s.windowTracker.fallback.reset();
    s.cursors.fallback.reset();
    s.appearance.fallback.reset();
    s.modalRunner.fallback.reset();
    s.alerts.fallback.reset();
    s.fileChooser.fallback.reset();
    s.beeper.fallback.reset();
    s.screens.fallback.reset();
    s.modifierKeys.fallback.reset();
    s.measurementSystem.fallback.reset();
    s.clock.fallback.reset();
}

// Calls make only when the slot has neither a replacement nor a default, so a service that is
// replaced from the start never creates its Qt object.
template <typename T, typename Make> T& get(Slot<T>& slot, Make make)
{
    if (slot.replacement)
        return *slot.replacement;
    if (!slot.fallback) {
        // One flag for each instantiation, and each getter's lambda has a type of its own, so the
        // routine can be added once per service. A single registration already covers all the
        // slots; further runs find them empty.
        static bool cleanupRegistered = false;
        if (!cleanupRegistered && QCoreApplication::instance()) {
            // The Qt defaults must go before the application object does.
            qAddPostRoutine(dropDefaults);
            cleanupRegistered = true;
        }
        // make may call another getter, as the event source's does for the clock. That fills a
        // different slot; a service whose make led back to its own getter would recurse without
        // end.
        slot.fallback = make();
    }
    return *slot.fallback;
}

// Passing the result back to the setter restores the earlier state, null included. ScopedService
// relies on this, so nested guards for one service must end in the reverse order of their making.
template <typename T> T* exchange(Slot<T>& slot, T* replacement)
{
    return std::exchange(slot.replacement, replacement);
}

} // namespace

AlertPresenter& AppKitServices::alerts()
{
    return get(registry().alerts, [] { return std::make_unique<QtAlertPresenter>(); });
}

AlertPresenter* AppKitServices::setAlerts(AlertPresenter* replacement)
{
    return exchange(registry().alerts, replacement);
}

Beeper& AppKitServices::beeper()
{
    return get(registry().beeper, [] { return std::make_unique<QtBeeper>(); });
}

Beeper* AppKitServices::setBeeper(Beeper* replacement)
{
    return exchange(registry().beeper, replacement);
}

ModalRunner& AppKitServices::modalRunner()
{
    return get(registry().modalRunner, [] { return std::make_unique<QtModalRunner>(); });
}

ModalRunner* AppKitServices::setModalRunner(ModalRunner* replacement)
{
    return exchange(registry().modalRunner, replacement);
}

FileChooser& AppKitServices::fileChooser()
{
    return get(registry().fileChooser, [] { return std::make_unique<QtFileChooser>(); });
}

FileChooser* AppKitServices::setFileChooser(FileChooser* replacement)
{
    return exchange(registry().fileChooser, replacement);
}

ScreenProvider& AppKitServices::screens()
{
    return get(registry().screens, [] { return std::make_unique<QtScreenProvider>(); });
}

ScreenProvider* AppKitServices::setScreens(ScreenProvider* replacement)
{
    return exchange(registry().screens, replacement);
}

ModifierKeysProvider& AppKitServices::modifierKeys()
{
    return get(registry().modifierKeys, [] { return std::make_unique<QtModifierKeys>(); });
}

ModifierKeysProvider* AppKitServices::setModifierKeys(ModifierKeysProvider* replacement)
{
    return exchange(registry().modifierKeys, replacement);
}

MeasurementSystemProvider& AppKitServices::measurementSystem()
{
    return get(
        registry().measurementSystem, [] { return std::make_unique<QtMeasurementSystem>(); });
}

MeasurementSystemProvider* AppKitServices::setMeasurementSystem(
    MeasurementSystemProvider* replacement)
{
    return exchange(registry().measurementSystem, replacement);
}

const Clock& AppKitServices::clock()
{
    // The default counts from the moment it is built, so after a reset its readings start near 0
    // again and can't be compared with earlier ones.
    return get(registry().clock,
        []() -> std::unique_ptr<const Clock> { return std::make_unique<SystemClock>(); });
}

const Clock* AppKitServices::setClock(const Clock* replacement)
{
    return exchange(registry().clock, replacement);
}

DelayedCalls& AppKitServices::delayedCalls()
{
    return get(registry().delayedCalls, [] { return std::make_unique<QtDelayedCalls>(); });
}

DelayedCalls* AppKitServices::setDelayedCalls(DelayedCalls* replacement)
{
    return exchange(registry().delayedCalls, replacement);
}

EventSource& AppKitServices::eventSource()
{
    // Takes whichever clock is current when the source is made. A test that wants its fake clock
    // used sets it before the first call here, or after a reset.
    return get(registry().eventSource, [] { return std::make_unique<QtEventSource>(&clock()); });
}

EventSource* AppKitServices::setEventSource(EventSource* replacement)
{
    return exchange(registry().eventSource, replacement);
}

CursorService& AppKitServices::cursors()
{
    return get(registry().cursors, [] { return std::make_unique<QtCursorService>(); });
}

CursorService* AppKitServices::setCursors(CursorService* replacement)
{
    return exchange(registry().cursors, replacement);
}

WindowTracker& AppKitServices::windowTracker()
{
    return get(registry().windowTracker, [] {
        auto tracker = std::make_unique<WindowTracker>(&notificationCenter());
        // Switched on for the default alone; a replacement tracker is handed out just as its owner
        // set it up.
        tracker->followQt(true);
        return tracker;
    });
}

WindowTracker* AppKitServices::setWindowTracker(WindowTracker* replacement)
{
    return exchange(registry().windowTracker, replacement);
}

ActionDispatcher& AppKitServices::actionDispatcher()
{
    return get(registry().actionDispatcher, [] { return std::make_unique<ActionDispatcher>(); });
}

ActionDispatcher* AppKitServices::setActionDispatcher(ActionDispatcher* replacement)
{
    return exchange(registry().actionDispatcher, replacement);
}

Appearance& AppKitServices::appearance()
{
    return get(registry().appearance, [] { return std::make_unique<Appearance>(); });
}

Appearance* AppKitServices::setAppearance(Appearance* replacement)
{
    return exchange(registry().appearance, replacement);
}

PlatformNotificationCenter& AppKitServices::notificationCenter()
{
    // Has no slot, so it can't be replaced here, and neither the reset nor the application's end
    // touches it through this class.
    return PlatformNotificationCenter::defaultCenter();
}

// Callers must fetch services again afterwards, as references to the defaults no longer hold. A
// ScopedService guard still alive puts its previous service back when it ends, whatever was reset
// here.
void AppKitServices::resetToDefaults()
{
    Registry& s = registry();
    // Replacements are forgotten, not deleted, since the slots don't own them.
    s.alerts.replacement = nullptr;
    s.beeper.replacement = nullptr;
    s.modalRunner.replacement = nullptr;
    s.fileChooser.replacement = nullptr;
    s.screens.replacement = nullptr;
    s.modifierKeys.replacement = nullptr;
    s.measurementSystem.replacement = nullptr;
    s.clock.replacement = nullptr;
    s.delayedCalls.replacement = nullptr;
    s.eventSource.replacement = nullptr;
    s.cursors.replacement = nullptr;
    s.windowTracker.replacement = nullptr;
    s.actionDispatcher.replacement = nullptr;
    s.appearance.replacement = nullptr;
    dropDefaults();
}
