#pragma once

#include "platform/appkit/ViewController.h"
#include "ui/controls/QLDistanceFormatter.h"
#include "ui/panels/QLPImageSizeContainer.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// The new canvas size of the image, in pixels or in the document's unit.
class QLPCanvasSizeViewController : public ViewController {
    Q_OBJECT

public:
    explicit QLPCanvasSizeViewController(QObject* parent = nullptr);

    QLImageSizeDelegete* delegate() const { return m_delegate; }
    void setDelegate(QLImageSizeDelegete* delegate) { m_delegate = delegate; }

    void setWidth(float value);
    void setHeight(float value);
    float width() const { return m_width; }
    float height() const { return m_height; }
    void setDistanceFormatter(const QLDistanceFormatter& formatter);
    // "Pixels" (tag 0), then the unit name (tag 1); the first is chosen when pixel is set.
    void setupWithUnitLocalizedName(const QString& name, bool pixel);
    // False before the pop-up was set up.
    bool isPixelUnitSelected() const;

    QLineEdit* widthField() const { return m_widthField; }
    QLineEdit* heightField() const { return m_heightField; }
    QComboBox* unitsPopup() const { return m_units; }
    QPushButton* applyButton() const { return m_apply; }

    void onUnits();
    void controlTextDidChange(QLineEdit* field);
    void controlDidEndEditing(QLineEdit* field);

private:
    const QLDistanceFormatter* formatter() const;

    QLImageSizeDelegete* m_delegate = nullptr;
    QLineEdit* m_widthField = nullptr;
    QLineEdit* m_heightField = nullptr;
    QComboBox* m_units = nullptr;
    QPushButton* m_apply = nullptr;
    QLDistanceFormatter m_distanceFormatter;
    float m_width = 0;
    float m_height = 0;
};
