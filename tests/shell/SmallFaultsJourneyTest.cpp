// Smaller things a person meets in the drawing window of the assembled program: Ctrl with the
// wheel zooms about the pointer, pasting works while a panel has the keyboard, the weight and
// end-mark lists say what they hold, and a saved drawing keeps its window's place.

#include "tests/shell/JourneySupport.h"

#include "app/view/DocumentFrame.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "platform/appkit/Pasteboard.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QWheelEvent>

using namespace shell_test;

namespace {

class SmallFaultsJourneyTest : public WindowJourneyTest {
protected:
    void TearDown() override
    {
        Pasteboard::general()->clearContents();
        WindowJourneyTest::TearDown();
    }
    DocumentFrame* Frame() const
    {
        return dynamic_cast<DocumentFrame*>(fDocument->cDocument()->document()->GetFrame());
    }
    // The wheel turned one notch over the view, with the modifiers held.
    Step Wheel(QPoint at, int delta, Qt::KeyboardModifiers mods)
    {
        return [this, at, delta, mods] {
            QWheelEvent wheel(QPointF(at), QPointF(fView->mapToGlobal(at)), QPoint(),
                QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
            QApplication::sendEvent(fView, &wheel);
        };
    }
};

// Ctrl with the wheel zooms in and out about the pointer: the drawing's point under it stays
// there. The wheel alone does not zoom.
TEST_F(SmallFaultsJourneyTest, CtrlWheelZoomsAboutThePointer)
{
    DocumentFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    const QPoint at(180, 140);
    const auto under = [this, at] { return fView->convertFromWidget(QPointF(at)); };
    const float start = frame->GetZoom();

    Play({Move(fView, at), Wheel(at, 120, {})});
    EXPECT_FLOAT_EQ(frame->GetZoom(), start);

    struct WheelCase {
        int delta;
        float factor;
    };
    for (const WheelCase& c : {WheelCase {120, 2}, WheelCase {-120, 0.5f}}) {
        SCOPED_TRACE(c.delta);
        const float before = frame->GetZoom();
        const QPointF point = under();
        Play({Wheel(at, c.delta, Qt::ControlModifier)});
        EXPECT_FLOAT_EQ(frame->GetZoom(), before * c.factor);
        // The same drawing point, now at the new zoom, is still under the pointer.
        const QPointF expected = point * c.factor;
        EXPECT_NEAR(under().x(), expected.x(), 2);
        EXPECT_NEAR(under().y(), expected.y(), 2);
    }
}

// With a layer just added from the Layers panel, the button there has the keyboard: Paste is
// offered as Paste Repeatedly is, and Ctrl+V pastes into the drawing.
TEST_F(SmallFaultsJourneyTest, PasteWorksWhileTheLayersPanelHasTheKeyboard)
{
    Pasteboard::general()->clearContents();
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(200, 180)));
    ASSERT_TRUE(Choose("copy:"));

    auto* rightPanel = fWindow->findChild<QWidget*>(QStringLiteral("rightPanel"));
    ASSERT_NE(rightPanel, nullptr);
    auto* tab = rightPanel->findChild<QAbstractButton*>(QStringLiteral("LayersTabButton"));
    ASSERT_NE(tab, nullptr);
    Play({[tab] { QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center()); }});
    auto* layers = rightPanel->findChild<QWidget*>(QStringLiteral("layersPanel"));
    ASSERT_NE(layers, nullptr);
    auto* add = layers->findChild<QAbstractButton*>(QStringLiteral("addButton"));
    auto* table = layers->findChild<QTableWidget*>(QStringLiteral("tableView"));
    ASSERT_TRUE(add && table);
    Play({[add] { QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center()); }});
    CDocument* document = fDocument->cDocument()->document();
    ASSERT_EQ(document->GetLayerCount(), 2);
    Layer* added = document->GetActiveLayer();
    ASSERT_NE(added, fLayer);
    // A click on the new layer's row gives the list the keyboard.
    const QPoint row = table->visualRect(table->model()->index(1, table->columnCount() - 1)).center();
    Play({[table, row] { QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row); }});
    ASSERT_TRUE(QTest::qWaitFor([table] { return table->hasFocus(); }, 10000));

    QAction* paste = MenuAction(fWindow, QStringLiteral("paste:"));
    QAction* repeatedly = MenuAction(fWindow, QStringLiteral("pasteRepeatedly:"));
    ASSERT_TRUE(paste && repeatedly);
    EXPECT_TRUE(repeatedly->isEnabled());
    EXPECT_TRUE(paste->isEnabled());
    Play({[] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier); }});
    EXPECT_EQ(Layer::CountShapes(added), 1u);
}

