/*
 * Drives text editing on a drawing end to end: a text shape goes onto a layer, an editor view
 * opens over it inside a plain widget, key events are sent to that view, and the shape, its
 * storage and the undo managers are checked. An editing opened as temporary records typing in a
 * private undo manager of the view, while the other kind records it in the document's. The fixture
 * installs the services and the editor factory before a test body runs, and closes texts still
 * being edited before it closes the document. Editor views go by deferred deletion, so counting
 * them after an exit needs Flush() first.
 */
#include "app/view/QLTextEditorFactory.h"
#include "app/view/QLTextView.h"
#include "app/view/TextStorageChangesTracker.h"
#include "engine/actions/TextEditMode.h"
#include "engine/actions/TextEditingHooks.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/text/CQLText.h"
#include "engine/undo/CUndoManager.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Clock.h"
#include "platform/appkit/ManualDelayedCalls.h"
#include "platform/appkit/Responder.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ScriptedSpellChecker.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Only the font is set, so the colour and other attributes stay as a fresh TextAttributes has
// them.
TextAttributes Attrs(double size = 12)
{
    TextAttributes a;
    a.font = Font(QStringLiteral("DejaVu Sans"), size);
    return a;
}

// Keeps the names in order of arrival, so a test can check both the sequence and that nothing was
// sent twice.
class EditNotes : public CQLPObserver {
public:
    EditNotes()
    {
        for (const char* name : {"ShapeWillEnterTextEditMode", "ShapeDidEnterTextEditMode",
                 "ShapeWillExitTextEditMode"})
            CQLPNotificationCenter::GetInstance()->AddObserver(this, name, nullptr);
    }
    ~EditNotes() override
    {
        // The centre is one object for the whole process and was given a bare pointer, so the
        // observer must take itself off before it dies, or a later editing would notify a
        // destroyed object.
        CQLPNotificationCenter::GetInstance()->RemoveObserver(this, nullptr, nullptr);
    }
    void ProcessNotification(const char* name, void*, NotificationUserInfo*) override
    {
        names.push_back(name);
    }
    std::vector<std::string> names;
};

// A drawing whose document view is a plain widget; typing of opened texts goes to the
// document's undo manager.
class TextEditing : public ::testing::Test {
protected:
    TextEditing()
    {
        // Each test starts from empty defaults. The spelling test stores its choices there and
        // also expects checking to be off at first, so leftovers from another test would break it.
        UserDefaults::setStandardUserDefaults(std::make_unique<UserDefaults>());
        InstallTextLayerServices();
        QLTextEditorFactory::install();
        // The tests call straight into the code and no event loop turns between steps, so undo
        // groups cannot be left to close at the end of an event.
        fUndo->setGroupsByEvent(false);
        fLayer = fDocument.AddNewLayer("One", false);
        fDocument.SetActiveLayer(fLayer);
        // The wrapper is built around fUndo itself, so a test can ask fUndo what the document
        // recorded.
        fDocument.SetUndoManager(new CUndoManager(fUndo));
        fDocumentView.resize(800, 600);
        fDocumentView.show();
    }
    ~TextEditing() override
    {
        // Exits every text of the layer, whether or not a test left it open, while the layer, the
        // document view and the factory still exist.
        for (CQLShape* s = fLayer->GetFirstShape(); s; s = s->fNext)
            if (auto* t = dynamic_cast<CQLText*>(s))
                ExitTextEditMode(t);
        // Carries out the deletions posted by the exits above before the document, and with it the
        // shapes, is closed.
        Flush();
        fUndo->removeAllActions();
        fDocument.Close();
        SetTextEditorFactory(nullptr);
        UserDefaults::setStandardUserDefaults(nullptr);
    }
    // CoordRect takes top, left, bottom, right, so (10, 10, 110, 210) is 100 high and 200 wide. In
    // these tests mode 0 is a text whose frame follows its contents and mode 1 one that keeps its
    // frame. The text is handed to the layer; callers must not delete the returned pointer.
    CQLText* AddText(const CoordRect& frame, uint8_t mode, const QString& chars)
    {
        auto* text = new CQLText(frame, TextParams(), mode);
        // An empty string leaves the storage untouched, so such a text gets no font from Attrs().
        if (!chars.isEmpty())
            text->GetTextStorage()->Replace({0, 0}, AttributedString(chars, Attrs()));
        fLayer->AddShape(text, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        text->FitContainer();
        return text;
    }
    // Opens the editor without a click point; a selection, if given, is the range the view starts
    // with.
    void Enter(CQLText* text, bool temporary, const TextRange* selection = nullptr)
    {
        EnterTextEditMode(text, &fDocumentView, temporary, nullptr, selection);
    }
    // Qt holds back objects under deleteLater() until control returns to an event loop, and none
    // runs here. Naming the event type sends those deletions at once, for every receiver.
    static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The event goes directly to the widget, whatever has the focus, and is handled before this
    // returns, so results can be checked on the next line. No key release follows.
    static void Key(QWidget* w, int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w, &press);
    }
    // The character code doubles as the key code: "a" goes out as 0x61 although Qt::Key_A is 0x41.
    // It is therefore the event's text that tells the view what to insert.
    static void Type(QWidget* w, const QString& text)
    {
        for (QChar c : text)
            Key(w, c.unicode(), QString(c));
    }
    // The search goes through all descendants and also finds views that are waiting for their
    // deferred deletion.
    int Editors() { return int(fDocumentView.findChildren<QLTextView*>().size()); }

