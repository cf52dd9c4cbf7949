/*
 * Builds a one-field form for a radius or a diameter and turns the typed text back into a number.
 * The units and the choice between the two have to be set before the window is first built,
 * because windowDidLoad uses them just once.
 */
#include "ui/dialogs/QLPCreateCircleWindowController.h"

#include <QCoreApplication>
#include <QFormLayout>

QLPCreateCircleWindowController::QLPCreateCircleWindowController(const DimUnitDS& units)
{
    initWithDimUnitDS(units);
}

void QLPCreateCircleWindowController::initWithDimUnitDS(const DimUnitDS& units)
{
    m_units = units;
    m_distanceFormatter.setDimUnitDS(units);
}

void QLPCreateCircleWindowController::windowDidLoad()
{
    QLPCreateShapeWindowController::windowDidLoad();
    window()->setWindowTitle(m_isCircleRadius
            ? QCoreApplication::translate("QLPCreateShape", "Circle Radius")
            : QCoreApplication::translate("QLPCreateShape", "Circle Diameter"));
    m_field
        = addField(m_isCircleRadius ? QCoreApplication::translate("QLPCreateShape", "Radius:")
                                    : QCoreApplication::translate("QLPCreateShape", "Diameter:"),
            QStringLiteral("field"));
    auto* form = static_cast<QFormLayout*>(window()->layout());
    // The form layout made this label itself inside addField, so it is looked up through its
    // field.
    m_label = qobject_cast<QLabel*>(form->labelForField(m_field.data()));
    if (m_label)
        m_label->setObjectName(QStringLiteral("label"));
    m_field->setText(m_distanceFormatter.stringForObjectValue(300));
    addButtons();
}

float QLPCreateCircleWindowController::getValue() const
{
    // 300, the value the field starts with, is also returned when the text cannot be read or the
    // window was never built.
    return float(distanceValue(m_field.data(), 300));
}
