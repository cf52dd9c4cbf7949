/*
 * Runs the modal chooser that opens a template, a recent document or a blank drawing. Selecting a
 * row in the group list sets the group index, clears the search and reloads the collection, which
 * asks this class for item counts, sizes and items. Thumbnails are made on a thread pool and
 * handed back to this object's thread, with a shared flag per item to call them off. Back and
 * forward use two stacks of rows, filled by a notification that is switched off while the code
 * itself moves the selection. Choose and Cancel both end the run through stopModal.
 */
#include "ui/dialogs/QLTemplateChooserWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/DelayedCalls.h"
#include "platform/appkit/ModalRunner.h"
#include "platform/appkit/PlatformDocumentController.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/foundation/Bundle.h"
#include "ui/controls/QLTableView.h"
#include "ui/dialogs/QLCollectionViewItem.h"
#include "ui/dialogs/QLTemplateCategoryTableRowView.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Row numbers of the group list. They match the order of the fixed names in buildLists: headings
// at 0 and 3, recent documents at 1, the user's templates at 2 and built-in groups from 4 on.
// Changing one side means changing the other.
constexpr int kFirstHeadingRow = 0;
constexpr int kSecondHeadingRow = 3;
constexpr int kFirstBuiltInRow = 4;
constexpr int kRecentDocumentsRow = 1;
constexpr int kCustomTemplatesRow = 2;
constexpr int kSliderSteps = 1000;
// Names the delayed untitled drawing, which outlives the window.
const char kUntitledDocumentOpener = 0;

std::function<TemplateChooserLists()>& ListsProvider()
{
    static std::function<TemplateChooserLists()> provider;
    return provider;
}

QLTemplateChooserWindowController::ThumbnailMaker& DefaultThumbnailMaker()
{
    static QLTemplateChooserWindowController::ThumbnailMaker maker;
    return maker;
}

QString Localized(const QString& key)
{
    return Bundle::mainBundle().localizedString(key);
}

bool IsHeading(int row)
{
    return row == kFirstHeadingRow || row == kSecondHeadingRow;
}

// A blank drawing's picture.
QImage WhitePixel()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

QLTemplateChooserWindowController::QLTemplateChooserWindowController()
    : m_thumbnailMaker(DefaultThumbnailMaker())
{
    m_thumbnailPool.setMaxThreadCount(kThumbnailThreads);
}

QLTemplateChooserWindowController::~QLTemplateChooserWindowController()
{
    unsubscribeFromNotifications();
    // No task may post to a chooser that is gone.
    for (const auto& wanted : std::as_const(m_thumbnailWanted))
        wanted->store(false);
    // Queued tasks are dropped and running ones waited for, since a task uses this object to post
    // its result. The flags are cleared first so that a running task can end without posting.
    m_thumbnailPool.clear();
    m_thumbnailPool.waitForDone();
}

void QLTemplateChooserWindowController::setListsProvider(
    std::function<TemplateChooserLists()> provider)
{
    ListsProvider() = std::move(provider);
}

void QLTemplateChooserWindowController::setDefaultThumbnailMaker(ThumbnailMaker maker)
{
    DefaultThumbnailMaker() = std::move(maker);
}

// Fills the lists on first use and keeps them, so a provider set later has no effect on this
// chooser. The built mark is set before the provider runs, so a call back into the lists from
// there does not start a second build.
void QLTemplateChooserWindowController::buildLists() const
{
    if (m_listsBuilt)
        return;
    m_listsBuilt = true;
    if (const auto& provider = ListsProvider())
        m_lists = provider();
    // The list always has its four fixed rows.
    static const char* const kFixed[]
        = {"My Drawings", "Recent Documents", "My Custom Templates", "Document Templates"};
    // Missing entries are filled in by position. With no provider both lists end up with four
    // names; with six groups and no localized names, this loop adds names 0 to 3 and the one below
    // adds 4 and 5, so each group has a name at its own index.
    for (int i = 0; i < 4; ++i) {
        const QString key = QString::fromLatin1(kFixed[i]);
        if (m_lists.templatesGroups.size() <= i)
            m_lists.templatesGroups.append(key);
        if (m_lists.localizedTemplatesGroups.size() <= i)
            m_lists.localizedTemplatesGroups.append(Localized(m_lists.templatesGroups[i]));
    }
    while (m_lists.localizedTemplatesGroups.size() < m_lists.templatesGroups.size())
        m_lists.localizedTemplatesGroups.append(
            Localized(m_lists.templatesGroups[m_lists.localizedTemplatesGroups.size()]));
}

