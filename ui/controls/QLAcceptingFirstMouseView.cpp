#include "ui/controls/QLAcceptingFirstMouseView.h"

QLAcceptingFirstMouseView::QLAcceptingFirstMouseView(QWidget* parent)
    : QWidget(parent)
{
    // A click does not wait for the window to become active.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}
