#pragma once

#include "ui/controls/QLCollectionView.h"
#include "ui/controls/QLTableView.h"
#include "ui/dialogs/QLPShellWindowController.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>
#include <QVariantMap>

#include <QHash>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <set>

class QStandardItemModel;

// What the chooser lists: the group keys in list order (rows 0 and 3 are headings), the same
// names localised, and the entries of each group ("name", "path", "url", "group").
struct TemplateChooserLists {
    QStringList templatesGroups;
    QStringList localizedTemplatesGroups;
    QVariantMap templatesItems;
};

// The modal window in which a new drawing's start is picked: the groups of templates under two
// headings on the left, the shown group's entries as pictures with names on the right, back
// and forward through the groups visited, a search within the group and the size of the
// pictures. Choose hands the entry's file to the document controller (an entry without a file
// gives an untitled drawing); the chooser makes no document itself.
class QLTemplateChooserWindowController : public QLPShellWindowController,
                                          public QLCollectionViewDataSource,
                                          public QLCollectionViewDelegate {
    Q_OBJECT

public:
    static constexpr qint64 NSNotFound = std::numeric_limits<qint64>::max();
    static constexpr QSize kSmallestItemSize {88, 120};
    static constexpr QSize kLargestItemSize {448, 480};
    static constexpr QSize TemplateThumbnailSize {432, 432};
    // Thumbnails made at once.
    static constexpr int kThumbnailThreads = 4;

    using ThumbnailMaker = std::function<QImage(const QUrl& url, QSize size)>;

    QLTemplateChooserWindowController();
    ~QLTemplateChooserWindowController() override;

    QString windowNibName() const override
    {
        return QStringLiteral("QLTemplateChooserWindowController");
    }

    // Where every chooser takes its lists from (the program installs the catalogue).
    static void setListsProvider(std::function<TemplateChooserLists()> provider);
    // What makes the pictures of new choosers, on worker threads (the program installs the
    // preview provider); and of this one.
    static void setDefaultThumbnailMaker(ThumbnailMaker maker);
    void setThumbnailMaker(ThumbnailMaker maker) { m_thumbnailMaker = std::move(maker); }

    // 1 when the user chose, 0 when cancelled.
    int runModal();

    void backAction();
    void forwardAction();
    void sliderAction();
    void searchFieldAction(QObject* sender);
    void cancelAction();
    void chooseAction();

    void updateButtons();
    void clearSearchFieldIfNeeded();
    static void openUntitledDocument();
    void subscribeToNotifications();
    void unsubscribeFromNotifications();
    void setSelectedGroupIndex(qint64 index);
    void setSelectedItemIndex(qint64 index);

    // The group list.
    int numberOfRowsInTableView() const { return int(localizedTemplatesGroups().size()); }
    // The proposed rows, or the current ones when the first proposed row is a heading.
    std::set<int> selectionIndexesForProposedSelection(const std::set<int>& proposed) const;
    void tableViewSelectionWillChange();
    void tableViewSelectionDidChange();

    // The entries' collection.
    int numberOfItemsInSection(QLCollectionView* collectionView, int section) override;
    QLCollectionViewItemView* itemForRepresentedObjectAtIndexPath(
        QLCollectionView* collectionView, int indexPath) override;
    QSize sizeForItemAtIndexPath(QLCollectionView* collectionView, int indexPath) override;
    void didEndDisplayingItem(
        QLCollectionView* collectionView, QLCollectionViewItemView* item, int indexPath) override;
    void didSelectItemsAtIndexPaths(
        QLCollectionView* collectionView, const std::set<int>& indexPaths) override;
    void didChooseItemAtIndexPathes(
        QLCollectionView* collectionView, const std::set<int>& indexPathes) override;

    // The item size of a slider value from 0 to 1: (88 + 360 s) by (120 + 360 s), cut.
    static QSize itemSizeForSliderValue(double value);
    double sliderValue() const;

    QLTableView* tableView() { return ensureLoaded(), m_tableView; }
    QLCollectionView* collectionView() { return ensureLoaded(), m_collectionView; }
    QSlider* slider() { return ensureLoaded(), m_slider; }
    QLineEdit* searchField() { return ensureLoaded(), m_searchField; }
    QPushButton* backButton() { return ensureLoaded(), m_backButton; }
    QPushButton* forwardButton() { return ensureLoaded(), m_forwardButton; }
    QLabel* titleLabel() { return ensureLoaded(), m_titleLabel; }
    QPushButton* chooseButton() { return ensureLoaded(), m_chooseButton; }

    const QStringList& templatesGroups() const;
    const QStringList& localizedTemplatesGroups() const;
    const QVariantMap& templatesItems() const;
    const QList<QVariantMap>& filteredItems() const { return m_filteredItems; }
    qint64 selectedGroupIndex() const { return m_selectedGroupIndex; }
    qint64 selectedItemIndex() const { return m_selectedItemIndex; }
    QUrl selectedURL() const { return m_selectedURL; }
    const QList<int>& backwardStack() const { return m_backwardStack; }
    const QList<int>& forwardStack() const { return m_forwardStack; }
    QThreadPool& thumbnailPool() { return m_thumbnailPool; }

protected:
    void windowDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ensureLoaded() { window(); }
    void buildLists() const;
    // The entries shown: the filtered ones while searching, else the shown group's.
    QList<QVariantMap> shownEntries() const;
    QList<QVariantMap> groupEntries(qint64 group) const;
    // Selects the row in the list while the chooser does not follow the list.
    void selectRowQuietly(int row);
    void reloadCollectionAndSelectFirst(bool scroll);
    void stopModal(int code);
    void applyThumbnail(
        QPointer<QLCollectionViewItemView> item, int indexPath, qint64 group, const QImage& image);

    QPointer<QLTableView> m_tableView;
    QPointer<QLCollectionView> m_collectionView;
    // Over the collection while it shows nothing.
    QPointer<QLabel> m_emptyLabel;
    QPointer<QSlider> m_slider;
    QPointer<QLineEdit> m_searchField;
    QPointer<QPushButton> m_backButton;
    QPointer<QPushButton> m_forwardButton;
    QPointer<QLabel> m_titleLabel;
    QPointer<QPushButton> m_chooseButton;
    QStandardItemModel* m_groupsModel = nullptr;

    mutable bool m_listsBuilt = false;
    mutable TemplateChooserLists m_lists;
    QList<QVariantMap> m_filteredItems;
    qint64 m_selectedGroupIndex = 4;
    qint64 m_selectedItemIndex = NSNotFound;
    QUrl m_selectedURL;
    QList<int> m_backwardStack;
    QList<int> m_forwardStack;
    bool m_observing = false;
    bool m_modalRunning = false;
    bool m_modalStopped = false;
    ThumbnailMaker m_thumbnailMaker;
    // Per item whose picture is still to come: cleared when the item is let go, so that a
    // task still waiting for a thread makes nothing.
    QHash<const QLCollectionViewItemView*, std::shared_ptr<std::atomic<bool>>> m_thumbnailWanted;
    QThreadPool m_thumbnailPool;
};

void RegisterTemplateChooserWindow();
