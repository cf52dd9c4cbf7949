/*
 * Holds an image size page and a canvas size page in one stacked layout, and converts between
 * field text and numbers. The constructor builds both pages with the same delegate, so switching
 * changes only the current widget and m_shown. The accessors go by m_shown and return null for the
 * page that is not showing, so callers must check.
 */
#include "ui/panels/QLPImageSizeContainer.h"

#include "ui/controls/QLDistanceFormatter.h"
#include "ui/panels/QLPCanvasSizeViewController.h"
#include "ui/panels/QLPImageSizeViewController.h"

#include <QLineEdit>
#include <QLocale>
#include <QStackedLayout>

#include <cmath>

std::optional<double> QLPImageSizeFieldsSupport::ParseField(
    const QLineEdit* field, const QLDistanceFormatter* units)
{
    const QString text = field->text().trimmed();
    // Blank text gives no value, so callers can tell a cleared field from a typed 0.
    if (text.isEmpty())
        return std::nullopt;
    if (units) {
        double value = 0;
        if (units->getObjectValue(&value, text))
            return value;
        return std::nullopt;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void QLPImageSizeFieldsSupport::ShowValue(
    QLineEdit* field, double value, const QLDistanceFormatter* units)
{
    // Seven significant digits hide float rounding: 0.1f widened to double still shows as 0.1.
    field->setText(
        units ? units->stringForObjectValue(value) : QLocale::c().toString(value, 'g', 7));
}

QLPImageSizeContainer::QLPImageSizeContainer(QLImageSizeDelegete* delegate, QObject* parent)
    : ViewController(parent)
{
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("imageSizeContainer"));
    m_stack = new QStackedLayout(view);
    m_image = new QLPImageSizeViewController(this);
    m_image->setDelegate(delegate);
    m_canvas = new QLPCanvasSizeViewController(this);
    m_canvas->setDelegate(delegate);
    m_stack->addWidget(m_image->view());
    m_stack->addWidget(m_canvas->view());
    setView(view);
    showImageSize();
}

void QLPImageSizeContainer::showImageSize()
{
    // The stack and m_shown must change together, because the accessors look only at m_shown.
    m_stack->setCurrentWidget(m_image->view());
    m_shown = kImageSizeSegue;
}

void QLPImageSizeContainer::showCanvasSize()
{
    m_stack->setCurrentWidget(m_canvas->view());
    m_shown = kCanvasSizeSegue;
}

QLPImageSizeViewController* QLPImageSizeContainer::imageResizer() const
{
    return m_shown == kImageSizeSegue ? m_image : nullptr;
}

QLPCanvasSizeViewController* QLPImageSizeContainer::canvasResizer() const
{
    return m_shown == kCanvasSizeSegue ? m_canvas : nullptr;
}
