#pragma once

#include "platform/appkit/Responder.h"
#include "platform/graphics/GraphicsGeometry.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextRange.h"

#include <QWidget>

class QPainter;

#include <memory>
#include <optional>

class CQLText;
class LayoutManager;
class TextContainer;
class TextStorage;
class UndoManager;

// The in-place editor of a text shape: a view over the shape's own container of the chain's
// shared layout, drawn magnified like the drawing. It edits the chain's storage directly;
// typing goes to the document's undo manager or, with useTemporaryUndoManager, to a private
// one. Its parent widget plays the scroll view that places it in the document view.
class QLTextView : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* kCheckSpellingWhileTypingKey = "CheckSpellingWhileTyping";
    static constexpr const char* kCheckGrammarKey = "CheckGrammar";

    // frame: (0, 0, width', height') in text units.
    QLTextView(const GRect& frame, TextContainer* container, QWidget* parent = nullptr);
    ~QLTextView() override;

    CQLText* textShapeOwner() const { return m_owner; }
    void setTextShapeOwner(CQLText* owner);
    bool trackTextSizeByScrollView() const { return m_trackSize; }
    void setTrackTextSizeByScrollView(bool on) { m_trackSize = on; }
    bool useTemporaryUndoManager() const { return m_useTemporaryUndo; }
    void setUseTemporaryUndoManager(bool on);
    UndoManager* temporaryUndoManager() const { return m_temporaryUndo.get(); }
    bool supportVerticalAliggnment() const { return m_verticalPlacement; }
    void setSupportVerticalAliggnment(bool on);
    int verticalAlignment() const { return m_verticalAlignment; }
    void setVerticalAlignment(int code);
    bool isSpellChecking() const { return m_isSpellChecking; }

    bool isContinuousSpellCheckingEnabled() const { return m_continuousSpelling; }
    bool isGrammarCheckingEnabled() const { return m_grammar; }
    void toggleContinuousSpellChecking();
    void toggleGrammarChecking();

    TextContainer* textContainer() const { return m_container; }
    LayoutManager* layoutManager() const;
    TextStorage* textStorage() const;
    // Leaves the container; the view then shows and edits nothing.
    void detachFromContainer();
    // The shape goes away while edited: the view leaves its container and the document view.
    Q_INVOKABLE void textShapeWillGoAway();

    // Text units to view units.
    double magnification() const { return m_magnification; }
    void setMagnification(double factor);
    // The frame in text units.
    GSize frameSize() const { return m_frame; }
    // The container's top left in the view, in text units.
    GPoint textContainerOrigin();

    TextRange selectedRange() const { return m_selection; }
    void setSelectedRange(TextRange range);
    TextAttributes typingAttributes() const;
    void setTypingAttributes(const TextAttributes& attributes);
    // The character nearest to a point of the view (view units).
    qsizetype characterIndexForViewPoint(const QPointF& point);

    // Editing, as the keys do it.
    void insertText(const QString& text);
    void deleteBackward();
    void deleteForward();
    void changePenColor(const std::optional<TextColor>& penColor);
    // changeFont: and changeAttributes:: every font (attribute set) of the selection, or the
    // typing attributes at a caret, passed through the shared font manager's conversion.
    void changeFont();
    void changeAttributes();
    void checkSpelling();

    // The undo manager typing goes to: the private one, else the document's.
    UndoManager* undoManager() const;
    // The delegate's answer: the private undo manager when it is in use, else none.
    UndoManager* undoManagerForTextView() const;

    // After the characters changed: fixed frames invalidate their followers, auto-size ones
    // grow with the text (never shrink while typing).
    void didChangeText();
    // Hops to the neighbouring text of the chain when the selection's end lies in its frame.
    void didChangeSelection();

Q_SIGNALS:
    // The caret or the selection moved, or the attributes of what is typed next changed.
    void typingAttributesDidChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void replaceCharacters(TextRange range, const AttributedString& replacement);
    void moveCaret(qsizetype index, bool extend);
    qsizetype lineNeighbour(qsizetype index, int direction);
    void resizeToFrame();
    // The misspelled words of the container, underlined in red (spelling while typing).
    void markMisspelledWords(QPainter& painter, const GPoint& origin);

    TextContainer* m_container;
    CQLText* m_owner = nullptr;
    GSize m_frame;
    double m_magnification = 1;
    bool m_trackSize = false;
    bool m_useTemporaryUndo = false;
    bool m_verticalPlacement = false;
    int m_verticalAlignment = 0;
    bool m_isSpellChecking = false;
    bool m_observesSelection = false;
    bool m_continuousSpelling = false;
    bool m_grammar = false;
    std::unique_ptr<UndoManager> m_temporaryUndo;
    TextRange m_selection {0, 0};
    qsizetype m_anchor = 0;
    std::optional<TextAttributes> m_typing;
    std::unique_ptr<Responder> m_responder;
};
