/*
 * Edits a borrowed gradient in place through a row of marks, one for each stop, with mark i
 * standing for element i. Mouse events on the strip come in through the event filter: a press
 * finds or adds a stop, a move shifts just the mark, and the release writes the new position,
 * sorts the stops and selects. Colour, opacity and removal act on the stop at m_selectedIndex,
 * where -1 means none. Rebuilding the marks deletes the old ones, redraws the bar and tells the
 * delegate, so code that rebuilds must hold on to indices, not mark pointers, and restore the
 * selected look itself.
 */
#include "ui/panels/attributes/QLPGradientEditView.h"

#include "app/view/QLNotifications.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "ui/controls/QLPDimmableLabel.h"
#include "ui/panels/attributes/QLPColorPanel.h"
#include "ui/panels/attributes/QLPTypedNumber.h"

#include <QColorDialog>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Half of a mark's 9-point width: a mark centred on its stop starts this far to the left of it.
// kInset comes to int(4.5) + 1 = 5.
constexpr double kMargin = 4.5;
// The bar's inset from the editor's sides; the strip's overhang is as wide, more than half a mark.
constexpr int kInset = int(kMargin) + 1;
constexpr int kStripHeight = 18;

} // namespace

QLPGradientColorMarkView::QLPGradientColorMarkView(QWidget* parent)
    : QWidget(parent)
{
    // Presses pass through to the strip, whose event filter does the hit testing from the marks'
    // geometry.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QLPGradientColorMarkView::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void QLPGradientColorMarkView::setFillColor(const QColor& colour)
{
    m_fill = colour;
    update();
}

void QLPGradientColorMarkView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The pentagon points up at the bar; y grows downwards here.
    const double h = height();
    // With a height of 18 the tip is at y = 0, the shoulders at 5 and the base at 11; the
    // selection underline then fills 14 to 18.
    QPainterPath path;
    path.moveTo(0, h - 7);
    path.lineTo(0, h - 13);
    path.lineTo(4.5, h - 18);
    path.lineTo(9, h - 13);
    path.lineTo(9, h - 7);
    path.closeSubpath();
    painter.setPen(QPen(m_selected ? Qt::white : Qt::black, 1));
    painter.setBrush(m_fill);
    painter.drawPath(path);
    if (m_selected)
        painter.fillRect(QRectF(0, h - 4, 9, 4), Qt::white);
}

QLPGradientEditView::QLPGradientEditView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("gradientEditView"));
    // The strip spans the whole width: its bounds lie under the bar, and the end marks
    // reach into its overhang on either side.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(2);
    auto* barRow = new QHBoxLayout();
    barRow->setContentsMargins(kInset, 0, kInset, 0);
    m_bar = new QLPGradientLinearPreviewView(this);
    m_bar->setObjectName(QStringLiteral("gradientLinearPreview"));
    m_bar->setFixedHeight(24);
    barRow->addWidget(m_bar);
    layout->addLayout(barRow);
    m_strip = new QLPNoClippingView(this);
    m_strip->setObjectName(QStringLiteral("colorHolderView"));
    m_strip->awakeFromNib();
    m_strip->setOverhang(kInset);
    m_strip->setFixedHeight(kStripHeight);
    m_strip->installEventFilter(this);
    layout->addWidget(m_strip);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(kInset, 0, kInset, 0);
    m_opacityTitle = new QLPDimmableLabel(tr("Opacity"), this);
    m_opacityTitle->setObjectName(QStringLiteral("opacityTitle"));
    row->addWidget(m_opacityTitle);
    m_opacityField = new QLineEdit(this);
    m_opacityField->setObjectName(QStringLiteral("opacityField"));
    m_opacityField->setFixedWidth(56);
    row->addWidget(m_opacityField);
    m_opacityButton = new QLPOpacityButton(this);
    m_opacityButton->setObjectName(QStringLiteral("opacityButton"));
    m_opacityButton->setFixedSize(18, 18);
    row->addWidget(m_opacityButton);
    row->addStretch(1);
    m_remove = new QPushButton(tr("Remove"), this);
    m_remove->setObjectName(QStringLiteral("removeButton"));
    row->addWidget(m_remove);
    layout->addLayout(row);
    connect(m_remove, &QPushButton::clicked, this, [this] { removeColorMarkAction(); });
    connect(m_opacityButton, &QPushButton::clicked, this, [this] { opacityAction(); });
    // textEdited reports typing but not setText, so the handlers can rewrite the field without
    // calling themselves again.
    connect(m_opacityField, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
    connect(m_opacityField, &QLineEdit::editingFinished, this, [this] { controlTextDidEndEditing(); });
    connect(&SharedColorPanel(), &QColorDialog::currentColorChanged, this,
        [this](const QColor& c) { colorAction(c); });
    updateControls();
}

