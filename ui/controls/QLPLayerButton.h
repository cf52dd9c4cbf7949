#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>

// The base of the styled buttons: an image drawn as a template in a tint colour, over an
// optional background, inside an optional border of a corner radius, at an alpha. Repaints
// and asks appearanceChanged() when its palette changes.
class QLPLayerButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit QLPLayerButton(QWidget* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    bool hasImage() const { return !m_image.isNull(); }
    // The image of the bundle's resources with that name; null when none has it. Screens of
    // more than one pixel a point get the "@2x" image where there is one.
    static QImage imageNamed(const QString& name);
    static QImage imageNamed(const QString& name, double scale);

    QColor contentTintColor() const { return m_tint; }
    void setContentTintColor(const QColor& color);
    QColor layerBackgroundColor() const { return m_background; }
    void setLayerBackgroundColor(const QColor& color);
    QColor layerBorderColor() const { return m_borderColor; }
    void setLayerBorderColor(const QColor& color);
    double layerBorderWidth() const { return m_borderWidth; }
    void setLayerBorderWidth(double width);
    double layerCornerRadius() const { return m_cornerRadius; }
    void setLayerCornerRadius(double radius);
    double alphaValue() const { return m_alpha; }
    void setAlphaValue(double alpha);

    // Whether the effective appearance is dark.
    bool isDarkMode() const;
    // On (Qt's checked state) as the platform's state reads it.
    bool state() const { return isChecked(); }

    QSize sizeHint() const override;

protected:
    // After a change of the effective appearance.
    virtual void appearanceChanged() { }
    // The mouse goes down on the button and comes back up (whatever the place).
    virtual void pressBegan() { }
    virtual void pressEnded() { }
    // The image painted: the image in the tint colour.
    virtual QImage paintedImage() const;

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_image;
    QColor m_tint;
    QColor m_background;
    QColor m_borderColor;
    double m_borderWidth = 0;
    double m_cornerRadius = 0;
    double m_alpha = 1;
    bool m_pressing = false;
};
