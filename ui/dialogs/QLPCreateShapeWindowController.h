#pragma once

#include "engine/dimensions/DimUnitDS.h"
#include "ui/controls/QLDistanceFormatter.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QLineEdit;

// The base of the dialogs that ask for a new shape's sizes: a distance formatter in the
// document's units, a window built on first use and a modal run that OK ends with 1 and
// Cancel with 0.
class QLPCreateShapeWindowController {
public:
    explicit QLPCreateShapeWindowController(const DimUnitDS& units = {});
    virtual ~QLPCreateShapeWindowController();

    QLPCreateShapeWindowController(const QLPCreateShapeWindowController&) = delete;
    QLPCreateShapeWindowController& operator=(const QLPCreateShapeWindowController&) = delete;

    QLDistanceFormatter& distanceFormatter() { return m_distanceFormatter; }
    // The window, built and filled on first use.
    QWidget* window();
    virtual QString windowNibName() const = 0;
    int runModal();
    void OKAction();
    void cancelAction();

protected:
    // Builds the fields into the window; the base centres the window.
    virtual void windowDidLoad();
    // A text field with the object name, and the OK and Cancel buttons.
    QLineEdit* addField(const QString& label, const QString& objectName);
    void addButtons();
    // The field's value through the formatter; the previous value when it does not parse.
    double distanceValue(QLineEdit* field, double previous) const;

    DimUnitDS m_units;
    QLDistanceFormatter m_distanceFormatter;

private:
    std::unique_ptr<QWidget> m_window;
};
