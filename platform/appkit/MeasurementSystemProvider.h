/*
 * Answers whether metric units apply through one interface with two sources: the system locale,
 * asked again at each call, or a value set by hand that holds until it is changed.
 */
#pragma once

// Whether the user's measurement system is metric.
class MeasurementSystemProvider {
public:
    virtual ~MeasurementSystemProvider() = default;
    virtual bool usesMetricSystem() const = 0;
};

// From the system locale.
class QtMeasurementSystem final : public MeasurementSystemProvider {
public:
    bool usesMetricSystem() const override;
};

class FixedMeasurementSystem final : public MeasurementSystemProvider {
public:
    explicit FixedMeasurementSystem(bool metric)
        : m_metric(metric)
    {
    }
    bool usesMetricSystem() const override { return m_metric; }
    void setUsesMetricSystem(bool metric) { m_metric = metric; }

private:
    bool m_metric;
};
