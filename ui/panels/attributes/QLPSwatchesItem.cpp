/*
 * Paints rounded swatches and turns mouse events on them into calls to a delegate, which is not
 * owned. The base class paints the background, the subclass content and then the border. A colour
 * swatch only sets the background, while the pattern, gradient and no-fill swatches place a child
 * view inside through FillWith. A click does not change the selection here: the delegate does that
 * by calling setSelected().
 */
#include "ui/panels/attributes/QLPSwatchesItem.h"

#include "ui/controls/AppearanceThemes.h"
#include "ui/panels/attributes/QLPFillModelView.h"
#include "ui/panels/attributes/QLPGradientPreviewView.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

void FillWith(QWidget* parent, QWidget* child)
{
    // Inside the border.
    auto* layout = new QHBoxLayout(parent);
    // Child widgets paint on top of their parent. The margin equals the widest border, 2 when
    // selected, so the child cannot cover it.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(child);
    // Lets presses fall through to the swatch, whose handlers call the delegate; otherwise the
    // child would receive them first.
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A component 0 to 1 scaled and rounded, halves away from zero, within 0 to scale.
unsigned Scaled(double component, double scale)
{
    // NaN would pass through clamp, and lround has no defined result for it. Infinities give 0
    // here as well.
    if (!std::isfinite(component))
        return 0;
    // With scale 255, 0.5 becomes 127.5 and rounds to 128. Clamping first also keeps a negative
    // value away from the unsigned conversion.
    return unsigned(std::lround(std::clamp(component, 0.0, 1.0) * scale));
}

} // namespace

QLPSwatchesItem::QLPSwatchesItem(QWidget* parent)
    : QWidget(parent)
{
}

void QLPSwatchesItem::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void QLPSwatchesItem::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void QLPSwatchesItem::setBackgroundColor(const std::optional<QColor>& colour)
{
    m_background = colour;
    update();
}

QColor QLPSwatchesItem::borderColor() const
{
    // Asks for the active group explicitly, so the selection keeps its highlight colour when the
    // window is inactive.
    if (m_selected)
        return palette().color(QPalette::Active, QPalette::Highlight);
    return AppearanceThemes::isDarkMode(this) ? QColor::fromRgbF(1, 1, 1, 0.2) : QColor::fromRgbF(0, 0, 0, 0.2);
}

void QLPSwatchesItem::changeEvent(QEvent* event)
{
    // The border colour is worked out at paint time and not cached, so a repaint is enough to
    // follow a new palette or style.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        update();
    QWidget::changeEvent(event);
}

void QLPSwatchesItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    QPainterPath clip;
    clip.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
    painter.save();
    painter.setClipPath(clip);
    if (m_background)
        painter.fillRect(bounds, *m_background);
    drawContent(painter);
    // Drops the clip before the border is drawn, so the clip's edge does not cut the smooth rim of
    // the border.
    painter.restore();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double w = borderWidth();
    painter.setPen(QPen(borderColor(), w));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path. Moving the path in by half the width keeps the stroke inside
    // the widget: with w = 2 the path lies at 1 and the stroke covers 0 to 2.
    painter.drawRoundedRect(
        bounds.adjusted(w / 2, w / 2, -w / 2, -w / 2), m_cornerRadius, m_cornerRadius);
}

void QLPSwatchesItem::showContextMenu(const QPoint& at)
{
    if (!m_delegate)
        return;
    // The caller owns the menu, and exec() returns only once it has closed, so it is deleted after
    // use.
    std::unique_ptr<QMenu> menu(m_delegate->contextMenuWithAnItem(this));
    if (menu)
        menu->exec(mapToGlobal(at));
}

void QLPSwatchesItem::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // The base handler ignores the event, so accepting has to come after it; otherwise the press
    // would travel on to the parent widget. A right press is accepted too, but its menu waits for
    // the release.
    event->accept();
    if (!m_delegate || event->button() != Qt::LeftButton)
        return;
    // Control is the platform's Meta on this side of the key map.
    if (event->modifiers() & (Qt::MetaModifier | Qt::ControlModifier))
        showContextMenu(event->position().toPoint());
    else
        m_delegate->clickWithAnItem(this);
}

