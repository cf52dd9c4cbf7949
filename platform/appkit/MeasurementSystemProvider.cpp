/*
 * Asks the system locale; the imperial systems all count as not metric.
 */
#include "platform/appkit/MeasurementSystemProvider.h"

#include <QLocale>

bool QtMeasurementSystem::usesMetricSystem() const
{
    return QLocale::system().measurementSystem() == QLocale::MetricSystem;
}
