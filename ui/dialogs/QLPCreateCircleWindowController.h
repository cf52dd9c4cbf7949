/*
 * Joins the circle dialog's interface to the shared form window, so a caller can set it up, run it
 * and read one number through the interface alone. Whether that number is a radius or a diameter
 * is told by isCircleRadius().
 */
#pragma once

#include "app/tools/QLCreateShapeDialogs.h"
#include "ui/dialogs/QLPCreateShapeWindowController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

// Asks for the radius or, for the diameter method, the diameter of a new circle.
class QLPCreateCircleWindowController : public QLCreateCircleDialog,
                                        public QLPCreateShapeWindowController {
public:
    QLPCreateCircleWindowController() = default;
    explicit QLPCreateCircleWindowController(const DimUnitDS& units);

    void initWithDimUnitDS(const DimUnitDS& units) override;
    QString windowNibName() const override
    {
        return QStringLiteral("QLPCreateCircleWindowController");
    }
    // Call before the window is first built; the title and the label are not reworded afterwards.
    void setIsCircleRadius(bool radius) override { m_isCircleRadius = radius; }
    bool isCircleRadius() const override { return m_isCircleRadius; }
    // The qualified name is needed: a plain runModal() here would call itself.
    int runModal() override { return QLPCreateShapeWindowController::runModal(); }
    float getValue() const override;

    QLineEdit* field() const { return m_field.data(); }
    QLabel* label() const { return m_label.data(); }

protected:
    void windowDidLoad() override;

private:
    bool m_isCircleRadius = true;
    // Null until windowDidLoad has run; the window owns the widget.
    QPointer<QLineEdit> m_field;
    QPointer<QLabel> m_label;
};
