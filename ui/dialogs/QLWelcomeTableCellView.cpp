/*
 * Lays out one row as a fixed 36 by 36 picture on the left and two stacked texts that share the
 * remaining width, and recolours the texts when the row's selection changes.
 */
#include "ui/dialogs/QLWelcomeTableCellView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QLWelcomeTableCellView::QLWelcomeTableCellView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(kIdentifier));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    m_imageView = new QLabel(this);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setFixedSize(36, 36);
    m_imageView->setAlignment(Qt::AlignCenter);
    row->addWidget(m_imageView);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    m_subTitleLabel = new QLabel(this);
    m_subTitleLabel->setObjectName(QStringLiteral("subTitleLabel"));
    // Disabled so that the text is drawn in the palette's disabled colours, which sets it off from
    // the bold title.
    m_subTitleLabel->setEnabled(false);
    m_subTitleLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    texts->addWidget(m_titleLabel);
    texts->addWidget(m_subTitleLabel);
    row->addLayout(texts, 1);
    // The table underneath takes the clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// An empty style sheet drops the override, so the labels go back to their inherited colours. The
// labels are held by QPointer, and one already deleted is skipped.
void QLWelcomeTableCellView::setSelected(bool selected)
{
    // The table's style sheet reaches its cells, so their colours are set the same way.
    const QString color = selected ? QStringLiteral("QLabel { color: palette(highlighted-text); }")
                                   : QString();
    for (QLabel* label : {m_titleLabel.data(), m_subTitleLabel.data()}) {
        if (label)
            label->setStyleSheet(color);
    }
}
