/*
 * Each test draws a rectangle with played mouse steps, changes it through the position and size
 * panel with clicks and typed text, and then measures the shape itself to see what arrived. The
 * panel is looked up only after a selection exists and is kept in fPanel, which the field lookup
 * depends on. Expected sizes go through the panel's own distance formatter, so the tests hold
 * whatever units the drawing shows. Several tests end by checking where the keyboard is, because a
 * Delete that reaches a text field would edit text and leave the shape alone.
 */
#include "tests/shell/JourneySupport.h"

#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "app/view/QLTool.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLShape.h"
#include "ui/panels/QLPResizePanelViewController.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace shell_test;

namespace {

class PositionSizeJourneyTest : public WindowJourneyTest {
protected:
    // The position and size panel of the window's right panel, once a selection shows it.
    QLPResizePanelViewController* Panel() const
    {
        // A window controller of another type gives null here, so a caller gets no panel instead
        // of a wrong cast.
        auto* windowController = dynamic_cast<QLPDocumentWindowController*>(
            fDocument->windowControllers().front().get());
        if (!windowController || !windowController->documentViewController())
            return nullptr;
        return windowController->documentViewController()
            ->findChild<QLPResizePanelViewController*>();
    }
    // Null until a test sets it from Panel(), and null again if the panel is destroyed, so a stale
    // panel is never followed.
    QPointer<QLPResizePanelViewController> fPanel;

    // Gives null while fPanel is unset or when no line edit has that object name, so set fPanel
    // before calling it.
    QLineEdit* Field(const char* name) const
    {
        return fPanel ? fPanel->view()->findChild<QLineEdit*>(QLatin1String(name)) : nullptr;
    }
    // A rectangle drawn with the mouse, selected, with the panel showing it.
    CQLShape* DrawSelectedRectangle()
    {
        Play(DrawRectangle(fView, QPoint(120, 120), QPoint(220, 180)));
        fPanel = Panel();
        // The count is checked before the first selected shape is taken, so an empty selection
        // gives null and never an index past the end.
        if (!fPanel || fLayer->GetSelectionCount() != 1 || !fPanel->view()->isVisible())
            return nullptr;
        return fLayer->GetSelection()[0];
    }
    static QString FocusName()
    {
        QWidget* focus = QApplication::focusWidget();
        // A focused widget without an object name gives an empty string, which keeps it apart from
        // no focus at all.
        return focus ? focus->objectName() : QStringLiteral("(nobody)");
    }
};

// The side from point 0 to point 1. Height takes the next side, from point 1 to point 2, so both
// rely on the rectangle's points running round its outline in order.
double Width(CQLShape* shape)
{
    return CoordPointDistance(shape->GetShapePoint(0), shape->GetShapePoint(1));
}

double Height(CQLShape* shape)
{
    return CoordPointDistance(shape->GetShapePoint(1), shape->GetShapePoint(2));
}

// A rectangle drawn with the mouse gets the width typed into the panel, and Undo takes it back.
TEST_F(PositionSizeJourneyTest, ATypedWidthResizesTheDrawnRectangle)
{
    // Counted first, so shapes already in the layer do not matter.
    const uint64_t before = Layer::CountShapes(fLayer);
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(220, 180)));
    ASSERT_EQ(Layer::CountShapes(fLayer), before + 1);
    fPanel = Panel();
    ASSERT_NE(fPanel, nullptr);
    ASSERT_TRUE(fPanel->view()->isVisible());
    ASSERT_EQ(fLayer->GetSelectionCount(), 1u);
    CQLShape* rect = fLayer->GetSelection()[0];
    const double drawn = Width(rect);
    ASSERT_TRUE(fPanel->singleObjectSelected());

    auto* field = fPanel->view()->findChild<QLineEdit*>(QStringLiteral("parametersField1"));
    auto* apply = fPanel->view()->findChild<QPushButton*>(QStringLiteral("applyButton"));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(apply, nullptr);
    // Twice the drawn width, written as the panel writes lengths.
    const QString typed = fPanel->distanceFormatter().stringForObjectValue(2 * drawn);
    // The typed text may be rounded to the places the panel shows, so the text is parsed back and
    // the shape is compared with that value, not with exactly twice the drawn width.
    double wanted = 0;
    ASSERT_TRUE(fPanel->distanceFormatter().getObjectValue(&wanted, typed));
    const QPoint inField = field->rect().center(), onApply = apply->rect().center();
    // Ctrl+A selects the old text, so the typed length replaces it instead of being added to it.
    Play({Move(field, inField), Press(field, inField), Release(field, inField),
        Key(field, Qt::Key_A, Qt::ControlModifier),
        [field, typed] { QTest::keyClicks(field, typed); }, Key(field, Qt::Key_Return),
        Move(apply, onApply), Press(apply, onApply), Release(apply, onApply)});
    EXPECT_NEAR(Width(rect), wanted, 1e-2);
    // Keeps the test honest if the parsed value came out close to the drawn width, where the check
    // above would pass without any resize.
    EXPECT_GT(Width(rect), drawn * 1.5);

    QAction* undo = MenuAction(fWindow, QStringLiteral("undo:"));
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    Settle();
    // The same shape pointer is measured again, so Undo has to restore the shape in place.
    EXPECT_NEAR(Width(rect), drawn, 1e-2);
}

