/*
 * Shows the items of the selected libraries as a grid of tiles and handles their selection,
 * renaming, deletion, pasting and dragging. collectItems filters the items into m_itemsCache,
 * which the model reads by row and the tile delegate paints. The model keeps its own row count, so
 * a change to the cache has to be announced through reset or the row calls. Changes in a library
 * arrive as notifications, which itemsCountDidChange turns into single row changes where the
 * positions add up and into a reset otherwise. Drops reach the browser through the drag view's
 * delegate calls.
 */
#include "ui/library/QLPLibraryPanelBrowser.h"

#include "ui/library/BrookLibrary.h"
#include "ui/library/BrookLibraryItem.h"
#include "ui/library/QLLibrary.h"
#include "ui/library/QLPLibraryPanelNavigator.h"

#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/DraggingInfo.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace {

QString Localized(const char* key)
{
    return Bundle::mainBundle().localizedString(QString::fromLatin1(key));
}

} // namespace

// --- Model

QLLibraryBrowserModel::QLLibraryBrowserModel(QLPLibraryPanelBrowser* browser)
    : m_browser(browser)
{
}

// The count last announced to the grid, which can differ from the size of the cache until the
// change is announced. Tiles have no children, so a valid parent has no rows.
int QLLibraryBrowserModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant QLLibraryBrowserModel::data(const QModelIndex& index, int role) const
{
    const auto& items = m_browser->itemsCache();
    // The cache may have been replaced by a shorter one since this index was made, so the row is
    // checked against the cache and not against the row count.
    if (!index.isValid() || index.row() >= int(items.size()))
        return {};
    BrookLibraryItem& item = *items[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QLPLibraryPanelBrowser::tileName(item);
    case Qt::DecorationRole: {
        const QImage image = m_browser->thumbnail(item);
        return image.isNull() ? QVariant() : QVariant(image);
    }
    case Qt::SizeHintRole:
        return QLPLibraryPanelBrowser::tileSize(m_browser->zoomFactor()).toSize();
    case Qt::ToolTipRole:
        // The whole name, which a small tile shortens in its middle.
        return item.name().isEmpty() ? QVariant() : QVariant(item.name());
    case Qt::UserRole:
        return item.uuid();
    default:
        return {};
    }
}

Qt::ItemFlags QLLibraryBrowserModel::flags(const QModelIndex& index) const
{
    const auto& items = m_browser->itemsCache();
    if (!index.isValid() || index.row() >= int(items.size()))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // The grid opens a name editor only for editable rows, so this flag is what keeps items of an
    // immutable library from being renamed in place.
    if (QLPLibraryPanelBrowser::isItemMutable(*items[size_t(index.row())]))
        flags |= Qt::ItemIsEditable;
    return flags;
}

void QLLibraryBrowserModel::reset()
{
    beginResetModel();
    m_rows = int(m_browser->itemsCache().size());
    endResetModel();
}

// The cache must hold the new item already, since the grid may ask for its data as soon as the
// insertion ends. The row may be at most the current count.
void QLLibraryBrowserModel::insertRowAt(int row)
{
    beginInsertRows({}, row, row);
    ++m_rows;
    endInsertRows();
}

void QLLibraryBrowserModel::removeRowAt(int row)
{
    beginRemoveRows({}, row, row);
    --m_rows;
    endRemoveRows();
}

void QLLibraryBrowserModel::refreshRows(int first, int last)
{
    // A range of -1 to -1, which reloadVisibleItems passes when no tile is in view, is ignored
    // here.
    if (first <= last && first >= 0 && last < m_rows)
        emit dataChanged(index(first), index(last));
}

// --- Grid

