#pragma once

#include "ui/library/QLLibraryDragView.h"

#include "platform/appkit/DraggingSession.h"

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QListView>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

#include <memory>
#include <vector>

class BrookLibrary;
class BrookLibraryItem;
class Pasteboard;
class QLLibrary;
class QLPLibraryPanelBrowser;
struct PlatformNotification;

// The rows of the browser's grid: one per entry of the browser's item list. It keeps its own
// row count so that rows can be inserted and removed one by one.
class QLLibraryBrowserModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit QLLibraryBrowserModel(QLPLibraryPanelBrowser* browser);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void reset();
    void insertRowAt(int row);
    void removeRowAt(int row);
    void refreshRows(int first, int last);

private:
    QLPLibraryPanelBrowser* m_browser;
    int m_rows = 0;
};

// The grid; it starts the drags of its tiles through the browser.
class QLLibraryCollectionView : public QListView {
    Q_OBJECT

public:
    explicit QLLibraryCollectionView(QLPLibraryPanelBrowser* browser, QWidget* parent = nullptr);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLPLibraryPanelBrowser* m_browser;
    // The pictures at the size their tiles show them, by item.
    mutable QHash<QString, QImage> m_pictures;
};

// The name editor of a tile: it remembers the row and the item it was opened for.
class QLLibraryItemViewController : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit QLLibraryItemViewController(
        QLPLibraryPanelBrowser* browser, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(
        QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;

    // Where a tile draws: its frame inside the cell, the light square that carries the
    // picture, the picture fitted inside that square with a margin, and the name below.
    static QRectF frameRect(const QRectF& cell);
    static QRectF pictureTileRect(const QRectF& cell);
    static QRectF pictureRect(const QRectF& cell, const QSizeF& imageSize);
    static QRectF nameRect(const QRectF& cell);
    // The square's colour: light in both looks, so that black line work stays visible.
    static QColor pictureTileColor();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QLPLibraryPanelBrowser* m_browser;
    // The pictures at the size their tiles show them, by item.
    mutable QHash<QString, QImage> m_pictures;
};

// The library panel's grid of the items of the libraries chosen in the navigator: search,
// tile size, renaming, deleting, and drops of items and library packages.
class QLPLibraryPanelBrowser : public QObject,
                               public QLLibraryDragViewDelegate,
                               public DraggingSource {
    Q_OBJECT

public:
    using LibraryPtr = std::shared_ptr<BrookLibrary>;
    using ItemPtr = std::shared_ptr<BrookLibraryItem>;

    static QString sliderValueKey() { return QStringLiteral("LibraryPaletSliderValue"); }
    static QString itemIdentifier() { return QStringLiteral("QLLibraryItemViewController"); }
    // The side of the square a thumbnail is decoded to.
    static constexpr int kThumbnailSide = 220;

    // The manager drops go to; the shared one when none is given.
    explicit QLPLibraryPanelBrowser(QLLibrary* manager = nullptr);
    ~QLPLibraryPanelBrowser() override;

    // The browser's pane, made on first use: the drop view holding the grid.
    QWidget* view();

    const std::vector<ItemPtr>& itemsCache() const { return m_itemsCache; }
    const std::vector<LibraryPtr>& selectedLibraries() const { return m_selectedLibraries; }
    void setSelectedLibraries(std::vector<LibraryPtr> libraries);
    float zoomFactor() const { return m_zoomFactor; }
    void setZoomFactor(float zoom) { m_zoomFactor = zoom; }
    const QString& searchCriteria() const { return m_searchCriteria; }
    void setSearchCriteria(const QString& text) { m_searchCriteria = text; }
    QListView* collectionView() const { return m_collectionView.data(); }
    QLLibraryDragView* dragView() const { return m_dragView.data(); }
    bool hasOpenedDialogs() const { return m_hasOpenedDialogs; }
    QLLibraryBrowserModel* model() const { return m_model.get(); }

    void viewWillAppear();
    void viewWillDisappear();

    static std::vector<ItemPtr> collectItems(
        const std::vector<LibraryPtr>& libraries, const QString& searchCriteria);
    // The image at the target size, with thin lines kept visible.
    static QImage shrinkKeepingLines(const QImage& image, const QSize& target);
    // How items come into a library, shown as the browser's tooltip.
    static QString addingHint();
    static QSizeF tileSize(float zoomFactor);
    // The tile's text: the name, or a single space for an empty one.
    static QString tileName(const BrookLibraryItem& item);
    static bool isItemMutable(const BrookLibraryItem& item);

    void itemsCountDidChange(const PlatformNotification& notification);
    void deleteSelectedItems();
    void reloadItems();
    void reloadVisibleItems();
    void updateRegisteredDragTypes(const std::vector<LibraryPtr>& libraries);
    bool canRenameSelectedItem() const;
    void beginRenamingSelectedItem();
    // The end of a name edit of the tile at `tag`, opened for the item `uuid`.
    void controlTextDidEndEditing(int tag, const QString& uuid, const QString& text, bool byReturn);

    // Rows selected in the grid, ascending; none while the grid is absent or hidden.
    std::vector<int> selectionIndexes() const;

    // The item's thumbnail, decoded once at the thumbnail size and kept per item.
    QImage thumbnail(const BrookLibraryItem& item);
    int cachedThumbnailCount() const { return int(m_thumbnails.size()); }

    // Paste: the pasteboard's library item (shapes copied from a drawing) becomes an item of
    // the one library shown, when it can be changed.
    bool canPasteItem(Pasteboard& pasteboard) const;
    bool pasteItem(Pasteboard& pasteboard);

    unsigned dragViewDraggingEntered(DraggingInfo& info) override;
    bool dragViewPerformDrag(DraggingInfo& info) override;

    // Drags the selected tiles out; each offers both library-item types.
    void startDraggingSelectedItems();
    unsigned draggingSessionSourceOperationMaskForDraggingContext(
        DraggingSession& session, DraggingContext context) override;

private:
    bool isGridShown() const;
    void applyTileSize();
    QLLibrary& manager() const;

    std::vector<ItemPtr> m_itemsCache;
    std::vector<LibraryPtr> m_selectedLibraries;
    float m_zoomFactor = 0;
    QString m_searchCriteria;
    QPointer<QListView> m_collectionView;
    QPointer<QLLibraryDragView> m_dragView;
    bool m_hasOpenedDialogs = false;
    QLLibrary* m_manager;
    std::unique_ptr<QLLibraryBrowserModel> m_model;
    std::unique_ptr<QWidget> m_view;
    QHash<QString, QImage> m_thumbnails;
    bool m_observing = false;
};
