/*
 * Paints a red circle with a cross and blinks it through a chain of one-shot timers that set the
 * opacity effect. animate() starts a chain, each step schedules the next, and the last step lowers
 * the running count that animate() raised. Overlapping chains share the one effect, so the mark
 * shows the alpha of the step that fired last.
 */
#include "app/tools/creation/QLDatumView.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

int& StepDuration()
{
    static int milliseconds = 200;
    return milliseconds;
}

// Has to be even, as the blink ends on this step and must leave the mark shown.
constexpr int kLastStep = 6;

} // namespace

void QLDatumView::setStepDuration(int milliseconds)
{
    StepDuration() = std::max(0, milliseconds);
}

QLDatumView::QLDatumView(QWidget* parent)
    : QWidget(parent)
    , m_opacity(new QGraphicsOpacityEffect(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(15, 15);
    m_opacity->setOpacity(1);
    setGraphicsEffect(m_opacity);
}

double QLDatumView::opacity() const
{
    return m_opacity->opacity();
}

void QLDatumView::animate()
{
    ++m_animations;
    ++m_running;
    blinkStep(0);
}

void QLDatumView::blinkStep(int counter)
{
    // Step k ends on alpha 0 for odd k and 1 for even k.
    QPointer<QLDatumView> self(this);
    // The duration is read anew for each step, so a change also reaches blinks under way.
    QTimer::singleShot(StepDuration(), this, [self, counter] {
        if (!self)
            return;
        self->m_opacity->setOpacity(counter % 2 ? 0.0 : 1.0);
        self->update();
        if (counter < kLastStep)
            self->blinkStep(counter + 1);
        else
            --self->m_running;
    });
}

void QLDatumView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 0, 0), 1));
    // Of the 15 x 15 view this leaves a 10 x 10 square from 2.5 to 12.5, centred on 7.5.
    const QRectF r = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    painter.drawEllipse(r);
    painter.drawLine(QPointF(r.center().x(), 0), QPointF(r.center().x(), height()));
    painter.drawLine(QPointF(0, r.center().y()), QPointF(width(), r.center().y()));
}
