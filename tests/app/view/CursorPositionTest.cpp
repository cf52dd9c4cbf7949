/*
 * Feeds positions to the cursor read-out and checks the text and the size of its two labels. The
 * text comes from a distance format set for the whole class, so each test installs its own and
 * takes it away at the end.
 */
#include "tests/app/view/WindowTestSupport.h"

#include "app/view/QLCursorPositionViewController.h"

using namespace view_test;

TEST(CursorPositionTest, ChangeOfUnitsReformatsTheLastPosition)
{
    QLCursorPositionViewController::setDistanceFormat([](const DimUnitDS& units, float v) {
        return QStringLiteral("%1u%2").arg(v).arg(units.fPlaces);
    });
    DimUnitDS units {};
    QLCursorPositionViewController readout(units);
    ASSERT_TRUE(readout.xLabel() && readout.yLabel());
    EXPECT_EQ(readout.xLabel()->objectName(), QStringLiteral("xLabel"));
    readout.updateWithPosition(QPointF(12.5, -3));
    EXPECT_EQ(readout.xLabel()->text(), QStringLiteral("12.5u0"));
    // No new position is sent after this. The remembered -3 is formatted again with three places
    // and gives "-3u3".
    units.fPlaces = 3;
    readout.setDimUnitDS(units);
    EXPECT_EQ(readout.yLabel()->text(), QStringLiteral("-3u3"));
    QLCursorPositionViewController::setDistanceFormat(nullptr);
}

// However long the text grows, the labels are wide enough for all of it, unit included, and
// the read-out keeps its lower left corner.
TEST(CursorPositionTest, LabelsShowTheWholeTextWithItsUnit)
{
    QLCursorPositionViewController::setDistanceFormat([](const DimUnitDS&, float v) {
        return QStringLiteral("%1 mm").arg(double(v), 0, 'f', 2);
    });
    QWidget parent;
    parent.resize(800, 600);
    QLCursorPositionViewController readout {DimUnitDS {}};
    QWidget* view = readout.view();
    view->setParent(&parent);
    view->adjustSize();
    view->move(25, 500);
    parent.show();
    // Taken before the first update, so every later text, long or short, is held against the same
    // corner.
    const QPoint corner = view->geometry().bottomLeft();
    // Short, long, short: the labels have to fit after growing and again after the text shrinks.
    for (const QPointF point : {QPointF(1, 2), QPointF(-12345.67, 98765.43), QPointF(3, 4)}) {
        readout.updateWithPosition(point);
        // Lets pending layout events run, so that the geometry measured below belongs to the new
        // text.
        QCoreApplication::processEvents();
        for (QLabel* label : {readout.xLabel(), readout.yLabel()}) {
            const QString text = label->text();
            EXPECT_TRUE(text.endsWith(QStringLiteral(" mm"))) << text.toStdString();
            EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(text))
                << text.toStdString();
            EXPECT_TRUE(view->rect().contains(label->geometry())) << text.toStdString();
        }
        EXPECT_EQ(view->geometry().bottomLeft(), corner);
    }
    QLCursorPositionViewController::setDistanceFormat(nullptr);
}
