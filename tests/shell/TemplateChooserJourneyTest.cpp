// File > New from Template… shows the built-in templates that ship with the program; a double
// click on a template's tile opens a new, untitled drawing made from that template.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLDocument.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "platform/appkit/QtModalRunner.h"
#include "shell/TemplateCatalogue.h"
#include "ui/controls/QLCollectionView.h"
#include "ui/controls/QLTableView.h"
#include "ui/dialogs/QLCollectionViewItem.h"

#include <QDir>
#include <QFile>
#include <QLabel>

namespace {

using shell_test::WindowJourneyTest;

// The templates of the source tree's resources.
QString ShippedResources()
{
    return QDir::cleanPath(QStringLiteral(QUILLON_FIXTURES "/../../resources"));
}

class TemplateChooserJourneyTest : public WindowJourneyTest {
protected:
    void SetUp() override
    {
        WindowJourneyTest::SetUp();
        // The program's resources hold the templates it ships.
        const QString to = ResourcesFolder();
        QDir().mkpath(to + QStringLiteral("/Templates"));
        QFile::remove(to + QStringLiteral("/Templates.plist"));
        ASSERT_TRUE(QFile::copy(ShippedResources() + QStringLiteral("/Templates.plist"),
            to + QStringLiteral("/Templates.plist")));
        for (const QString& name :
            QDir(ShippedResources() + QStringLiteral("/Templates")).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(ShippedResources() + QStringLiteral("/Templates/") + name,
                to + QStringLiteral("/Templates/") + name));
        ResetTemplateCatalogue();
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowJourneyTest::TearDown();
    }

    static QWidget* ChooserWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("QLTemplateChooserWindowController")
                && w->isVisible())
                return w;
        return nullptr;
    }

    QtModalRunner fRunner;
    ScopedService<ModalRunner> fRunnerGuard {&AppKitServices::setModalRunner, &fRunner};
};

TEST_F(TemplateChooserJourneyTest, DoubleClickOnATemplateOpensANewDrawingFromIt)
{
    QAction* item = MenuAction(fWindow, QStringLiteral("showTemplateChooser:"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), QStringLiteral("New from Template…"));

    QPointer<QWidget> chooser;
    QPointer<QLTableView> groups;
    QPointer<QLCollectionView> tiles;
    QPoint plans, tile;
    std::vector<Step> steps {
        [&] { item->trigger(); }, // runs until the chooser closes
        [&] {
            chooser = ChooserWindow();
            ASSERT_TRUE(chooser);
            groups = chooser->findChild<QLTableView*>(QStringLiteral("tableView"));
            tiles = chooser->findChild<QLCollectionView*>(QStringLiteral("collectionView"));
            ASSERT_TRUE(groups && tiles);
            // It opens on the first built-in group, every template.
            EXPECT_EQ(groups->selectedRow(), 4);
            EXPECT_EQ(chooser->findChild<QLabel*>(QStringLiteral("titleLabel"))->text(),
                QStringLiteral("Drawing Chooser - All Templates"));
            plans = groups->visualRect(groups->model()->index(6, 0)).center();
        },
        [&] { QTest::mousePress(groups->viewport(), Qt::LeftButton, {}, plans); },
        [&] { QTest::mouseRelease(groups->viewport(), Qt::LeftButton, {}, plans); },
        [&] {
            ASSERT_EQ(tiles->numberOfItems(), 2);
            auto* first = qobject_cast<QLCollectionViewItem*>(tiles->itemAtIndexPath(0));
            ASSERT_TRUE(first);
            EXPECT_EQ(first->text(), QStringLiteral("A3 Plan 1:50"));
            tile = tiles->visualRect(tiles->model()->index(0, 0)).center();
        },
        [&] { QTest::mousePress(tiles->viewport(), Qt::LeftButton, {}, tile); },
        [&] { QTest::mouseRelease(tiles->viewport(), Qt::LeftButton, {}, tile); },
    };
    // The second click as Qt delivers it, on a target known only once the chooser shows.
    steps.push_back([&] {
        QPointer<QWidget> target(tiles->viewport());
        QTimer::singleShot(0, [target, at = tile] {
            if (target)
                QTest::mouseRelease(target, Qt::LeftButton, {}, at);
        });
        QTest::mouseDClick(tiles->viewport(), Qt::LeftButton, {}, tile);
    });
    steps.push_back([] {});
    Play(steps);

    EXPECT_EQ(ChooserWindow(), nullptr);
    const auto& documents = Shell().documents()->documents();
    ASSERT_EQ(documents.size(), 2u);
    auto* made = dynamic_cast<QLDocument*>(documents.back().get());
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made, fDocument);
    QMainWindow* window = WindowOf(made);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Untitled, made from the template: its sheet border and title block at 1:50.
    EXPECT_TRUE(made->fileURL().isEmpty());
    EXPECT_EQ(made->viewedFileURL().fileName(), QStringLiteral("Plan Sheet A3 1-50.qp70"));
    Layer* layer = made->cDocument()->activeLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(Layer::CountShapes(layer), 2u);
    EXPECT_EQ(layer->GetScaleRatio().fD, 50);
}

} // namespace