QLLibraryCollectionView::QLLibraryCollectionView(QLPLibraryPanelBrowser* browser, QWidget* parent)
    : QListView(parent)
    , m_browser(browser)
{
    setObjectName(QStringLiteral("collectionView"));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setWrapping(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    // Drops go to the drop view around the grid.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

// Replaces Qt's own drag, so that the browser can start a session with itself as the source.
void QLLibraryCollectionView::startDrag(Qt::DropActions)
{
    m_browser->startDraggingSelectedItems();
}

void QLLibraryCollectionView::keyPressEvent(QKeyEvent* event)
{
    // While a name is being edited, these keys must not delete the item.
    if (state() != QAbstractItemView::EditingState
        && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        m_browser->deleteSelectedItems();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

// --- Tile editor

QLLibraryItemViewController::QLLibraryItemViewController(
    QLPLibraryPanelBrowser* browser, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_browser(browser)
{
}

QWidget* QLLibraryItemViewController::createEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("textField"));
    // Row and uuid are noted when the editor opens. When editing ends, the browser compares the
    // two with the cache to see whether the row still holds the same item.
    field->setProperty("tag", index.row());
    field->setProperty("uuid", index.data(Qt::UserRole));
    // The method is const but the filter needs a mutable object, hence the cast; eventFilter only
    // marks the editor and calls the base class.
    field->installEventFilter(const_cast<QLLibraryItemViewController*>(this));
    return field;
}

void QLLibraryItemViewController::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* field = qobject_cast<QLineEdit*>(editor)) {
        const auto& items = m_browser->itemsCache();
        const int row = index.row();
        // Takes the item's real name and not the display text, which is a single space for a
        // nameless item.
        field->setText(
            row >= 0 && row < int(items.size()) ? items[size_t(row)]->name() : QString());
    }
}

// Hands the text to the browser and leaves the model out, because a new name can also change the
// order of the tiles. The index is ignored in favour of the row and uuid noted on the editor.
void QLLibraryItemViewController::setModelData(
    QWidget* editor, QAbstractItemModel*, const QModelIndex&) const
{
    auto* field = qobject_cast<QLineEdit*>(editor);
    if (!field)
        return;
    const bool byReturn = field->property("endedByReturn").toBool();
    m_browser->controlTextDidEndEditing(field->property("tag").toInt(),
        field->property("uuid").toString(), field->text(), byReturn);
}

namespace {

constexpr double kCellInset = 3;
constexpr double kNameHeight = 18;
constexpr double kPictureMargin = 6;

} // namespace

// The cell less 3 on each side: a cell of 110 x 90 at the origin gives a frame of 104 x 84 at (3,
// 3). The other rectangles are derived from this one.
QRectF QLLibraryItemViewController::frameRect(const QRectF& cell)
{
    return cell.adjusted(kCellInset, kCellInset, -kCellInset, -kCellInset);
}

// The largest square that leaves room for the name below. In a frame of 104 x 84 the width allows
// 98 and the height 84 - 18 - 6 = 60, so the side is 60 and the square lies at (25, 6). In a cell
// too small for both, the side becomes 0 and not negative.
QRectF QLLibraryItemViewController::pictureTileRect(const QRectF& cell)
{
    const QRectF frame = frameRect(cell);
    const double side = std::max(0.0,
        std::min(frame.width() - 2 * kCellInset, frame.height() - kNameHeight - 2 * kCellInset));
    return {frame.center().x() - side / 2, frame.top() + kCellInset, side, side};
}

// Fits the image into the square less a margin of 6, keeping its proportions and centring it. In a
// square of 60 at (25, 6), an image of 200 x 100 becomes 48 x 24 at (31, 24). Small images are
// enlarged in the same way. An empty image or no room gives an empty rectangle, and paint then
// draws no picture.
QRectF QLLibraryItemViewController::pictureRect(const QRectF& cell, const QSizeF& imageSize)
{
    const QRectF area = pictureTileRect(cell).adjusted(
        kPictureMargin, kPictureMargin, -kPictureMargin, -kPictureMargin);
    if (imageSize.isEmpty() || area.isEmpty())
        return {};
    const QSizeF fitted = imageSize.scaled(area.size(), Qt::KeepAspectRatio);
    return {area.center().x() - fitted.width() / 2, area.center().y() - fitted.height() / 2,
        fitted.width(), fitted.height()};
}

// Takes what is left of the frame below the square. In a cell of 110 x 90 the square ends at 66,
// so the name starts at 67 and is 19 high, ending one short of the frame's lower edge at 87.
QRectF QLLibraryItemViewController::nameRect(const QRectF& cell)
{
    const QRectF frame = frameRect(cell);
    const double top = pictureTileRect(cell).bottom() + 1;
    return {frame.left() + kCellInset, top, frame.width() - 2 * kCellInset,
        std::max(0.0, frame.bottom() - top - 1)};
}

QColor QLLibraryItemViewController::pictureTileColor()
{
    return QColor(250, 250, 248);
}

void QLLibraryItemViewController::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRectF cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The cell's frame; a selected cell is framed in the selection colour.
    const QRectF frame = frameRect(cell);
    QPen framePen(selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Mid));
    framePen.setWidthF(selected ? 2.5 : 1);
    painter->setPen(framePen);
    QColor fill = palette.color(QPalette::Highlight);
    fill.setAlpha(48);
    painter->setBrush(selected ? fill : palette.color(QPalette::Base));
    // A pen is centred on the path it draws; moving the path half a pixel inwards puts a line one
    // pixel wide on whole pixels and keeps it inside the frame.
    painter->drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    // The picture on its light square.
    const QRectF tile = pictureTileRect(cell);
    painter->setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter->setBrush(pictureTileColor());
    painter->drawRect(tile.adjusted(0.5, 0.5, -0.5, -0.5));
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.canConvert<QImage>()) {
        const QImage image = decoration.value<QImage>();
        const QRectF target = pictureRect(cell, image.size());
        if (!target.isEmpty()) {
            const QSize size = target.size().toSize();
            const QString key = index.data(Qt::UserRole).toString();
            auto cached = m_pictures.find(key);
            // The shrunk picture is kept by uuid, one size per item. After a zoom the size no
            // longer matches and the picture is made again, replacing the old one; otherwise
            // repainting costs no scaling.
            if (cached == m_pictures.end() || cached->size() != size)
                cached = m_pictures.insert(
                    key, QLPLibraryPanelBrowser::shrinkKeepingLines(image, size));
            painter->drawImage(target.topLeft(), *cached);
        }
    }
    // The name, cut short with an ellipsis when it does not fit.
    const QRectF name = nameRect(cell);
    painter->setFont(option.font);
    painter->setPen(palette.color(selected ? QPalette::Highlight : QPalette::Text));
    const QString text = option.fontMetrics.elidedText(
        index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, int(name.width()));
    painter->drawText(name, Qt::AlignHCenter | Qt::AlignVCenter, text);
    painter->restore();
}

