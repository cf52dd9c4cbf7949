#pragma once

#include "platform/appkit/ViewController.h"

#include "ui/controls/QLPCornerLayer.h"

#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

class QLPOpacityViewController;

class QLPOpacityViewControllerDelegate {
public:
    // The slider's value, in percent.
    virtual void opacityViewControllerDidChange(QLPOpacityViewController* controller, double value)
        = 0;

protected:
    ~QLPOpacityViewControllerDelegate() = default;
};

// The opacity popover: a slider in percent over an 11-tick ruler.
class QLPOpacityViewController : public ViewController {
    Q_OBJECT

public:
    explicit QLPOpacityViewController(QObject* parent = nullptr);

    QSlider* slider() const { return m_slider; }
    QLPOpacityViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLPOpacityViewControllerDelegate* delegate) { m_delegate = delegate; }
    double opacity() const { return m_opacity; }
    // Also moves the slider.
    void setOpacity(double percent);
    // Tells the presenter's callback which attribute it edits.
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    void opacityChanged();

private:
    QPointer<QSlider> m_slider;
    QLPOpacityViewControllerDelegate* m_delegate = nullptr; // not owned
    double m_opacity = 0;
    QString m_title;
};

// Eleven 2-point ticks from the left edge to the right edge.
class QLPOpacityRulerView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kNumberOfRulers = 11;
    static constexpr double kRulerWidth = 2;

    using QWidget::QWidget;
    // The ticks' rectangles in a view of that width.
    static QList<QRectF> tickRects(double width, double height);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The accent-filled button next to an opacity field.
class QLPOpacityButton : public QPushButton {
    Q_OBJECT

public:
    explicit QLPOpacityButton(QWidget* parent = nullptr);
    // Its look: all four corners rounded, in the accent colour.
    const QLPCornerLayer& cornerLayer() const { return m_layer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLPCornerLayer m_layer;
};

// The rounded holder of an opacity field.
class QLPOpacityTextFieldHodler : public QWidget {
    Q_OBJECT

public:
    explicit QLPOpacityTextFieldHodler(QWidget* parent = nullptr);
    QColor fillColor() const;
    const QLPCornerLayer& cornerLayer() const { return m_layer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLPCornerLayer m_layer;
};
