/*
 * Drives the text tool through clicks, typed keys, notifications and handle actions, and checks
 * which texts, chain links and undo steps remain. The fixture installs the editor factory and the
 * font manager that real editing needs, so keys go to the live editor widget of the text. Undo
 * steps are grouped by turns of the event loop, so Flush has to run before steps are counted or
 * undone. Handle type 20 stands for the link to the text before and 21 for the link to the text
 * after. Shapes travel in the tool's parameters as integer addresses.
 */
#include "tests/app/tools/CreationToolFixture.h"

#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/creation/QLTextTool.h"
#include "app/tools/framework/QLCursors.h"
#include "app/view/FrameNotifications.h"
#include "app/view/QLFontManager.h"
#include "app/view/QLTextEditorFactory.h"
#include "app/view/QLTextView.h"
#include "engine/actions/DeleteAction.h"
#include "engine/actions/GroupCommands.h"
#include "engine/actions/TextEditMode.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/text/CQLText.h"
#include "engine/text/TextParams.h"
#include "engine/undo/MoveUndoInfo.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/FontManager.h"
#include "platform/text/TextStorage.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <functional>

using namespace tool_test;

namespace {

class TextToolTest : public CreationFixture<QLTextTool> {
protected:
    void SetUp() override
    {
        CreationFixture::SetUp();
        // The text services, the editor factory and the font manager must be in place before a
        // test opens a text.
        InstallTextLayerServices();
        QLTextEditorFactory::install();
        FontManager::SetShared(std::make_unique<QLFontManager>());
        fTool->setToolId(31);
    }
    void TearDown() override
    {
        // Editing has to end before anything is dismantled: first the tool's own text, then
        // whatever text in the layer may still be in edit mode.
        fTool->finish();
        for (CQLShape* s = fLayer->GetFirstShape(); s; s = s->fNext)
            if (auto* t = dynamic_cast<CQLText*>(s))
                ExitTextEditMode(t);
        Flush();
        // Undo records can refer to the layer and its shapes, so they are dropped while those
        // still exist.
        Undo().removeAllActions();
        CreationFixture::TearDown();
        // The factory and the font manager go last, so that they are still available while the
        // base class tears down.
        SetTextEditorFactory(nullptr);
        FontManager::SetShared(nullptr);
    }

