// The paper and orientation chosen in the New Document window's Page Setup, from the welcome
// window to the new drawing, with real clicks under the real modal runner.

#include "tests/shell/JourneySupport.h"

#include "engine/document/CDocument.h"
#include "engine/document/PrintInfoRecords.h"
#include "platform/appkit/QtModalRunner.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

using shell_test::JourneyTest;

class NewDocumentPageSetupJourneyTest : public JourneyTest {
protected:
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        JourneyTest::TearDown();
    }
    static QWidget* Shown(const char* name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(name))
                return w;
        return nullptr;
    }
    template <typename T> static T* Control(const char* window, const char* name)
    {
        QWidget* w = Shown(window);
        return w ? w->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    static Step ClickIn(const char* window, const char* name)
    {
        return [window, name] {
            auto* b = Control<QPushButton>(window, name);
            ASSERT_NE(b, nullptr) << name;
            QTest::mouseClick(b, Qt::LeftButton);
        };
    }

    QtModalRunner fRunner;
    ScopedService<ModalRunner> fRunnerGuard {&AppKitServices::setModalRunner, &fRunner};
};

TEST_F(NewDocumentPageSetupJourneyTest, A4LandscapeChosenBeforeCreateIsTheDrawingsPage)
{
    StoreLaterLaunch(0);
    Play({
        [this] { Shell().launch({}); },
        ClickIn("QLWelcomeWindowController", "createBlankDocumentButton"),
        ClickIn("QLNewDocumentWindowController", "pageLayoutButton"),
        [] {
            auto* paper = Control<QComboBox>("PageLayoutPanel", "paperSizePopUp");
            ASSERT_NE(paper, nullptr);
            const int a4 = paper->findData(QPageSize(QPageSize::A4).key());
            ASSERT_GE(a4, 0);
            paper->setFocus();
            // The keys walk the list to A4.
            while (paper->currentIndex() < a4)
                QTest::keyClick(paper, Qt::Key_Down);
            while (paper->currentIndex() > a4)
                QTest::keyClick(paper, Qt::Key_Up);
            auto* landscape = Control<QRadioButton>("PageLayoutPanel", "landscapeButton");
            ASSERT_NE(landscape, nullptr);
            // Beside the word, within the button's cell, as a hand clicks it.
            QTest::mouseClick(landscape, Qt::LeftButton, {},
                QPoint(landscape->width() - 2, landscape->height() / 2));
            EXPECT_TRUE(landscape->isChecked());
        },
        ClickIn("PageLayoutPanel", "okButton"),
        ClickIn("QLNewDocumentWindowController", "createButton"),
        [] {},
    });
    ASSERT_SOON_EQ(Shell().documents()->documents().size(), size_t(1));
    auto* drawing = dynamic_cast<QLDocument*>(Shell().documents()->documents().front().get());
    ASSERT_NE(drawing, nullptr);
    const QPageLayout page = drawing->printInfo().pageFormat;
    EXPECT_EQ(page.orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(page.pageSize().isEquivalentTo(QPageSize(QPageSize::A4)));
    // The engine's print record, the one the file keeps, says the same.
    CDocument* engine = drawing->cDocument()->document();
    ASSERT_NE(engine->GetPrintInfo(), nullptr);
    const QPageLayout kept = GetPageLayout(*engine->GetPrintInfo());
    EXPECT_EQ(kept.orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(kept.pageSize().isEquivalentTo(QPageSize(QPageSize::A4)));
    // A new drawing, not an edited one.
    EXPECT_FALSE(drawing->isDocumentEdited());
}

} // namespace
