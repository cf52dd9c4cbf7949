#pragma once

#include <QList>
#include <QString>

#include <memory>

// A unit the rulers measure in: its name and abbreviation, the view points one unit covers at
// the moment of registration (zoom and drawing scale included), the multiples of a unit tried
// as the distance between numbered marks, the fractions of that distance drawn as unnumbered
// divisions, whether labels show fractions, and an optional subunit (inches inside feet).
class QLRulerUnit {
public:
    QLRulerUnit(QString name, QString abbreviation, double conversionFactor, bool isFractional,
        QList<double> stepUpCycle, QList<double> stepDownCycle);
    // Releases the chain of subunits link by link.
    ~QLRulerUnit();
    QLRulerUnit(const QLRulerUnit&) = delete;
    QLRulerUnit& operator=(const QLRulerUnit&) = delete;

    // The unit of a ruler whose unit name is not registered: nothing to measure with.
    static std::shared_ptr<QLRulerUnit> placeholder();

    const QString& name() const { return m_name; }
    const QString& abbreviation() const { return m_abbreviation; }
    double conversionFactor() const { return m_conversionFactor; }
    const QList<double>& stepUpCycle() const { return m_stepUpCycle; }
    const QList<double>& stepDownCycle() const { return m_stepDownCycle; }
    bool isFractional() const { return m_isFractional; }
    QLRulerUnit* subunit() const { return m_subunit.get(); }
    void setSubunit(std::unique_ptr<QLRulerUnit> subunit);

    // The least distance in points between numbered marks: 50 for a fractional unit without
    // subunit, else 20.
    double threshold() const;
    // Points between numbered marks; 0 when the unit has no cycle or no positive size.
    double stepUpPoints() const;
    // Units between numbered marks; 0 with no step.
    double stepUpUnits() const;
    // Decimals shown on labels.
    int decimalRoundOrder() const;

    // The number of a value: decimals, or a whole part and a power-of-two fraction.
    QString unitValueString(double x) const;
    // The text of a mark's value, with the abbreviations (and subunits when there are some).
    QString labelText(double value) const;

private:
    void computeSteps() const;

    QString m_name;
    QString m_abbreviation;
    double m_conversionFactor;
    bool m_isFractional;
    QList<double> m_stepUpCycle;
    QList<double> m_stepDownCycle;
    std::unique_ptr<QLRulerUnit> m_subunit;

    mutable bool m_computed = false;
    mutable double m_stepUpPoints = 0;
    mutable double m_stepUpUnits = 0;
    mutable int m_decimalRoundOrder = 0;
};

// The units every ruler of the process shares, by name. Main thread only.
namespace RulerUnitRegistry {
// Stores a new unit under its name, replacing one registered before (and its subunit).
void registerUnit(std::shared_ptr<QLRulerUnit> unit);
// Makes a subunit for the unit registered under parentName; nothing when there is none.
void registerSubunit(const QString& parentName, const QString& subUnitName,
    const QString& abbreviation, double subunitToUnitConversionFactor,
    const QList<double>& stepUpCycle, const QList<double>& stepDownCycle);
// The unit registered under the name, or none.
std::shared_ptr<QLRulerUnit> unitNamed(const QString& name);
// Empties the registry (tests).
void reset();
} // namespace RulerUnitRegistry