QLPGradientEditView::~QLPGradientEditView()
{
    // The popover is created on the window, not on this view, and its controller has this view as
    // delegate, so it must go first. The QPointer is null if it has already been deleted.
    if (m_popover)
        delete m_popover.data();
}

void QLPGradientEditView::setGradient(QLPGradient* gradient)
{
    // Compares addresses, not contents: passing the same object again after changing it elsewhere
    // refreshes nothing.
    if (gradient == m_gradient)
        return;
    m_gradient = gradient;
    rebuildMarks();
    endOpacityEdit();
    if (m_selectedIndex >= 0 && m_selectedIndex < m_marks.size())
        m_marks[m_selectedIndex]->setSelected(false);
    m_selectedIndex = -1;
    updateControls();
    updateOpacityText();
}

void QLPGradientEditView::makeMark(int i, const QLPGradientElement& stop)
{
    const QRect bounds = m_strip->bounds();
    // Centres the mark on the stop, in whole points. With bounds starting at 5 and 200 wide, a
    // stop at 0.5 gives 100 - 4.5 = 95.5, rounded to 96, so x is 101.
    const int x = bounds.left() + int(std::lround(stop.position() * bounds.width() - kMargin));
    auto* mark = new QLPGradientColorMarkView(m_strip);
    mark->setGeometry(x, 0, QLPGradientColorMarkView::kWidth, m_strip->height());
    mark->setFillColor(stop.color());
    mark->show();
    m_marks.insert(i, mark);
}

// Leaves m_selectedIndex alone, but the new marks all start unselected. With no gradient it just
// clears the marks, without telling the delegate.
void QLPGradientEditView::rebuildMarks()
{
    qDeleteAll(m_marks);
    m_marks.clear();
    if (!m_gradient)
        return;
    const auto& elements = m_gradient->elements();
    for (size_t i = 0; i < elements.size(); ++i)
        makeMark(int(i), elements[i]);
    previewAndNotify();
}

void QLPGradientEditView::previewAndNotify()
{
    if (m_gradient) {
        m_bar->setGradient(*m_gradient);
    }
    if (m_delegate)
        m_delegate->gradientEditViewDidChangeGradient(this);
}

void QLPGradientEditView::updateControls()
{
    const bool selected = m_selectedIndex >= 0;
    if (!m_gradient) {
        m_remove->setEnabled(false);
        m_opacityButton->setEnabled(false);
        m_opacityField->setEnabled(false);
        m_opacityTitle->setEnabled(false);
        return;
    }
    // At least two stops always remain.
    m_remove->setEnabled(selected && m_gradient->elements().size() > 2);
    m_opacityButton->setEnabled(selected);
    m_opacityField->setEnabled(selected);
    m_opacityTitle->setEnabled(selected);
}

