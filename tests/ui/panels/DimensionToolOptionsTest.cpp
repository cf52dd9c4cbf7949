#include "tests/app/view/WindowTestSupport.h"

#include "app/tools/creation/QLLineDimensionTool.h"
#include "app/view/DocumentWindowServices.h"
#include "app/view/QLToolsPropertiesContainerViewController.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/undo/DimensionArrowCommands.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "ui/controls/QLPSegmentedView.h"
#include "ui/panels/QLDimensionToolPropertiesViewController.h"
#include "ui/panels/QLToolOptionsPanelBackgroundView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

using namespace view_test;

namespace {

class DimensionToolOptionsTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The window's dimension commands reach the engine as the program installs them.
        fSavedEntries = DocumentCommandEntries::shared();
        DocumentCommandEntries& entries = DocumentCommandEntries::shared();
        entries.setDimensionModeType = SetDimensionModeType;
        entries.setDimensionStartArrow = SetDimensionStartArrow;
        entries.setDimensionEndArrow = SetDimensionEndArrow;
        RegisterDimensionToolPanels();
        RegisterToolOptionsBackground();
        fController = OpenWindow();
        fDoc = EngineDocumentOf(fController->globalContextDataSource());
        ASSERT_NE(fDoc, nullptr);
        fLayer = fDoc->GetActiveLayer();
        ASSERT_NE(fLayer, nullptr);
    }
    void TearDown() override
    {
        if (fController)
            fController->documentView()->setCurrentTool(nullptr);
        fTool.reset();
        WindowFixture::TearDown();
        DocumentCommandEntries::shared() = fSavedEntries;
    }
    // Makes the tool of the id the window's current one, as the tools controller does.
    template <typename Tool = QLTool> Tool* Current(int64_t id)
    {
        auto tool = std::make_shared<Tool>(fController->documentView(), fController->frame());
        tool->setToolId(id);
        fController->documentView()->setCurrentTool(tool);
        fTool = tool;
        AppKitServices::notificationCenter().post(
            QStringLiteral("DocumentToolDidChange"), tool.get());
        QCoreApplication::processEvents();
        return tool.get();
    }
    QLDimensionToolPropertiesViewController* Options() const
    {
        return dynamic_cast<QLDimensionToolPropertiesViewController*>(
            fController->toolOptionsContainer()->presentedViewController());
    }
    CQLShape* Add(CQLShape* shape, bool locked = false)
    {
        shape->SetSurfaceManager(fLayer);
        fLayer->AddShape(shape, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        shape->SetLocked(locked);
        return shape;
    }
    CQLShape* AddDimension(int start, int end, bool locked = false)
    {
        auto* dim = new CQLLineDim(65);
        dim->fPenModel.SetEndCaps(start, end);
        return Add(dim, locked);
    }
    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // One step down the pop-up's list from the keyboard, as a hand picks the next mark.
    static void Next(QComboBox* popUp)
    {
        popUp->setFocus();
        QTest::keyClick(popUp, Qt::Key_Down);
        // The event's undo group closes.
        QCoreApplication::processEvents();
    }
    UndoManager& Undo() const { return *Document()->undoManager(); }

    QLPDocumentViewController* fController = nullptr;
    CDocument* fDoc = nullptr;
    Layer* fLayer = nullptr;
    std::shared_ptr<QLTool> fTool;
    DocumentCommandEntries fSavedEntries;
};

// The linear tool's options have the mode; the diameter and angular tools only the marks; the
// centre mark none. Each choice shows the drawing's state.
TEST_F(DimensionToolOptionsTest, EachDimensionToolGetsItsOptions)
{
    fDoc->fAttributes.fDimensionMode = 2;
    fDoc->fAttributes.fDimEndMark1 = 4;
    fDoc->fAttributes.fDimEndMark2 = 7;
    Current(540);
    QLDimensionToolPropertiesViewController* options = Options();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->view()->parentWidget(), fController->topToolOptionsView());
    ASSERT_NE(options->modeSegmentedControl(), nullptr);
    EXPECT_EQ(options->modeSegmentedControl()->selectedIndex(), 2);
    EXPECT_EQ(options->startArrowPopUp()->currentIndex(), 4);
    EXPECT_EQ(options->endArrowPopUp()->currentIndex(), 7);
    EXPECT_EQ(options->startArrowPopUp()->count(), 16);
    for (int64_t id : {544, 547}) {
        SCOPED_TRACE(id);
        Current(id);
        ASSERT_NE(Options(), nullptr);
        EXPECT_EQ(Options()->modeSegmentedControl(), nullptr);
        EXPECT_EQ(Options()->endArrowPopUp()->currentIndex(), 7);
    }
    Current(546);
    EXPECT_EQ(fController->toolOptionsContainer()->presentedViewController(), nullptr);
}