void QLLibraryItemViewController::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The editor covers the name but is at least as high as it asks to be. It keeps the lower edge
    // and grows upwards: for a name from 67 to 85, which is 19 high, an editor wanting 24 starts
    // at 62 and still ends at 85.
    const QRect name = nameRect(option.rect).toAlignedRect();
    const int height = std::max(name.height(), editor->sizeHint().height());
    editor->setGeometry(name.left(), name.bottom() - height + 1, name.width(), height);
}

bool QLLibraryItemViewController::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Marked before the base class sees the key, since that is what ends the editing. An
        // editor left in another way has no mark, and setModelData then reports that it did not
        // end by Return.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            object->setProperty("endedByReturn", true);
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// --- Browser

QLPLibraryPanelBrowser::QLPLibraryPanelBrowser(QLLibrary* manager)
    : m_zoomFactor(float(UserDefaults::standardUserDefaults().doubleForKey(sliderValueKey())))
    , m_manager(manager)
    , m_model(std::make_unique<QLLibraryBrowserModel>(this))
{
}

QLPLibraryPanelBrowser::~QLPLibraryPanelBrowser()
{
    // The observer registered in viewWillAppear captures this object, so it has to be removed
    // before the object goes.
    viewWillDisappear();
    // The grid goes before its model.
    m_view.reset();
}

QLLibrary& QLPLibraryPanelBrowser::manager() const
{
    return m_manager ? *m_manager : QLLibrary::shared();
}

// Builds the widgets on the first call and returns the same ones afterwards. The grid is a child
// of the drop view and goes with it. Much of this class tests m_collectionView, because it can be
// used before this call.
QWidget* QLPLibraryPanelBrowser::view()
{
    if (!m_view) {
        auto* drop = new QLLibraryDragView();
        m_view.reset(drop);
        m_dragView = drop;
        auto* layout = new QVBoxLayout(drop);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* grid = new QLLibraryCollectionView(this, drop);
        grid->setModel(m_model.get());
        // The delegate's parent is the grid, which therefore deletes it; the view itself takes no
        // ownership of a delegate.
        grid->setItemDelegate(new QLLibraryItemViewController(this, grid));
        layout->addWidget(grid);
        m_collectionView = grid;
        const QString hint = addingHint();
        drop->setToolTip(hint);
        grid->setToolTip(hint);
        grid->viewport()->setToolTip(hint);
        // Comes last because it does nothing until m_collectionView is set.
        applyTileSize();
    }
    return m_view.get();
}

// Only stores the libraries. The tiles go on showing the earlier ones until reloadItems is called.
void QLPLibraryPanelBrowser::setSelectedLibraries(std::vector<LibraryPtr> libraries)
{
    m_selectedLibraries = std::move(libraries);
}

void QLPLibraryPanelBrowser::viewWillAppear()
{
    // The flag keeps a second call from registering a second observer, which would apply each
    // change to the rows twice.
    if (!m_observing) {
        m_observing = true;
        AppKitServices::notificationCenter().addObserver(this,
            BrookLibrary::numberOfItemsDidChangeNotification(), nullptr,
            [this](const PlatformNotification& n) { itemsCountDidChange(n); });
    }
    // The drop view exists only after view() has been called; before that, no delegate is set
    // here.
    if (m_dragView)
        m_dragView->setDelegate(this);
}

