#pragma once

#include <QList>
#include <QListView>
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
    // A new view for the item at the index; the collection view takes it.
    virtual QLCollectionViewItemView* itemForRepresentedObjectAtIndexPath(
        QLCollectionView* collectionView, int indexPath)
        = 0;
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
// views placed by a flow layout of the sizes the data source gives. A click on empty space
// keeps the selection; a double click anywhere, or Return or Enter, with a selection reports a
// choice to the delegate.
class QLCollectionView : public QListView {
    Q_OBJECT

public:
    explicit QLCollectionView(QWidget* parent = nullptr);
    ~QLCollectionView() override;

    QLCollectionViewDelegate* wsDelegate() const { return m_wsDelegate; }
    void setWsDelegate(QLCollectionViewDelegate* delegate) { m_wsDelegate = delegate; }
    QLCollectionViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(QLCollectionViewDataSource* source) { m_dataSource = source; }

    // Asks the data source again for the number of items and makes every item anew.
    void reloadData();
    int numberOfItems() const;
    // The view of the item at the index, or null.
    QLCollectionViewItemView* itemAtIndexPath(int indexPath) const;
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
    void selectionChanged(
        const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    class Model;
    class ItemDelegate;

    void reportChoice();

    QLCollectionViewDelegate* m_wsDelegate = nullptr;
    QLCollectionViewDataSource* m_dataSource = nullptr;
    Model* m_model;
    QList<QPointer<QLCollectionViewItemView>> m_items;
    bool m_selectingByProgram = false;
};