void QLPGradientEditView::updateOpacityText()
{
    // With no stop selected the field reads 0%.
    double alpha = 0;
    if (m_gradient && m_selectedIndex >= 0 && size_t(m_selectedIndex) < m_gradient->elements().size())
        alpha = m_gradient->elements()[size_t(m_selectedIndex)].alpha();
    m_opacityField->setText(QStringLiteral("%1%").arg(std::lround(alpha * 100)));
}

void QLPGradientEditView::endOpacityEdit()
{
    // Losing the focus makes the field emit editingFinished, which runs controlTextDidEndEditing
    // and so stores the typed value and rebuilds the marks.
    if (m_opacityField && m_opacityField->hasFocus())
        m_opacityField->clearFocus();
}

void QLPGradientEditView::select(int i)
{
    // Must come before the index changes: the pending opacity belongs to the stop m_selectedIndex
    // still names, and would otherwise be written to the newly chosen one.
    endOpacityEdit();
    if (m_selectedIndex >= 0 && m_selectedIndex < m_marks.size())
        m_marks[m_selectedIndex]->setSelected(false);
    m_selectedIndex = i;
    if (i >= 0 && i < m_marks.size())
        m_marks[i]->setSelected(true);
    updateControls();
    updateOpacityText();
}

// Relies on the stops being in ascending order, as the scan ends at the first one beyond t. For
// stops at 0, 0.5, 0.5 and 1, a t of 0.5 gives 3, after both equals.
int QLPGradientEditView::insertionIndex(const std::vector<QLPGradientElement>& elements, double t)
{
    int n = 0;
    for (const QLPGradientElement& e : elements) {
        if (e.position() > t)
            break;
        ++n;
    }
    return n;
}

