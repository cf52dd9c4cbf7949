#include "tests/app/view/WindowTestSupport.h"

#include "app/view/QLModelNotificationsObservingViewController.h"
#include "app/view/QLPPropertiesDataSource.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/undo/ParallelAttributesUndoInfo.h"
#include "platform/appkit/AnimationTiming.h"
#include "platform/appkit/LayoutConstraint.h"
#include "platform/foundation/UndoManager.h"
#include "ui/controls/QLPSegmentedView.h"
#include "ui/panels/QLParallelLinePropertiesViewController.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QStyle>
#include <QToolButton>

using namespace view_test;

namespace {

class Reports : public QLPPropertiesDataSource {
public:
    void controllerHasActiveOptionsWithController(ViewController*, bool value) override
    {
        fLast = value;
    }
    std::optional<bool> fLast;
};

class ParallelLineOptionsTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        fController = OpenWindow();
        fDoc = EngineDocumentOf(fController->globalContextDataSource());
        ASSERT_NE(fDoc, nullptr);
    }
    std::unique_ptr<QLParallelLinePropertiesViewController> Make(QLPPropertiesDataSource* source)
    {
        auto panel = std::make_unique<QLParallelLinePropertiesViewController>();
        panel->setPropertiesDataSource(source);
        panel->view()->show();
        panel->setGlobalContextDataSource(fController->globalContextDataSource());
        return panel;
    }
    void SetDefaultWidth(double width)
    {
        ParallelAttr attributes = fDoc->GetParallelAttr();
        attributes.fWidth = width;
        ParallelAttributesUndoInfo(fDoc, attributes).Do();
    }
    static void Enter(QLParallelLinePropertiesViewController& panel, const QString& text)
    {
        panel.thicknessTextField()->setText(text);
        panel.controlTextDidEndEditing();
    }

    QLPDocumentViewController* fController = nullptr;
    CDocument* fDoc = nullptr;
};

// At a layer scale whose factor fD / fN is 4 the default width shows and is entered four
// times larger; an unchanged value records nothing.
TEST_F(ParallelLineOptionsTest, ToolOptionsShowTheDefaultWidthAtTheLayerScale)
{
    ASSERT_TRUE(fDoc->GetActiveLayer()->SetScaleAndNotify(LongRatio {1, 4}));
    SetDefaultWidth(2);
    auto panel = Make(nullptr);
    EXPECT_DOUBLE_EQ(*panel->valueForPropertyType(3), 8);
    const QString shown = panel->thicknessTextField()->text();
    EXPECT_FALSE(shown.isEmpty());
    std::shared_ptr<UndoManager> undo = Document()->undoManager();
    const int before = undo->undoCount();
    Enter(*panel, shown);
    EXPECT_EQ(undo->undoCount(), before);
    QLDistanceFormatter formatter;
    formatter.setDimUnitDS(fDoc->GetDimUnitDS());
    const QString typed = formatter.stringForObjectValue(12.0);
    double entered = 0;
    ASSERT_TRUE(formatter.getObjectValue(&entered, typed));
    Enter(*panel, typed);
    EXPECT_NEAR(fDoc->GetParallelAttr().fWidth, entered / 4, 1e-5);
    EXPECT_NEAR(fDoc->GetParallelAttr().fWidth, 3, 0.1);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Parallel Attributes"));
    // The segments follow the attributes: alignment value v shows as segment 3 - v.
    ParallelAttr attributes = fDoc->GetParallelAttr();
    attributes.fAlignment = 1;
    attributes.fEndCaps = 3;
    ParallelAttributesUndoInfo(fDoc, attributes).Do();
    EXPECT_EQ(panel->alignmentSegmentedControl()->selectedIndex(), 2);
    EXPECT_EQ(panel->endCapsSegmentedControl()->selectedIndex(), 3);
    panel->cornerSegmentedControl()->buttonAction(panel->cornerSegmentedControl()->buttons().at(1));
    EXPECT_EQ(fDoc->GetParallelAttr().fCorner, 1);
}

// The limit comes from the measured screen; an unmeasured one accepts no width instead of
// dividing by zero.
TEST_F(ParallelLineOptionsTest, TheLimitFollowsTheScreenAndRefusesAZeroResolution)
{
    auto panel = Make(nullptr);
    EXPECT_NEAR(panel->maxValue(), 65024.0 / GetLaunchScreenValues().ScreenResolution, 1e-9);
    SetDefaultWidth(2);
    GetLaunchScreenValues().ScreenResolution = 0;
    EXPECT_EQ(panel->maxValue(), 0);
    QLDistanceFormatter formatter;
    formatter.setDimUnitDS(fDoc->GetDimUnitDS());
    Enter(*panel, formatter.stringForObjectValue(5.0));
    EXPECT_DOUBLE_EQ(fDoc->GetParallelAttr().fWidth, 2);
}

