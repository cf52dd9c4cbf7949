#pragma once

class ActionDispatcher;
class AlertPresenter;
class Appearance;
class Beeper;
class Clock;
class CursorService;
class DelayedCalls;
class EventSource;
class FileChooser;
class MeasurementSystemProvider;
class ModalRunner;
class ModifierKeysProvider;
class PlatformNotificationCenter;
class ScreenProvider;
class WindowTracker;

// Where the window side finds its touches of the outside world. Each service defaults to its
// Qt implementation, made on first use; a test puts a scripted one in its place (a setter
// answers the service it replaced, none for the default) and ScopedService puts the old one
// back. Classes that take a service in their constructor use that one instead.
class AppKitServices {
public:
    static AlertPresenter& alerts();
    static AlertPresenter* setAlerts(AlertPresenter* replacement);
    static Beeper& beeper();
    static Beeper* setBeeper(Beeper* replacement);
    static ModalRunner& modalRunner();
    static ModalRunner* setModalRunner(ModalRunner* replacement);
    static FileChooser& fileChooser();
    static FileChooser* setFileChooser(FileChooser* replacement);

    static ScreenProvider& screens();
    static ScreenProvider* setScreens(ScreenProvider* replacement);
    static ModifierKeysProvider& modifierKeys();
    static ModifierKeysProvider* setModifierKeys(ModifierKeysProvider* replacement);
    static MeasurementSystemProvider& measurementSystem();
    static MeasurementSystemProvider* setMeasurementSystem(MeasurementSystemProvider* replacement);
    static const Clock& clock();
    static const Clock* setClock(const Clock* replacement);
    static DelayedCalls& delayedCalls();
    static DelayedCalls* setDelayedCalls(DelayedCalls* replacement);

    static EventSource& eventSource();
    static EventSource* setEventSource(EventSource* replacement);
    static CursorService& cursors();
    static CursorService* setCursors(CursorService* replacement);
    static WindowTracker& windowTracker();
    static WindowTracker* setWindowTracker(WindowTracker* replacement);
    static ActionDispatcher& actionDispatcher();
    static ActionDispatcher* setActionDispatcher(ActionDispatcher* replacement);
    static Appearance& appearance();
    static Appearance* setAppearance(Appearance* replacement);

    // The default platform notification centre (one for the process).
    static PlatformNotificationCenter& notificationCenter();

    // Drops every replacement and every default made so far.
    static void resetToDefaults();
};

// Puts a replacement service in place for the life of the guard:
// ScopedService<Beeper> guard(&AppKitServices::setBeeper, &recordingBeeper);
template <typename T> class ScopedService {
public:
    using Setter = T* (*)(T*);
    ScopedService(Setter setter, T* replacement)
        : m_setter(setter)
        , m_previous(setter(replacement))
    {
    }
    ~ScopedService() { m_setter(m_previous); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Setter m_setter;
    T* m_previous;
};
