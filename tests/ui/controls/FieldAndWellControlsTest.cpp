/*
 * Checks four small controls through their public calls: text cell geometry, colour well painting,
 * forwarding of mouse moves from a field editor to another widget, and a tab page that writes its
 * own tab title. Geometry is compared as exact rectangles, while the mouse test needs a shown
 * window because it compares global positions.
 */
#include "ui/controls/QLColorWell.h"
#include "ui/controls/QLContrastTextFieldCell.h"
#include "ui/controls/QLLocalizedTabViewItem.h"
#include "ui/controls/QLMouseMoveEventsPassingFieldEditor.h"

#include "platform/appkit/Appearance.h"

#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Remembers the last mouse movement it was sent.
class MoveRecorder : public QWidget {
public:
    // Stays empty until a move arrives, so a test can tell no event from a move to (0, 0).
    std::optional<QPointF> last;

protected:
    void mouseMoveEvent(QMouseEvent* event) override { last = event->position(); }
};

} // namespace

TEST(ContrastTextFieldCell, InsetsItsTextByTenOrFiveAndMovesItDown)
{
    QLContrastTextFieldCell cell;
    EXPECT_EQ(cell.inset(), 10);
    EXPECT_EQ(cell.cornerRadius(), 3);
    EXPECT_EQ(cell.verticalOffset(), 3);
    const QRectF frame(0, 0, 100, 22);
    // The frame is moved down by 3 but keeps its height: large insets give (10, 3, 80, 22) and
    // small ones (5, 3, 90, 22).
    for (const auto& [small, side] : {std::pair {false, 10.0}, std::pair {true, 5.0}}) {
        cell.setUseSmallTextInsets(small);
        EXPECT_EQ(cell.interiorFrame(frame), QRectF(side, 3, 100 - 2 * side, 22)) << small;
        EXPECT_EQ(cell.textMargins().left(), int(side));
    }
    // The background lies half a unit inside the focus ring mask on each side, so its width is 95
    // against 96.
    EXPECT_EQ(cell.backgroundPath(frame).boundingRect(), QRectF(2.5, 0.5, 95, 21));
    EXPECT_EQ(cell.focusRingMaskPath(frame).boundingRect(), QRectF(2, 0, 96, 22));
}

TEST(ColorWell, BorderFollowsTheAppearanceAtOnce)
{
    QLColorWell well;
    well.setPalette(Appearance().lightPalette());
    EXPECT_EQ(well.borderColor(), QColor(0, 0, 0, 51));
    well.setPalette(Appearance().darkPalette());
    EXPECT_EQ(well.borderColor(), QColor(255, 255, 255, 51));
    // Only the inside is drawn, over the whole bounds.
    well.setColor(QColor(10, 200, 30));
    const QImage image = well.grab().toImage();
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(10, 200, 30));
}

TEST(MouseMoveEventsPassingFieldEditor, HandsMovementsToItsDelegate)
{
    QWidget window;
    window.resize(300, 200);
    // The window owns both heap widgets and deletes them when it leaves scope.
    auto* view = new MoveRecorder;
    view->setParent(&window);
    view->setGeometry(0, 0, 300, 200);
    view->setMouseTracking(true);
    auto* editor = new QLMouseMoveEventsPassingFieldEditor(&window);
    editor->setGeometry(50, 40, 100, 30);
    EXPECT_FALSE(editor->mouseEventsDelegate());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));

    const auto move = [editor](QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, editor->viewport()->mapToGlobal(at), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers before it returns, so the recorder can be read straight after a move.
        QCoreApplication::sendEvent(editor->viewport(), &event);
    };
    move(QPoint(10, 5));
    EXPECT_FALSE(view->last);
    editor->setMouseEventsDelegate(view);
    move(QPoint(12, 6));
    ASSERT_TRUE(view->last);
    // The same place, in the view's coordinates.
    EXPECT_EQ(view->mapToGlobal(view->last->toPoint()), editor->viewport()->mapToGlobal(QPoint(12, 6)));
}

TEST(LocalizedTabViewItem, TakesItsTranslatedLabelIntoTheTab)
{
    QTabWidget tabs;
    auto* page = new QLLocalizedTabViewItem(QStringLiteral("general"));
    // The tab starts with empty text, so the title checked below must come from the page.
    tabs.addTab(page, QString());
    page->setLabel(QStringLiteral("General"));
    page->awakeFromNib();
    // Without a translation the label stays itself.
    EXPECT_EQ(page->label(), QStringLiteral("General"));
    EXPECT_EQ(tabs.tabText(0), QStringLiteral("General"));
}
