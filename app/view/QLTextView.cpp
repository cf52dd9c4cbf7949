/*
 * Edits the text of one container inside the document view, with its own painting, keyboard, mouse
 * and undo handling. The view holds no text: it reaches the layout manager and the storage through
 * m_container, and once detached it finds neither. Typing, deleting and colouring go through
 * replaceCharacters, which registers the undo. After a change didChangeText lets the owning shape
 * follow, and didChangeSelection may pass the editing on to a linked text, after which this view
 * should not be used.
 */
#include "app/view/QLTextView.h"

#include "app/view/QLPenColorSettingsProvider.h"

#include "engine/actions/TextEditMode.h"
#include "engine/document/Layer.h"
#include "engine/text/CQLText.h"
#include "engine/text/TextLayerServices.h"
#include "engine/undo/CUndoManager.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/QtGraphicsContext.h"
#include "platform/services/SpellChecker.h"
#include "platform/text/FontManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kUnlimited = TextContainer::kTextUnlimited;

// Falls back to 1 without a surface or with an unusable scale, because didChangeText divides by
// the result.
float DrawingScale(CQLText* text)
{
    CSurfaceManager* surface = text ? text->GetSurfaceManager() : nullptr;
    const float s = surface ? surface->GetDrawingScale() : 1.0f;
    return s > 0 && std::isfinite(s) ? s : 1.0f;
}

// Every editor showing a container of the storage's layout catches up with an edit it did
// not make itself (undo and redo of typing).
void RefreshEditors(TextStorage* storage)
{
    for (LayoutManager* manager : storage->LayoutManagers())
        for (TextContainer* container : manager->TextContainers())
            if (auto* view = qobject_cast<QLTextView*>(container->TextView())) {
                // Undo can leave the text shorter than the selection reaches. With 10 characters
                // left, a selection of 4 from 8 becomes 2 from 8.
                const qsizetype n = storage->Length();
                const TextRange r = view->selectedRange();
                const qsizetype start = std::min(r.location, n);
                view->setSelectedRange({start, std::min(r.End(), n) - start});
                view->didChangeText();
                view->update();
            }
}

// Puts replacement in place of the characters of range and registers the way back.
void ReplaceUndoably(
    UndoManager* undo, TextStorage* storage, TextRange range, const AttributedString& replacement)
{
    const AttributedString before = storage->Attributed().Substring(range);
    storage->Replace(range, replacement);
    if (!undo)
        return;
    // The range the replacement occupies now, which is what undo has to take out. Replacing 3
    // characters at 5 with 1 gives {5, 1}, and undo puts the 3 back in place of that 1.
    const TextRange now {range.location, replacement.Length()};
    // The action calls ReplaceUndoably again and so registers its own reverse. It holds plain
    // pointers, so the manager and the storage must exist for as long as it can run.
    undo->registerUndoWithTarget(storage, [undo, storage, now, before] {
        if (now.End() > storage->Length())
            return;
        ReplaceUndoably(undo, storage, now, before);
        RefreshEditors(storage);
    });
}

// Maps action names to the view's methods. The view owns this object, so the captured pointer
// lasts as long as the responder does.
class TextViewResponder : public Responder {
public:
    explicit TextViewResponder(QLTextView* view)
    {
        setResponderWidget(view);
        addAction(QStringLiteral("checkSpelling:"),
            [view](const ActionSender&) { view->checkSpelling(); });
        addAction(QStringLiteral("toggleContinuousSpellChecking:"),
            [view](const ActionSender&) { view->toggleContinuousSpellChecking(); });
        addAction(QStringLiteral("toggleGrammarChecking:"),
            [view](const ActionSender&) { view->toggleGrammarChecking(); });
        addAction(
            QStringLiteral("changeFont:"), [view](const ActionSender&) { view->changeFont(); });
        addAction(QStringLiteral("changeAttributes:"),
            [view](const ActionSender&) { view->changeAttributes(); });
        // Sent with no target by a panel whose pen colour was chosen.
        addAction(QStringLiteral("changePenColor:"), [view](const ActionSender& sender) {
            auto* provider = dynamic_cast<QLPenColorSettingsProvider*>(sender.object());
            const std::optional<QColor> colour
                = provider ? provider->penColor() : std::optional<QColor>();
            if (colour)
                view->changePenColor(TextColor {
                    colour->redF(), colour->greenF(), colour->blueF(), colour->alphaF()});
        });
        addAction(QStringLiteral("undo:"), [view](const ActionSender&) {
            if (UndoManager* undo = view->undoManager())
                undo->undo();
        });
        addAction(QStringLiteral("redo:"), [view](const ActionSender&) {
            if (UndoManager* undo = view->undoManager())
                undo->redo();
        });
    }
};

} // namespace

