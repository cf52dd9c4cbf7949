#include "tests/app/view/WindowTestSupport.h"

#include "app/view/QLModelNotificationsObservingViewController.h"
#include "engine/document/CDocument.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/ScriptedModalRunner.h"
#include "platform/foundation/UndoManager.h"
#include "ui/panels/attributes/QLPPanelSwatchesViewController.h"

#include <QMenu>
#include <QTest>

using namespace view_test;

namespace {

class SwatchesPanel : public WindowFixture {
protected:
    using Path = QLPPanelSwatchesViewController::IndexPath;

    void SetUp() override
    {
        WindowFixture::SetUp();
        QLPDocumentViewController* window = OpenWindow();
        fPanel.setGlobalContextDataSource(window->globalContextDataSource());
        fDoc = EngineDocumentOf(window->globalContextDataSource());
        ASSERT_NE(fDoc, nullptr);
        // Stops undo groups from following the event loop, so one undo reverts what the panel
        // itself grouped.
        Document()->undoManager()->setGroupsByEvent(false);
        // The tests click swatches 1 and 2 and need others after them.
        ASSERT_GE(fPanel.numberOfItemsInSection(0), 4);
    }
    void TearDown() override
    {
        // The panel is a member and outlives TearDown, so it lets go of the window's data source
        // before the base class tears down.
        fPanel.setGlobalContextDataSource(nullptr);
        WindowFixture::TearDown();
    }
    void Click(int section, int item)
    {
        QLPSwatchesItem* swatch = fPanel.itemAt(Path {section, item});
        ASSERT_NE(swatch, nullptr);
        QTest::mouseClick(swatch, Qt::LeftButton);
    }
    // The response is queued first because the action runs its dialog before returning. The new
    // gradient is the last item of section 1.
    QLPGradient AddGradient()
    {
        fRunner.queueResponse(ModalResponse::OK);
        fPanel.newGradientAction();
        return fPanel.colorManager()->gradientAtIndex(fPanel.numberOfItemsInSection(1) - 1);
    }