// The base handler is left out on purpose: it forwards to mousePressEvent, which would report
// another click. The first press of the pair has already called clickWithAnItem().
void QLPSwatchesItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (m_delegate && event->button() == Qt::LeftButton)
        m_delegate->doubleClickWithAnItem(this);
}

void QLPSwatchesItem::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        showContextMenu(event->position().toPoint());
}

// The colour is kept twice, for the tool tip and for painting. Calling setBackgroundColor() alone
// would leave the tool tip on the old colour.
void QLPColorViewItem::setColor(const std::optional<QColor>& colour)
{
    m_color = colour;
    setBackgroundColor(colour);
}

// Pure red gives RGB 255, 0, 0, CMYK 0, 100, 100, 0 and #FF0000. Without a valid colour all the
// values stay 0, so K reads 0, whereas real black reads 100.
QString QLPColorViewItem::toolTipForColor(const std::optional<QColor>& colour)
{
    unsigned r = 0, g = 0, b = 0, c = 0, m = 0, y = 0, k = 0;
    if (colour && colour->isValid()) {
        const QColor rgb = colour->toRgb();
        r = Scaled(rgb.redF(), 255);
        g = Scaled(rgb.greenF(), 255);
        b = Scaled(rgb.blueF(), 255);
        const QColor cmyk = colour->toCmyk();
        c = Scaled(cmyk.cyanF(), 100);
        m = Scaled(cmyk.magentaF(), 100);
        y = Scaled(cmyk.yellowF(), 100);
        k = Scaled(cmyk.blackF(), 100);
    }
    return QString::asprintf("RGB: %u, %u, %u\nCMYK: %u, %u, %u, %u\nHex: #%02X%02X%02X", r, g,
        b, c, m, y, k, r, g, b);
}

QString QLPColorViewItem::stringForToolTip() const
{
    return m_provideToolTip ? toolTipForColor(m_color) : QString();
}

bool QLPColorViewItem::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        QString text = stringForToolTip();
        // The panel's hint, how a swatch is applied, follows the colour's values.
        for (QWidget* w = parentWidget(); w && !text.isEmpty(); w = w->parentWidget()) {
            if (!w->toolTip().isEmpty()) {
                text += QStringLiteral("\n\n") + w->toolTip();
                break;
            }
        }
        auto* help = static_cast<QHelpEvent*>(event);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        // Handled even without a text, so that the event does not go on to a parent, whose hint
        // would then appear alone.
        return true;
    }
    return QLPSwatchesItem::event(event);
}

QLPPatternViewItem::QLPPatternViewItem(QWidget* parent)
    : QLPSwatchesItem(parent)
{
    auto* preview = new QLPPatternView(this);
    preview->setObjectName(QStringLiteral("patternPreview"));
    FillWith(this, preview);
    m_preview = preview;
}

QLPGradientViewItem::QLPGradientViewItem(QWidget* parent)
    : QLPSwatchesItem(parent)
{
    auto* preview = new QLPGradientReverseRotatedView(this);
    preview->setObjectName(QStringLiteral("gradientPreview"));
    FillWith(this, preview);
    m_preview = preview;
}

void QLPRedDiagonalLineView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::red, 1));
    painter.drawLine(QPointF(0, 0), QPointF(width(), height()));
}

QLPNoFillItem::QLPNoFillItem(QWidget* parent)
    : QLPSwatchesItem(parent)
{
    // The base class paints the white; the line is a child inside the margin, so it ends just
    // short of the swatch's corners.
    setBackgroundColor(QColor(Qt::white));
    auto* line = new QLPRedDiagonalLineView(this);
    line->setObjectName(QStringLiteral("redLineView"));
    FillWith(this, line);
    m_line = line;
}

QLPSwatchesHeaderView::QLPSwatchesHeaderView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QLPSwatchesHeaderView"));
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(label);
    m_label = label;
}
