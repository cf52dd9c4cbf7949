// A layer's eye in the Layers tab of the assembled program: each click steps the layer on from
// shown to grayed to hidden, a hidden layer leaves no pixel in the drawing, and the eyes and
// dots say what a click does.

#include "tests/shell/JourneySupport.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "ui/panels/QLPLayerActivateRowView.h"
#include "ui/panels/QLPLayerVisibilityRowView.h"
#include "ui/panels/QLPPanelLayersTableView.h"
#include "ui/panels/QLPPanelLayersViewController.h"
#include "ui/controls/QLPToggleButton.h"

#include <QAbstractButton>
#include <QImage>

using namespace shell_test;

namespace {

class LayerVisibilityJourneyTest : public WindowJourneyTest {
protected:
    static Step Click(QWidget* w)
    {
        return [w] { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); };
    }
    QImage Drawing(const QRect& area) const { return fView->grab(area).toImage(); }
};

TEST_F(LayerVisibilityJourneyTest, TheEyeGraysThenHidesTheLayer)
{
    const QRect area(100, 100, 160, 130);
    const QImage empty = Drawing(area);
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(220, 190)));
    ASSERT_EQ(TopLevelShapes().size(), 1u);
    Layer* first = fLayer;

    auto* rightPanel = fWindow->findChild<QWidget*>(QStringLiteral("rightPanel"));
    ASSERT_NE(rightPanel, nullptr);
    auto* tab = rightPanel->findChild<QAbstractButton*>(QStringLiteral("LayersTabButton"));
    ASSERT_NE(tab, nullptr);
    Play({Click(tab)});
    auto* panel = rightPanel->findChild<QWidget*>(QStringLiteral("layersPanel"));
    ASSERT_NE(panel, nullptr);
    auto* table = panel->findChild<QLPPanelLayersTableView*>(QStringLiteral("tableView"));
    auto* add = panel->findChild<QAbstractButton*>(QStringLiteral("addButton"));
    ASSERT_TRUE(table && add);
    // A second layer, which becomes the active one.
    Play({Click(add)});
    CDocument* document = fDocument->cDocument()->document();
    ASSERT_EQ(document->GetLayerCount(), 2);
    ASSERT_NE(document->GetActiveLayer(), first);
    Play({Letter(fView, 'v')});

    const auto eye = [table](int row) {
        auto* cell = qobject_cast<QLPLayerVisibilityRowView*>(
            table->cellWidget(row, QLPPanelLayersViewController::kVisibilityColumn));
        return cell ? cell->layerVisibilityButton() : nullptr;
    };
    QAbstractButton* firstEye = eye(0);
    QAbstractButton* activeEye = eye(1);
    ASSERT_TRUE(firstEye && activeEye);

    // The active layer's eye cannot be used, and says so.
    EXPECT_FALSE(activeEye->isEnabled());
    EXPECT_TRUE(activeEye->toolTip().contains(QStringLiteral("active layer is always shown")));
    auto* activeDot = qobject_cast<QLPLayerActivateRowView*>(
        table->cellWidget(0, QLPPanelLayersViewController::kActivateColumn));
    ASSERT_NE(activeDot, nullptr);
    EXPECT_TRUE(activeDot->layerActivateButton()->toolTip().contains(QStringLiteral("active layer")));

    struct EyeCase {
        const char* tip; // of the eye before the click
        bool drawn; // after it
    };
    for (const EyeCase& s : {EyeCase {"Shown", true}, EyeCase {"Grayed", false}}) {
        SCOPED_TRACE(s.tip);
        EXPECT_TRUE(firstEye->toolTip().startsWith(QLatin1String(s.tip)))
            << firstEye->toolTip().toStdString();
        Play({Click(firstEye)});
        firstEye = eye(0);
        ASSERT_NE(firstEye, nullptr);
        // Grayed, the outline is still drawn; hidden, the drawing is as it was before.
        EXPECT_EQ(Drawing(area) != empty, s.drawn);
    }
    EXPECT_TRUE(firstEye->toolTip().startsWith(QLatin1String("Hidden")));
    EXPECT_FALSE(first->GetFlags() & Layer::kVisibleFlag);
}

} // namespace
