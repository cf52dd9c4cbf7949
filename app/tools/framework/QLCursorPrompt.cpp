/*
 * Shows a text label, and optionally a drawn glyph, that follow the mouse over the document's
 * scroll view. Points come in through updateWithPoint, which needs an active prompt and a scroll
 * view; it moves both widgets and then shows them, or hides them when the point is outside the
 * visible drawing. Both widgets are made once and are attached to the scroll view just while they
 * show. When a glyph is in use, the view's cursor is swapped on showing and reset on hiding.
 */
#include "app/tools/framework/QLCursorPrompt.h"

#include "app/tools/framework/QLCursors.h"
#include "app/tools/framework/ViewGeometry.h"
#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLDocumentView.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/CursorService.h"

#include <QPainter>

#include <cmath>

QLCursorPromptCursorView::QLCursorPromptCursorView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(15, 15);
}

void QLCursorPromptCursorView::setCursorTypeValue(CursorType type)
{
    if (type == m_type)
        return;
    m_type = type;
    ++m_redraws;
    update();
}

void QLCursorPromptCursorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    // The widget is 15 by 15, so the centre is 7.5, 7.5 and the arms of the plus run from 3 to 12.
    const QPointF c = QRectF(rect()).center();
    auto h = [&](double a, double b) { painter.drawLine(QLineF(c.x() + a, c.y(), c.x() + b, c.y())); };
    auto v = [&](double a, double b) { painter.drawLine(QLineF(c.x(), c.y() + a, c.x(), c.y() + b)); };
    if (m_type == CursorType::plus) {
        h(-4.5, 4.5);
        v(-4.5, 4.5);
        return;
    }
    painter.drawEllipse(c, 5, 5);
    // The arms of the sight reach from the widget's edge at 0 to 6 and from 9 to 15, leaving three
    // pixels open in the middle.
    h(-7.5, -1.5);
    h(1.5, 7.5);
    v(-7.5, -1.5);
    v(1.5, 7.5);
}

QLCursorPrompt& QLCursorPrompt::sharedCursorPrompt()
{
    static QLCursorPrompt prompt;
    return prompt;
}

// Neither widget has a parent yet; show gives them the scroll view as parent. Both let mouse
// events through to the drawing below.
QLCursorPrompt::QLCursorPrompt()
{
    m_label = new QLabel();
    m_label->setObjectName(QStringLiteral("cursorPromptLabel"));
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font(QStringLiteral("Lucida Grande"), 12);
    font.setBold(true);
    m_label->setFont(font);
    m_label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    m_cursorView = new QLCursorPromptCursorView();
}

QLCursorPrompt::~QLCursorPrompt() = default;

QString QLCursorPrompt::string() const
{
    return m_label ? m_label->text() : QString();
}

void QLCursorPrompt::setString(const QString& text)
{
    if (!m_label)
        return;
    m_label->setText(text);
    // A label without a layout keeps its old size, so a longer text would be cut off.
    m_label->adjustSize();
}

void QLCursorPrompt::setCursorType(PromptCursorType type)
{
    if (type == m_cursorType)
        return;
    m_cursorType = type;
    if (!m_cursorView)
        return;
    if (type == PromptCursorType::sight)
        m_cursorView->setCursorTypeValue(QLCursorPromptCursorView::CursorType::sight);
    else if (type == PromptCursorType::plus)
        m_cursorView->setCursorTypeValue(QLCursorPromptCursorView::CursorType::plus);
    else {
        // With no glyph wanted the view is detached at once, while the label stays where it is.
        m_cursorView->hide();
        m_cursorView->setParent(nullptr);
    }
}

// Safe to call repeatedly: a widget that is gone or already detached is passed over.
void QLCursorPrompt::takeOut()
{
    for (QWidget* w : {static_cast<QWidget*>(m_cursorView.data()), static_cast<QWidget*>(m_label.data())}) {
        if (w && w->parentWidget()) {
            w->hide();
            w->setParent(nullptr);
        }
    }
}

void QLCursorPrompt::setScrollView(QLDocumentScrollView* scrollView)
{
    if (scrollView == m_scrollView.data())
        return;
    takeOut();
    // Must run before the new view is stored, since it is the old one whose cursor was replaced.
    // With no glyph the cursor was never touched.
    if (m_visible && m_scrollView && m_cursorType != PromptCursorType::none)
        AppKitServices::cursors().setViewCursor(m_scrollView, Cursor());
    m_visible = false;
    m_scrollView = scrollView;
}

void QLCursorPrompt::deactivate()
{
    if (!m_active)
        return;
    m_active = false;
    hide();
}

void QLCursorPrompt::updateWithPoint(QPointF p)
{
    if (!m_active || !m_scrollView || !m_scrollView->documentView())
        return;
    if (!m_scrollView->documentVisibleRect().contains(p)) {
        hide();
        return;
    }
    const QPointF q = ConvertDocumentPointToWidget(m_scrollView->documentView(), m_scrollView, p);
    if (m_cursorView) {
        const QSize size = m_cursorView->size();
        // Half of 15 rounded down is 7, so with the pointer at x = 100 the glyph covers 93 to 107,
        // centred on it.
        m_cursorView->move(int(q.x() - std::floor(size.width() / 2.0)),
            int(q.y() - std::floor(size.height() / 2.0)));
    }
    if (m_label)
        m_label->move((q + (m_below ? belowOffset() : promptOffset())).toPoint());
    show();
}

// Acts on the change from hidden to visible; later moves return at the first test. The glyph is
// added before the label, so the label is raised last and lies on top.
void QLCursorPrompt::show()
{
    if (m_visible)
        return;
    m_visible = true;
    const bool glyph = m_cursorType != PromptCursorType::none;
    auto add = [this](QWidget* w) {
        if (w && !w->parentWidget()) {
            w->setParent(m_scrollView);
            w->show();
            w->raise();
        }
    };
    if (glyph)
        add(m_cursorView);
    add(m_label);
    if (glyph)
        AppKitServices::cursors().setViewCursor(m_scrollView, QLCursors::point());
}

void QLCursorPrompt::hide()
{
    if (!m_visible)
        return;
    m_visible = false;
    // Detaching the widgets lets show add them again, as it skips a widget that has a parent.
    takeOut();
    if (m_cursorType != PromptCursorType::none && m_scrollView)
        AppKitServices::cursors().setViewCursor(m_scrollView, Cursor());
}
