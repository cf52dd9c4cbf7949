// File > New from Template… shows the built-in templates that ship with the program; a double
// click on a template's tile opens a new, untitled drawing made from that template. A group of
// many templates shows its tiles as they come into view: scrolled down with the mouse wheel, a
// template far down the group opens the same way.

#include "tests/shell/ShippedTemplatesJourney.h"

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
#include <QScrollBar>
#include <QWheelEvent>

namespace {

using shell_test::ShippedTemplatesJourneyTest;

class TemplateChooserJourneyTest : public ShippedTemplatesJourneyTest {
protected:
    // A press and release, then the double click as Qt delivers it, on a target known only
    // once the chooser shows.
    static void AddDoubleClick(
        std::vector<Step>& steps, const QPointer<QLCollectionView>& tiles, const QPoint& at)
    {
        steps.push_back([&] { QTest::mousePress(tiles->viewport(), Qt::LeftButton, {}, at); });
        steps.push_back([&] { QTest::mouseRelease(tiles->viewport(), Qt::LeftButton, {}, at); });
        steps.push_back([&] {
            QPointer<QWidget> target(tiles->viewport());
            QTimer::singleShot(0, [target, at] {
                if (target)
                    QTest::mouseRelease(target, Qt::LeftButton, {}, at);
            });
            QTest::mouseDClick(tiles->viewport(), Qt::LeftButton, {}, at);
        });
        steps.push_back([] {});
    }

    // The chooser has closed and one new, untitled drawing shows in its own window: that
    // drawing, else null.
    QLDocument* NewDrawingShown()
    {
        EXPECT_EQ(ChooserWindow(), nullptr);
        const auto& documents = Shell().documents()->documents();
        EXPECT_EQ(documents.size(), 2u);
        auto* made = documents.size() == 2 ? dynamic_cast<QLDocument*>(documents.back().get())
                                           : nullptr;
        if (!made || made == fDocument || !WindowOf(made) || !WindowOf(made)->isVisible()
            || !made->fileURL().isEmpty()) {
            ADD_FAILURE() << "no new untitled drawing in a window of its own";
            return nullptr;
        }
        return made;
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
    };
    AddDoubleClick(steps, tiles, tile);
    Play(steps);

    QLDocument* made = NewDrawingShown();
    ASSERT_NE(made, nullptr);
    // Untitled, made from the template: its sheet border and title block at 1:50 on the sheet's
    // own layer, under the empty drawing layer.
    EXPECT_EQ(made->viewedFileURL().fileName(), QStringLiteral("Plan Sheet A3 1-50.qp70"));
    Layer* layer = made->cDocument()->activeLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(Layer::CountShapes(layer), 0u);
    EXPECT_EQ(layer->GetScaleRatio().fD, 50);
    Layer* sheet = made->cDocument()->document()->GetFirstLayer();
    ASSERT_NE(sheet, layer);
    EXPECT_EQ(Layer::CountShapes(sheet), 2u);
    EXPECT_EQ(sheet->GetScaleRatio().fD, 50);
}

TEST_F(TemplateChooserJourneyTest, ScrolledFarDownAManyTemplateGroupATemplateOpens)
{
    constexpr int kCount = 150;
    for (int i = 1; i <= kCount; ++i)
        WriteDrawing(UserTemplates() + QStringLiteral("/Sheet %1.qp70").arg(i));
    ResetTemplateCatalogue();
    QAction* item = MenuAction(fWindow, QStringLiteral("showTemplateChooser:"));
    ASSERT_NE(item, nullptr);

    QPointer<QLTableView> groups;
    QPointer<QLCollectionView> tiles;
    QPoint custom, tile;
    std::vector<Step> steps {
        [&] { item->trigger(); },
        [&] {
            QWidget* chooser = ChooserWindow();
            ASSERT_TRUE(chooser);
            groups = chooser->findChild<QLTableView*>(QStringLiteral("tableView"));
            tiles = chooser->findChild<QLCollectionView*>(QStringLiteral("collectionView"));
            ASSERT_TRUE(groups && tiles);
            custom = groups->visualRect(groups->model()->index(2, 0)).center();
        },
        [&] { QTest::mousePress(groups->viewport(), Qt::LeftButton, {}, custom); },
        [&] { QTest::mouseRelease(groups->viewport(), Qt::LeftButton, {}, custom); },
        [&] {
            ASSERT_EQ(tiles->numberOfItems(), kCount);
            // Only the tiles in view are made.
            ASSERT_TRUE(tiles->itemAtIndexPath(0));
            EXPECT_EQ(tiles->itemAtIndexPath(kCount - 1), nullptr);
            EXPECT_LT(tiles->indexPathsForVisibleItems().size(), size_t(kCount / 4));
        },
    };
    // The wheel, a few notches at a time, until the end of the group shows.
    for (int turn = 0; turn < 200; ++turn) {
        steps.push_back([&] {
            for (int notch = 0; notch < 4 && tiles->verticalScrollBar()->value()
                 < tiles->verticalScrollBar()->maximum();
                 ++notch) {
                const QPointF at(tiles->viewport()->rect().center());
                QWheelEvent wheel(at, tiles->viewport()->mapToGlobal(at), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(tiles->viewport(), &wheel);
            }
        });
    }
    steps.push_back([&] {
        ASSERT_EQ(tiles->verticalScrollBar()->value(), tiles->verticalScrollBar()->maximum());
        auto* last = qobject_cast<QLCollectionViewItem*>(tiles->itemAtIndexPath(kCount - 1));
        ASSERT_TRUE(last);
        EXPECT_EQ(last->text(), QStringLiteral("Sheet %1").arg(kCount));
        EXPECT_EQ(tiles->itemAtIndexPath(0), nullptr); // let go far above
        tile = tiles->visualRect(tiles->model()->index(kCount - 1, 0)).center();
    });
    AddDoubleClick(steps, tiles, tile);
    Play(steps, 1);

    QLDocument* made = NewDrawingShown();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->viewedFileURL().fileName(), QStringLiteral("Sheet %1.qp70").arg(kCount));
}

} // namespace