    // The frame is given as top, left, bottom and right. Mode 1 is a fixed frame and mode 0 one
    // that grows with its content. Adding a text this way leaves no undo step, so tests can count
    // from zero.
    CQLText* AddText(const CoordRect& frame, const QString& chars, uint8_t mode = 1)
    {
        auto* text = new CQLText(frame, TextParams(), mode);
        // An empty string leaves the storage untouched, which gives a text with no characters and
        // no font run.
        if (!chars.isEmpty()) {
            TextAttributes a;
            a.font = Font(QStringLiteral("DejaVu Sans"), 12);
            text->GetTextStorage()->Replace({0, 0}, AttributedString(chars, a));
        }
        fLayer->AddShape(text, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        text->FitContainer();
        return text;
    }
    static QString Chars(CQLText* text)
    {
        TextStorage* storage = text ? text->GetChainTextStorage() : nullptr;
        // Neither a null text nor one without storage is an error here; both read as an empty
        // string.
        return storage ? storage->String() : QString();
    }
    // Ends the current turn of the event loop (event-grouped undo closes its group).
    static void Flush() { QCoreApplication::sendPostedEvents(); }
    // A press and release without movement on empty space.
    bool ClickEmpty(const CoordPoint& p, quint64 flags = 0)
    {
        // There is no move between press and release, which is what makes the tool treat it as a
        // click and not as a dragged frame.
        Then(EventType::LeftMouseDown, View(p), 1.0, flags);
        Then(EventType::LeftMouseUp, View(p), 0.02, flags);
        return RunPress(*fTool);
    }
    static void Key(QWidget* w, int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        // sendEvent delivers synchronously and does not take ownership, so the event can live on
        // the stack.
        QCoreApplication::sendEvent(w, &press);
    }
    // Each key is an event of its own.
    void Type(CQLText* text, const QString& chars)
    {
        QLTextView* editor = QLTextEditorFactory::editorOf(text);
        // A failed ASSERT in a helper leaves only the helper; the calling test carries on without
        // the typing.
        ASSERT_NE(editor, nullptr);
        for (QChar c : chars) {
            Key(editor, c.unicode(), QString(c));
            // Closes the undo group after each character. Tests that then expect a single step
            // prove that the editing is joined across event turns, not just within one.
            Flush();
        }
    }
    void EraseAll(CQLText* text)
    {
        QLTextView* editor = QLTextEditorFactory::editorOf(text);
        ASSERT_NE(editor, nullptr);
        const qsizetype n = Chars(text).size();
        // A text that is already empty gets no key at all, so the editing ends without any change
        // made in it.
        if (n == 0)
            return;
        editor->setSelectedRange({0, n});
        Key(editor, Qt::Key_Backspace);
        Flush();
    }
    CQLText* OnlyText() { return dynamic_cast<CQLText*>(OnlyShape()); }
    // A step of the user's before the editing: the shape moved 5 units down.
    void MoveShape(CQLShape* shape)
    {
        ShapeArray shapes;
        shapes.Append(shape);
        // The offset is v before h, so (5, 0) is downwards.
        PerformCreationUndo(
            fLayer, new MoveUndoInfo(fLayer, shapes, CoordPoint(5, 0), false, false));
        // Closes the move's undo group, so that the editing which follows cannot be merged into
        // it.
        Flush();
    }
    void LinkingMode(CQLText* source)
    {
        // The same parameters as a click on the outgoing handle of the source: its address and
        // handle type 21.
        fTool->setParameters(
            {{QStringLiteral("shape"), QVariant::fromValue(reinterpret_cast<quintptr>(source))},
                {QStringLiteral("handleType"), 21}});
    }
};

TEST_F(TextToolTest, AClickMakesAGrowingTextThatVanishesWhenLeftEmpty)
{
    const CoordPoint p = Snapped(Origin());
    // The result is false although a text was created and opened. A click that opens an existing
    // text returns true.
    EXPECT_FALSE(ClickEmpty(p));
    CQLText* text = OnlyText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(fTool->activeTextShape(), text);
    EXPECT_TRUE(fTool->newObjectCreation());
    EXPECT_EQ(text->fFrameMode, 0) << "a click gives a text that grows with its content";
    EXPECT_TRUE(text->fEditing);
    EXPECT_NE(QLTextEditorFactory::editorOf(text), nullptr);
    EXPECT_EQ(text->GetFillModel().fFillType, 0);

    fTool->finish();
    Flush();
    // Nothing was typed, so finishing removes the text again and leaves no undo step, as if the
    // click had not happened.
    EXPECT_TRUE(Shapes().empty());
    EXPECT_EQ(Undo().undoCount(), 0);
    EXPECT_EQ(fTool->activeTextShape(), nullptr);
}

TEST_F(TextToolTest, TypedTextIsOneCreateStepWhoseUndoRemovesIt)
{
    const CoordPoint a = Snapped(Origin());
    const CoordPoint b = Snapped(a + CoordPoint(60, 120));
    // The drag covers 60 by 120 units, with one intermediate point so that there is real movement.
    Drag({View(a), View(a + CoordPoint(10, 10)), View(b)});
    EXPECT_FALSE(RunPress(*fTool));
    CQLText* text = OnlyText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fFrameMode, 1) << "a dragged rectangle gives a fixed frame";
    Type(text, QStringLiteral("Hello"));
    EXPECT_EQ(Undo().undoCount(), 0) << "a new text's typing is not a step of its own";

    // A click elsewhere ends the text and starts another, which is left empty.
    EXPECT_FALSE(ClickEmpty(Snapped(b + CoordPoint(100, 100))));
    // Finishing drops the second, empty text, so only the first one and its single step remain.
    fTool->finish();
    Flush();
    ASSERT_EQ(Shapes().size(), 1u);
    EXPECT_EQ(Chars(text), QStringLiteral("Hello"));
    EXPECT_EQ(Undo().undoCount(), 1);
    EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));
    // The one step holds both the frame and the characters, so undoing it leaves an empty layer
    // and not an empty text.
    Undo().undo();
    EXPECT_TRUE(Shapes().empty());
}

