// The Arrange dialogs (Move, Rotate Options, Expand or Contract), Add Guide, the contextual
// Custom angle snap and Save as Template, opened from the drawing's menus and worked with real
// clicks and keys under the real modal runner.

#include "tests/shell/JourneySupport.h"

#include "app/tools/editing/QLRotationRefTool.h"
#include "app/view/DocumentFrame.h"
#include "app/view/QLCDocument.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/geometry/CoordRect.h"
#include "engine/shapes/CQLShape.h"
#include "platform/appkit/QtModalRunner.h"
#include "platform/foundation/UndoManager.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using shell_test::WindowJourneyTest;

// Each test hands Play a list of steps that open a dialog, fill its fields and press its buttons,
// then checks the shape, the drawing, the undo stack or the saved file. Steps find their window
// and control by object name when they run, not when the list is built, because the dialog is not
// on screen until an earlier step opens it. Checks on an open dialog therefore sit between the
// steps, and checks on the outcome follow Play. The fixture installs a QtModalRunner as the modal
// service for the length of a test.
class TransformDialogsJourneyTest : public WindowJourneyTest {
protected:
    void TearDown() override
    {
        // Objects released with deleteLater wait for an event to destroy them. Delivering those
        // events here ends them before the base class takes down its own part.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowJourneyTest::TearDown();
    }

    // Returns the layer's first shape, or null if there is none, and fails the test unless it is
    // the sole one. The checks are EXPECT because ASSERT cannot be used in a function that returns
    // a value, so a caller still gets the first shape after a failure.
    CQLShape* OnlyShape() const
    {
        CQLShape* shape = fLayer->GetFirstShape();
        EXPECT_NE(shape, nullptr);
        EXPECT_EQ(shape ? shape->fNext : nullptr, nullptr);
        return shape;
    }
    int UndoSteps() const { return fDocument->undoManager()->undoCount(); }
    // Reads the menu item's text, so the result carries the "Undo " prefix that undoActionName
    // leaves out: "Undo Move", not "Move".
    QString UndoTitle() const { return MenuAction(fWindow, QStringLiteral("undo:"))->text(); }
    CDocument* Drawing() const { return fDocument->cDocument()->document(); }

