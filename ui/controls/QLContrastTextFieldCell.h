#pragma once

#include <QLineEdit>
#include <QPainterPath>
#include <QRectF>

// A text field with a background of its own: a rounded, bordered panel in the appearance's
// contrast colours, with the text inset from its sides and moved down by a few points.
class QLContrastTextFieldCell : public QLineEdit {
public:
    explicit QLContrastTextFieldCell(QWidget* parent = nullptr);

    double inset() const { return m_inset; }
    double cornerRadius() const { return m_cornerRadius; }
    bool useSmallTextInsets() const { return m_useSmallTextInsets; }
    void setUseSmallTextInsets(bool small);
    double verticalOffset() const { return m_verticalOffset; }
    void setVerticalOffset(double offset);

    // The panel drawn behind the text.
    QPainterPath backgroundPath(const QRectF& frame) const;
    // Where the text and its editor sit within the frame.
    QRectF interiorFrame(const QRectF& frame) const;
    // The focus ring's shape.
    QPainterPath focusRingMaskPath(const QRectF& frame) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateTextMargins();

    double m_inset = 10;
    double m_cornerRadius = 3;
    bool m_useSmallTextInsets = false;
    double m_verticalOffset = 3;
};
