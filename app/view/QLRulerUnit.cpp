/*
 * Works out how far apart a ruler's labelled marks stand for a unit, formats values in that unit,
 * and keeps the units by name. A unit may own a subunit, which changes both the choice of step and
 * the label text. Steps are computed on first request and kept until the subunit changes, and the
 * number formatting takes its precision from them.
 */
#include "app/view/QLRulerUnit.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Doublings tried after the cycle before giving up on a step.
constexpr int kMaxDoublings = 64;
// Denominators tried for a fraction, at most.
constexpr long kMaxDenominator = 1L << 24;

QHash<QString, std::shared_ptr<QLRulerUnit>>& Registry()
{
    // Being local to the function, the table is built on first use, so units can be registered
    // even during static initialization.
    static QHash<QString, std::shared_ptr<QLRulerUnit>> registry;
    return registry;
}

bool NearWhole(double units)
{
    return std::fabs(units - std::round(units)) <= 0.001;
}

} // namespace

QLRulerUnit::QLRulerUnit(QString name, QString abbreviation, double conversionFactor,
    bool isFractional, QList<double> stepUpCycle, QList<double> stepDownCycle)
    : m_name(std::move(name))
    , m_abbreviation(std::move(abbreviation))
    , m_conversionFactor(conversionFactor)
    , m_isFractional(isFractional)
    , m_stepUpCycle(std::move(stepUpCycle))
    , m_stepDownCycle(std::move(stepDownCycle))
{
}

QLRulerUnit::~QLRulerUnit()
{
    // Unlinks the subunits one at a time, so a long chain does not turn into equally deep
    // destructor recursion.
    std::unique_ptr<QLRulerUnit> next = std::move(m_subunit);
    while (next) {
        std::unique_ptr<QLRulerUnit> after = std::move(next->m_subunit);
        next.reset();
        next = std::move(after);
    }
}

std::shared_ptr<QLRulerUnit> QLRulerUnit::placeholder()
{
    return std::make_shared<QLRulerUnit>(
        QString(), QString(), 0.0, false, QList<double>(), QList<double>());
}

void QLRulerUnit::setSubunit(std::unique_ptr<QLRulerUnit> subunit)
{
    m_subunit = std::move(subunit);
    // Both the threshold and the whole-unit test depend on the subunit, so the kept steps no
    // longer hold.
    m_computed = false;
}

double QLRulerUnit::threshold() const
{
    // The least distance in points between steps; a fractional unit without a subunit needs the
    // wider one.
    return m_isFractional && !m_subunit ? 50 : 20;
}

void QLRulerUnit::computeSteps() const
{
    if (m_computed)
        return;
    m_computed = true;
    m_stepUpPoints = 0;
    const double cf = m_conversionFactor;
    // A unit without a positive size would double for ever.
    if (!m_stepUpCycle.isEmpty() && cf > 0 && std::isfinite(cf)) {
        const double limit = threshold();
        // Tries the first cycle entry, capped at one unit. A unit of 72 points with a first entry
        // of 1 gives 72, which passes the limit of 20 and becomes the step.
        const double r = std::min(m_stepUpCycle.first(), 1.0) * cf;
        if (r >= limit) {
            m_stepUpPoints = r;
        } else {
            const auto accepts = [&](double candidate) {
                return candidate >= limit && (!m_subunit || NearWhole(candidate / cf));
            };
            double candidate = 0;
            bool found = false;
            // Takes the first entry that is wide enough and, with a subunit, a whole number of
            // units. If none fits, the last entry is doubled: one point per unit with the cycle 5,
            // 10 and a limit of 20 rejects both, then doubles 10 to 20.
            for (double step : m_stepUpCycle) {
                candidate = step * cf;
                if (accepts(candidate)) {
                    found = true;
                    break;
                }
            }
            for (int i = 0; !found && i < kMaxDoublings && candidate > 0; ++i) {
                candidate *= 2;
                found = accepts(candidate);
            }
            m_stepUpPoints = found && std::isfinite(candidate) ? candidate : 0;
        }
    }
    m_stepUpUnits = cf != 0 ? m_stepUpPoints / cf : 0;
    m_decimalRoundOrder = 0;
    if (m_stepUpUnits > 0 && m_stepUpUnits < 1) {
        // Counts the decimals needed to show a step below one unit: 0.05 gives 0.5 after one place
        // and 5 after two, so the order is 2.
        int i = 1;
        while (i < 30 && std::pow(10.0, i) * m_stepUpUnits < 1)
            ++i;
        m_decimalRoundOrder = i;
    }
}

