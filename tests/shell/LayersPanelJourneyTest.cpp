#include "tests/shell/JourneySupport.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/LayerHelpers.h"
#include "ui/panels/QLPPanelLayersViewController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

using namespace shell_test;

namespace {

class LayersPanelJourneyTest : public WindowJourneyTest {
protected:
    static Step Click(QWidget* w, QPoint at)
    {
        return [w, at] { QTest::mouseClick(w, Qt::LeftButton, {}, at); };
    }
    static Step TypeIntoFocus(const QString& text)
    {
        return [text] {
            if (QWidget* focus = QApplication::focusWidget())
                QTest::keyClicks(focus, text);
        };
    }
    static Step KeyIntoFocus(Qt::Key key)
    {
        return [key] {
            if (QWidget* focus = QApplication::focusWidget())
                QTest::keyClick(focus, key);
        };
    }
};

// The Layers tab of the right panel: a click on its add button adds a layer, a double-click on
// the new row's name, typing and Return rename it, and Undo in the Edit menu names it back.
TEST_F(LayersPanelJourneyTest, AddRenameByTypingAndUndo)
{
    auto* rightPanel = fWindow->findChild<QWidget*>(QStringLiteral("rightPanel"));
    ASSERT_NE(rightPanel, nullptr);
    auto* tabButton = rightPanel->findChild<QAbstractButton*>(QStringLiteral("LayersTabButton"));
    ASSERT_NE(tabButton, nullptr);
    Play({Click(tabButton, tabButton->rect().center())});

    auto* panel = rightPanel->findChild<QWidget*>(QStringLiteral("layersPanel"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    auto* table = panel->findChild<QLPPanelLayersTableView*>(QStringLiteral("tableView"));
    auto* add = panel->findChild<QAbstractButton*>(QStringLiteral("addButton"));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(add, nullptr);
    CDocument* document = fDocument->cDocument()->document();
    ASSERT_EQ(table->rowCount(), document->GetLayerCount());
    const std::string added = MakeUniqueLayerName("Layer-%d", document);

    Play({Click(add, add->rect().center())});
    ASSERT_EQ(document->GetLayerCount(), 2);
    ASSERT_EQ(table->rowCount(), 2);
    Layer* layer = document->GetActiveLayer();
    ASSERT_EQ(layer, document->GetLastLayer());
    EXPECT_EQ(layer->GetName(), added);

    auto* nameCell = qobject_cast<QLPLayerNameRowView*>(
        table->cellWidget(1, QLPPanelLayersViewController::kNameColumn));
    ASSERT_NE(nameCell, nullptr);
    EXPECT_EQ(nameCell->layerNameTextField()->text(), QString::fromStdString(added));
    QWidget* viewport = table->viewport();
    const QPoint name = nameCell->geometry().center();
    Play({Press(viewport, name), Release(viewport, name), DoubleClick(viewport, name),
        TypeIntoFocus(QStringLiteral("Walls")), KeyIntoFocus(Qt::Key_Return)});
    EXPECT_EQ(layer->GetName(), "Walls");
    EXPECT_EQ(nameCell->layerNameTextField()->text(), "Walls");
    EXPECT_FALSE(nameCell->isEditing());

    QAction* undo = MenuAction(fWindow, QStringLiteral("undo:"));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text(), "Undo Rename Layer");
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(layer->GetName(), added);
    EXPECT_EQ(nameCell->layerNameTextField()->text(), QString::fromStdString(added));
}

} // namespace