    // The menu bar's item, chosen as a click on it would.
    Step Choose(const char* action)
    {
        // The item is looked up when the step runs, so its enabled state reflects the steps before
        // it. A failed ASSERT leaves this lambda, not the test body. The check on isEnabled
        // matters because trigger() does nothing on a disabled action.
        return [this, action] {
            QAction* item = MenuAction(fWindow, QString::fromLatin1(action));
            ASSERT_NE(item, nullptr) << action;
            ASSERT_TRUE(item->isEnabled()) << action;
            item->trigger();
        };
    }
    // The shown window of the name, a sheet or a modal window.
    static QWidget* Shown(const char* name)
    {
        // Hidden windows are skipped, so a null result also serves the tests as proof that a
        // dialog has closed.
        for (QWidget* w : QApplication::allWidgets())
            if (w->isWindow() && w->isVisible() && w->objectName() == QLatin1String(name))
                return w;
        return nullptr;
    }
    template <typename T> static T* Control(const char* window, const char* name)
    {
        // Null means either that the window is not shown or that it has no such child of type T;
        // the step builders below check for it before use.
        QWidget* shown = Shown(window);
        return shown ? shown->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    // Clicks a control of the shown window.
    static Step Click(const char* window, const char* name)
    {
        // The lambda keeps the bare pointers, so the strings must outlive the Play call. Literals
        // do.
        return [window, name] {
            QWidget* control = Control<QWidget>(window, name);
            ASSERT_NE(control, nullptr) << name;
            // Radio buttons take clicks on their mark and title only.
            const bool marked = control->inherits("QRadioButton") || control->inherits("QCheckBox");
            // Six pixels in at half height lands on the mark. In a radio button 200 wide and 20
            // high that is (6, 10), while the centre, (99, 9), could fall on blank space to the
            // right of a short title.
            const QPoint at = marked ? QPoint(6, control->height() / 2) : control->rect().center();
            QTest::mouseClick(control, Qt::LeftButton, {}, at);
        };
    }
    // Replaces a field's text by typing.
    static Step TypeInto(const char* window, const char* name, const char* text)
    {
        return [window, name, text] {
            auto* field = Control<QLineEdit>(window, name);
            ASSERT_NE(field, nullptr) << name;
            // The click gives the field focus, then select-all and Backspace clear the old value
            // so that the typed text does not join it. Characters arrive one by one, so the dialog
            // may see "1" and "15" on the way to "150".
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClicks(field, QString::fromUtf8(text));
        };
    }

    QtModalRunner fRunner;
    // Declared after fRunner because it holds a pointer to it: members are destroyed in reverse
    // order, so the guard goes while the runner still exists.
    ScopedService<ModalRunner> fRunnerGuard {&AppKitServices::setModalRunner, &fRunner};
};

TEST_F(TransformDialogsJourneyTest, MoveByAnOffsetAppliesAndIsDone)
{
    Play(DrawRectangle(fView, QPoint(150, 150), QPoint(250, 220)));
    CQLShape* rect = OnlyShape();
    ASSERT_TRUE(rect && rect->IsSelected());
    const float left = rect->GetExtents().left;
    const int before = UndoSteps();
    // A quarter inch to the right in the fresh drawing's inches, 254 units an inch.
    const char* typed = "0.25";
    // 0.25 inch × 254 units = 63.5.
    const double d = 63.5;
    const char* window = "QLMoveWindowController";
    float afterApply = 0;
    int stepsAfterApply = 0;
    // The state after Apply has to be recorded inside the sequence, since Done has already moved
    // the shape again when Play returns: 63.5 units after Apply, 127 in all, in two undo steps.
    Play({
        Choose("move:"),
        Click(window, "relativeRadioButton"),
        TypeInto(window, "xDeltaXTextField", typed),
        Click(window, "applyButton"),
        [&] {
            afterApply = rect->GetExtents().left;
            stepsAfterApply = UndoSteps();
            EXPECT_NE(Shown(window), nullptr); // the window stays
        },
        Click(window, "doneButton"),
        [] {},
    });
    EXPECT_EQ(Shown(window), nullptr);
    EXPECT_NEAR(afterApply - left, d, 0.01);
    EXPECT_EQ(stepsAfterApply, before + 1);
    // Done moves once more.
    EXPECT_NEAR(rect->GetExtents().left - left, 2 * d, 0.01);
    EXPECT_EQ(UndoSteps(), before + 2);
    EXPECT_EQ(UndoTitle().toStdString(), "Undo Move");
}

TEST_F(TransformDialogsJourneyTest, RotateOptionsTurnsOrHandsTheAngleToThePointTool)
{
    Play(DrawRectangle(fView, QPoint(150, 150), QPoint(250, 220)));
    CQLShape* rect = OnlyShape();
    const char* sheet = "QLRotationWindowController";
    Play({Choose("doRotateOptions:"), TypeInto(sheet, "fAngleDegrees", "30"),
        Click(sheet, "okButton"), [] {}});
    EXPECT_EQ(Shown(sheet), nullptr);
    EXPECT_NEAR(rect->fAngle, 30, 1e-3);
    EXPECT_EQ(UndoTitle().toStdString(), "Undo Rotate");

    const int steps = UndoSteps();
    // The typed angle is the one the shape should end at, not a turn to add. The shape already
    // stands at 30, so 45 leaves 45 - 30 = 15 for the tool. With fRefPoint chosen, OK only hands
    // over to that tool, so neither the angle nor the undo count changes yet.
    Play({Choose("doRotateOptions:"), TypeInto(sheet, "fAngleDegrees", "45"),
        Click(sheet, "fRefPoint"), Click(sheet, "okButton"), [] {}});
    EXPECT_NEAR(rect->fAngle, 30, 1e-3); // nothing turned yet
    EXPECT_EQ(UndoSteps(), steps);
    auto* tool = dynamic_cast<QLRotationRefTool*>(fView->currentTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->rotSettings().about, 3);
    EXPECT_NEAR(tool->rotSettings().angle, 15, 1e-3); // the shape's new angle is 45
}

TEST_F(TransformDialogsJourneyTest, ExpandOrContractScalesTheSelection)
{
    Play(DrawRectangle(fView, QPoint(150, 150), QPoint(250, 210)));
    CQLShape* rect = OnlyShape();
    const CoordRect before = rect->GetExtents();
    const char* sheet = "QLExpandContractWindowController";
    // Only the width is typed; the height field must follow it before OK is pressed. The ratios
    // are percentages, so 150 scales both sides by 1.5.
    Play({Choose("expandContract:"), TypeInto(sheet, "widthRatioTextField", "150"),
        [&] {
            EXPECT_EQ(
                Control<QLineEdit>(sheet, "heightRatioTextField")->text(), QStringLiteral("150"));
        },
        Click(sheet, "okButton"), [] {}});
    EXPECT_EQ(Shown(sheet), nullptr);
    const CoordRect after = rect->GetExtents();
    // The extents hold the pen as well.
    EXPECT_NEAR(after.Width() / before.Width(), 1.5, 0.01);
    EXPECT_NEAR(after.Height() / before.Height(), 1.5, 0.01);
    EXPECT_EQ(UndoTitle().toStdString(), "Undo Expand");
}

TEST_F(TransformDialogsJourneyTest, AddGuidePlacesAGuideAndShowsGuides)
{
    StdFrame* frame = Drawing()->GetFrame();
    const uint64_t guides = frame->GetGuides().GetCount();
    const char* sheet = "QLAddGuideWindowController";
    Play({Choose("onAddGuidebyPosition:"), Click(sheet, "verticalRadio"),
        TypeInto(sheet, "locationTextFiled", "1"), Click(sheet, "addButton"), [] {}});
    EXPECT_EQ(Shown(sheet), nullptr);
    // An ASSERT, because the next line indexes the new guide at the old count: with no guides
    // before, that is index 0.
    ASSERT_EQ(frame->GetGuides().GetCount(), guides + 1);
    EXPECT_EQ(frame->GetGuides()[guides].fFlags & 1, 1);
    EXPECT_TRUE(frame->GetShowGuides());
    EXPECT_TRUE(fDocument->isDocumentEdited()); // the file keeps its guides
}

TEST_F(TransformDialogsJourneyTest, TheContextualCustomAngleSnapSetsTheSnap)
{
    const QPoint empty(420, 420);
    const char* sheet = "QLCustomAngleSnapController";
    Play({
        [&] { QTest::mousePress(fView, Qt::RightButton, {}, empty); },
        [&] { QTest::mouseRelease(fView, Qt::RightButton, {}, empty); },
        [&] {
            // The submenu's item is taken as the other contextual journeys take one.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QMenu* snapMenu = nullptr;
            for (QAction* action : menu->actions())
                if (action->text() == QLatin1String("Set Angle Snap"))
                    snapMenu = action->menu();
            ASSERT_NE(snapMenu, nullptr);
            // The title ends in the single character "…", not three dots, so the comparison needs
            // a Unicode literal.
            QAction* custom = nullptr;
            for (QAction* action : snapMenu->actions())
                if (action->text() == QStringLiteral("Custom…"))
                    custom = action;
            ASSERT_NE(custom, nullptr);
            ASSERT_TRUE(custom->isEnabled());
            custom->trigger();
            // trigger() runs the action without a click on the menu, so the popup does not close
            // by itself.
            menu->close();
        },
        TypeInto(sheet, "angleSnapField", "15"),
        Click(sheet, "okButton"),
        [] {},
    });
    EXPECT_EQ(Shown(sheet), nullptr);
    // The snap is held as the number of steps in a full turn: 360 / 15 = 24.
    EXPECT_EQ(Drawing()->GetAngleSnap(), 24);
}

TEST_F(TransformDialogsJourneyTest, SaveAsTemplateUnderAnExistingNameAsksFirst)
{
    QDir().mkpath(UserTemplates());
    {
        // Leaves an empty file under the name; its zero size later tells whether the template was
        // overwritten. The block closes the file before the dialog works with it.
        QFile existing(QDir(UserTemplates()).filePath(QStringLiteral("Plan.qp70")));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    const char* sheet = "QLSaveAsTemplateWindowController";
    // Set before Play because the alert comes up, and needs its answer, while the steps are
    // running.
    fAlerts.answer(QStringLiteral("Cancel"));
    Play({Choose("saveAsTemplate:"), TypeInto(sheet, "templateNameTextField", "Plan"),
        Click(sheet, "saveButton"),
        [&] {
            ASSERT_EQ(fAlerts.count(), 1);
            EXPECT_EQ(fAlerts.last().alert.messageText,
                QStringLiteral("\"Plan\" already exists. Do you want to replace it?"));
            EXPECT_NE(Shown(sheet), nullptr); // Cancel in the alert keeps the dialog
        },
        Click(sheet, "cancelButton"), [] {}});
    EXPECT_EQ(Shown(sheet), nullptr);
    QFile kept(QDir(UserTemplates()).filePath(QStringLiteral("Plan.qp70")));
    EXPECT_EQ(kept.size(), 0); // not replaced

    fAlerts.answer(QStringLiteral("Replace"));
    Play({Choose("saveAsTemplate:"), TypeInto(sheet, "templateNameTextField", "Plan"),
        Click(sheet, "saveButton"), [] {}});
    EXPECT_EQ(Shown(sheet), nullptr);
    EXPECT_GT(kept.size(), 0);
    // Saving a template must not make the template's file the document's own.
    EXPECT_TRUE(fDocument->fileURL().isEmpty());
}

} // namespace

// A target beyond the drawing's edge, though inside the grey margin the view shows around it,
// is refused with the alert; one inside the drawing moves the rectangle there.
TEST_F(TransformDialogsJourneyTest, MoveRefusesATargetOutsideTheDrawing)
{
    Play(DrawRectangle(fView, QPoint(150, 150), QPoint(250, 220)));
    CQLShape* rect = OnlyShape();
    ASSERT_TRUE(rect && rect->IsSelected());
    auto* frame = dynamic_cast<DocumentFrame*>(Drawing()->GetFrame());
    ASSERT_NE(frame, nullptr);
    const CoordRect drawing = frame->GetZoomedExtentInLayerUnits();
    // A fresh drawing shows inches, 254 drawing units each.
    const double unit = 254;
    // Left of the drawing by 10 units of the drawing, in the grey margin the view shows there.
    const double beyond = (drawing.left - 10 * unit) / unit;
    // Makes sure the target is still within the view's bounds, so that a refusal can come only
    // from the drawing's edge.
    ASSERT_GT(drawing.left - 10 * unit, frame->GetViewBoundsInLayerUnits().left);
    struct TargetCase {
        double x;
        bool moves;
    };
    const char* window = "QLMoveWindowController";
    const double middle = (drawing.left + drawing.right) / 2 / unit;
    // The refused target runs first, while the rectangle is still where it was drawn. For a
    // drawing from 0 to 2032 the second target is 1016 / 254 = 4.
    for (const TargetCase& c : {TargetCase {beyond, false}, TargetCase {middle, true}}) {
        SCOPED_TRACE(c.x);
        // Kept in a named variable because TypeInto stores only the pointer, which must stay valid
        // until Play returns.
        const QByteArray typed = QByteArray::number(c.x, 'f', 2);
        const CoordRect before = rect->GetExtents();
        // The alert count runs on across both cases, so each compares with its own starting value.
        const int alerts = fAlerts.count();
        bool stays = false;
        // The window is left through closeButton, since Done would carry out the move a second
        // time.
        Play({
            Choose("move:"),
            Click(window, "absoluteRadioButton"),
            TypeInto(window, "xDeltaXTextField", typed.constData()),
            Click(window, "applyButton"),
            [&] { stays = Shown(window) != nullptr; },
            Click(window, "closeButton"),
            [] {},
        });
        EXPECT_TRUE(stays);
        EXPECT_EQ(Shown(window), nullptr);
        if (c.moves) {
            EXPECT_EQ(fAlerts.count(), alerts);
            EXPECT_NE(rect->GetExtents().left, before.left);
        } else {
            ASSERT_EQ(fAlerts.count(), alerts + 1);
            EXPECT_EQ(fAlerts.last().alert.messageText,
                "The object(s) cannot be moved beyond the edge of the drawing.");
            EXPECT_EQ(rect->GetExtents().left, before.left);
        }
    }
}
