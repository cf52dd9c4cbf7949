#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;
class QLPDropDownItemView;

// What a row tells the list that holds it.
class QLPDropDownItemViewDelegate {
public:
    virtual ~QLPDropDownItemViewDelegate() = default;
    virtual void dropDownItemClicked(QLPDropDownItemView* item) = 0;
};

// The named image of the bundle's Images folder; a null pixmap when there is none.
QPixmap dropDownImageNamed(const QString& name);

// One row of a tool drop-down list: the tool's image, its name and a checkmark on the current
// tool. Hovering paints the accent colour behind it; a press reports the row to the delegate.
class QLPDropDownItemView : public QWidget {
    Q_OBJECT

public:
    static constexpr int itemHeight = 32;

    explicit QLPDropDownItemView(const QRect& frame = {}, QWidget* parent = nullptr);

    QLabel* imageView() const { return m_imageView; }
    QLabel* textLabel() const { return m_textLabel; }
    QLabel* checkmarkView() const { return m_checkmarkView; }

    // The tool's image, shown tinted for the appearance.
    void setImage(const QPixmap& image);
    QPixmap image() const { return m_image; }
    QPixmap alternateImage() const { return m_alternateImage; }
    void setAlternateImage(const QPixmap& image) { m_alternateImage = image; }

    QLPDropDownItemViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLPDropDownItemViewDelegate* delegate) { m_delegate = delegate; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    bool isMouseOver() const { return m_isMouseOver; }
    bool checkmarked() const { return m_checkmarked; }
    void setCheckmarked(bool checkmarked) { m_checkmarked = checkmarked; }

    void mouseEntered();
    void mouseMoved();
    void mouseExited();
    void mouseDown();

    // The colour of the label and of the image, as last applied.
    QColor contentColor() const { return m_contentColor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void applyHoverLook();
    void setContentColor(const QColor& color);
    void viewDidChangeEffectiveAppearance();

    QLabel* m_imageView;
    QLabel* m_textLabel;
    QLabel* m_checkmarkView;
    QLPDropDownItemViewDelegate* m_delegate = nullptr;
    QPixmap m_image;
    QPixmap m_alternateImage;
    QColor m_contentColor;
    int m_tag = 0;
    bool m_isMouseOver = false;
    bool m_checkmarked = false;
};