    FakeClock fClock;
    ManualDelayedCalls fCalls {fClock};
    ScopedService<DelayedCalls> fCallsGuard {&AppKitServices::setDelayedCalls, &fCalls};
    CDocument fDocument;
    Layer* fLayer;
    std::shared_ptr<UndoManager> fUndo = std::make_shared<UndoManager>();
    QWidget fDocumentView;
};

TEST_F(TextEditing, EnteringTwiceDoesNothingAndLeavingTakesTheEditorAway)
{
    CQLText* text = AddText(CoordRect(10, 10, 110, 210), 1, QStringLiteral("abc"));
    EditNotes notes;
    Enter(text, false);
    // This second call must send no notification and add no view, which is why the list below
    // holds a single opening pair.
    Enter(text, false);
    EXPECT_EQ(notes.names,
        (std::vector<std::string> {"ShapeWillEnterTextEditMode", "ShapeDidEnterTextEditMode"}));
    EXPECT_EQ(Editors(), 1);
    EXPECT_EQ(text->fEditing, 1);
    QLTextView* view = QLTextEditorFactory::editorOf(text);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("textView"));
    EXPECT_EQ(view->textShapeOwner(), text);
    EXPECT_TRUE(view->supportVerticalAliggnment());
    EXPECT_EQ(fDocumentView.focusWidget(), view);
    EXPECT_EQ(text->GetTextView(), view);

    ExitTextEditMode(text);
    Flush();
    EXPECT_EQ(notes.names.back(), "ShapeWillExitTextEditMode");
    EXPECT_EQ(Editors(), 0);
    EXPECT_EQ(text->fEditing, 0);
    EXPECT_EQ(text->GetTextView(), nullptr);
    // An editing with the document's undo manager leaves the chain a tracker.
    auto* tracker = dynamic_cast<TextStorageChangesTracker*>(text->GetChangesTracker());
    ASSERT_NE(tracker, nullptr);
    EXPECT_TRUE(tracker->isTracking());
}

TEST_F(TextEditing, ATurnedTextIsEditedUpright)
{
    CQLText* text = AddText(CoordRect(10, 10, 110, 210), 1, QStringLiteral("abc"));
    TurnTextAboutCentre(text, 30);
    // Taken after the turn, so the checks after the exit show that turning back uses the same
    // centre; another centre would shift this corner.
    const CoordPoint c0 = text->GetShapePoint(0);
    Enter(text, true);
    EXPECT_EQ(text->fAngle, 0);
    EXPECT_NEAR(text->fSavedAngle, 30, 1e-4);
    // Corners 0 and 1 are the ends of one edge, and an equal v at both means that the edge is
    // level.
    EXPECT_NEAR(text->GetShapePoint(1).v, text->GetShapePoint(0).v, 1e-3);
    ExitTextEditMode(text);
    EXPECT_NEAR(text->fAngle, 30, 1e-4);
    EXPECT_EQ(text->fSavedAngle, 0);
    EXPECT_NEAR(text->GetShapePoint(0).v, c0.v, 1e-2);
    EXPECT_NEAR(text->GetShapePoint(0).h, c0.h, 1e-2);
    // A private undo manager leaves no tracker behind.
    EXPECT_EQ(text->GetChangesTracker(), nullptr);
}

