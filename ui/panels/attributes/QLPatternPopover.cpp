/*
 * Shows pixel patterns as a grid of swatches and keeps the index of the chosen one. The swatches
 * report clicks to this object, which moves the selection mark, and a double click asks the
 * delegate to close the popover.
 */
#include "ui/panels/attributes/QLPatternPopover.h"

#include <QGridLayout>

namespace {

constexpr int kPerRow = 6;
constexpr int kSide = 32;

} // namespace

QLPatternPopover::QLPatternPopover(QObject* parent)
    : ViewController(parent)
{
    auto* grid = new QWidget();
    grid->setObjectName(QStringLiteral("collectionView"));
    m_layout = new QGridLayout(grid);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(4);
    m_layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_grid = grid;
    setView(grid);
}

void QLPatternPopover::viewWillAppear()
{
    // Deleting a swatch also takes it out of the layout, so the grid is empty before it is
    // refilled.
    for (const QPointer<QLPSwatchesItem>& item : m_items)
        delete item.data();
    m_items.clear();
    for (size_t n = 0; n < m_pats.size(); ++n) {
        auto* item = new QLPPatternViewItem(m_grid);
        item->setObjectName(QStringLiteral("pattern%1").arg(n));
        item->setItemIndex(int(n));
        item->setDelegate(this);
        item->setCornerRadius(0);
        item->setFixedSize(kSide, kSide);
        item->patternPreview()->setPixelPattern(m_pats[n]);
        // Pattern 8 goes to row 1, column 2.
        m_layout->addWidget(item, int(n) / kPerRow, int(n) % kPerRow);
        m_items << item;
    }
    m_selected = m_items.isEmpty() ? kNoSelection : 0;
    if (!m_items.isEmpty())
        m_items.front()->setSelected(true);
    m_grid->adjustSize();
}

void QLPatternPopover::clickWithAnItem(QLPSwatchesItem* item)
{
    if (!item)
        return;
    for (const QPointer<QLPSwatchesItem>& other : m_items)
        if (other)
            other->setSelected(other == item);
    m_selected = item->itemIndex();
}

void QLPatternPopover::doubleClickWithAnItem(QLPSwatchesItem* item)
{
    // Selects first, so the delegate reads the right index in closePop().
    clickWithAnItem(item);
    if (m_delegate)
        m_delegate->closePop(this);
}