// A click on a segment of the mode control reaches the window's command: the drawing keeps
// the segment as its mode and the linear tool works in it plus one (the second segment
// chains).
TEST_F(DimensionToolOptionsTest, TheModeControlsSegmentsSetTheToolsMode)
{
    auto* tool = Current<QLLineDimensionTool>(540);
    ASSERT_NE(Options(), nullptr);
    QLPSegmentedView* mode = Options()->modeSegmentedControl();
    ASSERT_EQ(mode->buttons().size(), 3);
    EXPECT_EQ(tool->dimMode(), 1);
    Click(mode->buttons().at(1));
    EXPECT_EQ(fDoc->fAttributes.fDimensionMode, 1);
    EXPECT_EQ(tool->dimMode(), 2);
    Click(mode->buttons().at(2));
    EXPECT_EQ(tool->dimMode(), 3);
    Click(mode->buttons().at(0));
    EXPECT_EQ(tool->dimMode(), 1);
    EXPECT_EQ(mode->selectedIndex(), 0);
    // The mode is a setting of the tools, not an edit.
    EXPECT_FALSE(Undo().canUndo());
}

// The marks follow what is selected: nothing sets the marks of new dimensions without undo;
// dimensions show their common mark (none when they differ) and take a new one in one step,
// locked ones left alone; a selection without an unlocked dimension disables the pop-ups.
TEST_F(DimensionToolOptionsTest, TheMarksFollowTheSelection)
{
    Current(540);
    QLDimensionToolPropertiesViewController* options = Options();
    ASSERT_NE(options, nullptr);
    QComboBox* start = options->startArrowPopUp();
    QComboBox* end = options->endArrowPopUp();

    fDoc->fAttributes.fDimEndMark1 = 6;
    options->setupControls();
    Next(start);
    EXPECT_EQ(fDoc->fAttributes.fDimEndMark1, 7);
    EXPECT_EQ(start->currentIndex(), 7);
    EXPECT_FALSE(Undo().canUndo());

    CQLShape* a = AddDimension(1, 2);
    CQLShape* b = AddDimension(3, 2);
    CQLShape* locked = AddDimension(1, 2, true);
    fLayer->SelectShape(a, false);
    fLayer->SelectShape(b, false);
    fLayer->SelectShape(locked, false);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(start->currentIndex(), -1);
    EXPECT_EQ(end->currentIndex(), 2);
    Next(end);
    EXPECT_EQ(a->fPenModel.GetEndCap2(), 3);
    EXPECT_EQ(b->fPenModel.GetEndCap2(), 3);
    EXPECT_EQ(locked->fPenModel.GetEndCap2(), 2);
    EXPECT_EQ(fDoc->fAttributes.fDimEndMark2, 6);
    EXPECT_EQ(end->currentIndex(), 3);
    EXPECT_EQ(Undo().undoCount(), 1);
    Undo().undo();
    EXPECT_EQ(a->fPenModel.GetEndCap2(), 2);
    EXPECT_EQ(b->fPenModel.GetEndCap2(), 2);
    EXPECT_EQ(end->currentIndex(), 2);

    fLayer->DeselectAll();
    auto* rect = new CQLRectangle(10);
    Add(rect);
    fLayer->SelectShape(rect, false);
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(end->isEnabled());
    fLayer->DeselectAll();
    fLayer->SelectShape(locked, false);
    EXPECT_FALSE(start->isEnabled());
    fLayer->DeselectAll();
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(start->currentIndex(), 7);
}

// A press on the empty part of the tool-options bar goes no further than the bar.
TEST_F(DimensionToolOptionsTest, APressOnTheEmptyBarStaysThere)
{
    auto* bar = dynamic_cast<QLToolOptionsPanelBackgroundView*>(fController->topToolOptionsView());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QStringLiteral("topToolOptionsView"));
    struct Counter : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            presses += event->type() == QEvent::MouseButtonPress;
            return false;
        }
    } counter;
    QWidget* above = bar->parentWidget();
    above->installEventFilter(&counter);
    Current(540);
    ASSERT_TRUE(bar->isVisible());
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 5, bar->height() / 2));
    EXPECT_EQ(counter.presses, 0);
    above->removeEventFilter(&counter);
}

} // namespace
