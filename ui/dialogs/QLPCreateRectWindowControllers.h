/*
 * Joins the rectangle dialog's interface to the shared form window, so one two-field form can
 * serve several shapes. The caller supplies the title, runs the dialog and then reads the two
 * sizes.
 */
#pragma once

#include "app/tools/QLCreateShapeDialogs.h"
#include "ui/dialogs/QLPCreateShapeWindowController.h"

#include <QLineEdit>
#include <QPointer>

// Asks for the width and the height of a new rectangle, ellipse or regular polygon; the
// window title is the caller's.
class QLPCreateRectWindowControllers : public QLCreateRectDialog,
                                       public QLPCreateShapeWindowController {
public:
    QLPCreateRectWindowControllers() = default;
    explicit QLPCreateRectWindowControllers(const DimUnitDS& units);

    void initWithDimUnitDS(const DimUnitDS& units) override;
    QString windowNibName() const override
    {
        return QStringLiteral("QLPCreateRectWindowControllers");
    }
    void setTitle(const QString& title) override;
    QString title() const override { return m_title; }
    // Qualified to reach the form window's version; an unqualified call would recurse without end.
    int runModal() override { return QLPCreateShapeWindowController::runModal(); }
    float getWidth() const override;
    float getHeight() const override;

    QLineEdit* widthField() const { return m_widthField.data(); }
    QLineEdit* heightField() const { return m_heightField.data(); }

protected:
    void windowDidLoad() override;

private:
    QString m_title;
    // The window owns both fields. They are null before it is built, and the getters then return
    // their fallback of 300.
    QPointer<QLineEdit> m_widthField;
    QPointer<QLineEdit> m_heightField;
};
