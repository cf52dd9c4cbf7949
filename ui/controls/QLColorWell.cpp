#include "ui/controls/QLColorWell.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ModalRunner.h"

#include <QColorDialog>

QLColorWell::QLColorWell(QWidget* parent)
    : QPushButton(parent)
{
    setFixedSize(44, 24);
    setColor(m_color);
    QObject::connect(this, &QPushButton::clicked, this, [this] { choose(); });
}

void QLColorWell::setColor(const QColor& color)
{
    m_color = color;
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid gray; }")
                      .arg(color.name()));
}

void QLColorWell::pick(const QColor& color)
{
    setColor(color);
    if (m_action)
        m_action(this);
}

void QLColorWell::choose()
{
    QColorDialog panel(m_color, window());
    QObject::connect(&panel, &QDialog::finished, &panel, [](int result) {
        AppKitServices::modalRunner().stopModal(
            result == QDialog::Accepted ? ModalResponse::OK : ModalResponse::Cancel);
    });
    if (AppKitServices::modalRunner().runModal(&panel) == ModalResponse::OK)
        pick(panel.currentColor());
}
