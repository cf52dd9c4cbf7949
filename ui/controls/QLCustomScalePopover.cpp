/*
 * Builds a popup frame holding one wrapped explanatory label and places it under an anchor widget.
 */
#include "ui/controls/QLCustomScalePopover.h"

#include <QLabel>
#include <QVBoxLayout>

QLCustomScalePopover::QLCustomScalePopover(QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("QLCustomScalePopover"));
    // Closing deletes the popup, so it must be created with new and not used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral(
        "A custom scale is typed as two whole numbers: the size on the drawing, then the size "
        "it stands for. 1 : 30 draws 30 units of the real object as 1 unit on the page. The "
        "first number can be at most 1000, the second at most 100000 times the first."));
    text->setObjectName(QStringLiteral("explanationLabel"));
    text->setWordWrap(true);
    text->setFixedWidth(280);
    layout->addWidget(text);
}

void QLCustomScalePopover::showRelativeTo(QWidget* anchor)
{
    if (anchor) {
        // The anchor's height as y gives its bottom left corner in screen coordinates. With a null
        // anchor the popup is shown without being moved.
        const QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height()));
        move(below);
    }
    show();
}