// The weight list names its unit, and each end mark shows as its picture.
TEST_F(SmallFaultsJourneyTest, TheWeightAndEndMarkListsSayWhatTheyHold)
{
    auto* weight = fWindow->findChild<QComboBox*>(QStringLiteral("lineWidthComboBox"));
    ASSERT_NE(weight, nullptr);
    QLabel* label = nullptr;
    for (QLabel* l : weight->parentWidget()->findChildren<QLabel*>())
        if (l->text().startsWith(QLatin1String("Weight")))
            label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains(QLatin1String("pt")));
    EXPECT_EQ(weight->itemData(0, Qt::ToolTipRole).toString(), QStringLiteral("0.24 pt"));

    for (const char* name : {"endMarkStartPopUp", "endMarkEndPopUp"}) {
        SCOPED_TRACE(name);
        auto* marks = fWindow->findChild<QComboBox*>(QLatin1String(name));
        ASSERT_NE(marks, nullptr);
        ASSERT_GT(marks->count(), 1);
        QImage previous;
        for (int i = 1; i < marks->count(); ++i) {
            SCOPED_TRACE(i);
            const QImage picture
                = marks->itemIcon(i).pixmap(marks->iconSize()).toImage().convertToFormat(
                    QImage::Format_ARGB32);
            ASSERT_FALSE(picture.isNull());
            EXPECT_TRUE(marks->itemText(i).isEmpty());
            // Something drawn, and not the picture of the mark before.
            bool inked = false;
            for (int y = 0; y < picture.height() && !inked; ++y)
                for (int x = 0; x < picture.width() && !inked; ++x)
                    inked = qAlpha(picture.pixel(x, y)) > 0;
            EXPECT_TRUE(inked);
            EXPECT_NE(picture, previous);
            previous = picture;
        }
    }
}

// Saving writes where the window's content is now, for the drawing to open there again.
TEST_F(SmallFaultsJourneyTest, SavingKeepsTheWindowsFrame)
{
    const QString path = WriteDrawing(Temp(QStringLiteral("placed.ql70")));
    std::shared_ptr<PlatformDocument> opened;
    Shell().documents()->openDocumentWithContentsOfURL(QUrl::fromLocalFile(path), true,
        [&opened](std::shared_ptr<PlatformDocument> document, bool, const PlatformDocumentError&) {
            opened = document;
        });
    ASSERT_TRUE(QTest::qWaitFor([&opened] { return opened != nullptr; }, 10000));
    auto* drawing = dynamic_cast<QLDocument*>(opened.get());
    QMainWindow* window = WindowOf(drawing);
    QLDocumentScreenView* view = DrawingViewOf(drawing);
    ASSERT_TRUE(window && view);
    const QRect moved(140, 90, 900, 640);
    window->setGeometry(moved);
    ASSERT_TRUE(QTest::qWaitFor([window, moved] { return window->geometry() == moved; }, 10000));
    Play({[window] { window->activateWindow(); }, [view] { view->setFocus(); }});
    Play(DrawRectangle(view, QPoint(120, 120), QPoint(200, 180)));
    QAction* save = MenuAction(window, QStringLiteral("saveDocument:"));
    ASSERT_TRUE(save && save->isEnabled());
    Play({[save] { save->trigger(); }});
    ASSERT_FALSE(drawing->isDocumentEdited());

    std::shared_ptr<QLDocument> reread = QLDocument::make();
    PlatformDocumentError error;
    ASSERT_TRUE(reread->readFromURL(
        QUrl::fromLocalFile(path), QStringLiteral("Quillon Document"), &error));
    const int16_t* w = reread->cDocument()->document()->fWindowFrame; // top, left, bottom, right
    const QRect frame = window->geometry();
    EXPECT_EQ(w[0], frame.top());
    EXPECT_EQ(w[1], frame.left());
    EXPECT_EQ(w[2], frame.bottom() + 1);
    EXPECT_EQ(w[3], frame.right() + 1);
    reread->close();
}

} // namespace
