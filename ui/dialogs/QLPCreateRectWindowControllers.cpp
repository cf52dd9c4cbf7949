/*
 * Builds a form with a width and a height and reads each back as a number. Title and units have to
 * be set before the window is first built, since windowDidLoad applies them once.
 */
#include "ui/dialogs/QLPCreateRectWindowControllers.h"

#include <QCoreApplication>

QLPCreateRectWindowControllers::QLPCreateRectWindowControllers(const DimUnitDS& units)
{
    initWithDimUnitDS(units);
}

void QLPCreateRectWindowControllers::initWithDimUnitDS(const DimUnitDS& units)
{
    m_units = units;
    m_distanceFormatter.setDimUnitDS(units);
}

void QLPCreateRectWindowControllers::setTitle(const QString& title)
{
    // Only stored here; a window that is already built keeps its old title.
    m_title = title;
}

void QLPCreateRectWindowControllers::windowDidLoad()
{
    QLPCreateShapeWindowController::windowDidLoad();
    window()->setWindowTitle(m_title);
    m_widthField = addField(
        QCoreApplication::translate("QLPCreateShape", "Width:"), QStringLiteral("widthField"));
    m_heightField = addField(
        QCoreApplication::translate("QLPCreateShape", "Height:"), QStringLiteral("heightField"));
    m_widthField->setText(m_distanceFormatter.stringForObjectValue(300));
    m_heightField->setText(m_distanceFormatter.stringForObjectValue(300));
    addButtons();
}

float QLPCreateRectWindowControllers::getWidth() const
{
    // Each side falls back by itself: with an unreadable width and a height that reads as 120, the
    // results are 300 and 120.
    return float(distanceValue(m_widthField.data(), 300));
}

float QLPCreateRectWindowControllers::getHeight() const
{
    return float(distanceValue(m_heightField.data(), 300));
}