double QLRulerUnit::stepUpPoints() const
{
    computeSteps();
    return m_stepUpPoints;
}

double QLRulerUnit::stepUpUnits() const
{
    computeSteps();
    return m_stepUpUnits;
}

int QLRulerUnit::decimalRoundOrder() const
{
    computeSteps();
    return m_decimalRoundOrder;
}

QString QLRulerUnit::unitValueString(double x) const
{
    if (!m_isFractional)
        return QString::asprintf("%.*f", decimalRoundOrder(), x);
    const QString sign = x > 0 ? QString() : QStringLiteral("-");
    const double a = std::fabs(x);
    const long whole = long(a);
    const double part = a - double(whole);
    // The tolerance follows the step: order 1 allows 0.1, while order 0 allows 1, so no fraction
    // is written.
    const float eps = std::pow(10.0f, -float(decimalRoundOrder()));
    QString fraction;
    if (part > eps) {
        // Denominators double from 1, so the coarsest fraction within the tolerance wins. With a
        // tolerance of 0.1, 2.75 fails at 1 and 2, matches 3/4, and prints as 2-3/4.
        for (long d = 1; d <= kMaxDenominator && fraction.isEmpty(); d *= 2) {
            for (long n = 1; n <= d; ++n) {
                if (std::fabs(double(n) / double(d) - part) <= eps) {
                    fraction = QString::number(n) + QLatin1Char('/') + QString::number(d);
                    break;
                }
            }
        }
    }
    if (whole != 0 && !fraction.isEmpty())
        return sign + QString::number(whole) + QLatin1Char('-') + fraction;
    if (whole != 0)
        return sign + QString::number(whole);
    if (!fraction.isEmpty())
        return sign + fraction;
    // The sign is left out here, so zero and a negative value too small to show both read 0.
    return QStringLiteral("0");
}

QString QLRulerUnit::labelText(double value) const
{
    const QLRulerUnit* s = m_subunit.get();
    if (!s)
        return unitValueString(value) + m_abbreviation;
    const double ratio
        = s->conversionFactor() != 0 ? m_conversionFactor / s->conversionFactor() : 0;
    long whole = long(value);
    // The remainder in subunits, rounded to 1/1024 to shed floating-point noise. With 12 subunits
    // to the unit, 5.5 leaves 6.
    double part = std::round((value - double(whole)) * ratio * 1024) / 1024;
    const float e = std::pow(10.0f, float(s->decimalRoundOrder()));
    // Carries when the remainder would print as a full unit: at 12 subunits and no decimals,
    // 5.9999 becomes 6 with nothing left, not 5 and 12.
    if (ratio == std::round(part * e) / e) {
        whole += 1;
        part = 0;
    }
    QString sub = s->unitValueString(part);
    if (whole != 0) {
        if (sub == s->unitValueString(0))
            sub.clear();
        else
            sub += s->abbreviation();
        return QString::number(whole) + m_abbreviation + sub;
    }
    return sub + s->abbreviation();
}

void RulerUnitRegistry::registerUnit(std::shared_ptr<QLRulerUnit> unit)
{
    // A unit of the same name is replaced in the table; holders of the old one keep it alive.
    if (unit)
        Registry().insert(unit->name(), std::move(unit));
}

void RulerUnitRegistry::registerSubunit(const QString& parentName, const QString& subUnitName,
    const QString& abbreviation, double subunitToUnitConversionFactor,
    const QList<double>& stepUpCycle, const QList<double>& stepDownCycle)
{
    const std::shared_ptr<QLRulerUnit> parent = unitNamed(parentName);
    // The parent has to be registered first, otherwise the subunit is dropped.
    if (!parent)
        return;
    // The size arrives as a share of the parent and is stored in points: 1/12 of an 864-point
    // parent gives 72. The parent is changed in place, so everyone sharing it sees the new
    // subunit.
    parent->setSubunit(std::make_unique<QLRulerUnit>(subUnitName, abbreviation,
        subunitToUnitConversionFactor * parent->conversionFactor(), parent->isFractional(),
        stepUpCycle, stepDownCycle));
}

std::shared_ptr<QLRulerUnit> RulerUnitRegistry::unitNamed(const QString& name)
{
    // An unknown name gives a null pointer, which callers must check.
    return Registry().value(name);
}

void RulerUnitRegistry::reset()
{
    Registry().clear();
}