TEST_F(TextEditing, TypingGrowsANewAutoSizeTextAndNeverShrinksItUntilTheEnd)
{
    // Built by hand instead of by AddText because the creation parameters have to be in place
    // before editing starts, and the storage has to be empty for them to matter.
    auto* text = new CQLText(CoordRect(100, 100, 160, 160), TextParams(), 0);
    TextParams params;
    params.fFontName = "DejaVu Sans";
    params.fSize = 20;
    params.fColor = RGBAColor {0, 0, 1, 1};
    text->fDefaultParams = std::make_unique<TextParams>(params);
    fLayer->AddShape(text, nullptr, Layer::kAddInFront, true);
    Enter(text, true);
    QLTextView* view = QLTextEditorFactory::editorOf(text);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->trackTextSizeByScrollView());
    ASSERT_NE(view->temporaryUndoManager(), nullptr);
    EXPECT_EQ(view->undoManagerForTextView(), view->temporaryUndoManager());
    const CoordRect before = text->GetUnrotatedFrame();
    Type(view, QStringLiteral("Hello world"));
    // The key arrives as a carriage return, but the storage is expected to hold a line feed.
    Key(view, Qt::Key_Return, QStringLiteral("\r"));
    Type(view, QStringLiteral("again"));
    EXPECT_EQ(text->GetTextStorage()->String(), QStringLiteral("Hello world\nagain"));
    // The creation parameters gave the typing attributes.
    const TextAttributes typed = text->GetTextStorage()->Attributed().AttributesAt(0);
    EXPECT_EQ(typed.EffectiveFont().PointSize(), 20);
    EXPECT_EQ(typed.EffectiveColor().blue, 1);
    const CoordRect grown = text->GetUnrotatedFrame();
    EXPECT_EQ(grown.top, before.top);
    EXPECT_EQ(grown.left, before.left);
    EXPECT_GT(grown.right, before.right);
    EXPECT_GT(grown.bottom, before.bottom);
    // The private undo manager takes typing back; the document's holds nothing.
    view->temporaryUndoManager()->undo();
    EXPECT_EQ(text->GetTextStorage()->String(), QStringLiteral("Hello world\nagai"));
    EXPECT_FALSE(fUndo->canUndo());
    // Undo has left "agai" on the second line, so four of the five strokes remove letters and the
    // fifth the line break. The frame must still equal its largest size afterwards.
    for (int i = 0; i < 5; ++i)
        Key(view, Qt::Key_Backspace);
    EXPECT_EQ(text->GetTextStorage()->String(), QStringLiteral("Hello world"));
    EXPECT_EQ(text->GetUnrotatedFrame(), grown);

    // Leaving is what refits the frame: one line remains, so the bottom moves up while the left
    // edge stays. It also uses up the creation parameters.
    ExitTextEditMode(text);
    EXPECT_EQ(text->fDefaultParams, nullptr);
    const CoordRect fitted = text->GetUnrotatedFrame();
    EXPECT_LT(fitted.bottom, grown.bottom);
    EXPECT_EQ(fitted.left, before.left);
}

TEST_F(TextEditing, TheCaretPastTheFirstFrameMovesEditingIntoTheSecond)
{
    // The first frame shows one line of the two.
    CQLText probe(CoordRect(0, 0, 10, 10), TextParams(), 0);
    // The probe is a local that never joins the layer; it borrows it as surface manager so that it
    // can be measured.
    probe.SetSurfaceManager(fLayer);
    probe.GetTextStorage()->Replace({0, 0}, AttributedString(QStringLiteral("first"), Attrs()));
    probe.AdjustFrameToText(fLayer->GetDrawingScale());
    // The probe's top is 0, so its fitted bottom is the height of one line. One unit more admits
    // the first line but not the second: with a line of 14 the frame is 15 high, while two lines
    // would need about 28.
    const float line = probe.GetUnrotatedFrame().bottom + 1;
    CQLText* a = AddText(CoordRect(0, 0, line, 1000), 1, QStringLiteral("first\nsecond"));
    CQLText* b = AddText(CoordRect(500, 0, 1000, 1000), 1, QString());
    CQLText::LinkText(a, b, false);
    LayoutManager* manager = a->GetLayoutManager();
    const TextRange shown = manager->CharacterRange(a->GetTextContainer());
    // "first" and its line break make six characters, 0 to 5, so "second" starts at 6 in the other
    // frame.
    ASSERT_EQ(shown, (TextRange {0, 6}));
    // A range is a start and a length, so this is a caret after the "t" of "first" and before the
    // line break. One step right takes it to 6, the first position of the second frame.
    const TextRange caret {5, 0};
    Enter(a, false, &caret);
    QLTextView* view = QLTextEditorFactory::editorOf(a);
    ASSERT_NE(view, nullptr);
    Key(view, Qt::Key_Right);
    EXPECT_EQ(a->fEditing, 0);
    EXPECT_EQ(b->fEditing, 1);
    QLTextView* next = QLTextEditorFactory::editorOf(b);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->selectedRange(), (TextRange {6, 0}));
    // Typing there goes on in the chain's storage, and back left returns to the first frame.
    Type(next, QStringLiteral("X"));
    EXPECT_EQ(a->GetTextStorage()->String(), QStringLiteral("first\nXsecond"));
    // Typing "X" left the caret at 7. The first step left reaches 6, still in the second frame,
    // and the next reaches 5, which belongs to the first. The editor is looked up anew each time
    // because crossing over replaces the view.
    Key(next, Qt::Key_Left);
    Key(QLTextEditorFactory::editorOf(b), Qt::Key_Left);
    EXPECT_EQ(a->fEditing, 1);
    // Two views have been given up by now, one for each crossing; once their deletions have run,
    // only the reopened one may be left.
    Flush();
    EXPECT_EQ(Editors(), 1);
}

