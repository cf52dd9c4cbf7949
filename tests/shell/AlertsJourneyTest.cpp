// The engine's alerts through the assembled program: aligning linked shapes asks first, with a
// box that stops it asking again; a lone glued dimension refuses to move and says why.

#include "tests/shell/JourneySupport.h"

#include "app/view/ArrangeBridges.h"
#include "app/view/QLCDocument.h"
#include "engine/core/CAlertPresenter.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/MoveLinkedObjects.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/QtEventSource.h"

namespace {

using shell_test::WindowJourneyTest;

// Plays mouse and menu steps, or calls the engine directly, and checks which alert comes up and
// what its answer does to the shapes. The fixture finds the active layer's shapes and builds steps
// that are looked up and run only when Play reaches them. Answers are handed to fAlerts
// beforehand, because the alert is raised and answered in the middle of the call that needs it. A
// second fixture leaves out the drawing and sends requests straight through CAlertPresenter::Run
// to check how responses are translated.
class AlertsJourneyTest : public WindowJourneyTest {
protected:

    Layer* ActiveLayer() const
    {
        QLCDocument* c = fDocument->cDocument();
        return c ? c->activeLayer() : nullptr;
    }
    std::vector<CQLShape*> Shapes() const
    {
        std::vector<CQLShape*> shapes;
        // Without a document or an active layer the list comes back empty, so the callers' size
        // checks fail before a shape is used.
        if (Layer* layer = ActiveLayer())
            for (CQLShape* s = layer->GetFirstShape(); s; s = s->fNext)
                shapes.push_back(s);
        return shapes;
    }
    // Measured from the middle of the view, so the points do not depend on the window's size.
    QPoint At(int x, int y) const { return fView->rect().center() + QPoint(x, y); }

    // Arrange > Align > Left Edges, or another tool item of the menu bar by its tag.
    Step ChooseTool(int toolId)
    {
        // The item is looked up when the step runs, so its enabled state reflects the steps played
        // before it, such as Select All.
        return [this, toolId] {
            MenuItem* chosen = nullptr;
            for (MenuItem* item : fWindow->menuBar()->findChildren<MenuItem*>())
                if (item->action() == QLatin1String("changeTool:") && item->tag() == toolId)
                    chosen = item;
            ASSERT_NE(chosen, nullptr);
            // The menu is never opened on screen, so its aboutToShow signal is sent by hand;
            // whatever updates items on opening then runs before isEnabled is read.
            for (QObject* object : chosen->associatedObjects())
                if (auto* menu = qobject_cast<QMenu*>(object))
                    emit menu->aboutToShow();
            ASSERT_TRUE(chosen->isEnabled());
            chosen->trigger();
        };
    }
    Step SelectAll()
    {
        return [this] {
            QAction* all = MenuAction(fWindow, QStringLiteral("selectAll:"));
            ASSERT_NE(all, nullptr);
            all->trigger();
        };
    }
    std::vector<Step> Click(QPoint at)
    {
        return {Move(fView, at), Press(fView, at), Release(fView, at)};
    }

};

TEST_F(AlertsJourneyTest, AligningLinkedShapesAsksUntilTheBoxIsTicked)
{
    // The two rectangles lie apart, with left edges at -120 and 40, so a left alignment has to
    // move something.
    std::vector<Step> steps = DrawRectangle(fView, At(-120, -70), At(-60, -20));
    for (Step& step : DrawRectangle(fView, At(40, 20), At(100, 60)))
        steps.push_back(std::move(step));
    steps.push_back(Key(fView, Qt::Key_Escape));
    Play(steps);
    const std::vector<CQLShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 2u);
    // The first rectangle's corner glued to the second's.
    ShareLinkWith(shapes[0]->GetShapeDBPoint(0), shapes[0], 0, shapes[1]->GetShapeDBPoint(0),
        shapes[1], 0);
    ASSERT_TRUE(shapes[0]->GetShapeDBPointConst(0)->IsLinked());

    // Align Left onto the second rectangle, clicked on its top edge; the user ticks the box
    // and chooses Cancel: nothing moves.
    const CoordRect before = shapes[0]->ComputeExtents();
    // Set before Play, as the alert comes up while the steps are running.
    fAlerts.answer(QStringLiteral("Cancel"), true);
    steps = {SelectAll(), ChooseTool(1000)};
    // The second rectangle's top edge runs from 40 to 100 at height 20, so (70, 20) is its middle.
    for (Step& step : Click(At(70, 20)))
        steps.push_back(std::move(step));
    Play(steps);
    ASSERT_EQ(fAlerts.count(), 1);
    const Alert& alert = fAlerts.last().alert;
    EXPECT_EQ(alert.messageText, QStringLiteral("Objects may change shape."));
    EXPECT_EQ(alert.informativeText,
        QStringLiteral("Some objects are linked to each other. If you wish to move them unchanged "
                       "please break the links or group the objects. If you continue, you can "
                       "undo this later."));
    EXPECT_EQ(alert.buttons, (QStringList {QStringLiteral("Continue"), QStringLiteral("Cancel")}));
    EXPECT_TRUE(alert.showsSuppressionButton);
    EXPECT_EQ(alert.suppressionTitle(), QStringLiteral("Do not show this message again"));
    // The ticked box is remembered although the answer was Cancel.
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(
        QString::fromUtf8(kSuppressMoveLinkedObjectsAlertKey)));
    EXPECT_EQ(shapes[0]->ComputeExtents(), before);

    // The second Align asks nothing and aligns, changing the linked shapes; Undo puts them
    // back. With the default cleared again the third asks.
    steps = {SelectAll(), ChooseTool(1000)};
    for (Step& step : Click(At(70, 20)))
        steps.push_back(std::move(step));
    // The steps are passed without being moved from, because the same list is played again for the
    // third Align.
    Play(steps);
    EXPECT_EQ(fAlerts.count(), 1);
    // Polled rather than read once, so the alignment may finish after Play has returned.
    ASSERT_TRUE(WaitFor([&] { return shapes[0]->ComputeExtents() != before; })) << "not aligned";
    ASSERT_TRUE(Choose("undo:"));
    EXPECT_EQ(shapes[0]->ComputeExtents(), before);
    // The value comes first and the key second. Clearing the default is what lets the last Play
    // raise the count from 1 to 2.
    UserDefaults::standardUserDefaults().setBool(
        false, QString::fromUtf8(kSuppressMoveLinkedObjectsAlertKey));
    Play(steps);
    EXPECT_EQ(fAlerts.count(), 2);
}