TEST_F(TextToolTest, OneEditingOfAnExistingTextIsOneUndoStep)
{
    const CoordPoint o = Origin();
    CQLText* text = AddText(CoordRect(o.v, o.h, o.v + 40, o.h + 150), QStringLiteral("abc"));
    // The click falls 10 below and 20 right of the frame's corner, inside the 40 by 150 frame.
    EXPECT_TRUE(RunClick(View(o + CoordPoint(10, 20)), 1));
    EXPECT_EQ(fTool->activeTextShape(), text);
    EXPECT_EQ(Selection(), (std::vector<CQLShape*> {text}));
    Type(text, QStringLiteral("xyz"));
    fTool->finish();
    Flush();
    // Only the length is checked, 3 + 3 characters, because where the new ones go depends on where
    // the click put the caret.
    EXPECT_EQ(Chars(text).size(), 6);
    EXPECT_EQ(Undo().undoCount(), 1);
    Undo().undo();
    EXPECT_EQ(Chars(text), QStringLiteral("abc"));
}

TEST_F(TextToolTest, AnEmptiedTextIsOneDeleteThatUndoesNothingElse)
{
    // moveFirst puts an unrelated step on the undo stack before the editing. Ending the editing of
    // an empty text must add its own step and leave that one alone.
    struct Case {
        const char* name;
        QString chars;
        bool moveFirst;
    };
    const Case cases[] = {
        {"typed empty", QStringLiteral("abc"), false},
        {"typed empty after a move", QStringLiteral("abc"), true},
        // Nothing typed: the old ending undid the move.
        {"empty already, after a move", QString(), true},
    };
    const CoordPoint o = Origin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQLText* text = AddText(CoordRect(o.v, o.h, o.v + 40, o.h + 150), c.chars);
        CQLShape* line = view_test::AddLine(fLayer, o.v + 100, o.h, o.v + 100, o.h + 50);
        if (c.moveFirst)
            MoveShape(line);
        // Read after the move, so that the comparisons below would notice if the move were undone.
        const CoordPoint lineStart = line->GetShapePoint(0);
        const int before = Undo().undoCount();

        EXPECT_TRUE(RunClick(View(o + CoordPoint(10, 20)), 1));
        ASSERT_EQ(fTool->activeTextShape(), text);
        EraseAll(text);
        fTool->finish();
        Flush();

        EXPECT_EQ(Shapes(), (std::vector<CQLShape*> {line}));
        // Erasing the characters and removing the text count as one step together, titled as a
        // deletion.
        EXPECT_EQ(Undo().undoCount(), before + 1);
        EXPECT_EQ(UndoTitle(), QStringLiteral("Delete"));
        EXPECT_EQ(line->GetShapePoint(0), lineStart);

        Undo().undo();
        ASSERT_EQ(Shapes().size(), 2u);
        // The same text object has to come back, with the characters it had before the editing,
        // since it is read through the old pointer.
        EXPECT_EQ(Chars(text), c.chars);
        EXPECT_EQ(line->GetShapePoint(0), lineStart) << "the move stays";
        EXPECT_EQ(Undo().undoCount(), before);

        // Empties the undo stack and then the layer, so that the next case finds only its own text
        // and line.
        Undo().removeAllActions();
        fLayer->DeselectAll();
        DeleteAction remove(fLayer);
        for (CQLShape* s : Shapes())
            remove.ApplyToShape(s);
    }
}

TEST_F(TextToolTest, LockedTextsAreNotOpenedAndOnlyTextsAreFound)
{
    const CoordPoint o = Origin();
    CQLText* text = AddText(CoordRect(o.v, o.h, o.v + 40, o.h + 150), QStringLiteral("abc"));
    text->SetLocked(true);
    // False shows that the click was not taken as opening a text, even though it lies inside one.
    EXPECT_FALSE(RunClick(View(o + CoordPoint(10, 20)), 1));
    EXPECT_EQ(fTool->activeTextShape(), nullptr);
    EXPECT_FALSE(text->fEditing);
    // Finding and opening are separate: the lookup still returns a locked text, and the refusal
    // comes later. An empty spot gives null.
    EXPECT_EQ(fTool->checkOnText(o + CoordPoint(10, 20)), text);
    EXPECT_EQ(fTool->checkOnText(o + CoordPoint(200, 200)), nullptr);
}