const QStringList& QLTemplateChooserWindowController::templatesGroups() const
{
    buildLists();
    return m_lists.templatesGroups;
}

const QStringList& QLTemplateChooserWindowController::localizedTemplatesGroups() const
{
    buildLists();
    return m_lists.localizedTemplatesGroups;
}

const QVariantMap& QLTemplateChooserWindowController::templatesItems() const
{
    buildLists();
    return m_lists.templatesItems;
}

void QLTemplateChooserWindowController::windowDidLoad()
{
    QWidget* w = window();
    w->setWindowTitle(tr("New from Template"));
    setMovableByWindowBackground();
    w->installEventFilter(this);
    w->setMinimumSize(860, 560);

    auto* column = new QVBoxLayout(w);
    auto* top = new QHBoxLayout;
    m_backButton = new QPushButton(QStringLiteral("‹"), w);
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setToolTip(tr("Back"));
    m_forwardButton = new QPushButton(QStringLiteral("›"), w);
    m_forwardButton->setObjectName(QStringLiteral("forwardButton"));
    m_forwardButton->setToolTip(tr("Forward"));
    for (QPushButton* b : {m_backButton.data(), m_forwardButton.data()}) {
        b->setFixedWidth(32);
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    m_titleLabel = new QLabel(w);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont titleFont = m_titleLabel->font();
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    top->addWidget(m_titleLabel, 1);
    m_searchField = new QLineEdit(w);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(tr("Search"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setFixedWidth(200);
    top->addWidget(m_searchField);
    column->addLayout(top);

    auto* middle = new QHBoxLayout;
    m_tableView = new QLTableView(w);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setFixedWidth(210);
    m_groupsModel = new QStandardItemModel(this);
    m_tableView->setModel(m_groupsModel);
    m_tableView->viewport()->installEventFilter(this);
    middle->addWidget(m_tableView);
    m_collectionView = new QLCollectionView(w);
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    m_emptyLabel = new QLabel(w);
    m_emptyLabel->setObjectName(QStringLiteral("emptyGroupLabel"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setWordWrap(true);
    m_emptyLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyLabel->hide();
    // The label lies over the collection, in the same cell.
    auto* stack = new QGridLayout;
    stack->addWidget(m_collectionView, 0, 0);
    stack->addWidget(m_emptyLabel, 0, 0);
    middle->addLayout(stack, 1);
    column->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    m_slider = new QSlider(Qt::Horizontal, w);
    m_slider->setObjectName(QStringLiteral("slider"));
    m_slider->setRange(0, kSliderSteps);
    m_slider->setValue(kSliderSteps / 4);
    m_slider->setFixedWidth(160);
    bottom->addWidget(m_slider);
    bottom->addStretch(1);
    auto* cancel = new QPushButton(tr("Cancel"), w);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    bottom->addWidget(cancel);
    m_chooseButton = new QPushButton(tr("Choose"), w);
    m_chooseButton->setObjectName(QStringLiteral("chooseButton"));
    m_chooseButton->setDefault(true);
    bottom->addWidget(m_chooseButton);
    column->addLayout(bottom);

    connect(m_backButton, &QPushButton::clicked, this, [this] { backAction(); });
    connect(m_forwardButton, &QPushButton::clicked, this, [this] { forwardAction(); });
    connect(m_slider, &QSlider::valueChanged, this, [this] { sliderAction(); });
    connect(
        m_searchField, &QLineEdit::textChanged, this, [this] { searchFieldAction(m_searchField); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelAction(); });
    connect(m_chooseButton, &QPushButton::clicked, this, [this] { chooseAction(); });

    // The collection's items and its choices.
    m_collectionView->setDataSource(this);
    m_collectionView->setWsDelegate(this);

    // The group list: headings are not selectable, by the mouse or the keys.
    const QStringList& names = localizedTemplatesGroups();
    const QStringList& keys = templatesGroups();
    for (int row = 0; row < numberOfRowsInTableView(); ++row) {
        auto* item = new QStandardItem;
        // The name is drawn by the row widget set below, so the item carries it only as accessible
        // text and not as display text.
        item->setData(names[row], Qt::AccessibleTextRole);
        item->setFlags(IsHeading(row) ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_groupsModel->appendRow(item);
    }
    for (int row = 0; row < numberOfRowsInTableView(); ++row) {
        const char* cell = row == kFirstHeadingRow
            ? QLTemplateCategoryTableRowView::kTitle1CellIdentifier
            : row == kSecondHeadingRow ? QLTemplateCategoryTableRowView::kTitle2CellIdentifier
                                       : QLTemplateCategoryTableRowView::kCategoryCellIdentifier;
        QImage image;
        if (!IsHeading(row)) {
            if (const std::optional<QByteArray> data
                = Bundle::mainBundle().imageDataForResource(keys[row]))
                image = QImage::fromData(*data);
        }
        auto* view
            = new QLTemplateCategoryTableRowView(QString::fromLatin1(cell), names[row], image);
        m_tableView->setIndexWidget(m_groupsModel->index(row, 0), view);
        m_tableView->setRowHeight(row, IsHeading(row) ? 26 : 24);
    }
    // This connection comes before the first selection, so that the first row is coloured as
    // selected too.
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this](const QItemSelection& selected, const QItemSelection& deselected) {
            for (const QModelIndex& index : deselected.indexes()) {
                if (auto* row = qobject_cast<QLTemplateCategoryTableRowView*>(
                        m_tableView->indexWidget(index)))
                    row->setSelected(false);
            }
            for (const QModelIndex& index : selected.indexes()) {
                if (auto* row = qobject_cast<QLTemplateCategoryTableRowView*>(
                        m_tableView->indexWidget(index)))
                    row->setSelected(true);
            }
        });

    // The first built-in group; without one the recent documents, or the user's templates.
    int first = kFirstBuiltInRow;
    if (numberOfRowsInTableView() <= kFirstBuiltInRow) {
        first = groupEntries(kRecentDocumentsRow).isEmpty() ? kCustomTemplatesRow
                                                            : kRecentDocumentsRow;
    }
    selectRowQuietly(first);
    setSelectedGroupIndex(first);
    reloadCollectionAndSelectFirst(false);
    // Later selections show their group (the first one is shown above, once).
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { tableViewSelectionDidChange(); });
    updateButtons();
    // Last, so that the first selection leaves no history.
    subscribeToNotifications();
}

int QLTemplateChooserWindowController::runModal()
{
    window();
    m_modalRunning = true;
    m_modalStopped = false;
    const int code = runModalForWindow();
    m_modalRunning = false;
    close(); // sends cancelAction once more, which no longer counts
    return code == ModalResponse::OK ? 1 : 0;
}

bool QLTemplateChooserWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // A click in the list proposes its row; a heading or the empty space below the rows is
    // refused, and the selection stays.
    if (m_tableView && watched == m_tableView->viewport()
        && (event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonDblClick)) {
        const QModelIndex index
            = m_tableView->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        const std::set<int> proposed
            = index.isValid() ? std::set<int> {index.row()} : std::set<int>();
        // Returning true swallows the click before the list sees it. With row 5 selected, a click
        // on heading 3 is answered with {5}, which differs from {3}, and is dropped; a click on
        // row 6 gets {6} back and goes through.
        if (proposed.empty() || selectionIndexesForProposedSelection(proposed) != proposed)
            return true;
    }
    if (isWindowLoaded() && watched == window() && event->type() == QEvent::Close)
        cancelAction(); // windowWillClose:
    return QLPShellWindowController::eventFilter(watched, event);
}

void QLTemplateChooserWindowController::stopModal(int code)
{
    // Only the run this window started, and only once.
    if (!m_modalRunning || m_modalStopped)
        return;
    // Set at the first stop, so that a later one in the same run cannot replace its code: a Cancel
    // that arrives after Choose leaves the result at OK.
    m_modalStopped = true;
    AppKitServices::modalRunner().stopModal(code);
}

void QLTemplateChooserWindowController::subscribeToNotifications()
{
    if (m_observing || !m_tableView)
        return;
    m_observing = true;
    PlatformNotificationCenter::defaultCenter().addObserver(this,
        QLTableViewSelectionWillChangeNotification, m_tableView.data(),
        [this](const PlatformNotification&) { tableViewSelectionWillChange(); });
}

void QLTemplateChooserWindowController::unsubscribeFromNotifications()
{
    if (!m_observing)
        return;
    m_observing = false;
    PlatformNotificationCenter::defaultCenter().removeObserver(this);
}

// Moves the selection without recording it in the history. Only the observer that fills the back
// stack is taken off; the connections on the selection model stay, so the new row's group is still
// shown. The observer returns only if it was there before, which keeps it off during
// windowDidLoad.
void QLTemplateChooserWindowController::selectRowQuietly(int row)
{
    const bool observing = m_observing;
    unsubscribeFromNotifications();
    m_tableView->selectRowIndexes({row}, false);
    if (observing)
        subscribeToNotifications();
}

std::set<int> QLTemplateChooserWindowController::selectionIndexesForProposedSelection(
    const std::set<int>& proposed) const
{
    if (!proposed.empty() && IsHeading(*proposed.begin()))
        return m_tableView ? m_tableView->selectedRowIndexes() : std::set<int>();
    return proposed;
}

// Must run while the old row is still selected, because that is the row pushed. Going from row 4
// to 5 to 6 leaves 4 and 5 on the back stack; Back then selects 5 and puts 6 on the forward stack.
// A new pick empties the forward stack, as its rows no longer follow from the present one.
void QLTemplateChooserWindowController::tableViewSelectionWillChange()
{
    m_backwardStack.append(m_tableView->selectedRow());
    m_forwardStack.clear();
    updateButtons();
}

void QLTemplateChooserWindowController::tableViewSelectionDidChange()
{
    const int row = m_tableView->selectedRow();
    if (row < 0)
        return;
    setSelectedGroupIndex(row);
    // The search has to be cleared before the reload: while the field holds text, shownEntries
    // returns the filtered items instead of the new group's.
    clearSearchFieldIfNeeded();
    reloadCollectionAndSelectFirst(true);
    if (m_chooseButton)
        m_chooseButton->setEnabled(m_selectedItemIndex != NSNotFound);
}

void QLTemplateChooserWindowController::backAction()
{
    if (m_backwardStack.isEmpty())
        return;
    const int row = m_backwardStack.takeLast();
    // The row being left has to be read before the selection moves, or Forward would lead to the
    // row Back has just reached.
    m_forwardStack.append(m_tableView->selectedRow());
    selectRowQuietly(row);
    updateButtons();
    clearSearchFieldIfNeeded();
}

// Mirrors backAction with the stacks exchanged. The quiet selection matters here as well: the
// observer would clear the forward stack, and a second step forward would be lost.
void QLTemplateChooserWindowController::forwardAction()
{
    if (m_forwardStack.isEmpty())
        return;
    const int row = m_forwardStack.takeLast();
    m_backwardStack.append(m_tableView->selectedRow());
    selectRowQuietly(row);
    updateButtons();
    clearSearchFieldIfNeeded();
}

void QLTemplateChooserWindowController::updateButtons()
{
    if (m_backButton)
        m_backButton->setEnabled(!m_backwardStack.isEmpty());
    if (m_forwardButton)
        m_forwardButton->setEnabled(!m_forwardStack.isEmpty());
    // A blank drawing has an item index but an empty URL, so the index and not the URL decides
    // whether there is something to choose.
    if (m_chooseButton)
        m_chooseButton->setEnabled(m_selectedItemIndex != NSNotFound);
}

void QLTemplateChooserWindowController::clearSearchFieldIfNeeded()
{
    if (!m_searchField)
        return;
    // Emptying the field searches again, which shows the whole group.
    const QSignalBlocker quiet(m_searchField);
    m_searchField->clear();
    m_filteredItems.clear();
}

void QLTemplateChooserWindowController::setSelectedGroupIndex(qint64 index)
{
    m_selectedGroupIndex = index;
    const QStringList& names = localizedTemplatesGroups();
    const QString group = index >= 0 && index < names.size() ? names[index] : QString();
    if (m_titleLabel)
        m_titleLabel->setText(
            QStringLiteral("%1 - %2").arg(Localized(QStringLiteral("Drawing Chooser")), group));
}

// The index counts in shownEntries, so it refers to the filtered list during a search. The URL is
// emptied first and stays empty for NSNotFound, an index out of range, or an entry without one.
void QLTemplateChooserWindowController::setSelectedItemIndex(qint64 index)
{
    m_selectedItemIndex = index;
    m_selectedURL = QUrl();
    if (index == NSNotFound)
        return;
    const QList<QVariantMap> entries = shownEntries();
    if (index >= 0 && index < entries.size())
        m_selectedURL = entries[index].value(QStringLiteral("url")).toUrl();
}

QList<QVariantMap> QLTemplateChooserWindowController::groupEntries(qint64 group) const
{
    const QStringList& keys = templatesGroups();
    if (group < 0 || group >= keys.size() || IsHeading(int(group)))
        return {};
    QList<QVariantMap> entries;
    for (const QVariant& entry : templatesItems().value(keys[group]).toList())
        entries.append(entry.toMap());
    return entries;
}

QList<QVariantMap> QLTemplateChooserWindowController::shownEntries() const
{
    // Text in the field selects the filtered items even when there are none, which is how a search
    // without matches shows an empty collection. Code that reacts to new text must refill
    // m_filteredItems before reloading.
    if (m_searchField && !m_searchField->text().isEmpty())
        return m_filteredItems;
    return groupEntries(m_selectedGroupIndex);
}

// Reloads the collection and then chooses item 0, or NSNotFound with an empty URL when nothing is
// shown. The item index is set here directly, so it does not depend on the collection reporting
// the selection back.
void QLTemplateChooserWindowController::reloadCollectionAndSelectFirst(bool scroll)
{
    m_collectionView->reloadData();
    if (m_collectionView->numberOfItems() > 0) {
        m_collectionView->selectItemsAtIndexPaths({0}, scroll);
        setSelectedItemIndex(0);
    } else {
        m_collectionView->selectItemsAtIndexPaths({}, scroll);
        setSelectedItemIndex(NSNotFound);
    }
    if (m_emptyLabel) {
        const QString search = m_searchField ? m_searchField->text() : QString();
        const bool empty = m_collectionView->numberOfItems() == 0;
        m_emptyLabel->setText(!search.isEmpty() && !groupEntries(m_selectedGroupIndex).isEmpty()
                ? tr("No templates match \"%1\".").arg(search)
                : tr("This group is empty."));
        m_emptyLabel->setVisible(empty);
        m_emptyLabel->raise();
    }
}

void QLTemplateChooserWindowController::searchFieldAction(QObject* sender)
{
    auto* field = qobject_cast<QLineEdit*>(sender);
    if (!field || field != m_searchField)
        return;
    const QString text = field->text();
    m_filteredItems.clear();
    // The whole group is searched each time rather than the earlier matches, so deleting a letter
    // brings entries back. An empty text is contained in any name, so all entries match then.
    for (const QVariantMap& entry : groupEntries(m_selectedGroupIndex)) {
        if (entry.value(QStringLiteral("name")).toString().contains(text, Qt::CaseInsensitive))
            m_filteredItems.append(entry);
    }
    reloadCollectionAndSelectFirst(true);
}

// Both sides grow by the same 360 over the slider's range and are cut to whole numbers: 0 gives 88
// by 120, 0.25 gives 178 by 210 and 1 gives 448 by 480. Values outside 0 to 1 are clamped.
QSize QLTemplateChooserWindowController::itemSizeForSliderValue(double value)
{
    const double s = std::clamp(value, 0.0, 1.0);
    return QSize(int(std::trunc(88 + 360 * s)), int(std::trunc(120 + 360 * s)));
}

double QLTemplateChooserWindowController::sliderValue() const
{
    return m_slider ? double(m_slider->value()) / kSliderSteps : 0.25;
}

void QLTemplateChooserWindowController::sliderAction()
{
    // Only the layout is redone. Thumbnails are made at TemplateThumbnailSize whatever the slider
    // says, so a new item size does not call for new ones.
    if (m_collectionView)
        m_collectionView->invalidateLayout();
}

int QLTemplateChooserWindowController::numberOfItemsInSection(QLCollectionView*, int)
{
    return int(shownEntries().size());
}

QSize QLTemplateChooserWindowController::sizeForItemAtIndexPath(QLCollectionView*, int)
{
    return itemSizeForSliderValue(sliderValue());
}

// Builds the item for one shown entry, or returns null for an index outside them. An entry without
// a URL stands for a blank drawing: it gets a white picture and a localized name and starts no
// worker. A template shows its name as given, with an empty image until the thumbnail arrives.
QLCollectionViewItemView* QLTemplateChooserWindowController::itemForRepresentedObjectAtIndexPath(
    QLCollectionView*, int indexPath)
{
    const QList<QVariantMap> entries = shownEntries();
    if (indexPath < 0 || indexPath >= entries.size())
        return nullptr;
    const QVariantMap& entry = entries[indexPath];
    auto* item = new QLCollectionViewItem;
    item->setImage(QImage());
    const QUrl url = entry.value(QStringLiteral("url")).toUrl();
    if (url.isEmpty()) {
        item->setText(Localized(entry.value(QStringLiteral("name")).toString()));
        item->setImage(WhitePixel());
        return item;
    }
    item->setText(entry.value(QStringLiteral("name")).toString());
    // Made on a worker, applied here only while it still belongs to what is shown.
    const QPointer<QLCollectionViewItemView> target(item);
    const qint64 group = m_selectedGroupIndex;
    const ThumbnailMaker maker = m_thumbnailMaker;
    auto wanted = std::make_shared<std::atomic<bool>>(true);
    m_thumbnailWanted.insert(item, wanted);
    // The task works on captured copies and does not touch the item; the guarded pointer is
    // followed only in applyThumbnail, on this object's thread. The maker runs on a pool thread,
    // possibly several at a time, so it must not use widgets or unguarded shared state. The flag
    // is tested before and after the maker, as the item may go out of use while it works.
    m_thumbnailPool.start([this, maker, url, target, indexPath, group, wanted] {
        if (!wanted->load())
            return;
        const QImage image = maker ? maker(url, TemplateThumbnailSize) : QImage();
        if (!wanted->load())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, target, indexPath, group, image] {
                applyThumbnail(target, indexPath, group, image);
            },
            Qt::QueuedConnection);
    });
    return item;
}

