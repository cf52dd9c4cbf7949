/*
 * Joins the interface for circular corners to the shared form window. One radius serves both
 * directions, and its label is kept beside the field so that callers can reach it as well.
 */
#pragma once

#include "app/tools/QLCreateShapeDialogs.h"
#include "ui/dialogs/QLPCreateShapeWindowController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

// Asks for the width, the height and the corner radius of a new rounded rectangle.
class QLPCreateRoundedRectangleWindowController : public QLCreateRoundedRectDialog,
                                                  public QLPCreateShapeWindowController {
public:
    QLPCreateRoundedRectangleWindowController() = default;
    explicit QLPCreateRoundedRectangleWindowController(const DimUnitDS& units);

    void initWithDimUnitDS(const DimUnitDS& units) override;
    QString windowNibName() const override
    {
        return QStringLiteral("QLPCreateRoundedRectangleWindowController");
    }
    // Names the base explicitly, since an unqualified call would come straight back here.
    int runModal() override { return QLPCreateShapeWindowController::runModal(); }
    float getWidth() const override;
    float getHeight() const override;
    float getRadius() const override;

    QLineEdit* widthField() const { return m_widthField.data(); }
    QLineEdit* heightField() const { return m_heightField.data(); }
    QLineEdit* radiusField() const { return m_radiusField.data(); }
    QLabel* radiusLabel() const { return m_radiusLabel.data(); }

protected:
    void windowDidLoad() override;

private:
    // The window owns these widgets, and the pointers turn null when it is destroyed, so they must
    // not be deleted through here.
    QPointer<QLineEdit> m_widthField;
    QPointer<QLineEdit> m_heightField;
    QPointer<QLineEdit> m_radiusField;
    QPointer<QLabel> m_radiusLabel;
};
