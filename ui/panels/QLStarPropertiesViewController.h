#pragma once

#include "ui/panels/QLRegularPolygonPropertiesViewController.h"

// The star tool's options: its number of points (3 to 64) and its thickness in percent (up
// to 65535), each accepted change one undoable "Star Attributes" step.
class QLStarPropertiesViewController : public QLRegularPolygonPropertiesViewController {
    Q_OBJECT

public:
    static constexpr qint64 kMaximumThickness = 65535;
    static inline const QString kStarIdentifier = QStringLiteral("starTool");

    explicit QLStarPropertiesViewController(QObject* parent = nullptr);

    QLineEdit* starThicknessTextField() const { return m_starThicknessTextField; }

    int numberOfSides() const override;
    int thickness() const;
    // Ignored while the thickness field is empty; accepts 0 to 65535, truncated.
    void setThickness(double value);

    // Typing in the thickness field keeps only a plain number in range.
    void controlTextDidChange(QLineEdit* field);
    void controlTextDidEndEditing(QLineEdit* field) override;

protected:
    void registerNumberOfSides(int16_t number) override;
    const char* notificationName() const override;
    void refreshFields() override;

private:
    QLineEdit* m_starThicknessTextField = nullptr;
};