void QLPLibraryPanelBrowser::viewWillDisappear()
{
    if (!m_observing)
        return;
    m_observing = false;
    AppKitServices::notificationCenter().removeObserver(
        this, BrookLibrary::numberOfItemsDidChangeNotification(), nullptr);
}

// Lists the items library by library, in the order given, each library in its own sorted order.
// The offsets in itemsCountDidChange rely on this grouping. The search ignores case and matches
// any part of the name; an empty search keeps every item, and null libraries are skipped.
std::vector<QLPLibraryPanelBrowser::ItemPtr> QLPLibraryPanelBrowser::collectItems(
    const std::vector<LibraryPtr>& libraries, const QString& searchCriteria)
{
    std::vector<ItemPtr> items;
    const QString needle = searchCriteria.toLower();
    for (const LibraryPtr& library : libraries) {
        if (!library)
            continue;
        for (const ItemPtr& item : library->sortedBrookItems()) {
            if (needle.isEmpty() || item->name().toLower().contains(needle))
                items.push_back(item);
        }
    }
    return items;
}

// Returns exactly the target size and does not keep proportions itself, so callers work out a
// fitting target first. For 1000 x 800 to 200 x 160 it halves to 500 x 400 and 250 x 200, stops
// because 250 is less than 400, and scales the rest smoothly. An image smaller than the target is
// enlarged by that last step alone.
QImage QLPLibraryPanelBrowser::shrinkKeepingLines(const QImage& image, const QSize& target)
{
    if (image.isNull() || target.isEmpty())
        return {};
    // Halving keeps of every 2 x 2 block its most opaque pixel, so that a line one pixel wide
    // stays a line instead of fading into the background; the last step is a smooth scale.
    QImage shrunk = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Both sides must be at least twice the target, so halving never goes below it. An odd last
    // row or column is dropped: a width of 501 gives 250.
    while (shrunk.width() >= 2 * target.width() && shrunk.height() >= 2 * target.height()) {
        QImage half(shrunk.width() / 2, shrunk.height() / 2, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < half.height(); ++y) {
            const auto* top = reinterpret_cast<const QRgb*>(shrunk.constScanLine(2 * y));
            const auto* bottom = reinterpret_cast<const QRgb*>(shrunk.constScanLine(2 * y + 1));
            auto* out = reinterpret_cast<QRgb*>(half.scanLine(y));
            for (int x = 0; x < half.width(); ++x) {
                QRgb best = top[2 * x];
                // Among equally opaque pixels the darkest wins, so a dark line on an opaque light
                // background survives as well.
                for (QRgb each : {top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]})
                    if (qAlpha(each) > qAlpha(best)
                        || (qAlpha(each) == qAlpha(best) && qGray(each) < qGray(best)))
                        best = each;
                out[x] = best;
            }
        }
        shrunk = std::move(half);
    }
    if (shrunk.size() == target)
        return shrunk;
    return shrunk.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString QLPLibraryPanelBrowser::addingHint()
{
    return tr("To add an item, select shapes in a drawing, hold Ctrl and drag them onto a "
              "library's name on the left or onto these items, or copy them and paste here "
              "(Ctrl+V). Drag an item onto a drawing to place it.");
}

// Zoom 0 gives a picture side of 70 and a tile of 110 x 90; zoom 1 gives 220 and 260 x 240. The
// extra width and height leave room for the frame and the name.
QSizeF QLPLibraryPanelBrowser::tileSize(float zoomFactor)
{
    const double z = double(zoomFactor);
    const double side = z * 150 + 70;
    return {40 + side, side + 20};
}

QString QLPLibraryPanelBrowser::tileName(const BrookLibraryItem& item)
{
    return item.name().isEmpty() ? QStringLiteral(" ") : item.name();
}

bool QLPLibraryPanelBrowser::isItemMutable(const BrookLibraryItem& item)
{
    const LibraryPtr owner = item.owner();
    // An item whose owner is gone counts as not mutable.
    return owner && owner->isMutable();
}

bool QLPLibraryPanelBrowser::isGridShown() const
{
    // Looks at the grid's own state: inside a parent that is not visible it can still count as
    // shown, and its rows are then kept up to date.
    return m_collectionView && !m_collectionView->isHidden();
}

void QLPLibraryPanelBrowser::applyTileSize()
{
    if (!m_collectionView)
        return;
    const QSizeF size = tileSize(m_zoomFactor);
    // The same formula as in tileSize, without the additions; the two have to change together.
    const int side = int(double(m_zoomFactor) * 150 + 70);
    m_collectionView->setIconSize(QSize(side, side));
    m_collectionView->setGridSize(size.toSize());
}

