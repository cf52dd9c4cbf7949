#pragma once

#include <QListView>
#include <QMap>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <set>

class QLCollectionView;
class ToolEvent;

// The view of one item of a collection view; told when its selected state changes.
class QLCollectionViewItemView : public QWidget {
    Q_OBJECT

public:
    explicit QLCollectionViewItemView(QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);

private:
    bool m_selected = false;
};

// What a collection view shows: the items of its one section, each made on request, and
// their sizes.
class QLCollectionViewDataSource {
public:
    virtual ~QLCollectionViewDataSource() = default;
    virtual int numberOfItemsInSection(QLCollectionView* collectionView, int section) = 0;
    // A new view for the item at the index, asked for when the item comes into view; the
    // collection view takes it.
    virtual QLCollectionViewItemView* itemForRepresentedObjectAtIndexPath(
        QLCollectionView* collectionView, int indexPath)
        = 0;
    // The item's view is no longer held (it went out of view, or the collection was reloaded)
    // and is deleted soon after.
    virtual void didEndDisplayingItem(
        QLCollectionView* collectionView, QLCollectionViewItemView* item, int indexPath)
    {
        (void)collectionView;
        (void)item;
        (void)indexPath;
    }
    virtual QSize sizeForItemAtIndexPath(QLCollectionView* collectionView, int indexPath) = 0;
    // After the user changed the selection.
    virtual void didSelectItemsAtIndexPaths(
        QLCollectionView* collectionView, const std::set<int>& indexPaths)
    {
        (void)collectionView;
        (void)indexPaths;
    }
};

// Told when the user chooses the selected items: a double click, or Return or Enter.
class QLCollectionViewDelegate {
public:
    virtual ~QLCollectionViewDelegate() = default;
    virtual void didChooseItemAtIndexPathes(
        QLCollectionView* collectionView, const std::set<int>& indexPathes)
        = 0;
};

// A collection of items in rows that wrap, one section, at most one item selected: items are
// views placed by a flow layout of the sizes the data source gives. An item's view is made only
// when the item comes into view and is let go once it is well out of view, so that a large
// collection opens and scrolls without waiting. A click on empty space keeps the selection; a
// double click anywhere, or Return or Enter, with a selection reports a choice to the delegate.
class QLCollectionView : public QListView {
    Q_OBJECT

public:
    explicit QLCollectionView(QWidget* parent = nullptr);
    ~QLCollectionView() override;

    QLCollectionViewDelegate* wsDelegate() const { return m_wsDelegate; }
    void setWsDelegate(QLCollectionViewDelegate* delegate) { m_wsDelegate = delegate; }
    QLCollectionViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(QLCollectionViewDataSource* source) { m_dataSource = source; }

    // Asks the data source again for the number of items and makes the items in view anew.
    void reloadData();
    int numberOfItems() const;
    // The view of the item at the index, or null when it has none (not yet in view).
    QLCollectionViewItemView* itemAtIndexPath(int indexPath) const;
    // The items that have a view.
    std::set<int> indexPathsForVisibleItems() const;
    // The index of the item view, or -1 when the collection no longer holds it.
    int indexPathForItem(const QLCollectionViewItemView* item) const;

    std::set<int> selectionIndexPaths() const;
    // Selects the items (none for an empty set) without telling the data source; with scroll
    // set the view goes back to its top and leading edge.
    void selectItemsAtIndexPaths(const std::set<int>& indexPaths, bool scroll);
    // Asks the data source for the sizes again and lays the items out.
    void invalidateLayout();

    // Return (13) or Enter (3).
    static bool isReturnOrEnterKeyEvent(const ToolEvent& event);
    // A key-down or key-up whose characters, modifiers ignored, are exactly that character.
    static bool isEvent(const ToolEvent& event, char16_t sentWithKey);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void selectionChanged(
        const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    class Model;
    class ItemDelegate;

    void reportChoice();
    // Makes the views of the items in view and lets go of those well out of it.
    void updateVisibleItems();
    void releaseItem(int indexPath, QLCollectionViewItemView* item);

    QLCollectionViewDelegate* m_wsDelegate = nullptr;
    QLCollectionViewDataSource* m_dataSource = nullptr;
    Model* m_model;
    QMap<int, QPointer<QLCollectionViewItemView>> m_items;
    bool m_selectingByProgram = false;
    bool m_updatingItems = false;
};