bool QLPGradientEditView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_strip) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            mouseDown(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseMove:
            // A move event carries no button of its own, so the held buttons are tested instead.
            if (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)
                mouseDragged(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease:
            mouseUp(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::Resize:
            // Mark positions depend on the strip's width, so they are laid out anew. The gradient
            // itself is unchanged, which is why this doesn't go through rebuildMarks and its
            // notice to the delegate.
            if (m_gradient) {
                const int keep = m_selectedIndex;
                qDeleteAll(m_marks);
                m_marks.clear();
                for (size_t i = 0; i < m_gradient->elements().size(); ++i)
                    makeMark(int(i), m_gradient->elements()[i]);
                if (keep >= 0 && keep < m_marks.size())
                    m_marks[keep]->setSelected(true);
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QLPGradientEditView::mouseDown(QMouseEvent* event)
{
    if (!m_gradient)
        return;
    const QPointF p = event->position();
    const bool option = event->modifiers() & Qt::AltModifier;
    m_dragging = false;
    m_doubleClick = event->type() == QEvent::MouseButtonDblClick;
    m_hitView = nullptr;
    m_draggingInitialPoint = p;
    const QRect bounds = m_strip->bounds();
    // Half a mark more on each side, so the end marks can be hit over their full width. A press
    // beyond that clears the selection.
    const QRectF widened = QRectF(bounds).adjusted(-kMargin, 0, kMargin, 0);
    if (!widened.contains(p)) {
        select(-1);
        return;
    }
    // A double click repeats the press of its first click.
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Only records the mark under the pointer; the colour panel opens on the release, if the
        // pointer hasn't moved. Double-clicking a bare spot therefore adds a stop with the first
        // press and then edits that stop's colour.
        for (QLPGradientColorMarkView* mark : m_marks)
            if (QRectF(mark->geometry()).contains(p))
                m_hitView = mark;
        if (m_hitView)
            m_hitViewInitialPointX = m_hitView->x();
        return;
    }
    QLPGradientColorMarkView* hit = nullptr;
    for (QLPGradientColorMarkView* mark : m_marks) {
        if (QRectF(mark->geometry()).contains(p)) {
            hit = mark;
            break;
        }
    }
    auto& elements = m_gradient->elements();
    if (hit && !option) {
        m_hitView = hit;
        m_hitViewInitialPointX = hit->x();
        return;
    }
    if (hit) {
        // The index is taken now because select(-1) may finish an opacity edit, which rebuilds the
        // marks and deletes the one hit points to.
        const int k = int(m_marks.indexOf(hit));
        const QLPGradientElement copy = elements[size_t(k)].copy();
        select(-1);
        elements.insert(elements.begin() + k + 1, copy);
        makeMark(k + 1, copy);
        select(k + 1);
        m_hitView = m_marks[k + 1];
        m_hitViewInitialPointX = m_hitView->x();
        return;
    }
    // With bounds starting at 5 and 200 wide, a press at 55 gives 50 / 200 = 0.25. Presses in the
    // widened margin clamp to 0 or 1, and an empty strip avoids the division.
    const double t = bounds.width() > 0 ? std::clamp((p.x() - bounds.left()) / bounds.width(), 0.0, 1.0) : 0;
    QColor c = m_bar->interpolatedColorAtLocation(t);
    // Opacity is kept in the element's own alpha, so the colour is made opaque. The new stop
    // starts at full opacity even between translucent neighbours.
    c.setAlphaF(1);
    const int w = insertionIndex(elements, t);
    const QLPGradientElement stop(t, c, 1.0);
    // Deselecting before the insert matters: afterwards the old index could name a different stop,
    // and a pending opacity would land there. The edit changes no positions, so w still holds.
    select(-1);
    elements.insert(elements.begin() + w, stop);
    makeMark(w, stop);
    select(w);
}

void QLPGradientEditView::mouseDragged(QMouseEvent* event)
{
    m_dragging = true;
    if (!m_hitView)
        return;
    const double w = m_hitView->width();
    const QRect bounds = m_strip->bounds();
    // Measured from where the drag began, not from the last move, so rounding to whole points
    // doesn't build up. The gradient keeps its old position until the release.
    double x = m_hitViewInitialPointX - bounds.left() + (event->position() - m_draggingInitialPoint).x();
    // Lets the mark's centre, not its edges, run to the ends of the bounds: for a width of 200, x
    // stays within -4.5 and 195.5.
    x = std::clamp(x, -w / 2, bounds.width() - w / 2);
    m_hitView->move(bounds.left() + int(std::lround(x)), m_hitView->y());
}

void QLPGradientEditView::mouseUp(QMouseEvent*)
{
    if (!m_gradient || !m_hitView)
        return;
    const int k = int(m_marks.indexOf(m_hitView));
    if (k < 0)
        return;
    auto& elements = m_gradient->elements();
    if (m_dragging) {
        const QRect bounds = m_strip->bounds();
        // The inverse of makeMark, as precise as whole points allow: a mark at 101 with bounds
        // starting at 5 and 200 wide gives (96 + 4.5) / 200 = 0.5025.
        const double t = (m_hitView->x() - bounds.left() + kMargin) / bounds.width();
        elements[size_t(k)].setPosition(t);
        // Moving a stop past others breaks the ascending order insertionIndex needs. The stable
        // sort keeps stops at equal positions in their previous order.
        std::stable_sort(elements.begin(), elements.end(),
            [](const QLPGradientElement& a, const QLPGradientElement& b) {
                return a.position() < b.position();
            });
        // The sort may have moved any stop, so the old index is dropped before the marks are
        // rebuilt.
        m_selectedIndex = -1;
        rebuildMarks();
        int found = k;
        for (size_t i = 0; i < elements.size(); ++i) {
            // Exact comparison works because t was stored as the same double; k is just the
            // fallback.
            if (elements[i].position() == t) {
                found = int(i);
                break;
            }
        }
        select(found);
    } else {
        select(k);
        if (m_doubleClick && m_selectedIndex >= 0)
            editSelectedColor();
    }
    m_hitView = nullptr;
}

void QLPGradientEditView::editSelectedColor()
{
    // Swatch editing and text editing let the panel go.
    AppKitServices::notificationCenter().post(
        QLNotifications::swatchesColorWillBeginEditingNotificationName(), this);
    QColorDialog& panel = SharedColorPanel();
    {
        // Loading the stop's colour would otherwise emit currentColorChanged and come back through
        // colorAction as if the user had picked it. The blocker ends before the panel is shown, so
        // real picks get through.
        const QSignalBlocker quiet(panel);
        panel.setCurrentColor(m_gradient->elements()[size_t(m_selectedIndex)].color());
    }
    ShowSharedColorPanel(this);
}

void QLPGradientEditView::colorAction(const QColor& colour)
{
    // The panel is shared and every living editor is connected to it, so one that is hidden or has
    // no stop selected must ignore its colours.
    if (!m_gradient || m_selectedIndex < 0 || !isVisible())
        return;
    // Stored as RGB because equality of elements also compares the colour's spec. No stop moves,
    // so recolouring the one mark is enough.
    const QColor srgb = colour.toRgb();
    m_gradient->elements()[size_t(m_selectedIndex)].setColor(srgb);
    m_marks[m_selectedIndex]->setFillColor(srgb);
    previewAndNotify();
}

void QLPGradientEditView::removeColorMarkAction()
{
    if (!m_gradient || m_selectedIndex < 0)
        return;
    // The index is saved and the selection cleared first, so that an open opacity edit ends while
    // its stop still exists. The minimum of two stops is kept by the button's enabled state, not
    // checked here.
    const int k = m_selectedIndex;
    select(-1);
    m_gradient->elements().erase(m_gradient->elements().begin() + k);
    rebuildMarks();
    updateControls();
}

void QLPGradientEditView::opacityAction()
{
    if (!m_gradient || m_selectedIndex < 0)
        return;
    auto* opacity = new QLPOpacityViewController();
    opacity->setDelegate(this);
    // Stops hold opacity as a fraction and the controller works in percent: 0.25 is shown as 25,
    // and 25 comes back to be divided by 100.
    opacity->setOpacity(m_gradient->elements()[size_t(m_selectedIndex)].alpha() * 100);
    if (m_popover)
        m_popover->dismiss();
    m_popover = new QLPPopover(opacity, window());
    m_popover->setObjectName(QStringLiteral("gradientOpacityPopover"));
    m_popover->showRelativeTo(m_opacityButton);
}

void QLPGradientEditView::opacityViewControllerDidChange(QLPOpacityViewController*, double value)
{
    if (!m_gradient || m_selectedIndex < 0)
        return;
    m_gradient->elements()[size_t(m_selectedIndex)].setAlpha(value / 100);
    const int keep = m_selectedIndex;
    // Used here to refresh the bar and the delegate. It replaces the selected mark with an
    // unselected one, hence the setSelected that follows.
    rebuildMarks();
    m_marks[keep]->setSelected(true);
    updateOpacityText();
}

void QLPGradientEditView::controlTextDidChange()
{
    const QString text = ClampedNumberText(m_opacityField->text(), 0, 100);
    // The text is set only when clamping changed it, since setText moves the cursor to the end and
    // would disturb typing in the middle.
    if (text != m_opacityField->text())
        m_opacityField->setText(text);
}

void QLPGradientEditView::controlTextDidEndEditing()
{
    if (!m_gradient)
        return;
    if (m_selectedIndex >= 0) {
        // Rounds to whole percent: 37.6 is stored as 0.38. Text that yields no number counts as 0.
        const double v = LeadingNumber(m_opacityField->text());
        m_gradient->elements()[size_t(m_selectedIndex)].setAlpha(
            std::isnan(v) ? 0 : std::lround(v) / 100.0);
        const int keep = m_selectedIndex;
        rebuildMarks();
        m_marks[keep]->setSelected(true);
    }
    if (!m_opacityField->text().endsWith(QLatin1Char('%')))
        m_opacityField->setText(m_opacityField->text() + QLatin1Char('%'));
}