void QLPLibraryPanelBrowser::reloadItems()
{
    // The cache is refreshed even when the grid is hidden, as the selection, deletion and renaming
    // code reads it. The model is not told in that case, so reloadItems has to run again once the
    // grid is shown.
    m_itemsCache = collectItems(m_selectedLibraries, m_searchCriteria);
    if (isGridShown())
        m_model->reset();
}

// Refreshes the tiles in view after a zoom or a change of their looks, without resetting the
// model, so the selection stays. The first and last visible rows bound the range, and all rows
// between them are refreshed.
void QLPLibraryPanelBrowser::reloadVisibleItems()
{
    if (!isGridShown())
        return;
    applyTileSize();
    const QRect area = m_collectionView->viewport()->rect();
    int first = -1;
    int last = -1;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (!m_collectionView->visualRect(m_model->index(row)).intersects(area))
            continue;
        if (first < 0)
            first = row;
        last = row;
    }
    m_model->refreshRows(first, last);
    m_collectionView->doItemsLayout();
}

// Brings the grid in line after items were added to or removed from one library. The user info
// maps "insertionIdx" or "deletionIdx" to a list of positions within that library. Malformed lists
// are rejected before anything changes. Positions are turned into rows by adding the number of
// items shown before the library, and the result is applied only if the counts agree; otherwise
// the model is reset.
void QLPLibraryPanelBrowser::itemsCountDidChange(const PlatformNotification& notification)
{
    // The sender must be a library we know of.
    LibraryPtr sender;
    for (const LibraryPtr& library : m_selectedLibraries) {
        // Compared as addresses only; the notification's object is not dereferenced, and the
        // shared pointer found here is used from then on.
        if (library.get() == notification.object)
            sender = library;
    }
    if (!sender) {
        for (const LibraryPtr& library : manager().sortedBrookLibraries()) {
            if (library.get() == notification.object)
                sender = library;
        }
    }
    if (!sender || notification.userInfo.isEmpty())
        return;
    std::map<QString, std::vector<int>> positions;
    for (auto it = notification.userInfo.constBegin(); it != notification.userInfo.constEnd();
         ++it) {
        if (it.value().typeId() != QMetaType::QVariantList)
            return;
        std::vector<int> list;
        for (const QVariant& value : it.value().toList()) {
            bool ok = false;
            const int position = value.toInt(&ok);
            // A string such as "3" would convert to an integer without an error, so strings are
            // ruled out by their type.
            if (!ok || !value.canConvert<int>() || value.typeId() == QMetaType::QString)
                return;
            list.push_back(position);
        }
        positions[it.key()] = std::move(list);
    }
    // The sender may come from the manager's list while the selection holds another object for the
    // same folder. Comparing folders finds the selected one in both cases.
    const QString folder = QLPLibraryPanelNavigator::itemsFolderPath(*sender);
    auto shown = std::find_if(
        m_selectedLibraries.begin(), m_selectedLibraries.end(), [&](const LibraryPtr& library) {
            return library && QLPLibraryPanelNavigator::itemsFolderPath(*library) == folder;
        });
    if (shown == m_selectedLibraries.end())
        return;
    const LibraryPtr found = *shown;

    // The offset is exact only without a filter: then the grid holds, before the library's
    // own items, exactly those of the libraries shown before it.
    const std::vector<ItemPtr> old = m_itemsCache;
    // With 4 and 3 items in the two libraries shown before this one, the offset is 7, and position
    // 2 in this library is row 9.
    int offset = 0;
    for (auto it = m_selectedLibraries.begin(); it != shown; ++it) {
        offset += int(std::count_if(
            old.begin(), old.end(), [&](const ItemPtr& item) { return item->owner() == *it; }));
    }
    // Replaced before any row call, because the grid reads the new cache while it handles them.
    // The old list stays in a local copy, since the checks below need its size.
    m_itemsCache = collectItems(m_selectedLibraries, m_searchCriteria);
    if (!isGridShown())
        return;
    // The model must also have been in step with the old cache. It may not be if the grid was
    // hidden during an earlier change, and row changes would then start from a wrong count.
    const bool exact = m_searchCriteria.isEmpty() && m_model->rowCount() == int(old.size());
    const auto insertion = positions.find(QStringLiteral("insertionIdx"));
    const auto deletion = positions.find(QStringLiteral("deletionIdx"));
    int expected = int(old.size());
    if (insertion != positions.end())
        expected += int(insertion->second.size());
    if (deletion != positions.end())
        expected -= int(deletion->second.size());
    // Insertions are positions in the list after the change, deletions in the list before it, so
    // they are checked against different sizes. With 7 old items and 2 insertions, a row may be at
    // most 9; with deletions it must be below 7.
    bool inRange = true;
    if (insertion != positions.end()) {
        for (int p : insertion->second)
            inRange = inRange && p >= 0 && offset + p <= expected;
    }
    if (deletion != positions.end()) {
        for (int p : deletion->second)
            inRange = inRange && p >= 0 && offset + p < int(old.size());
    }
    // A notification with both kinds also leads to a reset, since their positions refer to
    // different states of the list. A reset is correct for any change, but the grid loses its
    // selection.
    if (!exact || !inRange || expected != int(m_itemsCache.size())
        || (insertion != positions.end() && deletion != positions.end())) {
        m_model->reset();
        return;
    }
    if (insertion != positions.end()) {
        std::vector<int> rows = insertion->second;
        // Ascending, because the positions describe the finished list: for 2 and 5, inserting 5
        // first would let the later insertion at 2 push it to 6.
        std::sort(rows.begin(), rows.end());
        for (int p : rows)
            m_model->insertRowAt(offset + p);
    }
    if (deletion != positions.end()) {
        std::vector<int> rows = deletion->second;
        // Descending, because the positions describe the old list: for 2 and 5, removing 2 first
        // would move the other item to 4.
        std::sort(rows.rbegin(), rows.rend());
        for (int p : rows)
            m_model->removeRowAt(offset + p);
    }
    if (m_model->rowCount() != int(m_itemsCache.size()))
        m_model->reset();
}

