/*
 * Builds a small framed row with an X and a Y label and keeps its texts, colour and size in step
 * with the mouse position. A new position or new units both end in updateWithPosition, which
 * formats the two values, remembers the point and then refits the view.
 */
#include "app/view/QLCursorPositionViewController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLayout>

namespace {

// One formatter serves all panels; it is empty until setDistanceFormat is called, and panels
// already shown keep their text until their next update.
QLCursorPositionViewController::DistanceFormat& Format()
{
    static QLCursorPositionViewController::DistanceFormat format;
    return format;
}

} // namespace

void QLCursorPositionViewController::setDistanceFormat(DistanceFormat format)
{
    Format() = std::move(format);
}

QLCursorPositionViewController::QLCursorPositionViewController(
    const DimUnitDS& units, QObject* parent)
    : ViewController(parent)
    , m_dimUnitDS(units)
{
    auto* view = new QFrame();
    view->setObjectName(QStringLiteral("cursorPositionView"));
    view->setFrameShape(QFrame::Box);
    view->setLineWidth(1);
    view->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(new QLabel(QStringLiteral("X:"), view));
    m_xLabel = new QLabel(view);
    m_xLabel->setObjectName(QStringLiteral("xLabel"));
    row->addWidget(m_xLabel);
    row->addWidget(new QLabel(QStringLiteral("Y:"), view));
    m_yLabel = new QLabel(view);
    m_yLabel->setObjectName(QStringLiteral("yLabel"));
    row->addWidget(m_yLabel);
    // The view has to be set first: the two calls below reach it through view() and would
    // otherwise find nothing to colour or resize.
    setView(view);
    applyAppearance();
    updateWithPosition(QPointF());
}

void QLCursorPositionViewController::applyAppearance()
{
    QWidget* v = view();
    if (!v)
        return;
    QPalette palette = v->palette();
    const QColor background = AppKitServices::appearance().isDark()
        ? QColor::fromRgbF(0.09411764705882353f, 0.09411764705882353f, 0.09411764705882353f)
        : palette.color(QPalette::Window);
    palette.setColor(QPalette::Window, background);
    v->setPalette(palette);
}

QString QLCursorPositionViewController::format(float value) const
{
    // Without a formatter the units are ignored and 12.5 reads "12.50".
    if (Format())
        return Format()(m_dimUnitDS, value);
    return QString::number(double(value), 'f', 2);
}

void QLCursorPositionViewController::setDimUnitDS(const DimUnitDS& units)
{
    m_dimUnitDS = units;
    updateWithPosition(m_mouseLocation);
}

void QLCursorPositionViewController::updateWithPosition(QPointF point)
{
    m_x = float(point.x());
    m_y = float(point.y());
    if (m_xLabel)
        m_xLabel->setText(format(m_x));
    if (m_yLabel)
        m_yLabel->setText(format(m_y));
    m_mouseLocation = point;
    fitView();
}

void QLCursorPositionViewController::fitView()
{
    QWidget* v = view();
    if (!v || !v->layout())
        return;
    // The view is placed by hand, so no layout above it follows its labels: it takes the
    // size of its texts itself, keeping its lower left corner.
    v->layout()->activate();
    const QSize wanted = v->sizeHint().expandedTo(v->minimumSizeHint());
    if (wanted == v->size())
        return;
    // QRect's bottom is top + height - 1, hence the + 1 below. A view at top 100 and 20 high has
    // its bottom at 119; grown to 30 it moves to 119 - 30 + 1 = 90 and still ends at 119.
    const QPoint lowerLeft = v->geometry().bottomLeft();
    v->resize(wanted);
    v->move(lowerLeft.x(), lowerLeft.y() - wanted.height() + 1);
}
