// The drawing's sheets, opened from the drawing's own menu and run by the real modal runner,
// closed every way a user closes them: the program goes on, and the drawing still takes input.

#include "tests/shell/JourneySupport.h"

#include "engine/document/Layer.h"
#include "platform/appkit/QtModalRunner.h"

#include <QPushButton>

namespace {

using shell_test::WindowJourneyTest;

class ModalJourneyTest : public WindowJourneyTest {
protected:
    void TearDown() override
    {
        // What the sheets left to free goes before the runner does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowJourneyTest::TearDown();
    }

    // The real runner, in place of the scripted one, for as long as the test runs.
    QtModalRunner fRunner;
    ScopedService<ModalRunner> fRunnerGuard {&AppKitServices::setModalRunner, &fRunner};
};

enum class Closing { Escape, CloseBox, Cancel, OK };

struct SheetCase {
    const char* item; // in the drawing's contextual menu
    const char* sheet; // the sheet's object name
    Closing closing;
};

TEST_F(ModalJourneyTest, SheetsClosedEveryWayLeaveTheDrawingRunning)
{
    QLDocument* document = fDocument;
    QMainWindow* window = fWindow;
    QLDocumentScreenView* view = fView;

    const SheetCase cases[] = {
        {"Set Scale/Units...", "QLDocConfigWindowController", Closing::Escape},
        {"Set Scale/Units...", "QLDocConfigWindowController", Closing::CloseBox},
        {"Set Scale/Units...", "QLDocConfigWindowController", Closing::Cancel},
        {"Set Scale/Units...", "QLDocConfigWindowController", Closing::OK},
        {"Drawing Size...", "QLDrawingSizeWindowController", Closing::Escape},
        {"Drawing Size...", "QLDrawingSizeWindowController", Closing::CloseBox},
        {"Drawing Size...", "QLDrawingSizeWindowController", Closing::Cancel},
        {"Drawing Size...", "QLDrawingSizeWindowController", Closing::OK},
    };
    const QPoint empty(420, 420);
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " closed " + std::to_string(int(c.closing)));
        QPointer<QWidget> shown;
        Play({
            // A right click on the empty drawing opens its menu; a click takes the item.
            [&] { QTest::mousePress(view, Qt::RightButton, {}, empty); },
            [&] { QTest::mouseRelease(view, Qt::RightButton, {}, empty); },
            [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_NE(menu, nullptr);
                QAction* item = nullptr;
                for (QAction* action : menu->actions())
                    if (action->text() == QLatin1String(c.item))
                        item = action;
                ASSERT_NE(item, nullptr);
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            },
            // A key goes to the window in front: the sheet, once it is there.
            Until([&] { return InFront(fRunner.attachedSheet(window)); }, "the sheet in front"),
            [&] {
                shown = fRunner.attachedSheet(window);
                ASSERT_NE(shown, nullptr);
                EXPECT_EQ(shown->objectName(), QLatin1String(c.sheet));
                EXPECT_TRUE(shown->isVisible());
                switch (c.closing) {
                case Closing::Escape:
                    QTest::keyClick(shown, Qt::Key_Escape);
                    break;
                case Closing::CloseBox:
                    shown->close();
                    break;
                case Closing::Cancel:
                case Closing::OK: {
                    const char* name = c.closing == Closing::OK ? "okButton" : "cancelButton";
                    auto* button = shown->findChild<QPushButton*>(QLatin1String(name));
                    ASSERT_NE(button, nullptr);
                    QTest::mouseClick(button, Qt::LeftButton);
                    break;
                }
                }
            },
            [] {},
        });
        EXPECT_EQ(fRunner.attachedSheet(window), nullptr);
        EXPECT_TRUE(shown.isNull() || !shown->isVisible());
        EXPECT_TRUE(window->isVisible());
    }

    // The drawing still draws.
    std::vector<Step> steps = DrawRectangle(view, QPoint(160, 160), QPoint(220, 210));
    Play(steps);
    EXPECT_EQ(Layer::CountShapes(document->cDocument()->activeLayer()), 1u);
}

} // namespace