// Returns the selected rows in ascending order without repeats, and none when the grid is hidden.
// Rows beyond the cache are left out, so callers may use the result to index m_itemsCache
// directly.
std::vector<int> QLPLibraryPanelBrowser::selectionIndexes() const
{
    std::vector<int> rows;
    if (!isGridShown() || !m_collectionView->selectionModel())
        return rows;
    for (const QModelIndex& index : m_collectionView->selectionModel()->selectedIndexes()) {
        if (index.row() < int(m_itemsCache.size()))
            rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void QLPLibraryPanelBrowser::deleteSelectedItems()
{
    // Keeps the items themselves and not their rows, because the list may change while the dialog
    // is open.
    std::vector<ItemPtr> items;
    for (int row : selectionIndexes())
        items.push_back(m_itemsCache[size_t(row)]);
    Beeper& beeper = AppKitServices::beeper();
    if (items.empty()) {
        beeper.beep();
        return;
    }
    for (const ItemPtr& item : items) {
        const LibraryPtr owner = item->owner();
        // One item of an immutable library refuses the whole deletion, before the user is asked.
        if (owner && !owner->isMutable()) {
            beeper.beep();
            return;
        }
    }
    Alert alert;
    alert.style = AlertStyle::Warning;
    alert.messageText = Localized("TitileDeleteBrookLibraryItem");
    alert.informativeText = Localized("MessageDeleteBrookLibraryItem");
    alert.buttons
        = {Localized("ConfitmDeleteBrookLibraryItem"), Localized("CancelDeleteBrookLibraryItem")};
    m_hasOpenedDialogs = true;
    const AlertResult result = AppKitServices::alerts().runModal(alert);
    // Any other answer, such as cancelling, deletes nothing.
    if (result.response == AlertResponse::FirstButton) {
        // Collects the positions per library, so that each library removes its items in one call.
        // Removing them one at a time would shift the positions not yet used. With items at 1 and
        // 4 of one library and 0 of another, the calls get {1, 4} and {0}.
        std::vector<std::pair<LibraryPtr, std::vector<int>>> byLibrary;
        for (const ItemPtr& item : items) {
            const LibraryPtr owner = item->owner();
            if (!owner)
                continue;
            // Positions are looked up now, after the dialog, in the library's current order and
            // not in the grid, which may be filtered. An item that has gone meanwhile is skipped.
            const auto& sorted = owner->sortedBrookItems();
            const auto at = std::find(sorted.begin(), sorted.end(), item);
            if (at == sorted.end())
                continue;
            auto entry = std::find_if(byLibrary.begin(), byLibrary.end(),
                [&](const auto& pair) { return pair.first == owner; });
            if (entry == byLibrary.end()) {
                byLibrary.push_back({owner, {}});
                entry = byLibrary.end() - 1;
            }
            entry->second.push_back(int(at - sorted.begin()));
        }
        for (auto& [library, at] : byLibrary)
            library->removeItems(at);
    }
    m_hasOpenedDialogs = false;
}

bool QLPLibraryPanelBrowser::canRenameSelectedItem() const
{
    const std::vector<int> rows = selectionIndexes();
    return rows.size() == 1 && isItemMutable(*m_itemsCache[size_t(rows.front())]);
}

// Opens the editor on the first selected row, even when several are selected;
// canRenameSelectedItem is the stricter test. The row is scrolled into view first, and a row that
// is not editable is only scrolled to.
void QLPLibraryPanelBrowser::beginRenamingSelectedItem()
{
    const std::vector<int> rows = selectionIndexes();
    if (rows.empty())
        return;
    const QModelIndex index = m_model->index(rows.front());
    m_collectionView->scrollTo(index, QAbstractItemView::PositionAtTop);
    if (m_collectionView->window() && (m_model->flags(index) & Qt::ItemIsEditable))
        m_collectionView->edit(index);
}

void QLPLibraryPanelBrowser::controlTextDidEndEditing(
    int tag, const QString& uuid, const QString& text, bool byReturn)
{
    // After Return the keyboard goes back to the grid. If editing ended because the focus moved
    // elsewhere, it is left there.
    if (byReturn && m_collectionView)
        m_collectionView->setFocus(Qt::OtherFocusReason);
    // The list may have changed while the name was edited: rename only the item the editor
    // was opened for.
    if (tag < 0 || tag >= int(m_itemsCache.size()) || m_itemsCache[size_t(tag)]->uuid() != uuid)
        return;
    // A copy of the pointer, since the cache it came from is replaced below.
    const ItemPtr item = m_itemsCache[size_t(tag)];
    if (text == item->name())
        return;
    item->setName(text);
    // The new name can change the item's place, so the library's order is rebuilt from its items;
    // the sort is stable, so items that compare equal keep their order. An item without an owner
    // is renamed all the same.
    if (const LibraryPtr owner = item->owner()) {
        std::vector<ItemPtr> sorted;
        for (const ItemPtr& each : owner->brookItems())
            sorted.push_back(each);
        std::stable_sort(sorted.begin(), sorted.end(), [](const ItemPtr& a, const ItemPtr& b) {
            return BrookLibrary::libraryItemOrder(*a, *b);
        });
        owner->setSortedBrookItems(std::move(sorted));
    }
    // Collected again because the item may have moved or may no longer match the search. Rows now
    // stand for other items, so the selection is cleared and the model reset.
    m_itemsCache = collectItems(m_selectedLibraries, m_searchCriteria);
    if (isGridShown()) {
        m_collectionView->clearSelection();
        m_model->reset();
    }
}

// Reads an item's picture once and keeps it by uuid, reduced to at most kThumbnailSide on its
// longer side. The delegate shrinks it further for the tile.
QImage QLPLibraryPanelBrowser::thumbnail(const BrookLibraryItem& item)
{
    const auto cached = m_thumbnails.constFind(item.uuid());
    if (cached != m_thumbnails.constEnd())
        return *cached;
    QImage image;
    if (const auto& path = item.pathToExistingThumbnail()) {
        QImageReader reader(*path);
        image = reader.read();
        if (image.width() > kThumbnailSide || image.height() > kThumbnailSide)
            image = shrinkKeepingLines(
                image, image.size().scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio));
    }
    // A null image is kept too, so an item with a missing or unreadable thumbnail does not cause a
    // file access at each repaint.
    m_thumbnails.insert(item.uuid(), image);
    return image;
}

// Sets what may be dropped for the given libraries. The old types go first, so with no libraries
// nothing is accepted. Library files are accepted for any selection, while single items need at
// least one mutable library.
void QLPLibraryPanelBrowser::updateRegisteredDragTypes(const std::vector<LibraryPtr>& libraries)
{
    if (!m_dragView)
        return;
    m_dragView->unregisterDraggedTypes();
    if (libraries.empty())
        return;
    QStringList types {PasteboardTypes::fileURL()};
    if (std::any_of(libraries.begin(), libraries.end(),
            [](const LibraryPtr& library) { return library && library->isMutable(); }))
        types += QLLibrary::pasteboardTypes();
    m_dragView->registerForDraggedTypes(types);
}

unsigned QLPLibraryPanelBrowser::dragViewDraggingEntered(DraggingInfo& info)
{
    // Items dragged from this grid are not dropped back onto it.
    if (info.draggingSource() == static_cast<DraggingSource*>(this) && isGridShown())
        return DragOperationNone;
    if (!isGridShown() && !info.draggingSource())
        return DragOperationNone;
    Pasteboard& pasteboard = info.draggingPasteboard();
    // No file is involved, so it is one of the registered item types; whether it can be inserted
    // is settled at the drop.
    if (!pasteboard.types().contains(PasteboardTypes::fileURL()))
        return DragOperationCopy;
    const QVariant list = pasteboard.propertyListForType(PasteboardTypes::filenames());
    if (list.typeId() != QMetaType::QVariantList && list.typeId() != QMetaType::QStringList)
        return DragOperationNone;
    const QVariantList paths = list.toList();
    // One entry that is not a string, or not a path with the library extension, refuses the whole
    // drag, so a mixed set of files is not taken in part.
    for (const QVariant& path : paths) {
        if (path.typeId() != QMetaType::QString)
            return DragOperationNone;
    }
    for (const QVariant& path : paths) {
        if (QFileInfo(path.toString()).suffix() != QLatin1String("brooklibrary"))
            return DragOperationNone;
    }
    return DragOperationCopy;
}

// File names come first: when the pasteboard offers a list of them, they are added as custom
// libraries and any item data is ignored. The result is then true however many the manager
// accepted, since it skips known paths and folders that are not packages. Otherwise the drop is
// read as a single item.
bool QLPLibraryPanelBrowser::dragViewPerformDrag(DraggingInfo& info)
{
    Pasteboard& pasteboard = info.draggingPasteboard();
    const QVariant list = pasteboard.types().contains(PasteboardTypes::filenames())
        ? pasteboard.propertyListForType(PasteboardTypes::filenames())
        : QVariant();
    if (list.typeId() == QMetaType::QVariantList || list.typeId() == QMetaType::QStringList) {
        const QVariantList paths = list.toList();
        const bool allStrings = std::all_of(paths.begin(), paths.end(),
            [](const QVariant& path) { return path.typeId() == QMetaType::QString; });
        if (allStrings) {
            std::vector<QUrl> urls;
            for (const QVariant& path : paths)
                urls.push_back(QUrl::fromLocalFile(path.toString()));
            manager().addCustomLibraries(urls);
            return true;
        }
    }
    // An item needs one definite destination, so with none or several libraries selected the drop
    // fails.
    if (m_selectedLibraries.size() != 1 || !m_selectedLibraries.front())
        return false;
    auto item = BrookLibraryItem::readFromPasteboard(pasteboard);
    if (!item)
        return false;
    return m_selectedLibraries.front()->insertItem(item);
}

// Also guards pasteItem, which uses the front library without testing it again. The library must
// be the only one selected, not null, and mutable.
bool QLPLibraryPanelBrowser::canPasteItem(Pasteboard& pasteboard) const
{
    return m_selectedLibraries.size() == 1 && m_selectedLibraries.front()
        && m_selectedLibraries.front()->isMutable()
        && pasteboard.types().contains(PasteboardTypes::libraryItem());
}

bool QLPLibraryPanelBrowser::pasteItem(Pasteboard& pasteboard)
{
    if (!canPasteItem(pasteboard)) {
        AppKitServices::beeper().beep();
        return false;
    }
    // The type being offered does not mean its data can be read, so this can still fail; each
    // failure beeps and returns false.
    auto item = BrookLibraryItem::readFromPasteboard(pasteboard);
    if (!item) {
        AppKitServices::beeper().beep();
        return false;
    }
    if (!m_selectedLibraries.front()->insertItem(item)) {
        AppKitServices::beeper().beep();
        return false;
    }
    return true;
}

// Turns each selected row into a dragging item: the library item writes the data, and its
// thumbnail is the picture. Frames and the start point are both in viewport coordinates, so the
// pictures lift off where the tiles are. With nothing selected no session begins.
void QLPLibraryPanelBrowser::startDraggingSelectedItems()
{
    if (!isGridShown())
        return;
    std::vector<DraggingItem> dragged;
    for (int row : selectionIndexes()) {
        DraggingItem entry;
        entry.writer = m_itemsCache[size_t(row)];
        entry.draggingFrame = m_collectionView->visualRect(m_model->index(row));
        entry.image = thumbnail(*m_itemsCache[size_t(row)]);
        dragged.push_back(std::move(entry));
    }
    if (dragged.empty())
        return;
    const QPoint start = m_collectionView->viewport()->mapFromGlobal(QCursor::pos());
    // The browser passes itself as the source, which is how dragViewDraggingEntered recognises its
    // own drags.
    DraggingSession::beginDraggingSessionWithItems(
        m_collectionView->viewport(), std::move(dragged), QPointF(start), this);
}

// Copy is the one operation offered, in any context, so a drop elsewhere does not ask for the item
// to be removed from its library.
unsigned QLPLibraryPanelBrowser::draggingSessionSourceOperationMaskForDraggingContext(
    DraggingSession&, DraggingContext)
{
    return DragOperationCopy;
}
