#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// An image view that draws its image as a template (its shape in one colour): white in the
// dark appearance, black in the light one, set when it is loaded and on every change of
// appearance.
class QLTemplateImageView : public QWidget {
    Q_OBJECT

public:
    explicit QLTemplateImageView(QWidget* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    QColor contentTintColor() const { return m_tint; }

    void awakeFromNib();
    void viewDidChangeEffectiveAppearance();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QImage m_image;
    QColor m_tint {Qt::black};
};
