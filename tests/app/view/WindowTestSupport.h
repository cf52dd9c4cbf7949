/*
 * Puts scripted services behind the application, opens real document windows on them and takes
 * everything down after each test. The services in the base struct are constructed before the
 * fixture's own members and destroyed after them, so screen, alerts, keys, beeps and cursors
 * outlive the registry, events and panels. SetUp installs the shared state, OpenWindow creates and
 * keeps documents, and TearDown closes them before that state is reset.
 */
#pragma once

#include "tests/app/view/ViewTestSupport.h"
#include "tests/support/SharedFollowers.h"

#include "app/view/QLDocument.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/CursorService.h"
#include "platform/appkit/ScreenProvider.h"
#include "platform/appkit/ScriptedEventSource.h"
#include "platform/appkit/ScriptedFileChooser.h"
#include "platform/appkit/ScriptedModalRunner.h"

#include <QCoreApplication>

namespace view_test {

// The scripted services a document window asks for, put in for a test's lifetime: screen,
// alerts, modifier keys, beeps and cursors.
struct WindowServices {
    FixedScreenProvider fScreen {QSizeF(1600, 1000), QSizeF(), QRect(0, 0, 1600, 1000)};
    // Each guard is declared after the object it points to. Members are destroyed in reverse
    // order, so a guard goes while its service still exists; swapping a pair would break that.
    ScopedService<ScreenProvider> fScreenGuard {&AppKitServices::setScreens, &fScreen};
    ScriptedAlertPresenter fAlerts;
    ScopedService<AlertPresenter> fAlertsGuard {&AppKitServices::setAlerts, &fAlerts};
    ScriptedModifierKeys fKeys;
    ScopedService<ModifierKeysProvider> fKeysGuard {&AppKitServices::setModifierKeys, &fKeys};
    RecordingBeeper fBeeper;
    ScopedService<Beeper> fBeeperGuard {&AppKitServices::setBeeper, &fBeeper};
    RecordingCursorService fCursors;
    ScopedService<CursorService> fCursorsGuard {&AppKitServices::setCursors, &fCursors};
};

// What a window test leaves set once its documents are closed, set back.
inline void ResetWindowTestState()
{
    // The shared pointer refers to the fixture's own fRegistry, so it has to be cleared before the
    // fixture is destroyed.
    ControllerRegistry::setShared(nullptr);
    CDocument::SetFrameFactory(nullptr);
    QLCDocumentScreenView::resetRulerRegistrationCache();
    RulerUnitRegistry::reset();
    ResetLaunchScreenValues();
    UserDefaults::setStandardUserDefaults(nullptr);
    ResetPreferences();
}

// An open document window of 1200 x 800, shown offscreen, with scripted events, cursors,
// sheets, panels and file panels.
class WindowFixture : public ::testing::Test, protected WindowServices {
protected:
    void SetUp() override
    {
        frame_test::StoreApplicationPreferences({});
        InitScreenResolutionUnits(98);
        DocumentFrame::InstallFactory();
        PlatformDocument::resetUntitledNumbering();
        ControllerRegistry::setShared(&fRegistry);
    }
    void TearDown() override
    {
        ResetSharedFollowers();
        for (auto& d : fDocuments)
            d->close();
        // The list lets go of its documents before the reset, while the registry and the frame
        // factory are still installed.
        fDocuments.clear();
        ResetWindowTestState();
        PlatformDocument::resetUntitledNumbering();
    }

    QLPDocumentViewController* OpenWindow()
    {
        auto document = QLDocument::make();
        document->initWithType(QStringLiteral("Quillon Document"), nullptr);
        document->makeWindowControllers();
        fDocuments.push_back(document);
        auto* window = dynamic_cast<QLPDocumentWindowController*>(
            document->windowControllers().front().get());
        QLPDocumentViewController* controller = window->documentViewController();
        QWidget* top = controller->view()->window();
        top->resize(1200, 800);
        top->show();
        // Handles the events already queued by the resize and show before the test gets the
        // controller.
        QCoreApplication::processEvents();
        return controller;
    }
    // Gives the document opened last. OpenWindow must have run first, because back() on an empty
    // vector is undefined.
    QLDocument* Document() const { return fDocuments.back().get(); }

    // A mouse event at a point of the drawing view's coordinates.
    static ToolEvent MouseAt(
        QLPDocumentViewController* c, EventType type, QPointF documentPoint, quint64 flags = 0)
    {
        QLDocumentScreenView* view = c->documentView();
        QWidget* top = view->window();
        // Taking off the view origin turns a drawing point into a widget point: with the origin at
        // (100, 50), the point (130, 70) is (30, 20) in the view, and mapTo then carries it to the
        // window.
        const QPointF inWindow = view->mapTo(top, documentPoint - view->viewOrigin());
        ToolEvent e = ToolEvent::mouse(type, inWindow, flags, 1, top);
        e.setScreenLocation(top->mapToGlobal(inWindow));
        return e;
    }

    ControllerRegistry fRegistry;
    FakeClock fClock;
    ScriptedEventSource fEvents {fClock};
    ScopedService<EventSource> fEventsGuard {&AppKitServices::setEventSource, &fEvents};
    ScriptedModalRunner fModal;
    ScopedService<ModalRunner> fModalGuard {&AppKitServices::setModalRunner, &fModal};
    ScriptedFileChooser fFiles;
    ScopedService<FileChooser> fFilesGuard {&AppKitServices::setFileChooser, &fFiles};
    std::vector<std::shared_ptr<QLDocument>> fDocuments;
};

} // namespace view_test