TEST_F(TextEditing, UndoingTypingAfterEditingRefitsTheAutoSizeFrame)
{
    CQLText* text = AddText(CoordRect(0, 0, 20, 20), 0, QStringLiteral("ab"));
    // Fits the frame before editing, so that the width noted as the start is the one a later refit
    // should come back to.
    text->AdjustFrameToText(fLayer->GetDrawingScale());
    const CoordRect start = text->GetUnrotatedFrame();
    const TextRange end {2, 0};
    Enter(text, false, &end);
    Type(QLTextEditorFactory::editorOf(text), QStringLiteral("cdefgh"));
    ExitTextEditMode(text);
    const CoordRect typed = text->GetUnrotatedFrame();
    EXPECT_GT(typed.right, start.right);
    ASSERT_TRUE(fUndo->canUndo());
    // Undoes until nothing is left, so the test does not depend on how many steps the typing was
    // grouped into.
    while (fUndo->canUndo())
        fUndo->undo();
    EXPECT_EQ(text->GetTextStorage()->String(), QStringLiteral("ab"));
    // The tracker refits in a later turn.
    EXPECT_EQ(text->GetUnrotatedFrame(), typed);
    // Up to here the frame keeps the width of "abcdefgh" although the storage is back to "ab"; the
    // refit waits among the delayed calls.
    fCalls.runDue();
    EXPECT_NEAR(text->GetUnrotatedFrame().right, start.right, 0.01);
}

TEST_F(TextEditing, SpellingChoicesAreRememberedForTheNextView)
{
    CQLText* text = AddText(CoordRect(10, 10, 110, 210), 1, QStringLiteral("abc"));
    Enter(text, true);
    QLTextView* view = QLTextEditorFactory::editorOf(text);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isContinuousSpellCheckingEnabled());
    view->toggleContinuousSpellChecking();
    view->toggleGrammarChecking();
    ExitTextEditMode(text);
    // Destroys the first view, so the old pointer must not be used again and the settings seen
    // below can only have come from outside that view.
    Flush();
    Enter(text, true);
    view = QLTextEditorFactory::editorOf(text);
    EXPECT_TRUE(view->isContinuousSpellCheckingEnabled());
    EXPECT_TRUE(view->isGrammarCheckingEnabled());
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("CheckGrammar")));
}

TEST_F(TextEditing, AFixedFramePlacesItsTextByVerticalAlignment)
{
    CQLText* text = AddText(CoordRect(0, 0, 200, 200), 1, QStringLiteral("abc"));
    Enter(text, true);
    QLTextView* view = QLTextEditorFactory::editorOf(text);
    ASSERT_NE(view, nullptr);
    const double used = text->GetUsedTextHeight();
    const double frame = view->frameSize().height;
    // Code 0 puts the text at the top, 1 in the middle and 2 at the bottom. With a frame 200 high
    // and 14 used, the origins are 0, 93 and 186.
    struct Case {
        int code;
        double y;
    };
    for (const Case& c : {Case {0, 0}, Case {1, (frame - used) / 2}, Case {2, frame - used}}) {
        view->setVerticalAlignment(c.code);
        EXPECT_NEAR(view->textContainerOrigin().y, c.y, 1e-6) << c.code;
    }
}

// Answers "checkSpelling:" for the document view, as the window's controller does.
class GoesOn : public Responder {
public:
    // Tied to the document view, this responder gets the action when the editor inside that view
    // passes it on. The handler captures this, so the object has to stay where it was made.
    explicit GoesOn(QWidget* widget)
    {
        setResponderWidget(widget);
        addAction(QStringLiteral("checkSpelling:"), [this](const ActionSender&) { ++calls; });
    }
    int calls = 0;
};

