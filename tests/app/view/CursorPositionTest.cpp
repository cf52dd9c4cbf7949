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
    units.fPlaces = 3;
    readout.setDimUnitDS(units);
    EXPECT_EQ(readout.yLabel()->text(), QStringLiteral("-3u3"));
    QLCursorPositionViewController::setDistanceFormat(nullptr);
}
