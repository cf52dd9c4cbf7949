#pragma once

#include "ui/controls/QLCollectionView.h"
#include "ui/dialogs/QLCollectionViewItemSelectionView.h"

#include <QImage>
#include <QLabel>
#include <QPointer>

// One entry of the template chooser: its picture above its name, over a selection background.
// Selected, the name sits on the selected-content colour; in a light appearance its text is
// white while selected and black when not, in a dark appearance always white.
class QLCollectionViewItem : public QLCollectionViewItemView {
    Q_OBJECT

public:
    static constexpr const char* kIdentifier = "CollectionViewItemIdentifier";

    explicit QLCollectionViewItem(QWidget* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    QString text() const;
    void setText(const QString& text);

    QLabel* imageView() const { return m_imageView; }
    QLabel* textField() const { return m_textField; }
    QLCollectionViewItemSelectionView* borderView() const { return m_borderView; }

    void setSelected(bool selected) override;
    // The text field's colours, as the state and the appearance give them.
    QColor textColor() const { return m_textColor; }
    QColor textBackgroundColor() const { return m_textBackground; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateColors(bool appearanceChanged);
    void showImage();

    QImage m_image;
    QPointer<QLabel> m_imageView;
    QPointer<QLabel> m_textField;
    QPointer<QLCollectionViewItemSelectionView> m_borderView;
    QColor m_textColor;
    QColor m_textBackground {Qt::transparent};
};
