/*
 * Joins the interface for elliptical corners to the shared form window. The two radii are separate
 * values with separate fields, so a corner may be wider than it is high. The getters can be called
 * after the run, since closing the window leaves its fields in place.
 */
#pragma once

#include "app/tools/QLCreateShapeDialogs.h"
#include "ui/dialogs/QLPCreateShapeWindowController.h"

#include <QLineEdit>
#include <QPointer>

// Asks for the width, the height and the horizontal and vertical corner radii of a new
// rounded rectangle with elliptical corners.
class QLPCreateRoundedRectangleEllipticalWindowController
    : public QLCreateEllipticalRoundedRectDialog,
      public QLPCreateShapeWindowController {
public:
    QLPCreateRoundedRectangleEllipticalWindowController() = default;
    explicit QLPCreateRoundedRectangleEllipticalWindowController(const DimUnitDS& units);

    void initWithDimUnitDS(const DimUnitDS& units) override;
    QString windowNibName() const override
    {
        return QStringLiteral("QLPCreateRoundedRectangleEllipticalWindowController");
    }
    // Qualified so that it reaches the form window's version and does not call itself.
    int runModal() override { return QLPCreateShapeWindowController::runModal(); }
    float getWidth() const override;
    float getHeight() const override;
    float getXr() const override;
    float getYr() const override;

    QLineEdit* widthField() const { return m_widthField.data(); }
    QLineEdit* heightField() const { return m_heightField.data(); }
    QLineEdit* xrField() const { return m_xrField.data(); }
    QLineEdit* yrField() const { return m_yrField.data(); }

protected:
    void windowDidLoad() override;

private:
    // Set in windowDidLoad and owned by the window; until then all four are null and the getters
    // return their fallbacks.
    QPointer<QLineEdit> m_widthField;
    QPointer<QLineEdit> m_heightField;
    QPointer<QLineEdit> m_xrField;
    QPointer<QLineEdit> m_yrField;
};
