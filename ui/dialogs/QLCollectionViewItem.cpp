/*
 * Shows a picture above a name over a selection background that it sizes by hand, outside the
 * layout. Selection and palette changes recompute the name's colours, while a new picture or a new
 * size scales the kept full image again.
 */
#include "ui/dialogs/QLCollectionViewItem.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"
#include "ui/controls/AppearanceThemes.h"
#include "ui/dialogs/QLCollectionViewItemSelectionView.h"

#include <QEvent>
#include <QPixmap>
#include <QVBoxLayout>

QLCollectionViewItem::QLCollectionViewItem(QWidget* parent)
    : QLCollectionViewItemView(parent)
{
    setObjectName(QString::fromLatin1(kIdentifier));
    m_borderView = new QLCollectionViewItemSelectionView(this);
    m_borderView->setObjectName(QStringLiteral("borderView"));
    m_borderView->setCornerRadius(8);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 6);
    column->setSpacing(4);
    m_imageView = new QLabel(this);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setAlignment(Qt::AlignCenter);
    m_imageView->setMinimumSize(1, 1);
    // The layout ignores the picture's own size; otherwise a large pixmap would push the entry
    // wider and keep it from shrinking.
    m_imageView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    column->addWidget(m_imageView, 1);
    m_textField = new QLabel(this);
    m_textField->setObjectName(QStringLiteral("textField"));
    m_textField->setAlignment(Qt::AlignCenter);
    m_textField->setContentsMargins(4, 1, 4, 1);
    column->addWidget(m_textField, 0, Qt::AlignHCenter);
    updateColors(true);
}

void QLCollectionViewItem::setImage(const QImage& image)
{
    m_image = image;
    showImage();
}

QString QLCollectionViewItem::text() const
{
    return m_textField->text();
}

void QLCollectionViewItem::setText(const QString& text)
{
    m_textField->setText(text);
}

void QLCollectionViewItem::setSelected(bool selected)
{
    // The base class goes first because updateColors reads isSelected().
    QLCollectionViewItemView::setSelected(selected);
    m_borderView->setSelected(selected);
    updateColors(false);
}

void QLCollectionViewItem::resizeEvent(QResizeEvent* event)
{
    QLCollectionViewItemView::resizeEvent(event);
    m_borderView->setGeometry(rect());
    // The background covers the whole entry and is lowered so that it stays behind the picture and
    // the name.
    m_borderView->lower();
    showImage();
}

void QLCollectionViewItem::changeEvent(QEvent* event)
{
    QLCollectionViewItemView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateColors(true);
}

void QLCollectionViewItem::updateColors(bool appearanceChanged)
{
    const bool dark = AppearanceThemes::isDarkMode(this);
    m_textBackground = isSelected()
        ? AppKitServices::appearance().systemColor(SystemColor::SelectedContentBackground, this)
        : QColor(Qt::transparent);
    // A changed appearance sets the text colour afresh. A mere selection change in a dark
    // appearance keeps the colour, which is white in both states, and fills it in only if none was
    // set.
    if (appearanceChanged)
        m_textColor = isSelected() || dark ? QColor(Qt::white) : QColor(Qt::black);
    else if (!dark)
        m_textColor = isSelected() ? QColor(Qt::white) : QColor(Qt::black);
    else if (!m_textColor.isValid())
        m_textColor = QColor(Qt::white);
    // The names include alpha, so transparent is written #00000000 and not as opaque black.
    m_textField->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border-radius: 4px; }")
            .arg(m_textColor.name(QColor::HexArgb), m_textBackground.name(QColor::HexArgb)));
}

void QLCollectionViewItem::showImage()
{
    if (m_image.isNull()) {
        m_imageView->clear();
        return;
    }
    // At most 432 pixels each way: an 800 by 400 picture in a 500 by 500 label is shown at 432 by
    // 216. Scaling starts from m_image, so repeated resizing does not blur it.
    const QSize room = m_imageView->size().boundedTo(QSize(432, 432));
    if (room.width() < 1 || room.height() < 1)
        return;
    m_imageView->setPixmap(
        QPixmap::fromImage(m_image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
