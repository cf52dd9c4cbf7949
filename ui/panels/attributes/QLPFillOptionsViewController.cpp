/*
 * Builds the fill chooser and keeps its grid in step with the data source, the active segment and
 * the stored number of swatches per row. The constructor leaves the grid empty; viewWillAppear
 * goes back to colours and fills it, segmentAction and gridAction rebuild it whole, and
 * setSelectedIndex replaces at most two swatches. Item 0 is the no-fill swatch, so entry i of a
 * list sits at item i + 1, and the delegate receives item numbers rather than list indices. The
 * data source and delegate are borrowed; without a data source the grid has no items.
 */
#include "ui/panels/attributes/QLPFillOptionsViewController.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/controls/QLPSegmentedView.h"
#include "ui/panels/attributes/QLPFillModelView.h"
#include "ui/panels/attributes/QLPGradientPreviewView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kSpacing = 4;
const int kRowChoices[] = {4, 6, 8, 10, 12};

} // namespace

std::optional<FillOption> FillOptionFromRaw(int raw)
{
    // Checked before the cast, since a raw value outside 0 to 3 would give a FillOption that
    // matches no case.
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return FillOption(raw);
}

QLPFillOptionsViewController::QLPFillOptionsViewController(QObject* parent)
    : ViewController(parent)
{
    auto* root = new QWidget();
    root->setObjectName(QStringLiteral("fillOptionsView"));
    root->setFixedWidth(260);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(8, 8, 8, 8);

    auto* segmented = new QLPSegmentedView(root);
    segmented->setObjectName(QStringLiteral("segmentedControl"));
    auto* segments = new QHBoxLayout(segmented);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    // Each name is used twice: unlocalised in the button's object name and as the key of its
    // localised text.
    const char* names[] = {"Colors", "Patterns", "Gradients"};
    for (const char* name : names) {
        auto* button = new QToolButton(segmented);
        button->setObjectName(QString::fromLatin1(name) + QStringLiteral("Segment"));
        button->setText(Bundle::mainBundle().localizedString(QString::fromLatin1(name)));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        segments->addWidget(button);
    }
    segmented->awakeFromNib();
    segmented->setAction([this](QLPSegmentedView*) { segmentAction(); });
    layout->addWidget(segmented);
    m_segmented = segmented;

    auto* scroll = new QScrollArea(root);
    scroll->setObjectName(QStringLiteral("scrollView"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, because layoutSwatches subtracts the bar's width whatever the number of rows.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setFixedHeight(160);
    auto* grid = new QWidget();
    grid->setObjectName(QStringLiteral("collectionView"));
    m_gridLayout = new QGridLayout(grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(kSpacing);
    m_gridLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(grid);
    layout->addWidget(scroll);
    m_scroll = scroll;
    m_grid = grid;

    auto* bottom = new QHBoxLayout();
    auto* popUp = new QComboBox(root);
    popUp->setObjectName(QStringLiteral("gridPopUpButton"));
    for (int n : kRowChoices)
        popUp->addItem(QString::number(n), n);
    // The activated signal is sent for a user's choice only, so the setCurrentIndex call in
    // viewWillAppear does not store the setting again.
    connect(popUp, &QComboBox::activated, this, [this] { gridAction(); });
    bottom->addWidget(popUp);
    bottom->addStretch(1);
    auto* edit = new QPushButton(root);
    edit->setObjectName(QStringLiteral("editButton"));
    connect(edit, &QPushButton::clicked, this, [this] { editAction(); });
    bottom->addWidget(edit);
    layout->addLayout(bottom);
    m_gridPopUp = popUp;
    m_edit = edit;
    setView(root);
}

int QLPFillOptionsViewController::gridWideItems()
{
    bool ok = false;
    // Read as 64 bits, so that a huge stored number is caught by the range test instead of being
    // cut down to a plausible int.
    const qint64 stored = UserDefaults::standardUserDefaults()
                              .objectForKey(kGridWideItemsKey)
                              .toLongLong(&ok);
    // Nothing below one swatch a row divides the width; nothing absurd is laid out.
    if (!ok || stored < 1 || stored > kMaxGridWideItems)
        return kDefaultGridWideItems;
    return int(stored);
}

double QLPFillOptionsViewController::swatchSide(
    double width, double scrollerWidth, double spacing, int perRow)
{
    if (perRow < 1)
        perRow = kDefaultGridWideItems;
    // The width left after the bar and the gaps, shared out. Width 244, bar 14, spacing 4 and 8
    // per row give (244 - 14 - 28) / 8 = 25.25, which layoutSwatches cuts to 25. The floor of 1
    // covers a grid too narrow for its gaps.
    return std::max(1.0, (width - scrollerWidth - spacing * (perRow - 1)) / perRow);
}

int QLPFillOptionsViewController::numberOfItems() const
{
    if (!m_dataSource)
        return 0;
    switch (m_activeSegment) {
    case FillOption::kColors:
        // The extra item is the no-fill swatch, so an empty list still shows one item.
        return m_dataSource->numberOfColors() + specialElementsCount;
    case FillOption::kPatterns:
        return m_dataSource->numberOfPatterns() + specialElementsCount;
    case FillOption::kGradients:
        return m_dataSource->numberOfGradients() + specialElementsCount;
    case FillOption::kNone:
        return 0;
    }
    return 0;
}

// Makes the swatch for item n of the active segment. For n above 0 a data source must be set;
// reloadData keeps to this because numberOfItems is 0 without one. The new item has no parent
// until the caller puts it in the grid.
QLPSwatchesItem* QLPFillOptionsViewController::makeItem(int n)
{
    QLPSwatchesItem* item = nullptr;
    if (n == 0) {
        item = new QLPNoFillItem();
    } else if (m_activeSegment == FillOption::kGradients) {
        auto* g = new QLPGradientViewItem();
        g->gradientPreview()->setGradient(m_dataSource->gradientAtIndex(n - 1));
        item = g;
    } else if (m_activeSegment == FillOption::kPatterns) {
        auto* p = new QLPPatternViewItem();
        p->patternPreview()->setPixelPattern(m_dataSource->patternAtIndex(n - 1));
        item = p;
    } else {
        auto* c = new QLPColorViewItem();
        c->setColor(m_dataSource->colorAtIndex(n - 1));
        item = c;
    }
    item->setObjectName(QStringLiteral("fillOption%1").arg(n));
    item->setItemIndex(n);
    item->setDelegate(this);
    item->setCornerRadius(2);
    // The option is compared as well as the number, so choosing item 3 of the gradients does not
    // mark item 3 of the colours.
    item->setSelected(m_selectedIndex && *m_selectedIndex == n && m_selectedOption
        && *m_selectedOption == m_activeSegment);
    ++m_reloaded;
    return item;
}

void QLPFillOptionsViewController::reloadData()
{
    // The swatches are deleted at once, which also takes them out of the layout. An entry whose
    // widget is already gone is null and deletes nothing.
    for (const QPointer<QLPSwatchesItem>& item : m_items)
        delete item.data();
    m_items.clear();
    const int count = numberOfItems();
    const int perRow = gridWideItems();
    for (int n = 0; n < count; ++n) {
        QLPSwatchesItem* item = makeItem(n);
        // Filled row by row: with 8 per row, item 10 goes to row 1, column 2.
        m_gridLayout->addWidget(item, n / perRow, n % perRow);
        m_items << item;
    }
    layoutSwatches();
}

void QLPFillOptionsViewController::reloadItem(int n)
{
    if (n < 0 || n >= m_items.size() || !m_items[n])
        return;
    QLPSwatchesItem* old = m_items[n];
    QLPSwatchesItem* item = makeItem(n);
    // replaceWidget hands back the layout item of the old widget, which the caller has to delete.
    // The widget itself is not part of it and is deleted separately.
    delete m_gridLayout->replaceWidget(old, item);
    delete old;
    m_items[n] = item;
    layoutSwatches();
}

void QLPFillOptionsViewController::layoutSwatches()
{
    if (!m_scroll)
        return;
    const int perRow = gridWideItems();
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // The size hint is used because it does not depend on the bar having been laid out yet.
    const double scroller = bar ? bar->sizeHint().width() : 0;
    const double side = swatchSide(m_scroll->width() - 2 * m_scroll->frameWidth(), scroller,
        kSpacing, perRow);
    for (const QPointer<QLPSwatchesItem>& item : m_items)
        if (item)
            item->setFixedSize(int(side), int(side));
}

void QLPFillOptionsViewController::updateEditTitle()
{
    const char* titles[] = {"Edit Colors", "Edit Patterns", "Edit Gradients"};
    const int raw = int(m_activeSegment);
    // kNone has the raw value 3 and no title, so the button is left blank for it.
    m_edit->setText(raw < 3 ? Bundle::mainBundle().localizedString(QString::fromLatin1(titles[raw]))
                            : QString());
}

void QLPFillOptionsViewController::viewWillAppear()
{
    m_activeSegment = FillOption::kColors;
    updateEditTitle();
    reloadData();
    m_segmented->setSelectedIndex(0);
    // A stored number that is valid but not among the choices, such as 5, gives -1: the pop-up
    // then shows no choice while the grid still uses 5.
    const int index = m_gridPopUp->findData(gridWideItems());
    m_gridPopUp->setCurrentIndex(index);
    layoutSwatches();
}

void QLPFillOptionsViewController::segmentAction()
{
    // An index that is no FillOption keeps the previous segment.
    if (std::optional<FillOption> option = FillOptionFromRaw(m_segmented->selectedIndex()))
        m_activeSegment = *option;
    updateEditTitle();
    reloadData();
}

void QLPFillOptionsViewController::gridAction()
{
    UserDefaults::standardUserDefaults().setInteger(
        m_gridPopUp->currentData().toInt(), kGridWideItemsKey);
    // The swatches change row and column as well as size, so a new layout pass alone would not do.
    reloadData();
}

void QLPFillOptionsViewController::editAction()
{
    if (m_delegate)
        m_delegate->fillOptionsControllerEditAction(this);
}

void QLPFillOptionsViewController::clickWithAnItem(QLPSwatchesItem* item)
{
    if (m_delegate && item)
        m_delegate->fillOptionsControllerDidChooseItem(this, item->itemIndex(), m_activeSegment);
}

void QLPFillOptionsViewController::setSelectedIndex(int index, FillOption option)
{
    if (m_selectedIndex && m_selectedOption && *m_selectedIndex == index
        && *m_selectedOption == option)
        return;
    // Kept before the fields change: makeItem reads the new selection, so rebuilding the previous
    // item afterwards draws it unselected.
    const std::optional<int> previous = m_selectedIndex;
    const std::optional<FillOption> previousOption = m_selectedOption;
    m_selectedIndex = index;
    m_selectedOption = option;
    // While hidden only the selection is stored; viewWillAppear rebuilds all items and marks the
    // right one.
    if (!view() || !view()->window() || !view()->isVisible())
        return;
    const int count = int(m_items.size());
    if (option == m_activeSegment && index < count)
        reloadItem(index);
    // Only an item in the list now on show has a swatch to rebuild; a selection left in another
    // segment needs nothing.
    if (previous && previousOption && *previousOption == m_activeSegment && *previous < count)
        reloadItem(*previous);
}