// Tab and Shift+Tab walk the panel's fields in reading order: X, Y, then the size rows; the
// steppers beside them are left to the mouse.
TEST_F(PositionSizeJourneyTest, TabWalksTheFieldsInReadingOrder)
{
    ASSERT_NE(DrawSelectedRectangle(), nullptr);
    struct Case {
        const char* from;
        Qt::KeyboardModifiers mods;
        const char* to;
    };
    const Case cases[] = {
        {"xPositionField", {}, "yPositionField"},
        {"yPositionField", {}, "parametersField1"},
        {"parametersField1", {}, "parametersField2"},
        {"parametersField2", Qt::ShiftModifier, "parametersField1"},
        {"parametersField1", Qt::ShiftModifier, "yPositionField"},
        {"yPositionField", Qt::ShiftModifier, "xPositionField"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.mods ? " Shift+Tab" : " Tab"));
        QLineEdit* from = Field(c.from);
        ASSERT_NE(from, nullptr);
        const QPoint inside = from->rect().center();
        // Each case clicks its own starting field, so none depends on where the last one left the
        // keyboard. Qt reports Shift+Tab as Key_Backtab, so the key changes along with the
        // modifier.
        Play({Move(from, inside), Press(from, inside), Release(from, inside),
            Until([from] { return QApplication::focusWidget() == from; }, "the field's keyboard"),
            KeyIntoFocus(c.mods ? Qt::Key_Backtab : Qt::Key_Tab, c.mods)});
        ASSERT_SOON_EQ(FocusName(), QString::fromLatin1(c.to));
    }
}

// X, Tab, Y, Tab, W, Tab, H typed and Return: the rectangle takes all four at once, and the
// keyboard goes back to the drawing, whose Delete key then deletes it.
TEST_F(PositionSizeJourneyTest, TypedFieldsAndReturnApplyThenDeleteDeletes)
{
    CQLShape* rect = DrawSelectedRectangle();
    ASSERT_NE(rect, nullptr);
    // Taken after drawing, so it includes the rectangle and the final Delete must bring it down by
    // one.
    const uint64_t shapes = Layer::CountShapes(fLayer);
    QLineEdit* x = Field("xPositionField");
    ASSERT_NE(x, nullptr);
    const QLDistanceFormatter& units = fPanel->distanceFormatter();
    const auto typed = [&units](double value) { return units.stringForObjectValue(value); };
    // Text that does not parse fails the test but still returns 0, so the remaining checks run.
    const auto read = [&units](const QString& text) {
        double value = 0;
        EXPECT_TRUE(units.getObjectValue(&value, text)) << text.toStdString();
        return value;
    };
    // The starting position comes from the fields, so the test need not know which point of the
    // shape X and Y stand for.
    const double x0 = read(x->text());
    const double y0 = read(Field("yPositionField")->text());
    // The four changes all differ (30, 20, twice, one and a half times), so values landing in each
    // other's fields would show.
    const QString tx = typed(x0 + 30), ty = typed(y0 + 20);
    const QString tw = typed(Width(rect) * 2), th = typed(Height(rect) * 1.5);
    const QPoint inX = x->rect().center();
    // After the first click no step names a field: the keys go to whatever has the focus, so a
    // wrong Tab order puts a value in the wrong place.
    Play({Move(x, inX), Press(x, inX), Release(x, inX),
        Until([x] { return QApplication::focusWidget() == x; }, "the X field's keyboard"),
        KeyIntoFocus(Qt::Key_A, Qt::ControlModifier), TypeIntoFocus(tx), KeyIntoFocus(Qt::Key_Tab),
        KeyIntoFocus(Qt::Key_A, Qt::ControlModifier), TypeIntoFocus(ty), KeyIntoFocus(Qt::Key_Tab),
        KeyIntoFocus(Qt::Key_A, Qt::ControlModifier), TypeIntoFocus(tw), KeyIntoFocus(Qt::Key_Tab),
        KeyIntoFocus(Qt::Key_A, Qt::ControlModifier), TypeIntoFocus(th),
        KeyIntoFocus(Qt::Key_Return)});
    EXPECT_NEAR(Width(rect), read(tw), 1e-2);
    EXPECT_NEAR(Height(rect), read(th), 1e-2);
    EXPECT_NEAR(read(Field("xPositionField")->text()), read(tx), 1e-2);
    EXPECT_NEAR(read(Field("yPositionField")->text()), read(ty), 1e-2);

    // Delete must wait for the drawing to have the keyboard, or a text field would take it.
    ASSERT_TRUE(WaitForFocus(fView)) << "the keyboard stayed with " << FocusName().toStdString();
    Play({KeyIntoFocus(Qt::Key_Delete)});
    EXPECT_EQ(Layer::CountShapes(fLayer), shapes - 1);
}