TEST_F(TextToolTest, TheFontSizeCapHoldsWhileEditing)
{
    // Casting to a reference throws if another manager is installed, so a wrong set-up fails at
    // once.
    auto& fonts = dynamic_cast<QLFontManager&>(FontManager::Shared());
    // The limit is 0 while no text is edited and 20000 during editing.
    EXPECT_EQ(fonts.fontSizeLimit(), 0);
    ClickEmpty(Snapped(Origin()));
    EXPECT_EQ(fonts.fontSizeLimit(), 20000);
    // The limit must be lifted even though this text is empty and vanishes on finishing.
    fTool->finish();
    EXPECT_EQ(fonts.fontSizeLimit(), 0);
}

TEST_F(TextToolTest, ZoomSwatchEditingAndAnotherTextOfTheChainEndOrMoveTheEditing)
{
    const CoordPoint o = Origin();
    CQLText* text = AddText(CoordRect(o.v, o.h, o.v + 40, o.h + 150), QStringLiteral("abc"));
    // Each case ends the editing by another route: the engine's notification centre, the
    // platform's notification centre, and a change of the layer's selection.
    struct Case {
        const char* name;
        std::function<void()> post;
    };
    const Case cases[] = {
        {"zoom",
            [this] {
                CQLPNotificationCenter::GetInstance()->PostNotification(
                    kDocumentZoomDidChange, fFrame, nullptr);
            }},
        {"swatch editing",
            [] {
                AppKitServices::notificationCenter().post(
                    QStringLiteral("QLSwatchesColorWillBeginEditing"));
            }},
        {"selection change", [this] { fLayer->DeselectAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is opened again for each case, which also shows that the tool can start anew
        // after being ended from outside.
        EXPECT_TRUE(RunClick(View(o + CoordPoint(10, 20)), 1));
        ASSERT_TRUE(text->fEditing);
        c.post();
        // There is no Flush in between, so the editing has to end within the notification itself.
        EXPECT_FALSE(text->fEditing);
        EXPECT_EQ(fTool->activeTextShape(), nullptr);
    }
}

TEST_F(TextToolTest, ActivationOpensTheActivatingShape)
{
    const CoordPoint o = Origin();
    CQLText* text = AddText(CoordRect(o.v, o.h, o.v + 40, o.h + 150), QStringLiteral("abc"));
    fTool->setParameters({{QStringLiteral("activatingShape"),
        QVariant::fromValue(reinterpret_cast<quintptr>(text))}});
    // Activation alone opens and selects the text; no click is simulated.
    fTool->activate();
    EXPECT_TRUE(text->fEditing);
    EXPECT_EQ(fTool->activeTextShape(), text);
    EXPECT_EQ(Selection(), (std::vector<CQLShape*> {text}));
    fTool->finish();
    EXPECT_FALSE(text->fEditing);

    // A pointer that is not a shape of the layer is not followed.
    int notAShape = 0;
    fTool->setParameters({{QStringLiteral("activatingShape"),
        QVariant::fromValue(reinterpret_cast<quintptr>(&notAShape))}});
    fTool->activate();
    EXPECT_EQ(fTool->activeTextShape(), nullptr);
}

TEST_F(TextToolTest, LinkingModeLinksToANewFrameOfTheSourcesSize)
{
    const CoordPoint o = Origin();
    CQLText* source = AddText(CoordRect(o.v, o.h, o.v + 40, o.h + 150), QStringLiteral("abc"));
    LinkingMode(source);
    EXPECT_TRUE(fTool->isInLinkingMode());
    EXPECT_EQ(fTool->currentCursorForFlagModifiers(0).name(), QLCursors::linkText().name());
    const CoordPoint p = Snapped(o + CoordPoint(100, 200));
    // A click gives no size of its own, so the new frame takes over the source's 150 by 40.
    EXPECT_FALSE(ClickEmpty(p));
    Flush();
    ASSERT_EQ(Shapes().size(), 2u);
    CQLText* next = source->GetNextLinkedText();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetPrevLinkedText(), source);
    EXPECT_NEAR(next->GetShapePoint(0).v, p.v, 1e-3);
    EXPECT_NEAR(next->GetShapePoint(0).h, p.h, 1e-3);
    // Point 0 is the top left corner, 1 the top right and 2 the bottom right, so these differences
    // are width and height.
    EXPECT_NEAR(next->GetShapePoint(1).h - next->GetShapePoint(0).h, 150, 1e-2);
    EXPECT_NEAR(next->GetShapePoint(2).v - next->GetShapePoint(1).v, 40, 1e-2);
    // Creating the frame and linking it are one step, and the delegate is told once that the tool
    // has finished.
    EXPECT_EQ(Undo().undoCount(), 1);
    EXPECT_EQ(fDelegate.finished, 1);
    Undo().undo();
    EXPECT_EQ(Shapes(), (std::vector<CQLShape*> {source}));
    // Undo must also clear the link in the source, or it would point to a text that is no longer
    // in the layer.
    EXPECT_EQ(source->GetNextLinkedText(), nullptr);
}

TEST_F(TextToolTest, LinkingModeBeepsOnTextsThatCannotFollowTheSource)
{
    const CoordPoint o = Origin();
    CQLText* source = AddText(CoordRect(o.v, o.h, o.v + 40, o.h + 150), QStringLiteral("abc"));
    CQLText* other = AddText(CoordRect(o.v + 100, o.h, o.v + 140, o.h + 150), QStringLiteral("d"));
    LinkingMode(source);
    // The click counts as handled and beeps, but the tool stays in linking mode, so the next click
    // can still link without new parameters.
    EXPECT_TRUE(RunClick(View(o + CoordPoint(10, 20)), 1)) << "the source itself";
    EXPECT_EQ(fBeeper.count(), 1);
    EXPECT_EQ(fDelegate.finished, 0);

    // v = 110 is inside the other text, which spans 100 to 140.
    EXPECT_TRUE(RunClick(View(o + CoordPoint(110, 20)), 1));
    Flush();
    EXPECT_EQ(source->GetNextLinkedText(), other);
    EXPECT_EQ(fDelegate.finished, 1);
    EXPECT_EQ(Undo().undoCount(), 1);

    // The linked text has a predecessor now.
    CQLText* third = AddText(CoordRect(o.v + 200, o.h, o.v + 240, o.h + 150), QStringLiteral("e"));
    LinkingMode(third);
    // A text can have only one predecessor, so the tool beeps and both the existing link and the
    // third text stay as they are.
    EXPECT_TRUE(RunClick(View(o + CoordPoint(110, 20)), 1));
    EXPECT_EQ(fBeeper.count(), 2);
    EXPECT_EQ(third->GetNextLinkedText(), nullptr);
}

TEST_F(TextToolTest, UnlinkingIsRefusedForLockedTextsAndNeedsALink)
{
    const CoordPoint o = Origin();
    CQLText* first = AddText(CoordRect(o.v, o.h, o.v + 40, o.h + 150), QStringLiteral("abc"));
    CQLText* second = AddText(CoordRect(o.v + 100, o.h, o.v + 140, o.h + 150), QString());
    LinkingMode(first);
    // An empty text can be linked to as well.
    ASSERT_TRUE(RunClick(View(o + CoordPoint(110, 20)), 1));
    Flush();
    ASSERT_EQ(first->GetNextLinkedText(), second);
    // Counted after linking, so the checks below see only what unlinking adds.
    const int steps = Undo().undoCount();
    // The action is static and has no tool to ask, so the layer has to be passed along with the
    // shape and the handle.
    auto params = [this](CQLText* shape, int handle) {
        return QVariantMap {
            {QStringLiteral("shape"), QVariant::fromValue(reinterpret_cast<quintptr>(shape))},
            {QStringLiteral("handleType"), handle},
            {QStringLiteral("layer"), QVariant::fromValue(reinterpret_cast<quintptr>(fLayer))}};
    };

    QLTextTool::performAuxiliaryHandleActionWitParammeters(params(first, 20));
    EXPECT_EQ(Undo().undoCount(), steps) << "nothing before the first text";
    second->SetLocked(true);
    // Handle 21 of the first text and handle 20 of the second name the same link, and the lock
    // must protect it from either end.
    QLTextTool::performAuxiliaryHandleActionWitParammeters(params(first, 21));
    QLTextTool::performAuxiliaryHandleActionWitParammeters(params(second, 20));
    EXPECT_EQ(first->GetNextLinkedText(), second) << "a locked text after the cut";
    second->SetLocked(false);
    QLTextTool::performAuxiliaryHandleActionWitParammeters(params(second, 20));
    Flush();
    EXPECT_EQ(first->GetNextLinkedText(), nullptr);
    // The refused attempts added nothing; only the cut that succeeded is a step.
    EXPECT_EQ(Undo().undoCount(), steps + 1);
}

TEST_F(TextToolTest, UnlinkingIsRefusedForGroupedTexts)
{
    const CoordPoint o = Origin();
    CQLText* first = AddText(CoordRect(o.v, o.h, o.v + 40, o.h + 150), QStringLiteral("abc"));
    CQLText* second = AddText(CoordRect(o.v + 100, o.h, o.v + 140, o.h + 150), QString());
    LinkingMode(first);
    ASSERT_TRUE(RunClick(View(o + CoordPoint(110, 20)), 1));
    Flush();
    ASSERT_EQ(first->GetNextLinkedText(), second);

    // Grouping takes a second shape, so a plain line is added well away from both texts.
    const CoordPoint a = o + CoordPoint(200, 0), b = o + CoordPoint(200, 100);
    PenModel pen;
    auto* line = new CQLLineShape(&a, &b, &pen, 0);
    fLayer->AddShape(line, nullptr, Layer::kAddInFront, true);
    fLayer->DeselectAll();
    // Only the second text goes into the group; the first stays directly in the layer with the
    // link reaching across.
    fLayer->SelectShape(second, true);
    fLayer->SelectShape(line, true);
    int cannot = -1;
    CQLShape* group = GroupSelectedShapes(fLayer, false, &cannot);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(second->GetOwner(), group);
    EXPECT_EQ(line->GetOwner(), group);
    // Once in a group, the text is no longer found by the tool's lookup at the same point.
    EXPECT_EQ(fTool->checkOnText(o + CoordPoint(110, 20)), nullptr);

    // Grouping may have added steps of its own, so the baseline is taken after it.
    const int steps = Undo().undoCount();
    const QVariantMap params {
        {QStringLiteral("shape"), QVariant::fromValue(reinterpret_cast<quintptr>(first))},
        {QStringLiteral("handleType"), 21},
        {QStringLiteral("layer"), QVariant::fromValue(reinterpret_cast<quintptr>(fLayer))}};
    QLTextTool::performAuxiliaryHandleActionWitParammeters(params);
    Flush();
    // The request names the first, ungrouped text, but the text at the other end of the link is in
    // a group, which is enough to refuse the cut.
    EXPECT_EQ(first->GetNextLinkedText(), second);
    EXPECT_EQ(Undo().undoCount(), steps);
}

TEST_F(TextToolTest, TheArrowToolHandsTheOutgoingHandleToTheTextTool)
{
    RegisterTextTool();
    std::unique_ptr<QLToolsController> controller = std::make_unique<QLToolsController>();
    controller->setToolsView(fView);
    const CoordPoint o = Origin();
    CQLText* text = AddText(CoordRect(o.v, o.h, o.v + 40, o.h + 150), QStringLiteral("abc"));
    // The arrow tool reports a hit on handle 21, and the controller answers by switching the view
    // to the text tool with that text as source.
    EXPECT_TRUE(controller->arrowToolDidHitAuxiliaryHandle(nullptr, 21, text, fLayer, {}));
    // This is the tool the controller made for the view, not the fixture's fTool.
    auto* tool = dynamic_cast<QLTextTool*>(fView->currentTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->isInLinkingMode());
    EXPECT_EQ(tool->parameters().value(QStringLiteral("shape")).value<quintptr>(),
        reinterpret_cast<quintptr>(text));
    // The controller goes before the view's tool is cleared. The query, the action and the tool
    // class are static registrations that would otherwise last into later tests.
    controller.reset();
    fView->setCurrentTool(nullptr);
    QLToolsController::setTextShapeQuery(nullptr);
    QLToolsController::setTextToolAuxiliaryHandleAction(nullptr);
    QLToolsController::registerToolClass(QStringLiteral("QLTextTool"), nullptr);
}

} // namespace