TEST_F(AlertsJourneyTest, ALoneGluedDimensionRefusesToMoveAndSaysWhy)
{
    Play(DrawRectangle(fView, At(-60, -40), At(60, 40)));
    ASSERT_EQ(Shapes().size(), 1u);
    CQLShape* rectangle = Shapes()[0];
    Layer* layer = ActiveLayer();
    auto* dimension = new CQLLineDim(65);
    // The dimension's first end is put exactly on the rectangle's corner before the two are linked
    // there.
    const CoordPoint corner = rectangle->GetShapePoint(0);
    dimension->fPoints[0] = DBPoint(corner, 129, 0);
    // CoordPoint takes v before h, so the second end lies 50 to the right at the same height. It
    // stays unlinked.
    dimension->fPoints[1] = DBPoint(CoordPoint(corner.v, corner.h + 50), 129, 0);
    dimension->SetSurfaceManager(layer);
    layer->AddShape(dimension, nullptr, Layer::kAddInFront, true);
    ShareLinkWith(dimension->GetShapeDBPoint(0), dimension, 0, rectangle->GetShapeDBPoint(0),
        rectangle, 0);
    // Leaves the dimension as the only selected shape; with the rectangle selected too, this would
    // no longer be the case of a linked object moving alone.
    layer->DeselectAll();
    layer->SelectShape(dimension, false);

    // The free end is the one to watch: if the move were applied only where no link holds, this
    // point would shift by 10 and the dimension would stretch.
    const CoordPoint start = dimension->GetShapePoint(1);
    // The Move dialog's command, by an offset.
    MoveSelection(fDocument->cDocument()->document()->GetFrame(), layer, nullptr, 1, false, false,
        10, 10);
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.last().alert.messageText, QStringLiteral("Cannot perform the operation."));
    EXPECT_EQ(fAlerts.last().alert.informativeText,
        QStringLiteral("This object is linked to another, if you wish to move it please break the "
                       "links or move both objects."));
    EXPECT_FALSE(fAlerts.last().alert.showsSuppressionButton);
    EXPECT_EQ(dimension->GetShapePoint(1), start);
}

// The engine's requests as the window side's alerts, and their answers back.
class AlertBridgeTest : public shell_test::ShellTest { };

TEST_F(AlertBridgeTest, AnswersComeBackAsButtonIndicesAndTheBoxOnlyWhenShown)
{
    const CAlertRequest twoButtons {QStringLiteral("m"), QStringLiteral("i"),
        {QStringLiteral("Continue"), QStringLiteral("Cancel")}, true, QStringLiteral("box")};
    // The first three fields are what goes in, the last two what Run must give back.
    struct Case {
        int response;
        bool suppressed;
        CAlertRequest request;
        int button;
        bool suppressedBack;
    };
    // A request with no button titles and no box, otherwise the same as the other.
    CAlertRequest single = twoButtons;
    single.fButtons.clear();
    single.fShowsSuppressionButton = false;
    // Responses become indices counted from 0: SecondButton gives 1, and -1, which matches no
    // button, gives 1 too, the index of Cancel. In the last case the box is reported as ticked but
    // was not shown, so false must come back.
    for (const Case& c : {Case {AlertResponse::SecondButton, true, twoButtons, 1, true},
             Case {AlertResponse::FirstButton, false, twoButtons, 0, false},
             // No button of the alert: the last, the safe one.
             Case {-1, false, twoButtons, 1, false},
             Case {AlertResponse::FirstButton, true, single, 0, false}}) {
        // The answer has to be waiting before Run, which returns the finished result.
        fAlerts.answerResponse(c.response, c.suppressed);
        const CAlertResult result = CAlertPresenter::Run(c.request);
        EXPECT_EQ(result.fButton, c.button) << c.response;
        EXPECT_EQ(result.fSuppressed, c.suppressedBack) << c.response;
    }
    // One alert per case, in table order: index 0 is the first two-button request, index 3 the one
    // without titles.
    ASSERT_EQ(fAlerts.count(), 4);
    const Alert& shown = fAlerts.alerts()[0].alert;
    EXPECT_EQ(shown.messageText, QStringLiteral("m"));
    EXPECT_EQ(shown.informativeText, QStringLiteral("i"));
    EXPECT_EQ(shown.buttonTitles(), twoButtons.fButtons);
    EXPECT_EQ(shown.suppressionTitle(), QStringLiteral("box"));
    // An empty button list still gives the alert one button, so that it can be answered.
    EXPECT_EQ(fAlerts.alerts()[3].alert.buttonTitles().size(), 1);
}

} // namespace
