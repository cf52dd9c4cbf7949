#pragma once

#include <QPushButton>

// A button made for segmented views: every change of its state runs updateStateAppearance().
class QLPSegmentedButton : public QPushButton {
    Q_OBJECT

public:
    explicit QLPSegmentedButton(QWidget* parent = nullptr);

    virtual void awakeFromNib();
    bool state() const { return isChecked(); }
    void setState(bool on) { setChecked(on); }

protected:
    // Does nothing here.
    virtual void updateStateAppearance() { }
    void checkStateSet() override;
    void nextCheckState() override;
};