// The range is the active layer's: its metric units give the metric screen limit, and a
// layer that hides metric unit names shows the bounds as plain numbers, as its dimensions do.
TEST_F(ParallelLineOptionsTest, TheRangeFollowsTheActiveLayersUnitsAndDisplay)
{
    CDocument::SetDimensionUnits(fDoc, kUnitMillimetres, 2, true);
    fDoc->fAttributes.fHideMetricUnits = 0;
    auto panel = Make(nullptr);
    EXPECT_NEAR(panel->maxValue(),
        65024.0 / (double(GetLaunchScreenValues().MetricResolution) * 2.54), 1e-9);
    EXPECT_TRUE(panel->rangeLabel()->text().contains(QStringLiteral("mm")))
        << panel->rangeLabel()->text().toStdString();
    fDoc->fAttributes.fHideMetricUnits = 1;
    panel->setupControls();
    const QString range = panel->rangeLabel()->text();
    EXPECT_FALSE(range.contains(QStringLiteral("mm"))) << range.toStdString();
    EXPECT_TRUE(range.startsWith(QStringLiteral("(0"))) << range.toStdString();
}

// With walls to edit a zero thickness raises "Formatting Error"; "Discard Change" shows the
// current thickness again. Without walls the section reports nothing to show.
TEST_F(ParallelLineOptionsTest, SelectionModeRefusesZeroWithASheet)
{
    Reports reports;
    auto panel = Make(&reports);
    EXPECT_EQ(reports.fLast, std::optional<bool>(false));
    panel->thicknessTextField()->setText(QStringLiteral("0"));
    fAlerts.answer(QStringLiteral("Discard Change"));
    panel->controlTextDidEndEditing();
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.alerts().back().alert.messageText, QStringLiteral("Formatting Error"));
    EXPECT_EQ(fAlerts.alerts().back().alert.informativeText,
        QStringLiteral("Please provide a valid value."));
    EXPECT_EQ(fAlerts.alerts().back().alert.buttons,
        (QStringList {QStringLiteral("OK"), QStringLiteral("Discard Change")}));
    EXPECT_TRUE(fAlerts.alerts().back().sheet);
    EXPECT_TRUE(panel->thicknessTextField()->text().isEmpty());
}

// The side panel's section closes to a 15-point strip and opens to 351 points with its
// disclosure; at real speed the height eases there rather than jumping. The tool-options strip
// has no disclosure.
TEST_F(ParallelLineOptionsTest, TheSectionOpensAndClosesAnimated)
{
    EXPECT_EQ(Make(nullptr)->disclosureButton(), nullptr);
    QLParallelLinePropertiesViewController panel(nullptr, true);
    QToolButton* disclosure = panel.disclosureButton();
    LayoutConstraint* height = panel.expandContentConstraint();
    ASSERT_NE(disclosure, nullptr);
    ASSERT_NE(height, nullptr);
    QWidget* content = height->firstItem();
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->isAncestorOf(panel.thicknessTextField()));
    EXPECT_TRUE(disclosure->isChecked());
    EXPECT_EQ(content->maximumHeight(), 351);

    disclosure->click();
    EXPECT_FALSE(disclosure->isChecked());
    EXPECT_DOUBLE_EQ(height->constant(), 15);
    EXPECT_EQ(content->maximumHeight(), 15);
    disclosure->click();
    EXPECT_DOUBLE_EQ(height->constant(), 351);

    const double scale = AnimationTiming::scale();
    AnimationTiming::setScale(1.0);
    disclosure->click();
    const auto animations = height->findChildren<QPropertyAnimation*>();
    AnimationTiming::setScale(scale);
    ASSERT_EQ(animations.size(), 1);
    EXPECT_DOUBLE_EQ(height->constant(), 351);
    EXPECT_EQ(animations.front()->endValue().toDouble(), 15);
    EXPECT_GT(animations.front()->duration(), 0);
    // Opened again before it ends: the closing gives way.
    QPointer<QPropertyAnimation> closing = animations.front();
    disclosure->click();
    EXPECT_DOUBLE_EQ(height->constant(), 351);
    EXPECT_TRUE(!closing || closing->state() == QAbstractAnimation::Stopped);
}

// In the options bar at its least width every segment shows its whole title.
TEST_F(ParallelLineOptionsTest, SegmentsShowTheirWholeTitlesAtTheLeastWidth)
{
    Reports reports;
    auto panel = Make(&reports);
    QWidget* bar = panel->view();
    bar->resize(bar->minimumSizeHint().width(), bar->sizeHint().height());
    QCoreApplication::processEvents();
    int buttons = 0;
    for (const char* name :
        {"alignmentSegmentedControl", "endCapsSegmentedControl", "cornerSegmentedControl"}) {
        auto* control = bar->findChild<QLPSegmentedView*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        for (QAbstractButton* button : control->buttons()) {
            ++buttons;
            // The title lies inside the button's margins.
            const int margin
                = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            EXPECT_GE(button->width(),
                button->fontMetrics().horizontalAdvance(button->text()) + 2 * margin)
                << button->text().toStdString();
        }
    }
    EXPECT_EQ(buttons, 9);
}

} // namespace
