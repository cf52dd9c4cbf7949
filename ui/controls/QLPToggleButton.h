#pragma once

#include "ui/controls/QLPLayerButton.h"

// A button with a toggled look apart from its checked state: the tool buttons, on while
// their tool is the current one.
class QLPToggleButton : public QLPLayerButton {
    Q_OBJECT

public:
    explicit QLPToggleButton(QWidget* parent = nullptr);

    bool isToggled() const { return m_toggled; }
    bool toggled() const { return m_toggled; }
    // An unchanged value changes nothing once the button has an image; otherwise the value
    // is stored and the look painted.
    void setToggled(bool toggled);

protected:
    virtual void updateToggleAppearance() { }

private:
    bool m_toggled = false;
};

// Marks its toggled state with an accent-coloured background.
class QLPToggleSelectedColorButton : public QLPToggleButton {
    Q_OBJECT

public:
    explicit QLPToggleSelectedColorButton(QWidget* parent = nullptr);

    // White when dark; when light white while toggled and black while not.
    QColor plainTint() const;

protected:
    void updateToggleAppearance() override;
    void appearanceChanged() override;
    void pressBegan() override;
    void pressEnded() override;
};

// Shows the image named toggledImageName while toggled and imageName while not.
class QLPToggleSelectedImageButton : public QLPToggleButton {
    Q_OBJECT

public:
    explicit QLPToggleSelectedImageButton(QWidget* parent = nullptr);

    QString imageName() const { return m_imageName; }
    void setImageName(const QString& name) { m_imageName = name; }
    QString toggledImageName() const { return m_toggledImageName; }
    void setToggledImageName(const QString& name) { m_toggledImageName = name; }

protected:
    void updateToggleAppearance() override;
    // The image of a name; the bundle's by default.
    virtual QImage imageForName(const QString& name) const { return imageNamed(name); }

private:
    QString m_imageName;
    QString m_toggledImageName;
};
