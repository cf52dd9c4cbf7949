#pragma once

// Journeys through the assembled program: a shell launched on an untitled drawing, its real
// window and drawing view, and real Qt input events played one after another from the event
// loop, so that a tool's own mouse loop, a menu or a modal dialog can take the events that
// follow the one that started it.

#include "tests/shell/ShellTestSupport.h"

#include "app/view/QLCDocument.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLTextView.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/MenuItem.h"
#include "platform/appkit/ModalRunner.h"
#include "platform/appkit/QtEventSource.h"
#include "shell/QLMainMenu.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Waits, within a journey's bound, for what a person would wait to see, then asserts it. (QtTest's
// own waiting macros only print when they run out, outside a QtTest run: the test would pass.)
#define ASSERT_SOON(condition)                                                                     \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, kWaitMs)) << #condition
#define ASSERT_SOON_EQ(actual, expected)                                                           \
    do {                                                                                           \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, kWaitMs);                    \
        ASSERT_EQ(actual, expected);                                                               \
    } while (false)

namespace shell_test {

class JourneyTest : public ShellTest {
protected:
    using Step = std::function<void()>;

    void SetUp() override
    {
        ShellTest::SetUp();
        // A quit asked for by an earlier test, with no loop running, would end every nested
        // loop (a tool's mouse loop among them) at once: the application's own loop clears it.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }

    // Launches as a later launch would, with an untitled drawing shown; its document.
    QLDocument* LaunchWithDrawing(const QVariantMap& document = {})
    {
        StoreLaterLaunch(2, document);
        Shell().launch({});
        if (Shell().documents()->documents().empty())
            return nullptr;
        return dynamic_cast<QLDocument*>(Shell().documents()->documents().front().get());
    }

    static QMainWindow* WindowOf(PlatformDocument* document)
    {
        if (!document || document->windowControllers().empty())
            return nullptr;
        return qobject_cast<QMainWindow*>(document->windowControllers().front()->window());
    }
    static QLDocumentScreenView* DrawingViewOf(PlatformDocument* document)
    {
        QMainWindow* window = WindowOf(document);
        return window ? window->findChild<QLDocumentScreenView*>() : nullptr;
    }

    // The bound of every wait of a journey: generous, so that a machine with every core busy
    // still meets it; a wait that holds ends as soon as its condition does.
    static constexpr int kWaitMs = 20000;

    // Waits for the condition, running the event loop meanwhile.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kWaitMs)
    {
        return QTest::qWaitFor(condition, timeoutMs);
    }
    // Whether the window is shown and the active one: where typed keys go.
    static bool InFront(const QWidget* window)
    {
        return window && window->isVisible() && QApplication::activeWindow() == window;
    }
    // Waits for the window to be the active one and the widget to have the keyboard.
    static bool WaitForFocus(QWidget* widget, int timeoutMs = kWaitMs)
    {
        QPointer<QWidget> target(widget);
        return target && QTest::qWaitForWindowActive(target->window(), timeoutMs)
            && WaitFor([target] { return target && QApplication::focusWidget() == target; },
                timeoutMs);
    }

    // Runs what the event loop holds now (window system events, queued calls, timers due)
    // until nothing is left, as the program would before a person's next input reaches it.
    static void Settle() { QCoreApplication::processEvents(QEventLoop::AllEvents, 2000); }

    // A step that holds the journey until the condition holds, checked again each gap; past
    // the journey's timeout it fails and the journey goes on.
    struct Awaited {
        std::function<bool()> condition;
        std::string what;
        void operator()() const { }
    };
    static Step Until(std::function<bool()> condition, std::string what)
    {
        return Awaited {std::move(condition), std::move(what)};
    }

    // Holds the journey until a text being edited has the keyboard.
    static Step UntilEditingText()
    {
        return Until([] { return qobject_cast<QLTextView*>(QApplication::focusWidget()); },
            "a text being edited with the keyboard");
    }

    // Plays the steps from the event loop, a few milliseconds apart; the next step is queued
    // before one runs, so a step that enters a nested loop does not hold up the rest. Each step
    // runs once the program has done with what the step before set off, however long that
    // takes on a busy machine.
    static void Play(std::vector<Step> steps, int gapMs = 5, int timeoutMs = kWaitMs)
    {
        struct State {
            std::vector<Step> steps;
            size_t next = 0;
            bool done = false;
            int gap = 5;
            int timeout = kWaitMs;
            QElapsedTimer clock;
        };
        auto state = std::make_shared<State>();
        state->steps = std::move(steps);
        state->gap = gapMs;
        state->timeout = timeoutMs;
        state->clock.start();
        auto run = std::make_shared<std::function<void()>>();
        std::weak_ptr<std::function<void()>> weakRun = run;
        *run = [state, weakRun] {
            if (state->next == state->steps.size()) {
                state->done = true;
                return;
            }
            Settle();
            auto again = weakRun.lock();
            const auto queue = [state, again](int gap) {
                if (again)
                    QTimer::singleShot(gap, [again] { (*again)(); });
            };
            Step step = state->steps[state->next];
            if (const Awaited* awaited = step.target<Awaited>()) {
                if (!awaited->condition() && state->clock.elapsed() < state->timeout) {
                    queue(state->gap);
                    return;
                }
                if (!awaited->condition())
                    ADD_FAILURE() << "the journey waited in vain for " << awaited->what;
                ++state->next;
                queue(0);
                return;
            }
            ++state->next;
            queue(state->gap);
            step();
        };
        QTimer::singleShot(0, [run] { (*run)(); });
        // A journey stuck in a modal run (a step that failed before it could end it) would
        // never come back here: past the timeout, the runs are ended.
        auto watchdog = std::make_shared<QTimer>();
        watchdog->setSingleShot(true);
        QObject::connect(watchdog.get(), &QTimer::timeout, [state] {
            if (state->done)
                return;
            ModalRunner& modal = AppKitServices::modalRunner();
            for (int i = 0; i < 16 && modal.isRunningModal(); ++i)
                modal.stopModal(ModalResponse::Abort);
        });
        watchdog->start(timeoutMs);
        while (!state->done && state->clock.elapsed() < timeoutMs + 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(state->done) << "the journey did not finish";
        // Let whatever the last step set off run.
        Settle();
    }

    // Steps of real mouse input on a widget, in its own coordinates.
    static Step Press(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = {})
    {
        return [w, at, mods] { QTest::mousePress(w, Qt::LeftButton, mods, at); };
    }
    static Step Release(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = {})
    {
        return [w, at, mods] { QTest::mouseRelease(w, Qt::LeftButton, mods, at); };
    }
    static Step Move(QWidget* w, QPoint at)
    {
        return [w, at] { QTest::mouseMove(w, at); };
    }
    // The second click of a double-click as Qt delivers it (after a Press and a Release): the
    // press comes as a double-click, and its release follows from whatever loop then runs.
    static Step DoubleClick(QWidget* w, QPoint at)
    {
        return [w, at] {
            QPointer<QWidget> target(w);
            QTimer::singleShot(0, [target, at] {
                if (target)
                    QTest::mouseRelease(target, Qt::LeftButton, {}, at);
            });
            QTest::mouseDClick(w, Qt::LeftButton, {}, at);
        };
    }
    static Step Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        return [w, key, mods] { QTest::keyClick(w, key, mods); };
    }
    static Step Letter(QWidget* w, char letter)
    {
        return [w, letter] { QTest::keyClick(w, letter); };
    }
    // Steps that type into whatever has the keyboard, as a person's typing goes.
    static Step TypeIntoFocus(const QString& text)
    {
        return [text] {
            if (QWidget* focus = QApplication::focusWidget())
                QTest::keyClicks(focus, text);
        };
    }
    static Step KeyIntoFocus(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        return [key, mods] {
            if (QWidget* focus = QApplication::focusWidget())
                QTest::keyClick(focus, key, mods);
        };
    }

    // A drag as a hand makes it: press, moves on the way, release.
    static std::vector<Step> Drag(QWidget* w, QPoint from, QPoint to, int moves = 4)
    {
        std::vector<Step> steps {Move(w, from), Press(w, from)};
        for (int i = 1; i <= moves; ++i)
            steps.push_back(Move(w, from + (to - from) * i / moves));
        steps.push_back(Release(w, to));
        return steps;
    }

    static void Append(std::vector<Step>& steps, std::vector<Step> more)
    {
        for (Step& step : more)
            steps.push_back(std::move(step));
    }
    // A rectangle drawn with its tool's letter and a drag.
    static std::vector<Step> DrawRectangle(QWidget* view, QPoint from, QPoint to)
    {
        std::vector<Step> steps {Letter(view, 'u')};
        Append(steps, Drag(view, from, to));
        return steps;
    }

    // The menu bar's item that sends the action, validated as its menu would be when shown.
    static QAction* MenuAction(QMainWindow* window, const QString& action)
    {
        if (!window || !window->menuBar())
            return nullptr;
        MenuItem* item = QLMainMenu::itemWithAction(window->menuBar(), action);
        if (!item)
            return nullptr;
        QAction* qaction = item;
        // Every menu that holds it is about to show: that validates it.
        for (QObject* object : qaction->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(object))
                emit menu->aboutToShow();
        }
        return qaction;
    }
};

// A journey in the window of an untitled drawing, shown, active and with the keyboard on its
// drawing view; no click of an earlier journey continues into this one's first.
class WindowJourneyTest : public JourneyTest {
protected:
    void SetUp() override
    {
        JourneyTest::SetUp();
        fDocument = LaunchWithDrawing();
        ASSERT_NE(fDocument, nullptr);
        fWindow = WindowOf(fDocument);
        fView = DrawingViewOf(fDocument);
        ASSERT_NE(fView, nullptr);
        fWindow->show();
        fWindow->activateWindow();
        fView->setFocus();
        ASSERT_TRUE(WaitForFocus(fView)) << "the drawing view never had the keyboard";
        Settle();
        if (auto* source = dynamic_cast<QtEventSource*>(&AppKitServices::eventSource()))
            source->clickCounter().reset();
        fLayer = fDocument->cDocument()->activeLayer();
        ASSERT_NE(fLayer, nullptr);
    }

    // The shapes of the active layer that no group holds, front to back.
    std::vector<CQLShape*> TopLevelShapes() const
    {
        std::vector<CQLShape*> shapes;
        for (CQLShape* s = fLayer->GetFirstShape(); s; s = s->fNext)
            if (!s->GetOwner())
                shapes.push_back(s);
        return shapes;
    }

    // Triggers the menu bar's item once its menu has validated it, then closes the menus; false
    // when it is disabled or missing.
    bool Choose(const char* action)
    {
        QAction* item = MenuAction(fWindow, QString::fromLatin1(action));
        if (!item || !item->isEnabled())
            return false;
        item->trigger();
        Settle();
        for (QMenu* menu : fWindow->menuBar()->findChildren<QMenu*>())
            emit menu->aboutToHide();
        return true;
    }

    QLDocument* fDocument = nullptr;
    QMainWindow* fWindow = nullptr;
    QLDocumentScreenView* fView = nullptr;
    Layer* fLayer = nullptr;
};

} // namespace shell_test