TEST_F(TextEditing, CheckSpellingShowsTheNextWordThenHandsTheSearchOn)
{
    ScriptedSpellChecker checker({QStringLiteral("good"), QStringLiteral("words")});
    SpellChecker::SetShared(&checker);
    GoesOn next(&fDocumentView);
    CQLText* text = AddText(CoordRect(10, 10, 510, 810), 1, QStringLiteral("good badd words"));
    Enter(text, true);
    QLTextView* view = QLTextEditorFactory::editorOf(text);
    ASSERT_NE(view, nullptr);
    view->checkSpelling();
    // "good " takes five characters, so the unknown word starts at 5 and is four long.
    EXPECT_EQ(view->selectedRange(), (TextRange {5, 4}));
    EXPECT_FALSE(view->isSpellChecking());
    EXPECT_EQ(next.calls, 0);
    // Only "words" follows the selection, and the checker knows it. With nothing more to show, the
    // view passes the command on.
    view->checkSpelling();
    EXPECT_EQ(next.calls, 1);
    // The checker is a local and the fixture closes the text after it is gone, so the shared
    // pointer is cleared first.
    SpellChecker::SetShared(nullptr);
}

TEST_F(TextEditing, ATextDeletedWhileEditedTakesItsEditorAway)
{
    auto* text = new CQLText(CoordRect(10, 10, 110, 210), TextParams(), 1);
    // The text is given the layer without being added to it. That lets the test delete it, and the
    // fixture's walk over the layer's shapes will not meet it.
    text->SetSurfaceManager(fLayer);
    Enter(text, true);
    ASSERT_EQ(Editors(), 1);
    delete text;
    Flush();
    EXPECT_EQ(Editors(), 0);
}

// Pixels of the view drawn in clear red.
int RedPixels(QWidget* view)
{
    QImage image(view->size(), QImage::Format_ARGB32);
    // A new QImage has undefined contents, and pixels the view does not paint must not count as
    // red.
    image.fill(Qt::white);
    view->render(&image);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Pure red counts, while white and black do not. Neither does red blended half and
            // half with white, at about (255, 128, 128), so faint edges are left out. The
            // comparison adds 1 or 0.
            n += c.red() > 200 && c.green() < 120 && c.blue() < 120;
        }
    return n;
}

TEST_F(TextEditing, SpellingWhileTypingUnderlinesMisspelledWords)
{
    ScriptedSpellChecker checker({QStringLiteral("good")});
    SpellChecker::SetShared(&checker);
    CQLText* text = AddText(CoordRect(10, 10, 510, 810), 1, QStringLiteral("good badd"));
    Enter(text, true);
    QLTextView* view = QLTextEditorFactory::editorOf(text);
    ASSERT_NE(view, nullptr);
    // Shows that the text, caret and background give no red of their own, so any found after the
    // toggle is the underline.
    EXPECT_EQ(RedPixels(view), 0);
    view->toggleContinuousSpellChecking();
    // No key has been sent: turning checking on must mark text that is already there.
    EXPECT_GT(RedPixels(view), 0);
    SpellChecker::SetShared(nullptr);
}

TEST_F(TextEditing, AClickPutsTheInsertionPointAtTheNearestCharacter)
{
    CQLText* text = AddText(CoordRect(40, 60, 540, 860), 1, QStringLiteral("abcdef"));
    Enter(text, true);
    QLTextView* view = QLTextEditorFactory::editorOf(text);
    ASSERT_NE(view, nullptr);
    // Where the caret before "d" is drawn, in the document view (given v, then h).
    const GRect caret = text->GetLayoutManager()->CaretRect(3);
    // Scales the caret's place to view pixels, then goes one pixel to the right and to half the
    // line's height, so the point is clearly in the line and still nearer to position 3 than to 4.
    const QPointF inView(
        caret.x * view->magnification() + 1, (caret.y + caret.height / 2) * view->magnification());
    // Has to be worked out while the view exists, as the exit and Flush() below destroy it.
    const QPointF at = view->mapTo(&fDocumentView, inView);
    ExitTextEditMode(text);
    Flush();
    const CoordPoint click(float(at.y()), float(at.x()));
    // No selection is passed, so the caret at 3 can only come from the click.
    EnterTextEditMode(text, &fDocumentView, true, &click, nullptr);
    view = QLTextEditorFactory::editorOf(text);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->selectedRange(), (TextRange {3, 0}));
}

} // namespace
