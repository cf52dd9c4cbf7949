// Walls drawn in the assembled program: the wall family's variants keep or close their outline,
// and the wall's width does not depend on which metric unit the drawing uses.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLTool.h"
#include "engine/document/CDocument.h"
#include "engine/shapes/CQLWall.h"
#include "platform/appkit/Clock.h"
#include "platform/appkit/ManualDelayedCalls.h"
#include "platform/appkit/QtModalRunner.h"
#include "ui/controls/QLPDropDownButton.h"
#include "ui/controls/QLPDropDownItemView.h"
#include "ui/panels/QLPPalettesManager.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace shell_test;

namespace {

class WallJourneyTest : public WindowJourneyTest {
protected:
    void SetUp() override
    {
        WindowJourneyTest::SetUp();
        QLPPalettesManager::shared().setPalettesDisplay(false);
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowJourneyTest::TearDown();
    }

    CQLWall* OnlyWall() const
    {
        const std::vector<CQLShape*> shapes = TopLevelShapes();
        return shapes.size() == 1 ? dynamic_cast<CQLWall*>(shapes.front()) : nullptr;
    }

    // The real runner, for the Set Scale/Units sheet.
    QtModalRunner fRunner;
    ScopedService<ModalRunner> fRunnerGuard {&AppKitServices::setModalRunner, &fRunner};
};

struct VariantCase {
    int toolId;
    const char* title;
    bool closed;
};

// Held open, the parallel-lines button lists the wall variants; the chosen one, drawn through
// four points and ended by a double-click, keeps every segment open, or closes the outline
// back to the first point.
TEST_F(WallJourneyTest, OpenVariantsKeepEverySegmentAndPolygonsClose)
{
    FakeClock clock;
    ManualDelayedCalls calls {clock};
    ScopedService<DelayedCalls> callsGuard(&AppKitServices::setDelayedCalls, &calls);
    auto* panel = fWindow->findChild<QWidget*>(QStringLiteral("leftPanelView"));
    ASSERT_NE(panel, nullptr);
    auto* family = panel->findChild<QLPDropDownButton*>(QStringLiteral("parallellines"));
    ASSERT_NE(family, nullptr);

    for (const VariantCase& c :
        {VariantCase {-432, "Wall", false}, VariantCase {-433, "Wall Polygon", true}}) {
        SCOPED_TRACE(c.title);
        QLPDropDownItemView* row = nullptr;
        for (QLPDropDownItemView* item : family->dropDownContainerView()->items())
            if (item->tag() == c.toolId)
                row = item;
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->textLabel()->text(), QLatin1String(c.title));
        const auto onRow = [family, row] {
            return family->mapFromGlobal(row->mapToGlobal(row->rect().center()));
        };
        const QPoint centre = family->rect().center();
        Play({Move(family, centre), Press(family, centre), [&] { calls.advance(0.5); },
            [&] { QTest::mouseMove(family, onRow()); },
            [&] { QTest::mouseRelease(family, Qt::LeftButton, {}, onRow()); }});
        ASSERT_NE(fView->currentTool(), nullptr);
        ASSERT_EQ(fView->currentTool()->toolId(), c.toolId);

        QWidget* v = fView;
        const QPoint a(150, 150), b(300, 150), m(300, 280), d(180, 300);
        Play({Move(v, a), Press(v, a), Move(v, QPoint(220, 150)), Move(v, b), Release(v, b),
            Move(v, QPoint(300, 220)), Move(v, m), Press(v, m), Release(v, m),
            Move(v, QPoint(240, 290)), Move(v, d), Press(v, d), Release(v, d), DoubleClick(v, d),
            Key(v, Qt::Key_Escape)});
        CQLWall* wall = OnlyWall();
        ASSERT_NE(wall, nullptr);
        // Four corners; three segments when open, a fourth back to the start when closed.
        EXPECT_EQ(wall->GetNodeCount(), 4);
        EXPECT_EQ(wall->fSegments.size(), c.closed ? 4u : 3u);
        Play({Letter(v, 'v')});
        Choose("selectAll:"); // disabled when all is selected already
        Play({Key(v, Qt::Key_Delete)});
        ASSERT_TRUE(TopLevelShapes().empty());
    }
}

// The same default thickness gives the same wall in millimetres, centimetres, decimetres and
// metres, and the wall's section shows its thickness.
TEST_F(WallJourneyTest, TheWidthIsTheSameInEveryMetricUnit)
{
    QtModalRunner& runner = fRunner;
    QWidget* v = fView;
    CDocument* document = fDocument->cDocument()->document();
    std::vector<double> widths;
    // Units are chosen from the Set Scale/Units sheet, opened by the drawing's right click.
    for (int unit = 0; unit < 4; ++unit) {
        SCOPED_TRACE(unit);
        Play({[&] { QTest::mousePress(v, Qt::RightButton, {}, QPoint(420, 420)); },
            [&] { QTest::mouseRelease(v, Qt::RightButton, {}, QPoint(420, 420)); },
            [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_NE(menu, nullptr);
                for (QAction* action : menu->actions())
                    if (action->text() == QLatin1String("Set Scale/Units..."))
                        QTest::mouseClick(
                            menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            },
            [&] {
                QWidget* sheet = runner.attachedSheet(fWindow);
                ASSERT_NE(sheet, nullptr);
                auto* kind = sheet->findChild<QComboBox*>(QStringLiteral("unitTypePopUp"));
                auto* units = sheet->findChild<QComboBox*>(QStringLiteral("metricUnitsPopUp"));
                ASSERT_TRUE(kind && units);
                if (kind->currentIndex() != 1) {
                    kind->setFocus();
                    QTest::keyClick(kind, Qt::Key_Down);
                }
                ASSERT_EQ(kind->currentIndex(), 1); // metric
                units->setFocus();
                QTest::keyClick(units, Qt::Key_Home);
                for (int i = 0; i < unit; ++i)
                    QTest::keyClick(units, Qt::Key_Down);
                ASSERT_EQ(units->currentIndex(), unit);
                QTest::mouseClick(
                    sheet->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
            },
            [] {}});
        ASSERT_EQ(runner.attachedSheet(fWindow), nullptr);
        ASSERT_EQ(document->GetUnits(), unit);

        std::vector<Step> steps {Letter(v, 'w')};
        Append(steps, Drag(v, QPoint(120, 200), QPoint(320, 200)));
        Play(std::move(steps));
        CQLWall* wall = OnlyWall();
        ASSERT_NE(wall, nullptr);
        widths.push_back(wall->fParallelAttr.fWidth);
        auto* options = fWindow->findChild<QWidget*>(QStringLiteral("topToolOptionsView"));
        auto* section
            = fWindow->findChild<QWidget*>(QStringLiteral("parallelLinesPanelContainerView"));
        ASSERT_TRUE(options && section);
        auto* optionsField = options->findChild<QLineEdit*>(QStringLiteral("thicknessTextField"));
        auto* wallField = section->findChild<QLineEdit*>(QStringLiteral("thicknessTextField"));
        ASSERT_TRUE(optionsField && wallField);
        EXPECT_FALSE(wallField->text().isEmpty());
        EXPECT_FALSE(optionsField->text().isEmpty());

        Play({Letter(v, 'v')});
        Choose("selectAll:"); // disabled when all is selected already
        Play({Key(v, Qt::Key_Delete)});
        ASSERT_TRUE(TopLevelShapes().empty());
    }
    for (double width : widths)
        EXPECT_DOUBLE_EQ(width, widths.front());
}

} // namespace