void QLTemplateChooserWindowController::applyThumbnail(
    QPointer<QLCollectionViewItemView> item, int indexPath, qint64 group, const QImage& image)
{
    // The item may have been deleted, or the group or the collection's content changed, while the
    // call was queued. The index alone would not show that, since item 2 can exist in one group as
    // well as in the next, so the item itself is compared too.
    if (!item || group != m_selectedGroupIndex || !m_collectionView
        || m_collectionView->itemAtIndexPath(indexPath) != item)
        return;
    m_thumbnailWanted.remove(item.data());
    if (auto* shown = qobject_cast<QLCollectionViewItem*>(item.data()))
        shown->setImage(image);
}

void QLTemplateChooserWindowController::didEndDisplayingItem(
    QLCollectionView*, QLCollectionViewItemView* item, int)
{
    // The take call gives a null pointer when the item has no flag, as with a blank drawing or a
    // thumbnail already applied.
    if (const std::shared_ptr<std::atomic<bool>> wanted = m_thumbnailWanted.take(item))
        wanted->store(false);
}

void QLTemplateChooserWindowController::didSelectItemsAtIndexPaths(
    QLCollectionView*, const std::set<int>& indexPaths)
{
    if (!indexPaths.empty())
        setSelectedItemIndex(*indexPaths.begin());
}

