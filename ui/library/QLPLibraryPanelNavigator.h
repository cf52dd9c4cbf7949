#pragma once

#include "ui/library/QLLibraryPackage.h"

#include "platform/appkit/DragDropTarget.h"

#include <QAbstractItemModel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BrookLibrary;
class QLLibrary;
class QLPLibraryPanelBrowser;
class QLPLibraryPanelNavigator;
class QUrl;
struct PlatformNotification;

// Gives the navigator the panel's browser.
class QLPLibraryPanelNavigatorDelegate {
public:
    virtual ~QLPLibraryPanelNavigatorDelegate() = default;
    virtual QLPLibraryPanelBrowser* browser() = 0;
};

// The outline's rows, from the navigator's groups.
class QLLibraryNavigatorModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // The cell kind of a row: "All Cell", "Group Cell", "Category Cell" or "Library Cell".
    static constexpr int kCellIdentifierRole = Qt::UserRole + 1;
    using Entry = QLLibraryPackage::Entry;

    explicit QLLibraryNavigatorModel(QLPLibraryPanelNavigator* navigator);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    QLLibraryPackage::Entry entry(const QModelIndex& index) const;
    // The index of an entry shown in the outline; invalid when it has none.
    QModelIndex indexOf(const QLLibraryPackage::Entry& entry) const;

    void beginRebuild() { beginResetModel(); }
    void endRebuild() { endResetModel(); }

private:
    // The package whose children the index lies among; null for the root.
    QLLibraryPackage* containerOf(const QModelIndex& index) const;
    QModelIndex indexInContainer(QLLibraryPackage* container, int row) const;

    QLPLibraryPanelNavigator* m_navigator;
};

// Category rows: the outline's own disclosure control is not drawn; the row's button sits at
// its trailing edge and expands or collapses the category.
class QLLibraryCategoryRowView : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kButtonWidth = 16;

    explicit QLLibraryCategoryRowView(QTreeView* outline);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    // The disclosure button's place in a row.
    static QRect disclosureButtonRect(const QRect& row);

private:
    QTreeView* m_outline;
};

// The outline itself: no branch decorations of its own.
class QLLibraryNavigatorOutline : public QTreeView {
    Q_OBJECT

public:
    using QTreeView::QTreeView;

protected:
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override { }
};

// The library panel's left pane: all libraries in three groups, the pre-installed ones by
// folder; the selected row's libraries go to the browser; it creates, adds, removes and renames
// libraries.
class QLPLibraryPanelNavigator : public QObject, public DraggingDestination {
    Q_OBJECT

public:
    using LibraryPtr = std::shared_ptr<BrookLibrary>;
    using PackagePtr = std::shared_ptr<QLLibraryPackage>;
    using Entry = QLLibraryPackage::Entry;

    static QString lastViewedLibraryKey() { return QStringLiteral("LastViewedLibraryKey"); }
    static QString stringsTable() { return QStringLiteral("QLLibraryPanel"); }

    // The manager of the tree; the shared one when none is given.
    explicit QLPLibraryPanelNavigator(QLLibrary* manager = nullptr);
    ~QLPLibraryPanelNavigator() override;

    QLPLibraryPanelNavigatorDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLPLibraryPanelNavigatorDelegate* delegate) { m_delegate = delegate; }

    const PackagePtr& allGroup();
    const PackagePtr& customGroup();
    const PackagePtr& preinstalledGroup();
    std::vector<PackagePtr> allowedGroups();
    bool isGroup(const QLLibraryPackage* package);
    PackagePtr userPackage() const { return m_userPackage.lock(); }
    PackagePtr computerPackage() const { return m_computerPackage.lock(); }
    bool needsRestoreSelection() const { return m_needsRestoreSelection; }
    const LibraryPtr& selectedLibrary() const { return m_selectedLibrary; }

    // --- The tree
    bool isPreinstalled(const BrookLibrary& library) const;
    std::vector<LibraryPtr> customLibraries(const std::vector<LibraryPtr>& libraries) const;
    void reloadCustomGroup(QLLibrary& manager, bool reset);
    void reloadPreinstalledGroup(QLLibrary& manager, bool reset);
    int rootChildCount();
    int groupHeaderRow(const QLLibraryPackage* group);
    std::optional<Entry> groupChild(int index, const QLLibraryPackage* group);
    std::optional<Entry> rootChild(int row);
    bool isSelectable(const Entry& entry);
    static bool isEditable(const Entry& entry);
    static bool isExpandable(const Entry& entry, QLPLibraryPanelNavigator* navigator);

    // --- Selection
    void applySelection(const std::optional<Entry>& item);
    void saveLastViewedItem(const std::optional<Entry>& item);
    std::optional<QString> lastViewedValue(const std::optional<Entry>& item);
    void restoreLastViewedSelection();
    void rebuildKeepingSelection(const std::function<void()>& rebuild);
    static LibraryPtr libraryWithItemsFolderPath(
        const std::vector<LibraryPtr>& libraries, const QString& path);
    static QString itemsFolderPath(const BrookLibrary& library);
    static QString displayName(const BrookLibrary& library);

    // --- Commands
    void createLibrary(const QUrl& url);
    void addLibraries(const std::vector<QUrl>& urls);
    void removeSelectedLibrary();
    // False, after the beep and the old name put back, when the name was refused.
    bool renameSelectedLibrary(const QString& text);

    // --- The view
    QWidget* view();
    QTreeView* outline() const { return m_outline.data(); }
    QLLibraryNavigatorModel* model() const { return m_model.get(); }
    QPushButton* removeButon() const { return m_removeButon.data(); }
    QPushButton* actionControl() const { return m_actionControl.data(); }
    QMenu* actionMenu() const { return m_actionMenu.data(); }
    void viewDidLoad();
    void viewWillAppear();
    void viewDidAppear();
    void viewWillDisappear();
    std::optional<Entry> selectedItem() const;

    void onCreateLibrary();
    void onOpenLibrary();
    void onRemoveLibrary() { removeSelectedLibrary(); }
    void onRenameLibrary() { beginRenamingSelectedLibrary(); }
    void onSelectAction() { popUpActionMenu(); }
    bool validateRenameLibrary() const { return m_selectedLibrary && isMutable(m_selectedLibrary); }
    void runNewLibraryPanel();
    void runAddLibrariesPanel();
    bool shouldEnableURL(const QUrl& url) const;
    void beginRenamingSelectedLibrary();
    void popUpActionMenu();

    // Shapes dragged out of a drawing (or a tile) dropped on a library's name become an item
    // of that library, when it can be changed.
    LibraryPtr libraryAt(QPoint outlinePoint) const;
    unsigned draggingEntered(DraggingInfo& info) override;
    unsigned draggingUpdated(DraggingInfo& info) override;
    bool performDragOperation(DraggingInfo& info) override;

    void numberOfCustomLibrariesDidChange(const PlatformNotification& notification);
    void staticStorageDidChange(const PlatformNotification& notification);
    void libraryFileDidChange(const PlatformNotification& notification);

private:
    static bool isMutable(const LibraryPtr& library);
    static void emptyPackage(QLLibraryPackage& package);
    QLLibrary& manager() const;
    PackagePtr makeGroup(const char* name) const;
    void updateRemoveButton();
    void outlineSelectionDidChange();
    LibraryPtr libraryForNotification(const void* object) const;

    QLLibrary* m_manager;
    QLPLibraryPanelNavigatorDelegate* m_delegate = nullptr;
    PackagePtr m_allGroup;
    PackagePtr m_customGroup;
    PackagePtr m_preinstalledGroup;
    std::weak_ptr<QLLibraryPackage> m_userPackage;
    std::weak_ptr<QLLibraryPackage> m_computerPackage;
    QPointer<QTreeView> m_outline;
    QPointer<QPushButton> m_removeButon;
    QPointer<QPushButton> m_actionControl;
    QPointer<QMenu> m_actionMenu;
    bool m_needsRestoreSelection = true;
    LibraryPtr m_selectedLibrary;
    std::unique_ptr<QLLibraryNavigatorModel> m_model;
    std::unique_ptr<QWidget> m_view;
    bool m_observing = false;
    bool m_loaded = false;
};
