#pragma once

#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class PlatformNotificationCenter;
class QLPLibraryPanelController;
class WindowTracker;

// The Library command and the panel's place beside the key window: while the user has the
// panel open it is shown over document windows, itself and floating palettes, and hidden while
// another window is key or the application is inactive.
class LibraryPanelToggling : public QObject {
    Q_OBJECT

public:
    struct Services {
        WindowTracker* tracker = nullptr;
        PlatformNotificationCenter* center = nullptr;
        // Whether launching has got far enough for the command.
        std::function<bool()> didFinishCriticalLaunching;
        // Whether floating palettes are shown and the window is one of them.
        std::function<bool(const QWidget*)> isFloatingPalette;
    };

    static constexpr int kUpdateDelayMs = 100;

    explicit LibraryPanelToggling(Services services);
    ~LibraryPanelToggling() override;

    QLPLibraryPanelController* libraryPanel() const { return m_panel.get(); }

    void toggleLibrary();
    bool isLibraryPanelShowable() const;
    bool canToggleLibrary() const;
    bool isPanelWindowVisible() const;
    void updateLibraryVisibility();
    void applicationDidBecomeActive();
    void applicationDidResignActive();
    void libraryWillClose();

    const QTimer& updateTimer() const { return m_updateTimer; }
    int updateCount() const { return m_updateCount; }

private:
    void keyWindowDidChange();
    void orderFront();
    bool hasAttachedSheet() const;
    bool browserHasOpenedDialogs() const;

    Services m_services;
    std::unique_ptr<QLPLibraryPanelController> m_panel;
    QTimer m_updateTimer;
    int m_updateCount = 0;
    bool m_observing = false;
};
