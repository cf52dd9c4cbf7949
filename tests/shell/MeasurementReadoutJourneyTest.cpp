#include "tests/shell/JourneySupport.h"

#include "app/view/QLCDocument.h"
#include "engine/dimensions/MeasurementParsing.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"

#include <QLabel>

#include <cmath>

using namespace shell_test;

namespace {

class MeasurementReadoutJourneyTest : public JourneyTest { };

// In a feet-and-inch drawing the cursor read-out shows inches and a fraction, not decimal
// inches.
TEST_F(MeasurementReadoutJourneyTest, FeetAndInchDrawingShowsFractionsAtTheCursor)
{
    // A later launch with the cursor read-out on, as the preferences may have it.
    StorePreferences(
        {{QStringLiteral("fWindowAtStartup"), 2}, {QStringLiteral("fShowCursorPos"), true}}, {},
        {{QStringLiteral("FirstLaunch"), true}});
    Shell().launch({});
    ASSERT_FALSE(Shell().documents()->documents().empty());
    auto* document = dynamic_cast<QLDocument*>(Shell().documents()->documents().front().get());
    ASSERT_NE(document, nullptr);
    QMainWindow* window = WindowOf(document);
    QLDocumentScreenView* view = DrawingViewOf(document);
    ASSERT_NE(view, nullptr);
    window->show();
    window->activateWindow();
    view->setFocus();
    CDocument* drawing = document->cDocument()->document();
    CDocument::SetDimensionUnits(drawing, kUnitFeetFractionalInches, 2, false);
    QLabel* x = window->findChild<QLabel*>(QStringLiteral("xLabel"));
    ASSERT_NE(x, nullptr);
    QLabel* y = window->findChild<QLabel*>(QStringLiteral("yLabel"));
    ASSERT_NE(y, nullptr);
    Play({Move(view, QPoint(150, 150)), Move(view, QPoint(400, 300))});
    for (QLabel* label : {x, y}) {
        const QString text = label->text();
        SCOPED_TRACE(text.toStdString());
        // Under a foot: whole inches and a fraction, such as 9-9/32".
        EXPECT_TRUE(text.contains(QLatin1Char('/')));
        EXPECT_TRUE(text.endsWith(QLatin1Char('"')));
        EXPECT_FALSE(text.contains(QLatin1Char('.')));
    }

    // The read-out follows the pointer at the drawing's scale: two view widths of one inch
    // apart (at full size) read two inches apart.
    const DimUnitDS units = drawing->GetDimUnitDS();
    ASSERT_GT(units.fConversionTimesFraction, 0);
    const int inch = int(std::lround(units.fConversionTimesFraction));
    const auto readX = [x, &units] {
        return ParseDistanceString(x->text().toUtf8().constData(), units) / kModelUnitsPerInch;
    };
    Play({Move(view, QPoint(100, 300)), Move(view, QPoint(101, 300))});
    const double from = readX();
    Play({Move(view, QPoint(101 + 2 * inch, 300))});
    EXPECT_NEAR(readX() - from, 2.0, 1.0 / 32) << qPrintable(x->text());
}

} // namespace