QLTextView::QLTextView(const GRect& frame, TextContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_frame {frame.width, frame.height}
{
    setObjectName(QStringLiteral("textView"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setCursor(Qt::IBeamCursor);
    // The editor always looks like paper.
    QPalette light = palette();
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::Highlight, QColor(181, 213, 255));
    setPalette(light);
    // From here on the container names this view as its editor, which is how QLTextEditorFactory
    // and RefreshEditors find it.
    if (m_container)
        m_container->SetTextView(this);
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    m_continuousSpelling = defaults.boolForKey(QLatin1String(kCheckSpellingWhileTypingKey));
    m_grammar = defaults.boolForKey(QLatin1String(kCheckGrammarKey));
    m_responder = std::make_unique<TextViewResponder>(this);
    resizeToFrame();
}

QLTextView::~QLTextView()
{
    detachFromContainer();
}

LayoutManager* QLTextView::layoutManager() const
{
    return m_container ? m_container->GetLayoutManager() : nullptr;
}

TextStorage* QLTextView::textStorage() const
{
    LayoutManager* manager = layoutManager();
    return manager ? manager->GetTextStorage() : nullptr;
}

void QLTextView::detachFromContainer()
{
    // Another view may have taken over the container in the meantime, and its link must stay. A
    // second call finds m_container null and changes nothing.
    if (m_container && m_container->TextView() == this)
        m_container->SetTextView(nullptr);
    m_container = nullptr;
    m_owner = nullptr;
}

void QLTextView::textShapeWillGoAway()
{
    detachFromContainer();
    // The widget around the view goes with it. Deletion is deferred, so a handler of this view
    // that is still running can return first.
    QWidget* gone = parentWidget() ? parentWidget() : this;
    gone->hide();
    gone->deleteLater();
}

void QLTextView::setTextShapeOwner(CQLText* owner)
{
    m_owner = owner;
    // Worked out only here, so links made or removed later need another call.
    m_observesSelection = owner && owner->fFrameMode == 1
        && (owner->GetNextLinkedText() || owner->GetPrevLinkedText());
}

void QLTextView::setUseTemporaryUndoManager(bool on)
{
    if (on == m_useTemporaryUndo)
        return;
    m_useTemporaryUndo = on;
    if (on) {
        m_temporaryUndo = std::make_unique<UndoManager>();
        m_temporaryUndo->setGroupsByEvent(false);
    } else {
        m_temporaryUndo.reset();
    }
}

void QLTextView::setSupportVerticalAliggnment(bool on)
{
    m_verticalPlacement = on;
    update();
}

void QLTextView::setVerticalAlignment(int code)
{
    m_verticalAlignment = code;
    update();
}

void QLTextView::toggleContinuousSpellChecking()
{
    m_continuousSpelling = !m_continuousSpelling;
    UserDefaults::standardUserDefaults().setBool(
        m_continuousSpelling, QLatin1String(kCheckSpellingWhileTypingKey));
    update();
}

void QLTextView::toggleGrammarChecking()
{
    // Stored only: there is no grammar checker to run.
    m_grammar = !m_grammar;
    UserDefaults::standardUserDefaults().setBool(m_grammar, QLatin1String(kCheckGrammarKey));
}

void QLTextView::setMagnification(double factor)
{
    m_magnification = factor > 0 && std::isfinite(factor) ? factor : 1;
    resizeToFrame();
}

void QLTextView::resizeToFrame()
{
    resize(int(std::ceil(m_frame.width * m_magnification)),
        int(std::ceil(m_frame.height * m_magnification)));
    update();
}

// Where the container's text begins inside the view, in unscaled units. Painting adds it and hit
// testing subtracts it, so both must use this method.
GPoint QLTextView::textContainerOrigin()
{
    GPoint origin {0, 0};
    LayoutManager* manager = layoutManager();
    if (!m_verticalPlacement || !manager || m_verticalAlignment == 0)
        return origin;
    const GRect used = manager->UsedRect(m_container);
    const double usedHeight = used.y + used.height;
    // In a frame 100 high with 60 used, code 2 gives 40 and code 1 gives 20; other codes leave the
    // text at the top. Text taller than the frame makes the offset negative: 120 used with code 1
    // gives -10.
    if (m_verticalAlignment == 2)
        origin.y = m_frame.height - usedHeight;
    else if (m_verticalAlignment == 1)
        origin.y = (m_frame.height - usedHeight) / 2;
    return origin;
}

UndoManager* QLTextView::undoManagerForTextView() const
{
    return m_useTemporaryUndo ? m_temporaryUndo.get() : nullptr;
}

UndoManager* QLTextView::undoManager() const
{
    // The temporary manager wins; otherwise the document's is found through the owner's layer. The
    // result can be null, for instance without an owner, and callers have to check.
    if (UndoManager* own = undoManagerForTextView())
        return own;
    auto* layer = m_owner ? dynamic_cast<Layer*>(m_owner->GetSurfaceManager()) : nullptr;
    CUndoManager* bridge = layer ? DocumentUndoManager(layer->GetDocument()) : nullptr;
    return bridge ? bridge->GetUndoManager() : nullptr;
}

// --- Selection

void QLTextView::setSelectedRange(TextRange range)
{
    // Cuts the range to the text: 5 from 8 in a text of 10 becomes 2 from 8. It does not call
    // didChangeSelection, so setting a range does not itself move the editing to a linked text.
    TextStorage* storage = textStorage();
    const qsizetype n = storage ? storage->Length() : 0;
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, n);
    const qsizetype end = std::clamp<qsizetype>(range.End(), start, n);
    m_selection = {start, end - start};
    m_anchor = start;
    // Typing continues in the style of the character before the range, or of the first one at the
    // start. In an empty text the previous typing attributes stay.
    if (storage && n > 0)
        m_typing = storage->Attributed().AttributesAt(start > 0 ? start - 1 : 0);
    update();
    emit typingAttributesDidChange();
}

void QLTextView::setTypingAttributes(const TextAttributes& attributes)
{
    m_typing = attributes;
    emit typingAttributesDidChange();
}

TextAttributes QLTextView::typingAttributes() const
{
    if (m_typing)
        return *m_typing;
    TextStorage* storage = textStorage();
    if (storage && storage->Length() > 0)
        return storage->Attributed().AttributesAt(
            m_selection.location > 0 ? m_selection.location - 1 : 0);
    return {};
}

qsizetype QLTextView::characterIndexForViewPoint(const QPointF& point)
{
    LayoutManager* manager = layoutManager();
    if (!manager)
        return 0;
    const GPoint origin = textContainerOrigin();
    // Scale first, then origin: at magnification 2, view position 50 with an origin of 5 is text
    // position 20.
    const GPoint p {point.x() / m_magnification - origin.x, point.y() / m_magnification - origin.y};
    // The nearer side of the character.
    double fraction = 0;
    qsizetype index = manager->CharacterIndexForPoint(m_container, p, &fraction);
    TextStorage* storage = textStorage();
    // Past the middle of a character the caret goes behind it. A newline is excepted, because the
    // place behind it belongs to the next line and a click at the end of a line would jump down.
    if (fraction > 0.5 && storage && index < storage->Length()
        && storage->String().at(index) != QLatin1Char('\n'))
        ++index;
    return index;
}

void QLTextView::moveCaret(qsizetype index, bool extend)
{
    TextStorage* storage = textStorage();
    const qsizetype n = storage ? storage->Length() : 0;
    index = std::clamp<qsizetype>(index, 0, n);
    if (extend) {
        // setSelectedRange moves the anchor to the start of the range, so the old one is kept and
        // put back. Extending from anchor 5 to 2 selects {2, 3} with the anchor still at 5.
        const qsizetype anchor = m_anchor;
        setSelectedRange({std::min(anchor, index), std::abs(index - anchor)});
        m_anchor = anchor;
    } else {
        setSelectedRange({index, 0});
    }
    didChangeSelection();
}

// Moves one line up or down by asking for the character at the caret's x in the middle of the
// target line. Above the first line the answer is the start of that line, below the last line its
// end, and an index on none of the lines comes back unchanged.
qsizetype QLTextView::lineNeighbour(qsizetype index, int direction)
{
    LayoutManager* manager = layoutManager();
    if (!manager)
        return index;
    const GRect caret = manager->CaretRect(index);
    const auto lines = manager->LineFragments(m_container);
    for (size_t i = 0; i < lines.size(); ++i) {
        const GRect& r = lines[i].rect;
        if (caret.y + caret.height / 2 < r.y || caret.y + caret.height / 2 > r.y + r.height)
            continue;
        const long j = long(i) + direction;
        if (j < 0)
            return lines.front().characters.location;
        if (j >= long(lines.size()))
            return lines.back().characters.End();
        const GRect& target = lines[size_t(j)].rect;
        return manager->CharacterIndexForPoint(
            m_container, GPoint {caret.x, target.y + target.height / 2});
    }
    return index;
}

// --- Editing

void QLTextView::replaceCharacters(TextRange range, const AttributedString& replacement)
{
    TextStorage* storage = textStorage();
    if (!storage)
        return;
    ReplaceUndoably(undoManager(), storage, range, replacement);
    // Leaves the caret behind the new text: 3 characters at 2 replaced by 1 put it at 3. Assigned
    // directly, because setSelectedRange would also replace the typing attributes.
    m_selection = {range.location + replacement.Length(), 0};
    m_anchor = m_selection.location;
    didChangeText();
    update();
    emit typingAttributesDidChange();
}

void QLTextView::insertText(const QString& text)
{
    if (!textStorage() || text.isEmpty())
        return;
    // Read before the change, because at position 0 they can come from the very character being
    // replaced. They are set again afterwards, so that the next typed text looks the same.
    const TextAttributes attributes = typingAttributes();
    replaceCharacters(m_selection, AttributedString(text, attributes));
    m_typing = attributes;
    didChangeSelection();
}

void QLTextView::deleteBackward()
{
    TextRange r = m_selection;
    if (r.IsEmpty()) {
        if (r.location == 0)
            return;
        r = {r.location - 1, 1};
    }
    replaceCharacters(r, AttributedString());
    didChangeSelection();
}

void QLTextView::deleteForward()
{
    TextStorage* storage = textStorage();
    TextRange r = m_selection;
    if (r.IsEmpty()) {
        if (!storage || r.location >= storage->Length())
            return;
        r = {r.location, 1};
    }
    replaceCharacters(r, AttributedString());
    didChangeSelection();
}

void QLTextView::changePenColor(const std::optional<TextColor>& penColor)
{
    TextStorage* storage = textStorage();
    if (!penColor || !storage)
        return;
    if (m_selection.IsEmpty()) {
        TextAttributes typing = typingAttributes();
        typing.foregroundColor = *penColor;
        setTypingAttributes(typing);
        return;
    }
    AttributedString coloured = storage->Attributed().Substring(m_selection);
    coloured.SetForegroundColor({0, coloured.Length()}, *penColor);
    const TextRange selection = m_selection;
    replaceCharacters(selection, coloured);
    // replaceCharacters leaves a caret; the length has not changed, so the old range still fits.
    setSelectedRange(selection);
}

void QLTextView::changeFont()
{
    FontManager& fonts = FontManager::Shared();
    TextStorage* storage = textStorage();
    if (storage && m_selection.length > 0) {
        storage->BeginEditing();
        storage->EditAttributes(m_selection, [&fonts](TextAttributes& attributes) {
            attributes.font = fonts.ConvertFont(attributes.EffectiveFont());
        });
        storage->EndEditing();
        // A new font can change the size of the text, so the shape has to be told as after typing.
        didChangeText();
        update();
        return;
    }
    TextAttributes typing = typingAttributes();
    typing.font = fonts.ConvertFont(typing.EffectiveFont());
    setTypingAttributes(typing);
}

void QLTextView::changeAttributes()
{
    FontManager& fonts = FontManager::Shared();
    TextStorage* storage = textStorage();
    if (storage && m_selection.length > 0) {
        storage->BeginEditing();
        storage->EditAttributes(m_selection, [&fonts](TextAttributes& attributes) {
            attributes = fonts.ConvertAttributes(attributes);
        });
        storage->EndEditing();
        didChangeText();
        update();
        return;
    }
    setTypingAttributes(fonts.ConvertAttributes(typingAttributes()));
}

void QLTextView::checkSpelling()
{
    TextStorage* storage = textStorage();
    SpellChecker* checker = SpellChecker::Shared();
    // The search starts at the end of the selection, so repeated calls step from one misspelled
    // word to the next. No storage or checker counts as nothing found.
    const SpellChecker::Range found = storage && checker
        ? checker->CheckSpelling(storage->String(), m_selection.End())
        : SpellChecker::Range {};
    if (!found.Found()) {
        // The search goes on in the next text shape.
        if (Responder* next = m_responder->nextResponder())
            next->tryToPerform(QStringLiteral("checkSpelling:"), ActionSender::fromObject(this));
        return;
    }
    // didChangeSelection may end this editor when the word lies in a linked text. The flag makes
    // it hand over the whole word as the selection, and the guarded pointer keeps the reset from
    // touching a deleted view.
    QPointer<QLTextView> self(this);
    m_isSpellChecking = true;
    setSelectedRange({found.location, found.length});
    didChangeSelection();
    if (self)
        m_isSpellChecking = false;
}

void QLTextView::didChangeText()
{
    if (!m_owner)
        return;
    if (!m_trackSize) {
        m_owner->InvalidateChain(false);
        return;
    }
    LayoutManager* manager = layoutManager();
    QWidget* scroll = parentWidget();
    if (!manager || !scroll)
        return;
    // Laid out without limits first to find the natural size of the text, then the container is
    // set to exactly that.
    m_container->SetSize(GSize {kUnlimited, kUnlimited});
    manager->EnsureLayout(m_container);
    const GRect used = manager->UsedRect(m_container);
    const GSize textSize {used.x + used.width, used.y + used.height};
    m_container->SetSize(textSize);
    const double t = m_magnification;
    const QSize before = scroll->size();
    // The widget grows but does not shrink here. Text 80.3 wide at magnification 2 needs 161
    // pixels, so a widget of 150 becomes 161 and one of 200 stays.
    const QSize after(std::max(before.width(), int(std::ceil(textSize.width * t))),
        std::max(before.height(), int(std::ceil(textSize.height * t))));
    if (after == before)
        return;
    scroll->resize(after);
    m_frame = GSize {after.width() / t, after.height() / t};
    resizeToFrame();
    // The shape grows with the view, at its bottom and right, in model units.
    const double perModel
        = t * TextUnitsPerPoint(m_owner->GetSurfaceManager()) * DrawingScale(m_owner);
    CoordRect frame = m_owner->GetUnrotatedFrame();
    // With the other factors at 1, 11 pixels gained at magnification 2 add 5.5 to the right side.
    frame.right += float((after.width() - before.width()) / perModel);
    frame.bottom += float((after.height() - before.height()) / perModel);
    // Invalidated before and after the change, so that both the old and the new area are redrawn.
    m_owner->Invalidate();
    m_owner->SetUnrotatedFrame(frame);
    m_owner->Invalidate();
}

// Follows the selection into a linked text. When its end lies in another container, this editor is
// closed and one is opened on the neighbour in that direction, one link at a time. Callers must
// not touch the view afterwards without a guard.
void QLTextView::didChangeSelection()
{
    update();
    if (!m_observesSelection || !m_owner)
        return;
    TextStorage* storage = textStorage();
    LayoutManager* manager = layoutManager();
    if (!storage || !manager || storage->Length() == 0)
        return;
    // A caret at the very end has no character to look up, so the last one is used: in a text of
    // 10, position 10 becomes 9.
    const qsizetype end = std::min(m_selection.End(), storage->Length() - 1);
    TextContainer* holder = manager->ContainerForCharacter(end);
    if (!holder || holder == m_container)
        return;
    const int at = manager->IndexOfTextContainer(holder);
    const int own = manager->IndexOfTextContainer(m_container);
    if (at < 0 || own < 0)
        return;
    CQLText* neighbour = at > own ? m_owner->GetNextLinkedText() : m_owner->GetPrevLinkedText();
    if (!neighbour)
        return;
    QObject* documentView = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    const bool temporary = m_useTemporaryUndo;
    // Spell checking keeps the found word selected; otherwise only the caret moves over.
    const TextRange next = m_isSpellChecking ? m_selection : TextRange {m_selection.End(), 0};
    CQLText* owner = m_owner;
    // This view goes away with the exit; nothing of it is used after.
    ExitTextEditMode(owner);
    EnterTextEditMode(neighbour, documentView, temporary, nullptr, &next);
}

// --- Events

void QLTextView::paintEvent(QPaintEvent*)
{
    LayoutManager* manager = layoutManager();
    if (!manager)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(m_magnification, m_magnification);
    const GPoint origin = textContainerOrigin();
    const TextRange shown = manager->CharacterRange(m_container);
    const TextRange selected = m_selection.Intersection(shown);
    // The highlight is painted first so that the glyphs lie on top. Each line is filled separately
    // at its full line height, even where the selected characters are lower.
    if (!selected.IsEmpty()) {
        for (const LineFragment& line : manager->LineFragments(m_container)) {
            const TextRange part = selected.Intersection(line.characters);
            if (part.IsEmpty())
                continue;
            const GRect r = manager->BoundingRect(part, m_container);
            painter.fillRect(
                QRectF(r.x + origin.x, line.rect.y + origin.y, r.width, line.rect.height),
                palette().color(QPalette::Highlight));
        }
    }
    {
        QtGraphicsContext context(
            painter, GSize {width() / m_magnification, height() / m_magnification}, true);
        manager->DrawGlyphs(m_container, context, origin);
    }
    if (m_continuousSpelling)
        markMisspelledWords(painter, origin);
    if (m_selection.IsEmpty()) {
        TextContainer* in = nullptr;
        const GRect caret = manager->CaretRect(m_selection.location, &in);
        // A caret that the layout places in another container of the chain is not drawn here.
        if (in == m_container) {
            // One pixel wide whatever the magnification: at 2 the pen is 0.5 wide and the
            // painter's scale doubles it.
            painter.setPen(QPen(Qt::black, 1 / m_magnification));
            painter.drawLine(QPointF(caret.x + origin.x, caret.y + origin.y),
                QPointF(caret.x + origin.x, caret.y + caret.height + origin.y));
        }
    }
}

void QLTextView::markMisspelledWords(QPainter& painter, const GPoint& origin)
{
    SpellChecker* checker = SpellChecker::Shared();
    LayoutManager* manager = layoutManager();
    TextStorage* storage = textStorage();
    if (!checker || !manager || !storage)
        return;
    const TextRange shown = manager->CharacterRange(m_container);
    // Cut at the end of this container, so that text beyond it is not searched; positions stay the
    // same as in the storage.
    const QString chars = storage->String().left(shown.End());
    painter.setPen(QPen(Qt::red, 1 / m_magnification, Qt::DotLine));
    for (qsizetype at = shown.location; at < shown.End();) {
        const SpellChecker::Range word = checker->CheckSpelling(chars, at);
        if (!word.Found())
            break;
        const GRect r = manager->BoundingRect({word.location, word.length}, m_container);
        const double y = r.y + r.height + origin.y;
        painter.drawLine(QPointF(r.x + origin.x, y), QPointF(r.x + r.width + origin.x, y));
        // Moves on by at least one character past the word's start, so that a word of length 0 is
        // not found again at the same place.
        at = word.location + std::max<qsizetype>(word.length, 1);
    }
}

void QLTextView::keyPressEvent(QKeyEvent* event)
{
    TextStorage* storage = textStorage();
    if (!storage) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool command = event->modifiers() & Qt::ControlModifier;
    // The moving end of the selection, opposite the anchor: for {2, 3} with the anchor at 5 it is
    // 2, with the anchor at 2 it is 5. Without shift the value is not used.
    const qsizetype caret = shift
        ? (m_anchor == m_selection.location ? m_selection.End() : m_selection.location)
        : -1;
    switch (event->key()) {
    case Qt::Key_Backspace:
        deleteBackward();
        return;
    case Qt::Key_Delete:
        deleteForward();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        insertText(QStringLiteral("\n"));
        return;
    case Qt::Key_Left:
        // A plain arrow key collapses a selection to the side it points to. Going before the start
        // gives -1, which moveCaret raises to 0.
        moveCaret(shift                 ? caret - 1
                : m_selection.IsEmpty() ? m_selection.location - 1
                                        : m_selection.location,
            shift);
        return;
    case Qt::Key_Right:
        moveCaret(shift                 ? caret + 1
                : m_selection.IsEmpty() ? m_selection.location + 1
                                        : m_selection.End(),
            shift);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        moveCaret(lineNeighbour(
                      shift ? caret : m_selection.location, event->key() == Qt::Key_Up ? -1 : 1),
            shift);
        return;
    case Qt::Key_Home:
        moveCaret(storage->Attributed().ParagraphStart(m_selection.location), shift);
        return;
    case Qt::Key_End:
        moveCaret(storage->Attributed().ParagraphEnd(m_selection.End()), shift);
        return;
    default:
        break;
    }
    if (command && event->key() == Qt::Key_Z) {
        if (UndoManager* undo = undoManager())
            shift ? undo->redo() : undo->undo();
        return;
    }
    if (command && event->key() == Qt::Key_A) {
        // Goes around moveCaret, so selecting the whole text does not hand the editing to a linked
        // text.
        setSelectedRange({0, storage->Length()});
        return;
    }
    const QString text = event->text();
    // Control characters such as Tab do not count as printable and go to QWidget with the other
    // unhandled keys.
    if (!command && !text.isEmpty() && text.at(0).isPrint()) {
        insertText(text);
        return;
    }
    QWidget::keyPressEvent(event);
}

void QLTextView::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty())
        insertText(event->commitString());
    event->accept();
}

QVariant QLTextView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorPosition)
        return QVariant(qlonglong(m_selection.location));
    return QWidget::inputMethodQuery(query);
}

void QLTextView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const qsizetype index = characterIndexForViewPoint(event->position());
    // A plain press sets the anchor from which mouseMoveEvent extends; with shift the old anchor
    // stays.
    moveCaret(index, event->modifiers() & Qt::ShiftModifier);
}

void QLTextView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    moveCaret(characterIndexForViewPoint(event->position()), true);
}
