#pragma once

class ViewController;

// Told by a section of the properties panel whether it now has something to show.
class QLPPropertiesDataSource {
public:
    virtual void controllerHasActiveOptionsWithController(ViewController* controller, bool value)
        = 0;

protected:
    ~QLPPropertiesDataSource() = default;
};

// A section that reports to the panel stacking it.
class QLPPropertiesDataSourceHolder {
public:
    virtual QLPPropertiesDataSource* propertiesDataSource() const = 0;
    virtual void setPropertiesDataSource(QLPPropertiesDataSource* dataSource) = 0;

protected:
    ~QLPPropertiesDataSourceHolder() = default;
};