void QLTemplateChooserWindowController::didChooseItemAtIndexPathes(
    QLCollectionView*, const std::set<int>& indexPathes)
{
    if (!indexPathes.empty())
        setSelectedItemIndex(*indexPathes.begin());
    chooseAction();
}

void QLTemplateChooserWindowController::chooseAction()
{
    stopModal(ModalResponse::OK);
    if (!m_selectedURL.isEmpty()) {
        if (PlatformDocumentController* documents = PlatformDocumentController::shared())
            documents->openDocumentWithContentsOfURL(m_selectedURL, true, {});
        return;
    }
    // The delayed call uses no member of this window: its key is a constant outside the class and
    // its function captures nothing, so the window may be gone by the time it runs.
    AppKitServices::delayedCalls().perform(static_cast<const void*>(&kUntitledDocumentOpener),
        QStringLiteral("openUntitledDocument"), nullptr, 0.0, [] { openUntitledDocument(); });
}

// Reached from the Cancel button and from the window's close event; after a choice it changes
// nothing, as stopModal accepts one stop per run.
void QLTemplateChooserWindowController::cancelAction()
{
    stopModal(ModalResponse::Cancel);
}

void QLTemplateChooserWindowController::openUntitledDocument()
{
    if (PlatformDocumentController* documents = PlatformDocumentController::shared()) {
        PlatformDocumentError error;
        documents->openUntitledDocumentAndDisplay(true, &error);
    }
}

// The factory makes a new chooser per call. The thumbnail maker is read in the constructor and the
// lists at first use, so both have to be set before those points, not before registration.
void RegisterTemplateChooserWindow()
{
    ControllerRegistry::shared().registerFactory(
        QStringLiteral("QLTemplateChooserWindowController"),
        [] { return static_cast<QObject*>(new QLTemplateChooserWindowController()); });
}
