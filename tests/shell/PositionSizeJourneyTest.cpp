#include "tests/shell/JourneySupport.h"

#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "app/view/QLTool.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLShape.h"
#include "ui/panels/QLPResizePanelViewController.h"

#include <QLineEdit>
#include <QPushButton>

using namespace shell_test;

namespace {

class PositionSizeJourneyTest : public WindowJourneyTest {
protected:
    // The position and size panel of the window's right panel, once a selection shows it.
    QLPResizePanelViewController* Panel() const
    {
        auto* windowController = dynamic_cast<QLPDocumentWindowController*>(
            fDocument->windowControllers().front().get());
        if (!windowController || !windowController->documentViewController())
            return nullptr;
        return windowController->documentViewController()
            ->findChild<QLPResizePanelViewController*>();
    }
    QPointer<QLPResizePanelViewController> fPanel;
};

double Width(CQLShape* shape)
{
    return CoordPointDistance(shape->GetShapePoint(0), shape->GetShapePoint(1));
}

// A rectangle drawn with the mouse gets the width typed into the panel, and Undo takes it back.
TEST_F(PositionSizeJourneyTest, ATypedWidthResizesTheDrawnRectangle)
{
    const uint64_t before = Layer::CountShapes(fLayer);
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(220, 180)));
    ASSERT_EQ(Layer::CountShapes(fLayer), before + 1);
    fPanel = Panel();
    ASSERT_NE(fPanel, nullptr);
    ASSERT_TRUE(fPanel->view()->isVisible());
    ASSERT_EQ(fLayer->GetSelectionCount(), 1u);
    CQLShape* rect = fLayer->GetSelection()[0];
    const double drawn = Width(rect);
    ASSERT_TRUE(fPanel->singleObjectSelected());

    auto* field = fPanel->view()->findChild<QLineEdit*>(QStringLiteral("parametersField1"));
    auto* apply = fPanel->view()->findChild<QPushButton*>(QStringLiteral("applyButton"));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(apply, nullptr);
    // Twice the drawn width, written as the panel writes lengths.
    const QString typed = fPanel->distanceFormatter().stringForObjectValue(2 * drawn);
    double wanted = 0;
    ASSERT_TRUE(fPanel->distanceFormatter().getObjectValue(&wanted, typed));
    Play({[field] { QTest::mouseClick(field, Qt::LeftButton); },
        Key(field, Qt::Key_A, Qt::ControlModifier),
        [field, typed] { QTest::keyClicks(field, typed); }, Key(field, Qt::Key_Return),
        [apply] { QTest::mouseClick(apply, Qt::LeftButton); }});
    EXPECT_NEAR(Width(rect), wanted, 1e-2);
    EXPECT_GT(Width(rect), drawn * 1.5);

    QAction* undo = MenuAction(fWindow, QStringLiteral("undo:"));
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    Settle();
    EXPECT_NEAR(Width(rect), drawn, 1e-2);
}

// The reference point button picks a corner with the resize-point tool; the width then grows
// from that corner and the opposite side stays.
TEST_F(PositionSizeJourneyTest, APickedCornerIsWhereTheWidthGrows)
{
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(220, 180)));
    ASSERT_EQ(fLayer->GetSelectionCount(), 1u);
    fPanel = Panel();
    ASSERT_NE(fPanel, nullptr);
    CQLShape* rect = fLayer->GetSelection()[0];
    const CoordRect box = rect->ComputeExtents();
    QPushButton* pick = fPanel->selectPointButton();
    Play({[pick] { QTest::mouseClick(pick, Qt::LeftButton); }});
    ASSERT_NE(fView->currentTool(), nullptr);
    EXPECT_EQ(fView->currentTool()->toolType(), 7);
    EXPECT_TRUE(pick->isChecked());

    std::vector<Step> click {Move(fView, QPoint(120, 120)), Press(fView, QPoint(120, 120)),
        Release(fView, QPoint(120, 120))};
    Play(std::move(click));
    EXPECT_NE(fPanel->handleID(), -1);
    EXPECT_FALSE(pick->isChecked());
    EXPECT_NE(fView->currentTool()->toolType(), 7);

    fPanel->setParametersValue1(Width(rect) + 40);
    QPushButton* apply = fPanel->applyButton();
    Play({[apply] { QTest::mouseClick(apply, Qt::LeftButton); }});
    const CoordRect after = rect->ComputeExtents();
    EXPECT_NEAR(after.right, box.right, 1e-2);
    EXPECT_NEAR(after.left, box.left - 40, 1e-2);
    EXPECT_EQ(fPanel->handleID(), -1);
}

} // namespace
