/*
 * Keeps a page's label and copies it to the tab title when the page sits in a tab widget.
 */
#include "ui/controls/QLLocalizedTabViewItem.h"

#include "platform/foundation/Bundle.h"

#include <QStackedWidget>
#include <QTabWidget>

QLLocalizedTabViewItem::QLLocalizedTabViewItem(const QString& identifier, QWidget* parent)
    : QWidget(parent)
    , m_identifier(identifier)
{
}

void QLLocalizedTabViewItem::setLabel(const QString& label)
{
    m_label = label;
    // A tab widget keeps its pages in a stack under it.
    QWidget* stack = parentWidget();
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs && tabs->indexOf(this) >= 0)
        tabs->setTabText(tabs->indexOf(this), label);
}

void QLLocalizedTabViewItem::awakeFromNib()
{
    // The present label is the lookup key, so it must be set before this call.
    setLabel(Bundle::mainBundle().localizedString(m_label));
}
