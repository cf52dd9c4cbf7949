#pragma once

#include <QLabel>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <cstdint>

#include "app/view/QLDocumentScrollView.h"

// The glyph a cursor prompt draws in place of the system cursor.
class QLCursorPromptCursorView : public QWidget {
    Q_OBJECT

public:
    enum class CursorType { plus = 0, sight = 1 };

    explicit QLCursorPromptCursorView(QWidget* parent = nullptr);

    CursorType cursorTypeValue() const { return m_type; }
    // Redraws only when the kind changes.
    void setCursorTypeValue(CursorType type);
    int redrawCount() const { return m_redraws; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CursorType m_type = CursorType::plus;
    int m_redraws = 0;
};

// 0 no glyph, 1 plus glyph, 2 sight glyph.
enum class PromptCursorType : uint8_t { none = 0, plus = 1, sight = 2 };

// The shared short text that follows the mouse over the drawing and tells what the current
// tool expects next, with an optional glyph in place of the system cursor.
class QLCursorPrompt {
public:
    static QLCursorPrompt& sharedCursorPrompt();
    ~QLCursorPrompt();

    QString string() const;
    void setString(const QString& text);
    PromptCursorType cursorType() const { return m_cursorType; }
    void setCursorType(PromptCursorType type);
    QLDocumentScrollView* scrollView() const { return m_scrollView.data(); }
    void setScrollView(QLDocumentScrollView* scrollView);
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    void activate() { m_active = true; }
    void deactivate();
    bool visible() const { return m_visible; }
    // A point in the document view's coordinates.
    void updateWithPoint(QPointF point);

    QLabel* textLabel() const { return m_label.data(); }
    QLCursorPromptCursorView* cursorView() const { return m_cursorView.data(); }
    static constexpr QPointF promptOffset() { return QPointF(10, -14); }
    // Below the pointer instead, clear of a line drawn across it (as when placing a dimension
    // line, whose text stands above it); off by default.
    static constexpr QPointF belowOffset() { return QPointF(10, 8); }
    void setPlacedBelowPointer(bool below) { m_below = below; }

private:
    QLCursorPrompt();
    void show();
    void hide();
    void takeOut();

    bool m_active = false;
    PromptCursorType m_cursorType = PromptCursorType::none;
    bool m_visible = false;
    bool m_below = false;
    QPointer<QLabel> m_label;
    QPointer<QLCursorPromptCursorView> m_cursorView;
    QPointer<QLDocumentScrollView> m_scrollView;
};