// After a click on Apply the keyboard is the drawing's again: Delete deletes the selection.
TEST_F(PositionSizeJourneyTest, AfterApplyTheDrawingHasTheKeyboard)
{
    CQLShape* rect = DrawSelectedRectangle();
    ASSERT_NE(rect, nullptr);
    const uint64_t shapes = Layer::CountShapes(fLayer);
    QLineEdit* w = Field("parametersField1");
    QPushButton* apply = fPanel->applyButton();
    ASSERT_TRUE(w && apply);
    const QString wider = fPanel->distanceFormatter().stringForObjectValue(Width(rect) + 40);
    double wanted = 0;
    ASSERT_TRUE(fPanel->distanceFormatter().getObjectValue(&wanted, wider));
    const QPoint inW = w->rect().center(), onApply = apply->rect().center();
    // No Return is typed here, so the click on Apply alone has to take up the text.
    Play({Move(w, inW), Press(w, inW), Release(w, inW),
        Until([w] { return QApplication::focusWidget() == w; }, "the width field's keyboard"),
        KeyIntoFocus(Qt::Key_A, Qt::ControlModifier), TypeIntoFocus(wider), Move(apply, onApply),
        Press(apply, onApply), Release(apply, onApply)});
    EXPECT_NEAR(Width(rect), wanted, 1e-2);
    ASSERT_TRUE(WaitForFocus(fView)) << "the keyboard stayed with " << FocusName().toStdString();
    Play({KeyIntoFocus(Qt::Key_Delete)});
    EXPECT_EQ(Layer::CountShapes(fLayer), shapes - 1);
}

// The reference point button picks a corner with the resize-point tool; the width then grows
// from that corner and the opposite side stays.
TEST_F(PositionSizeJourneyTest, APickedCornerIsWhereTheWidthGrows)
{
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(220, 180)));
    ASSERT_EQ(fLayer->GetSelectionCount(), 1u);
    fPanel = Panel();
    ASSERT_NE(fPanel, nullptr);
    CQLShape* rect = fLayer->GetSelection()[0];
    // Kept from before the resize, to tell afterwards which side moved.
    const CoordRect box = rect->ComputeExtents();
    QPushButton* pick = fPanel->selectPointButton();
    const QPoint onPick = pick->rect().center();
    Play({Move(pick, onPick), Press(pick, onPick), Release(pick, onPick)});
    ASSERT_NE(fView->currentTool(), nullptr);
    // Type 7 is the resize-point tool; it must be current now and gone after one pick.
    EXPECT_EQ(fView->currentTool()->toolType(), 7);
    EXPECT_TRUE(pick->isChecked());

    // The drag began at this point, so the click lands on the rectangle's left side corner.
    std::vector<Step> click {Move(fView, QPoint(120, 120)), Press(fView, QPoint(120, 120)),
        Release(fView, QPoint(120, 120))};
    Play(std::move(click));
    // -1 means that no point is picked.
    EXPECT_NE(fPanel->handleID(), -1);
    EXPECT_FALSE(pick->isChecked());
    EXPECT_NE(fView->currentTool()->toolType(), 7);

    fPanel->setParametersValue1(Width(rect) + 40);
    QPushButton* apply = fPanel->applyButton();
    const QPoint onApply = apply->rect().center();
    Play({Move(apply, onApply), Press(apply, onApply), Release(apply, onApply)});
    const CoordRect after = rect->ComputeExtents();
    // With a left side at 100 and a right side at 200, a width of 140 leaves the right at 200 and
    // puts the left at 60.
    EXPECT_NEAR(after.right, box.right, 1e-2);
    EXPECT_NEAR(after.left, box.left - 40, 1e-2);
    // A picked point serves for one Apply and is then forgotten.
    EXPECT_EQ(fPanel->handleID(), -1);
}

} // namespace
