// The New Document window reached from the Welcome window at start-up, run by the real modal
// runner with real clicks: the Welcome window is out of sight while it runs, and the drawing
// made has the paper the window names.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLDocument.h"
#include "engine/document/NewDocumentSettings.h"
#include "platform/appkit/QtModalRunner.h"
#include "ui/dialogs/NewDocumentSheetSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPageSize>
#include <QPushButton>
#include <QToolButton>

namespace {

using shell_test::JourneyTest;

class NewDocumentJourneyTest : public JourneyTest {
protected:
    void SetUp() override
    {
        JourneyTest::SetUp();
        // A metric locale, whose new drawings are A4.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
        ResetNewDocumentSettings();
        ResetNewDocumentSheetSettings();
    }
    void TearDown() override
    {
        ResetNewDocumentSettings();
        ResetNewDocumentSheetSettings();
        QLocale::setDefault(fLocale);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        JourneyTest::TearDown();
    }

    static QWidget* Window(const char* name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name))
                return w;
        return nullptr;
    }
    static bool Shown(const char* name)
    {
        QWidget* w = Window(name);
        return w && w->isVisible();
    }
    static Step ClickIn(const char* window, const char* button)
    {
        return [window, button] {
            QWidget* w = Window(window);
            ASSERT_TRUE(w && w->isVisible()) << window;
            auto* b = w->findChild<QPushButton*>(QLatin1String(button));
            ASSERT_NE(b, nullptr) << button;
            QTest::mouseClick(b, Qt::LeftButton);
        };
    }

    const QLocale fLocale;
    QtModalRunner fRunner;
    ScopedService<ModalRunner> fRunnerGuard {&AppKitServices::setModalRunner, &fRunner};
};

// While New Document runs the Welcome window is hidden, not merely lowered or made
// transparent; Cancel brings it back, and Create makes a drawing on the paper the window names.
TEST_F(NewDocumentJourneyTest, WelcomeStepsAsideAndTheDrawingGetsTheNamedPaper)
{
    StoreLaterLaunch(0);
    bool welcomeHidden = false;
    bool welcomeBack = false;
    bool welcomeHiddenAgain = false;
    QString paper;
    Play({
        [this] { Shell().launch({}); },
        ClickIn("QLWelcomeWindowController", "createBlankDocumentButton"),
        [&] {
            welcomeHidden = Shown("QLNewDocumentWindowController")
                && !Shown("QLWelcomeWindowController");
        },
        ClickIn("QLNewDocumentWindowController", "cancelButton"),
        [&] {
            welcomeBack = Shown("QLWelcomeWindowController")
                && !Shown("QLNewDocumentWindowController");
        },
        ClickIn("QLWelcomeWindowController", "createBlankDocumentButton"),
        [&] {
            welcomeHiddenAgain = !Shown("QLWelcomeWindowController");
            QWidget* sheet = Window("QLNewDocumentWindowController");
            ASSERT_NE(sheet, nullptr);
            auto* label = sheet->findChild<QLabel*>(QStringLiteral("paperSizeLabel"));
            ASSERT_NE(label, nullptr);
            paper = label->text();
            // Collapsed, the custom-scale row shows nothing, not even its title and colon.
            const auto shownLabel = [sheet](const char* text) {
                for (QLabel* l : sheet->findChildren<QLabel*>())
                    if (l->isVisible() && l->text() == QLatin1String(text))
                        return true;
                return false;
            };
            auto* first = sheet->findChild<QLineEdit*>(QStringLiteral("custScale1TextField"));
            auto* toggle = sheet->findChild<QToolButton*>(QStringLiteral("customScaleOptionsToggleButton"));
            ASSERT_TRUE(first && toggle);
            EXPECT_FALSE(first->isVisible());
            EXPECT_FALSE(shownLabel("Custom scale:"));
            EXPECT_FALSE(shownLabel(":"));
            QTest::mouseClick(toggle, Qt::LeftButton);
            EXPECT_TRUE(first->isVisible());
            EXPECT_FALSE(first->text().isEmpty());
            EXPECT_TRUE(shownLabel("Custom scale:"));
            EXPECT_TRUE(shownLabel(":"));
            QTest::mouseClick(toggle, Qt::LeftButton);
        },
        ClickIn("QLNewDocumentWindowController", "createButton"),
        [] {},
    });
    EXPECT_TRUE(welcomeHidden);
    EXPECT_TRUE(welcomeBack);
    EXPECT_TRUE(welcomeHiddenAgain);
    EXPECT_FALSE(Shown("QLWelcomeWindowController"));
    ASSERT_EQ(Shell().documents()->documents().size(), 1u);
    auto* drawing = dynamic_cast<QLDocument*>(Shell().documents()->documents().front().get());
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(paper, QPageSize(QPageSize::A4).name());
    EXPECT_EQ(drawing->printInfo().pageFormat.pageSize().name(), paper);
    EXPECT_FALSE(drawing->isDocumentEdited());
}

} // namespace