    RecordingBeeper fBeeper;
    ScopedService<Beeper> fBeeperGuard {&AppKitServices::setBeeper, &fBeeper};
    ScriptedModalRunner fRunner;
    ScopedService<ModalRunner> fRunnerGuard {&AppKitServices::setModalRunner, &fRunner};
    CDocument* fDoc = nullptr;
    // Declared last, so it is created after both services are in place and destroyed before they
    // are put back.
    QLPPanelSwatchesViewController fPanel;
};

TEST_F(SwatchesPanel, FixedSwatchesCannotBeRemovedOrEdited)
{
    // Colour 1 is a fixed swatch and colour 2 is not, so Remove changes state between the two
    // clicks.
    Click(0, 1);
    EXPECT_FALSE(fPanel.removeButton()->isEnabled());
    fPanel.editAction();
    EXPECT_EQ(fBeeper.count(), 1);
    Click(0, 2);
    EXPECT_TRUE(fPanel.removeButton()->isEnabled());
    AddGradient();
    EXPECT_EQ(fPanel.selectedSwatch(), (Path {1, fPanel.numberOfItemsInSection(1) - 1}));
    EXPECT_TRUE(fPanel.removeButton()->isEnabled());
}

TEST_F(SwatchesPanel, NewGradientThenCancelLeavesTheListsAsTheyWere)
{
    const int gradients = fPanel.numberOfItemsInSection(1);
    // Both the panel's section and the engine's pattern list are counted, so an entry left behind
    // in just one of them is noticed.
    const uint64_t patterns = fDoc->GetPatternList()->GetCount();
    QString title;
    fRunner.setHandler([&](QWidget* window, ScriptedModalRunner& runner) {
        title = window->windowTitle();
        runner.stopModal(ModalResponse::Cancel);
    });
    fPanel.newGradientAction();
    EXPECT_EQ(title, QStringLiteral("New Gradient"));
    EXPECT_EQ(fPanel.numberOfItemsInSection(1), gradients);
    EXPECT_EQ(fDoc->GetPatternList()->GetCount(), patterns);
}

TEST_F(SwatchesPanel, PreviewedEditKeptByOkIsUndoneToTheOriginal)
{
    const QLPGradient original = AddGradient();
    const int index = fPanel.numberOfItemsInSection(1) - 1;
    QString title;
    fRunner.setHandler([&](QWidget* window, ScriptedModalRunner& runner) {
        title = window->windowTitle();
        auto* preview = window->findChild<QCheckBox*>(QStringLiteral("previewCheckButton"));
        auto* angle = window->findChild<QLineEdit*>(QStringLiteral("gradientRotateField"));
        // Preview is switched on before the angle changes, so the edit is already being previewed
        // when OK arrives.
        QTest::mouseClick(preview, Qt::LeftButton);
        angle->setText(QStringLiteral("45"));
        // Setting the text from code does not emit editingFinished, so it is sent by hand to make
        // the dialog take the value.
        emit angle->editingFinished();
        runner.stopModal(ModalResponse::OK);
    });
    fPanel.editAction();
    // The handler refers to this test's locals, while the runner belongs to the fixture and
    // outlives them.
    fRunner.setHandler(nullptr);
    EXPECT_EQ(title, QStringLiteral("Edit Gradient"));
    EXPECT_DOUBLE_EQ(fPanel.colorManager()->gradientAtIndex(index).linearAngle(), 45);
    // One undo has to go back past the preview to the gradient as it was before the dialog opened.
    Document()->undoManager()->undo();
    EXPECT_TRUE(fPanel.colorManager()->gradientAtIndex(index).isEqualToGradientObject(original));
}

TEST_F(SwatchesPanel, ApplySendsTheOneBasedIndexAndRemoveSelectsANeighbour)
{
    Click(0, 2);
    fPanel.applyToFill();
    EXPECT_EQ(fDoc->GetFillModel()->fFillType, 1);
    // Item 2 counts from zero; the engine's index counts from one, so it becomes 3.
    EXPECT_EQ(fDoc->GetFillModel()->fFillIndex, 3);
    fPanel.applyToStroke();
    EXPECT_EQ(fDoc->GetPenModel()->fFillIndex, 3);

    const int colours = fPanel.numberOfItemsInSection(0);
    Click(0, colours - 1);
    fPanel.removeAction();
    EXPECT_EQ(fPanel.numberOfItemsInSection(0), colours - 1);
    // With the last item gone, the selection moves to the new last one: of 10 colours, removing
    // item 9 selects item 8.
    EXPECT_EQ(fPanel.selectedSwatch(), (Path {0, colours - 2}));
    Click(0, 2);
    fPanel.duplicateAction();
    // The duplicate lands right after its source and takes the selection, so the copy of 2 is item
    // 3.
    EXPECT_EQ(fPanel.selectedSwatch(), (Path {0, 3}));
    EXPECT_EQ(fPanel.colorManager()->colorAtIndex(3), fPanel.colorManager()->colorAtIndex(2));
}

TEST_F(SwatchesPanel, MenusHoldTheApplyItemsOnce)
{
    Click(0, 2);
    QMenu* options = fPanel.editButton()->menu();
    const int fixed = int(options->actions().size());
    fPanel.optionsMenuWillPopUp();
    const int once = int(options->actions().size());
    // A second opening must replace the apply items, not add them again, or the menu would grow
    // each time.
    fPanel.optionsMenuWillPopUp();
    EXPECT_EQ(options->actions().size(), once);
    EXPECT_GT(once, fixed);
    // Only the selected swatch has a context menu.
    EXPECT_EQ(fPanel.contextMenuWithAnItem(fPanel.itemAt(Path {0, 1})), nullptr);
    // The caller owns the returned menu, so it is held in a unique_ptr.
    std::unique_ptr<QMenu> menu(fPanel.contextMenuWithAnItem(fPanel.itemAt(Path {0, 2})));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Apply to Fill"));
}

} // namespace
