#pragma once

#include "platform/appkit/ViewController.h"
#include "ui/controls/QLDistanceFormatter.h"
#include "ui/panels/QLPImageSizeContainer.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Which quantity stays fixed while the others change.
enum class QLSizeUnit : int { Resolution = 0, PixelSize = 1, PrintedSize = 2 };

// Resolution, pixel size and printed size of the image; shows what the image resize panel
// writes and reports what the user types.
class QLPImageSizeViewController : public ViewController {
    Q_OBJECT

public:
    explicit QLPImageSizeViewController(QObject* parent = nullptr);

    QLImageSizeDelegete* delegate() const { return m_delegate; }
    void setDelegate(QLImageSizeDelegete* delegate) { m_delegate = delegate; }

    void setXDPI(float value) { setValue(0, value); }
    void setYDPI(float value) { setValue(1, value); }
    void setPxWidth(float value) { setValue(2, value); }
    void setPxHeight(float value) { setValue(3, value); }
    void setUnitWidth(float value) { setValue(4, value); }
    void setUnitHeight(float value) { setValue(5, value); }
    // Values by property id 0 to 5.
    float value(int property) const { return m_values.at(size_t(property)); }
    void setDistanceFormatter(const QLDistanceFormatter& formatter);

    QLSizeUnit lockUnit() const { return m_lockUnit; }
    void setLockUnit(QLSizeUnit unit);

    // Outlets: the fields by property id 0 to 5; the lock radios by unit.
    QLineEdit* field(int property) const { return m_fields.at(size_t(property)); }
    QRadioButton* lockRadioButton(QLSizeUnit unit) const { return m_locks.at(size_t(unit)); }
    QCheckBox* keepProportionsButton() const { return m_keep; }
    QPushButton* applyButton() const { return m_apply; }
    // The labels and fields of a group: 0 resolution, 1 pixels, 2 printed size.
    const std::vector<QWidget*>& group(int index) const { return m_groups.at(size_t(index)); }

    void onLockRadioButton(QLSizeUnit unit);
    void controlTextDidChange(QLineEdit* field);
    void controlDidEndEditing(QLineEdit* field);

private:
    void setValue(int property, float value);
    void applyLockState();
    const QLDistanceFormatter* formatterOf(int property) const;

    QLImageSizeDelegete* m_delegate = nullptr;
    std::array<QLineEdit*, 6> m_fields {};
    std::array<float, 6> m_values {};
    std::array<QRadioButton*, 3> m_locks {};
    std::array<std::vector<QWidget*>, 3> m_groups;
    QCheckBox* m_keep = nullptr;
    QPushButton* m_apply = nullptr;
    QLDistanceFormatter m_distanceFormatter;
    QLSizeUnit m_lockUnit = QLSizeUnit::PixelSize;
};
