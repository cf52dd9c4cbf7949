/*
 * Shows the libraries as a tree and tells the browser which ones to display. The navigator keeps
 * three lasting group packages, and the model presents the groups and their direct contents as one
 * flat list of root rows, with only categories nesting further. Library notifications refill a
 * group between beginRebuild and endRebuild, and the selection is then found again from a path
 * kept in the user defaults. A selection change passes through applySelection, which updates the
 * remove button, the stored path and the browser. View, groups and manager are looked up lazily,
 * so callers should use the accessors, not the members.
 */
#include "ui/library/QLPLibraryPanelNavigator.h"

#include "ui/library/BrookLibrary.h"
#include "ui/library/BrookLibraryItem.h"
#include "ui/library/LibraryFiles.h"
#include "ui/library/QLLibrary.h"
#include "ui/library/QLPLibraryPanelBrowser.h"

#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/DraggingInfo.h"
#include "platform/appkit/FileChooser.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// These identifiers are returned for kCellIdentifierRole; the row delegate compares against the
// category one to decide which rows get a button.
const QString kAllCell = QStringLiteral("All Cell");
const QString kGroupCell = QStringLiteral("Group Cell");
const QString kCategoryCell = QStringLiteral("Category Cell");
const QString kLibraryCell = QStringLiteral("Library Cell");
const QString kExtension = QStringLiteral("brooklibrary");

// Gives "/a" for "/a/b", "/" for "/a", and an empty string when there is no slash.
QString FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// Trailing slashes are ignored: "/a/b/" gives "b". The root has no last component and gives an
// empty string.
QString LastComponent(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    return trimmed == QLatin1String("/") ? QString() : trimmed.mid(trimmed.lastIndexOf('/') + 1);
}

// The folder must start with the base, and the base must have no trailing slash, since one extra
// character is skipped as the separator. For base "/L", "/L/Art/Old" gives Art and Old, and "/L"
// itself gives an empty list.
QStringList ComponentsAfter(const QString& folder, const QString& base)
{
    return folder.mid(base.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The reverse of ComponentsAfter: "/L" with Art and Old gives "/L/Art/Old". The slash test avoids
// a double slash after a base such as "/".
QString AppendComponents(QString base, const QStringList& components)
{
    for (const QString& component : components) {
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        base += component;
    }
    return base;
}

// A typed name is one file-name component.
bool IsPlainComponent(const QString& text)
{
    // Refuses names that would leave the library's folder or cut the path short when
    // renameSelectedLibrary joins them to it.
    return !text.isEmpty() && text != QLatin1String(".") && text != QLatin1String("..")
        && !text.contains(QLatin1Char('/')) && !text.contains(QChar(u'\0'));
}

} // namespace

// --- Model

QLLibraryNavigatorModel::QLLibraryNavigatorModel(QLPLibraryPanelNavigator* navigator)
    : m_navigator(navigator)
{
}

// An index carries the package that contains its row, not the entry in the row. Null means a root
// row. The pointer is raw, so an index must not be used after a rebuild has released its
// container.
QLLibraryPackage* QLLibraryNavigatorModel::containerOf(const QModelIndex& index) const
{
    return static_cast<QLLibraryPackage*>(index.internalPointer());
}

QModelIndex QLLibraryNavigatorModel::indexInContainer(QLLibraryPackage* container, int row) const
{
    return createIndex(row, 0, container);
}

// Rows below a parent exist only when the parent entry is a package; a library has none.
QModelIndex QLLibraryNavigatorModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return indexInContainer(nullptr, row);
    const Entry shown = this->entry(parent);
    const auto* package = std::get_if<QLLibraryPackage::PackagePtr>(&shown);
    return package && *package ? indexInContainer(package->get(), row) : QModelIndex();
}

// Root rows, including those that sit visually under a group header, have no parent. For the rest,
// the parent is the row of the containing package.
QModelIndex QLLibraryNavigatorModel::parent(const QModelIndex& child) const
{
    QLLibraryPackage* container = containerOf(child);
    if (!child.isValid() || !container)
        return {};
    return indexOf(container->shared_from_this());
}

int QLLibraryNavigatorModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_navigator->rootChildCount();
    if (parent.column() != 0)
        return 0;
    const Entry shown = this->entry(parent);
    const auto* package = std::get_if<QLLibraryPackage::PackagePtr>(&shown);
    // Group headers report no children, because their contents are listed after them as root rows.
    // Counting them here as well would show everything twice.
    if (!package || !*package || m_navigator->isGroup(package->get()))
        return 0;
    return int((*package)->allItems.size());
}

int QLLibraryNavigatorModel::columnCount(const QModelIndex&) const
{
    return 1;
}

// Turns an index back into its library or package. An invalid index or a row past the end gives a
// null package, which callers have to test for.
QLLibraryPackage::Entry QLLibraryNavigatorModel::entry(const QModelIndex& index) const
{
    if (!index.isValid())
        return QLLibraryPackage::PackagePtr();
    QLLibraryPackage* container = containerOf(index);
    if (!container)
        return m_navigator->rootChild(index.row()).value_or(QLLibraryPackage::PackagePtr());
    if (index.row() < int(container->allItems.size()))
        return container->allItems[size_t(index.row())];
    return QLLibraryPackage::PackagePtr();
}

// Finds the row of an entry by comparing pointers, not paths, so an entry from before a rebuild is
// found only if the same object is still in the tree. An entry that is not in the tree gives an
// invalid index.
QModelIndex QLLibraryNavigatorModel::indexOf(const QLLibraryPackage::Entry& entry) const
{
    const auto same = [&](const Entry& other) { return other == entry; };
    // Root rows first: the group headers, the custom libraries and the pre-installed entries.
    const int rootCount = m_navigator->rootChildCount();
    for (int row = 0; row < rootCount; ++row) {
        if (const auto child = m_navigator->rootChild(row); child && same(*child))
            return indexInContainer(nullptr, row);
    }
    // Then inside categories: the entry's container is found from its parent chain.
    QLLibraryPackage* container = nullptr;
    // Packages know their parent, but libraries do not, so a library's container has to be
    // searched for.
    if (const auto* package = std::get_if<QLLibraryPackage::PackagePtr>(&entry)) {
        if (*package)
            container = (*package)->parent.lock().get();
    } else {
        // A library: look for it among every category's libraries.
        std::function<QLLibraryPackage*(QLLibraryPackage*)> find
            = [&](QLLibraryPackage* node) -> QLLibraryPackage* {
            // Depth first: a node's own libraries are tested before its subpackages, and the first
            // match wins.
            for (const auto& library : node->libraries) {
                if (Entry(library) == entry)
                    return node;
            }
            for (const auto& child : node->subpackages) {
                if (QLLibraryPackage* found = find(child.get()))
                    return found;
            }
            return nullptr;
        };
        container = find(m_navigator->preinstalledGroup().get());
    }
    // Entries directly in the pre-installed group are root rows and were covered by the first
    // loop, so reaching this point with that container means there is no match.
    if (!container || container == m_navigator->preinstalledGroup().get())
        return {};
    // The container's own index is resolved first, recursively, which shows that its whole chain
    // of ancestors is still in the tree.
    const QModelIndex containerIndex = indexOf(container->shared_from_this());
    if (!containerIndex.isValid())
        return {};
    // Rows count through allItems, the same list that rowCount and entry use. An index into
    // libraries or subpackages alone would point at another row.
    for (size_t i = 0; i < container->allItems.size(); ++i) {
        if (same(container->allItems[i]))
            return indexInContainer(container, int(i));
    }
    return {};
}

QVariant QLLibraryNavigatorModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Entry shown = this->entry(index);
    if (const auto* library = std::get_if<QLLibraryPackage::LibraryPtr>(&shown)) {
        if (!*library)
            return {};
        // The editor starts from the same text the row shows, without folder or extension.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QLPLibraryPanelNavigator::displayName(**library);
        if (role == kCellIdentifierRole)
            return kLibraryCell;
        return {};
    }
    // The entry is not a library here, so std::get cannot throw.
    const auto& package = std::get<QLLibraryPackage::PackagePtr>(shown);
    if (!package)
        return {};
    if (role == Qt::DisplayRole)
        return package->name;
    if (role == kCellIdentifierRole) {
        // The first group gets a cell kind of its own; the other two headers share one.
        if (package == m_navigator->allGroup())
            return kAllCell;
        return m_navigator->isGroup(package.get()) ? kGroupCell : kCategoryCell;
    }
    if (role == Qt::FontRole && m_navigator->isGroup(package.get())) {
        QFont font;
        font.setBold(true);
        return font;
    }
    return {};
}

// Headers stay enabled even where they cannot be selected, so they are not drawn greyed out.
Qt::ItemFlags QLLibraryNavigatorModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Entry shown = this->entry(index);
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (m_navigator->isSelectable(shown))
        flags |= Qt::ItemIsSelectable;
    if (QLPLibraryPanelNavigator::isEditable(shown))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool QLLibraryNavigatorModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole)
        return false;
    const Entry shown = this->entry(index);
    const auto* library = std::get_if<QLLibraryPackage::LibraryPtr>(&shown);
    // Only the selected library can be renamed, because renameSelectedLibrary takes no library and
    // works on m_selectedLibrary. An edit on another row is refused here, or it would rename the
    // wrong library.
    if (!library || !*library || *library != m_navigator->selectedLibrary())
        return false;
    const bool renamed = m_navigator->renameSelectedLibrary(value.toString());
    // The row shows the display name again (the old one when refused).
    emit dataChanged(index, index);
    return renamed;
}

// --- Category rows

QLLibraryCategoryRowView::QLLibraryCategoryRowView(QTreeView* outline)
    : QStyledItemDelegate(outline)
    , m_outline(outline)
{
}

// Used both for drawing and for hit testing, so the clickable area stays equal to the drawn one.
// The button sits at the right edge with a small gap and takes the full row height.
QRect QLLibraryCategoryRowView::disclosureButtonRect(const QRect& row)
{
    return QRect(row.right() - kButtonWidth - 4, row.top(), kButtonWidth, row.height());
}

void QLLibraryCategoryRowView::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    // Groups and libraries cannot be opened, so they get the normal row without an arrow.
    if (index.data(QLLibraryNavigatorModel::kCellIdentifierRole).toString() != kCategoryCell)
        return;
    QStyleOption arrow;
    arrow.rect = disclosureButtonRect(option.rect);
    arrow.palette = option.palette;
    arrow.state = QStyle::State_Enabled;
    const bool expanded = m_outline && m_outline->isExpanded(index);
    m_outline->style()->drawPrimitive(
        expanded ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowLeft, &arrow, painter);
}

// Handles the mouse on a category's button. Press, double click and release inside it all return
// true, so the base delegate does not handle them too; only the release toggles the row.
bool QLLibraryCategoryRowView::editorEvent(QEvent* event, QAbstractItemModel* model,
    const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
            || type == QEvent::MouseButtonRelease)
        && m_outline
        && index.data(QLLibraryNavigatorModel::kCellIdentifierRole).toString() == kCategoryCell) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (disclosureButtonRect(option.rect).contains(mouse->position().toPoint())) {
            // The button acts once per click, when it is released.
            if (type == QEvent::MouseButtonRelease)
                m_outline->setExpanded(index, !m_outline->isExpanded(index));
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// --- Navigator

QLPLibraryPanelNavigator::QLPLibraryPanelNavigator(QLLibrary* manager)
    : m_manager(manager)
    , m_model(std::make_unique<QLLibraryNavigatorModel>(this))
{
}

QLPLibraryPanelNavigator::~QLPLibraryPanelNavigator()
{
    // Observers go first, so no notification arrives during teardown. The view is then destroyed
    // while the model its outline uses still exists.
    viewWillDisappear();
    m_view.reset();
}

QLLibrary& QLPLibraryPanelNavigator::manager() const
{
    // A navigator made without a manager follows the shared one. It is looked up on each call and
    // not stored.
    return m_manager ? *m_manager : QLLibrary::shared();
}

// Makes a package with a localised name. Such names are labels, not folders, so they must not end
// up in a stored path.
QLPLibraryPanelNavigator::PackagePtr QLPLibraryPanelNavigator::makeGroup(const char* name) const
{
    return QLLibraryPackage::create(Bundle::mainBundle().localizedString(
        QString::fromLatin1(name), QString::fromLatin1(name), stringsTable()));
}

// Made once and then kept for the navigator's life. isGroup and groupHeaderRow recognise the
// groups by address, so a reload empties a group and does not replace it.
const QLPLibraryPanelNavigator::PackagePtr& QLPLibraryPanelNavigator::allGroup()
{
    if (!m_allGroup)
        m_allGroup = makeGroup("All Libraries");
    return m_allGroup;
}

const QLPLibraryPanelNavigator::PackagePtr& QLPLibraryPanelNavigator::customGroup()
{
    if (!m_customGroup)
        m_customGroup = makeGroup("My Custom Libraries");
    return m_customGroup;
}

const QLPLibraryPanelNavigator::PackagePtr& QLPLibraryPanelNavigator::preinstalledGroup()
{
    if (!m_preinstalledGroup)
        m_preinstalledGroup = makeGroup("Pre-Installed Libraries");
    return m_preinstalledGroup;
}

std::vector<QLPLibraryPanelNavigator::PackagePtr> QLPLibraryPanelNavigator::allowedGroups()
{
    return {allGroup(), customGroup(), preinstalledGroup()};
}

// Null is not a group. The accessors create groups that do not exist yet, so this test also works
// before the view is loaded.
bool QLPLibraryPanelNavigator::isGroup(const QLLibraryPackage* package)
{
    return package
        && (package == allGroup().get() || package == customGroup().get()
            || package == preinstalledGroup().get());
}

bool QLPLibraryPanelNavigator::isMutable(const LibraryPtr& library)
{
    return library && library->isMutable();
}

// Tells libraries in the user, computer or bundled folders from the custom ones.
bool QLPLibraryPanelNavigator::isPreinstalled(const BrookLibrary& library) const
{
    const QString& path = library.path();
    if (!path.startsWith(manager().userPath()) && !path.startsWith(manager().computerPath())
        && !manager().isBundledPath(path))
        return false;
    // The containing folder must have a name: for a library directly under the root, FolderOf
    // gives "/", whose last component is empty, and it counts as custom.
    return !LastComponent(FolderOf(path)).isEmpty();
}

std::vector<QLPLibraryPanelNavigator::LibraryPtr> QLPLibraryPanelNavigator::customLibraries(
    const std::vector<LibraryPtr>& libraries) const
{
    // Keeps the manager's sorted order, which becomes the row order below the custom header.
    std::vector<LibraryPtr> custom;
    for (const LibraryPtr& library : libraries) {
        if (library && !isPreinstalled(*library))
            custom.push_back(library);
    }
    return custom;
}

void QLPLibraryPanelNavigator::emptyPackage(QLLibraryPackage& package)
{
    package.libraries.clear();
    package.subpackages.clear();
    package.unsortedSubpackages.clear();
    package.allItems.clear();
}

// Without reset the libraries are appended, so calling it that way on a filled group would list
// them twice. This group is filled through libraries alone, and that is the list its rows are read
// from.
void QLPLibraryPanelNavigator::reloadCustomGroup(QLLibrary& manager, bool reset)
{
    if (reset)
        emptyPackage(*customGroup());
    for (const LibraryPtr& library : customLibraries(manager.sortedBrookLibraries()))
        customGroup()->libraries.push_back(library);
}

// Sorts the pre-installed libraries into a category tree that mirrors their folders. With the
// computer path "/L", the library "/L/Art/Old/a.brooklibrary" goes into the computer package under
// Art, then Old.
void QLPLibraryPanelNavigator::reloadPreinstalledGroup(QLLibrary& manager, bool reset)
{
    const PackagePtr& group = preinstalledGroup();
    if (reset)
        emptyPackage(*group);
    // Each is created only when its first library turns up, so a null pointer after the loop means
    // that source is empty.
    PackagePtr computer;
    PackagePtr user;
    const QString& computerPath = manager.computerPath();
    const QString& userPath = manager.userPath();
    for (const LibraryPtr& library : manager.sortedBrookLibraries()) {
        if (!library || !isPreinstalled(*library))
            continue;
        const QString folder = FolderOf(library->path());
        QString base;
        PackagePtr* target = nullptr;
        const char* name = nullptr;
        // lastViewedValue and restoreLastViewedSelection test the same three places. All three
        // methods must agree on the base, or a stored path will not lead back to its category.
        if (folder.startsWith(computerPath)) {
            base = computerPath;
            target = &computer;
            name = "Computer";
        } else if (manager.isBundledPath(folder)) {
            // The program's own libraries are the computer's.
            base = manager.bundledPath();
            target = &computer;
            name = "Computer";
        } else if (folder.startsWith(userPath)) {
            base = userPath;
            target = &user;
            name = "User";
        } else {
            continue;
        }
        if (!*target)
            *target = makeGroup(name);
        (*target)->addLibrary(library, ComponentsAfter(folder, base));
    }
    // Both sources present: each gets a row of its own, and the two packages are remembered so
    // that stored paths can be resolved below them.
    if (computer && user) {
        group->addSubpackage(computer);
        group->addSubpackage(user);
        m_computerPackage = computer;
        m_userPackage = user;
    } else {
        // With one source its contents move straight into the group, and no level is added for a
        // single package. With none, the pointer is null and the group stays empty.
        if (const PackagePtr& only = computer ? computer : user) {
            group->libraries.insert(
                group->libraries.end(), only->libraries.begin(), only->libraries.end());
            group->addSubpackages(only->subpackages);
        }
        // Left empty on purpose in this layout: computerPackage() being set is how lastViewedValue
        // knows that there is an extra level to leave out.
        m_computerPackage.reset();
        m_userPackage.reset();
    }
    // Sorting comes last, once the tree has its final shape.
    group->sort();
}

// Three headers plus the direct contents of two groups; the first group has only its header. With
// 2 custom libraries and 4 pre-installed entries there are 9 root rows.
int QLPLibraryPanelNavigator::rootChildCount()
{
    return 3 + int(customGroup()->libraries.size()) + int(preinstalledGroup()->allItems.size());
}

// With 2 custom libraries the headers are at rows 0, 1 and 4. A package that is not a group gives
// -1.
int QLPLibraryPanelNavigator::groupHeaderRow(const QLLibraryPackage* group)
{
    if (group == allGroup().get())
        return 0;
    if (group == customGroup().get())
        return 1;
    if (group == preinstalledGroup().get())
        return 2 + int(customGroup()->libraries.size());
    return -1;
}

// The custom group is read from libraries and the pre-installed one from allItems, matching the
// sums in rootChildCount. The first group has no children here, and an index outside the list
// gives nothing.
std::optional<QLPLibraryPanelNavigator::Entry> QLPLibraryPanelNavigator::groupChild(
    int index, const QLLibraryPackage* group)
{
    if (index < 0)
        return std::nullopt;
    if (group == customGroup().get() && index < int(customGroup()->libraries.size()))
        return Entry(customGroup()->libraries[size_t(index)]);
    if (group == preinstalledGroup().get() && index < int(preinstalledGroup()->allItems.size()))
        return preinstalledGroup()->allItems[size_t(index)];
    return std::nullopt;
}

// Finds the last header above the row and counts from there. With headers at 0, 1 and 4, row 3
// lies under the custom header and is child 3 - 1 - 1 = 1, the second custom library. Row 9 would
// be child 4 of 4 entries and gives nothing.
std::optional<QLPLibraryPanelNavigator::Entry> QLPLibraryPanelNavigator::rootChild(int row)
{
    const PackagePtr groups[] = {allGroup(), customGroup(), preinstalledGroup()};
    const PackagePtr* above = nullptr;
    for (const PackagePtr& group : groups) {
        const int header = groupHeaderRow(group.get());
        if (header == row)
            return Entry(group);
        if (header < row)
            above = &group;
    }
    if (!above)
        return std::nullopt;
    return groupChild(row - groupHeaderRow(above->get()) - 1, above->get());
}

// The first group can be selected because it stands for all libraries; the other two headers only
// label what follows. Null entries cannot be selected.
bool QLPLibraryPanelNavigator::isSelectable(const Entry& entry)
{
    if (const auto* package = std::get_if<PackagePtr>(&entry))
        return *package && (package->get() == allGroup().get() || !isGroup(package->get()));
    return bool(std::get<LibraryPtr>(entry));
}

// Categories mirror folders and cannot be edited; a library can, as long as it is mutable.
bool QLPLibraryPanelNavigator::isEditable(const Entry& entry)
{
    const auto* library = std::get_if<LibraryPtr>(&entry);
    return library && isMutable(*library);
}

bool QLPLibraryPanelNavigator::isExpandable(const Entry& entry, QLPLibraryPanelNavigator* navigator)
{
    const auto* package = std::get_if<PackagePtr>(&entry);
    return package && *package && !navigator->isGroup(package->get());
}

QString QLPLibraryPanelNavigator::itemsFolderPath(const BrookLibrary& library)
{
    return QDir(library.path()).filePath(BrookLibrary::itemsFolderName());
}

// For "/L/Art.brooklibrary" the name shown is "Art".
QString QLPLibraryPanelNavigator::displayName(const BrookLibrary& library)
{
    return LastComponent(LibraryFiles::deletingPathExtension(library.path()));
}

// Compares the path of the items folder, because that is the form lastViewedValue stores for a
// library.
QLPLibraryPanelNavigator::LibraryPtr QLPLibraryPanelNavigator::libraryWithItemsFolderPath(
    const std::vector<LibraryPtr>& libraries, const QString& path)
{
    for (const LibraryPtr& library : libraries) {
        if (library && itemsFolderPath(*library) == path)
            return library;
    }
    return nullptr;
}

// --- Selection

void QLPLibraryPanelNavigator::applySelection(const std::optional<Entry>& item)
{
    // No item means all libraries, the same as the first group. A category gives what
    // collectLibraries finds in it, and the two other headers give an empty list.
    std::vector<LibraryPtr> libraries;
    if (!item) {
        libraries = manager().sortedBrookLibraries();
    } else if (const auto* library = std::get_if<LibraryPtr>(&*item)) {
        if (*library)
            libraries.push_back(*library);
    } else if (const PackagePtr& package = std::get<PackagePtr>(*item)) {
        if (package == allGroup())
            libraries = manager().sortedBrookLibraries();
        else if (!isGroup(package.get()))
            package->collectLibraries(libraries);
    }
    // Set only when a single library is selected, so with a category or group selected there is
    // nothing to rename or remove.
    const auto* library = item ? std::get_if<LibraryPtr>(&*item) : nullptr;
    m_selectedLibrary = library ? *library : nullptr;
    // Reads m_selectedLibrary, so it must follow the assignment above.
    updateRemoveButton();
    // Done before the delegate test, so the choice is remembered even when no browser is attached.
    saveLastViewedItem(item);
    if (!m_delegate)
        return;
    if (QLPLibraryPanelBrowser* browser = m_delegate->browser()) {
        browser->updateRegisteredDragTypes(libraries);
        // The libraries must be set before reloadItems, which would otherwise show the previous
        // ones.
        browser->setSelectedLibraries(libraries);
        browser->reloadItems();
    }
}

// Turns an entry into the path kept in the defaults: the items folder for a library, the category
// folder for a package. Nothing is returned for entries that need no memory or cannot be located,
// such as a package without libraries.
std::optional<QString> QLPLibraryPanelNavigator::lastViewedValue(const std::optional<Entry>& item)
{
    if (!item)
        return std::nullopt;
    if (const auto* library = std::get_if<LibraryPtr>(&*item)) {
        if (!*library)
            return std::nullopt;
        // Has to produce the same text as itemsFolderPath, since restoring compares the two.
        return (*library)->path() + QLatin1Char('/') + BrookLibrary::itemsFolderName();
    }
    const PackagePtr& package = std::get<PackagePtr>(*item);
    if (!package)
        return std::nullopt;
    const LibraryPtr first = package->firstLibrary();
    if (!first)
        return std::nullopt;
    // Collects the package and its ancestors, innermost first. A chain that does not end at the
    // pre-installed group has no folder to store.
    std::vector<PackagePtr> chain {package};
    while (PackagePtr parent = chain.back()->parent.lock())
        chain.push_back(parent);
    if (chain.back() != preinstalledGroup())
        return std::nullopt;
    chain.pop_back();
    // The outermost package is then the Computer or User label, which is no folder on disk. The
    // chain Old, Art, Computer, group is cut to Old and Art, and read backwards it gives
    // "/L/Art/Old" for the base "/L".
    if (computerPackage() && !chain.empty())
        chain.pop_back();
    QStringList components;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        components.append((*it)->name);
    QString base;
    // The package does not know its own folder, so the base is taken from where its first library
    // lies.
    if (first->path().startsWith(manager().computerPath()))
        base = manager().computerPath();
    else if (manager().isBundledPath(first->path()))
        base = manager().bundledPath();
    else if (first->path().startsWith(manager().userPath()))
        base = manager().userPath();
    else
        return std::nullopt;
    return AppendComponents(base, components);
}

void QLPLibraryPanelNavigator::saveLastViewedItem(const std::optional<Entry>& item)
{
    // An entry without a path removes the key, so the next restore falls back to all libraries and
    // not to an older choice.
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    if (const auto value = lastViewedValue(item))
        defaults.setObject(*value, lastViewedLibraryKey());
    else
        defaults.removeObjectForKey(lastViewedLibraryKey());
}

// Looks for the stored path among the custom libraries, then among the pre-installed ones, then as
// a category. It selects what it finds and otherwise the first group.
void QLPLibraryPanelNavigator::restoreLastViewedSelection()
{
    if (!m_outline)
        return;
    std::optional<Entry> item;
    const QVariant stored
        = UserDefaults::standardUserDefaults().objectForKey(lastViewedLibraryKey());
    // A value of any other type is treated as if nothing were stored.
    if (stored.typeId() == QMetaType::QString) {
        const QString value = stored.toString();
        if (LibraryPtr custom = libraryWithItemsFolderPath(customGroup()->libraries, value)) {
            item = Entry(custom);
        } else {
            const QString folder = BrookLibrary::parentFolderPath(value);
            // The walk starts at the group itself when there is only one source, and one level
            // lower, at Computer or User, when both are present.
            PackagePtr start = preinstalledGroup();
            QStringList components;
            if (folder.startsWith(manager().computerPath())) {
                if (PackagePtr computer = computerPackage())
                    start = computer;
                components = ComponentsAfter(folder, manager().computerPath());
            } else if (manager().isBundledPath(folder)) {
                if (PackagePtr computer = computerPackage())
                    start = computer;
                components = ComponentsAfter(folder, manager().bundledPath());
            } else if (folder.startsWith(manager().userPath())) {
                if (PackagePtr user = userPackage())
                    start = user;
                components = ComponentsAfter(folder, manager().userPath());
            }
            if (PackagePtr package = start->subpackage(components)) {
                // A library in the folder is preferred. If it has gone but its category remains,
                // the category is selected. The group header itself is never chosen, as it cannot
                // be selected.
                if (LibraryPtr library = libraryWithItemsFolderPath(package->libraries, value))
                    item = Entry(library);
                else if (package != preinstalledGroup())
                    item = Entry(package);
            }
        }
    }
    if (!item) {
        item = Entry(allGroup());
        // Applied directly, because the selection made below is ignored while the window is hidden
        // and gives no signal if the row is already selected.
        applySelection(std::nullopt);
    }
    const QModelIndex index = m_model->indexOf(*item);
    if (!index.isValid() || !m_outline->selectionModel())
        return;
    m_outline->selectionModel()->select(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The row is selected already; NoUpdate moves only the keyboard position and leaves the
    // selection alone.
    m_outline->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_outline->scrollTo(index);
}

// Reads the outline's selection, not m_selectedLibrary, so it can also return a category or the
// first group.
std::optional<QLPLibraryPanelNavigator::Entry> QLPLibraryPanelNavigator::selectedItem() const
{
    if (!m_outline || !m_outline->selectionModel())
        return std::nullopt;
    const QModelIndexList rows = m_outline->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return m_model->entry(rows.front());
}

void QLPLibraryPanelNavigator::rebuildKeepingSelection(const std::function<void()>& rebuild)
{
    // Read before the rebuild, because indexes point into packages that the rebuild may release.
    // The entry holds a shared pointer and stays valid.
    const std::optional<Entry> item = selectedItem();
    saveLastViewedItem(item);
    // The groups may be changed only between these two calls; otherwise the outline would read
    // rows that no longer match the model.
    m_model->beginRebuild();
    rebuild();
    m_model->endRebuild();
    saveLastViewedItem(item);
    restoreLastViewedSelection();
}

void QLPLibraryPanelNavigator::updateRemoveButton()
{
    if (m_removeButon)
        m_removeButon->setEnabled(isMutable(m_selectedLibrary));
}

void QLPLibraryPanelNavigator::outlineSelectionDidChange()
{
    // While the window is hidden, selection changes do not reach the browser. viewDidAppear
    // therefore restores the selection after the window is shown.
    if (!m_outline || !m_outline->window() || !m_outline->window()->isVisible())
        return;
    applySelection(selectedItem());
}

// --- Commands

void QLPLibraryPanelNavigator::createLibrary(const QUrl& url)
{
    // Makes an empty library folder at the URL, replacing what is there, and adds it to the
    // manager. A URL that is not a local file gives an empty path and does nothing.
    const QString path = url.toLocalFile();
    if (path.isEmpty())
        return;
    const QFileInfo existing(path);
    // exists() follows links, so a link to a missing target needs the second test to be noticed.
    if (existing.exists() || existing.isSymLink()) {
        // The manager lets go of the old library before its files are deleted, so it does not keep
        // an entry for a folder that is being removed.
        if (LibraryPtr known = QLLibrary::library(path, manager().sortedBrookLibraries()))
            manager().removeCustomLibrary(known, true);
        // A link to a folder is removed as a file, which leaves the folder it points to untouched.
        // removeRecursively is only for real folders.
        const bool removed = existing.isDir() && !existing.isSymLink()
            ? QDir(path).removeRecursively()
            : QFile::remove(path);
        if (!removed)
            return;
    }
    // A library is a folder on disk, so creating the directory is enough before it is handed over.
    if (!QDir().mkpath(path))
        return;
    manager().addCustomLibraries({url});
}

void QLPLibraryPanelNavigator::addLibraries(const std::vector<QUrl>& urls)
{
    manager().addCustomLibraries(urls);
}

void QLPLibraryPanelNavigator::removeSelectedLibrary()
{
    if (!isMutable(m_selectedLibrary))
        return;
    // The local pointer keeps the library alive after the member is cleared. Clearing first means
    // that code run by the manager's change no longer finds the removed library selected.
    const LibraryPtr library = m_selectedLibrary;
    m_selectedLibrary = nullptr;
    if (m_removeButon)
        m_removeButon->setEnabled(false);
    manager().removeCustomLibrary(library, true);
}

// Returns true when the library ends up with the given name, which includes an unchanged one.
// Refusals after the selection test also beep.
bool QLPLibraryPanelNavigator::renameSelectedLibrary(const QString& text)
{
    if (!m_selectedLibrary)
        return false;
    const LibraryPtr library = m_selectedLibrary;
    // Compared before validation, so ending an edit without a change neither beeps nor calls the
    // manager.
    if (text == displayName(*library))
        return true;
    if (!IsPlainComponent(text)) {
        AppKitServices::beeper().beep();
        return false;
    }
    // Only the last component changes: "New" typed for "/L/Old.brooklibrary" gives
    // "/L/New.brooklibrary". The extension is put back because the displayed name leaves it out.
    QString newPath = QDir(FolderOf(library->path())).filePath(text);
    const QString extension = LibraryFiles::pathExtension(library->path());
    if (!extension.isEmpty())
        newPath += QLatin1Char('.') + extension;
    if (!manager().renameLibrary(library, newPath)) {
        AppKitServices::beeper().beep();
        return false;
    }
    return true;
}

// --- Drops on a library's row

QLPLibraryPanelNavigator::LibraryPtr QLPLibraryPanelNavigator::libraryAt(QPoint outlinePoint) const
{
    if (!m_outline)
        return nullptr;
    // The point is in viewport coordinates, which indexAt expects; the drop target is attached to
    // the viewport for the same reason.
    const QModelIndex index = m_outline->indexAt(outlinePoint);
    if (!index.isValid())
        return nullptr;
    const Entry entry = m_model->entry(index);
    const LibraryPtr* library = std::get_if<LibraryPtr>(&entry);
    return library ? *library : nullptr;
}

unsigned QLPLibraryPanelNavigator::draggingEntered(DraggingInfo& info)
{
    return draggingUpdated(info);
}

unsigned QLPLibraryPanelNavigator::draggingUpdated(DraggingInfo& info)
{
    // Decided anew for each position, so the offered operation changes as the drag moves between
    // rows. Empty space, categories and immutable libraries give none.
    return isMutable(libraryAt(info.draggingLocation().toPoint())) ? DragOperationCopy
                                                                   : DragOperationNone;
}

// Checks the row again and does not depend on the last draggingUpdated. It returns true only after
// the item has been read and inserted.
bool QLPLibraryPanelNavigator::performDragOperation(DraggingInfo& info)
{
    const LibraryPtr library = libraryAt(info.draggingLocation().toPoint());
    if (!isMutable(library))
        return false;
    auto item = BrookLibraryItem::readFromPasteboard(info.draggingPasteboard());
    if (!item)
        return false;
    if (!library->insertItem(item))
        return false;
    // The library the item went to shows, with its new tile.
    const QModelIndex row = m_model->indexOf(Entry(library));
    // Making the row current also selects it, which leads through outlineSelectionDidChange to the
    // browser.
    if (row.isValid() && m_outline)
        m_outline->setCurrentIndex(row);
    return true;
}

// --- The view

QWidget* QLPLibraryPanelNavigator::view()
{
    // Built once. The navigator keeps ownership even when a layout or splitter parents the widget,
    // so such a parent must release it before being destroyed.
    if (m_view)
        return m_view.get();
    m_view = std::make_unique<QWidget>();
    m_view->setObjectName(QStringLiteral("navigatorView"));
    auto* layout = new QVBoxLayout(m_view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* outline = new QLLibraryNavigatorOutline(m_view.get());
    outline->setObjectName(QStringLiteral("outline"));
    outline->setHeaderHidden(true);
    // Switches off the tree's own root arrows; the row delegate draws the button for categories.
    outline->setRootIsDecorated(false);
    // Categories open and close from their own button.
    outline->setExpandsOnDoubleClick(false);
    outline->setIndentation(12);
    outline->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts from the edit key or from beginRenamingSelectedLibrary, so a click or double
    // click only selects.
    outline->setEditTriggers(QAbstractItemView::EditKeyPressed);
    outline->setItemDelegate(new QLLibraryCategoryRowView(outline));
    outline->setModel(m_model.get());
    // Connected after setModel, because setModel installs a new selection model and a connection
    // to the earlier one would be lost.
    connect(outline->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { outlineSelectionDidChange(); });
    layout->addWidget(outline, 1);
    m_outline = outline;
    // Library items dropped on a library's row go into that library.
    auto* drops = new DragDropTarget(outline->viewport(), this);
    drops->registerForDraggedTypes({PasteboardTypes::libraryItem()});

    auto* bar = new QHBoxLayout();
    auto* action = new QPushButton(QStringLiteral("+"), m_view.get());
    action->setObjectName(QStringLiteral("actionControl"));
    action->setToolTip(tr("Library actions"));
    connect(action, &QPushButton::clicked, this, [this] { onSelectAction(); });
    auto* remove = new QPushButton(QStringLiteral("\u2212"), m_view.get());
    remove->setObjectName(QStringLiteral("removeButon"));
    remove->setToolTip(tr("Remove Library"));
    remove->setEnabled(false);
    connect(remove, &QPushButton::clicked, this, [this] { onRemoveLibrary(); });
    bar->addWidget(action);
    bar->addWidget(remove);
    bar->addStretch(1);
    layout->addLayout(bar);
    m_actionControl = action;
    m_removeButon = remove;

    auto* menu = new QMenu(m_view.get());
    menu->setObjectName(QStringLiteral("actionMenu"));
    menu->addAction(tr("New Library…"), this, [this] { onCreateLibrary(); })
        ->setObjectName(QStringLiteral("onCreateLibrary:"));
    menu->addAction(tr("Add Libraries…"), this, [this] { onOpenLibrary(); })
        ->setObjectName(QStringLiteral("onOpenLibrary:"));
    QAction* rename = menu->addAction(tr("Rename Library"), this, [this] { onRenameLibrary(); });
    rename->setObjectName(QStringLiteral("onRenameLibrary:"));
    QAction* removeItem
        = menu->addAction(tr("Remove Library"), this, [this] { onRemoveLibrary(); });
    removeItem->setObjectName(QStringLiteral("onRemoveLibrary:"));
    // The selection can change between openings, so the enabled states are worked out each time
    // the menu is about to show.
    connect(menu, &QMenu::aboutToShow, this, [this, rename, removeItem] {
        rename->setEnabled(validateRenameLibrary());
        removeItem->setEnabled(isMutable(m_selectedLibrary));
    });
    m_actionMenu = menu;
    // Called once the outline exists, so that the rows loaded there can be expanded.
    viewDidLoad();
    return m_view.get();
}

void QLPLibraryPanelNavigator::viewDidLoad()
{
    // The groups are filled without a reset here, so a second run would list the libraries twice.
    if (m_loaded)
        return;
    m_loaded = true;
    m_model->beginRebuild();
    for (const LibraryPtr& library : customLibraries(manager().sortedBrookLibraries()))
        customGroup()->libraries.push_back(library);
    reloadPreinstalledGroup(manager(), false);
    m_model->endRebuild();
    // Expansion has to wait until endRebuild, when the outline can see the new rows.
    if (m_outline)
        m_outline->expandAll();
}

void QLPLibraryPanelNavigator::viewWillAppear()
{
    // Show events can repeat; the flag keeps the observers from being registered twice, which
    // would run each rebuild twice.
    if (m_observing)
        return;
    m_observing = true;
    PlatformNotificationCenter& center = AppKitServices::notificationCenter();
    // Registered without a particular sender. The handlers check the notification's object
    // themselves, since it is the manager for two of them and a library for the third.
    center.addObserver(this, QLLibrary::numberOfCustomLibrariesDidChangeNotification(), nullptr,
        [this](const PlatformNotification& n) { numberOfCustomLibrariesDidChange(n); });
    center.addObserver(this, QLLibrary::staticStorageDidChangeNotification(), nullptr,
        [this](const PlatformNotification& n) { staticStorageDidChange(n); });
    center.addObserver(this, QLLibrary::brookLibraryFileDidChangeNotification(), nullptr,
        [this](const PlatformNotification& n) { libraryFileDidChange(n); });
}

void QLPLibraryPanelNavigator::viewDidAppear()
{
    // The stored selection is restored once, on the first appearance that needs it. Later ones
    // keep the selection the outline still has.
    if (!m_needsRestoreSelection)
        return;
    restoreLastViewedSelection();
    if (m_outline)
        m_outline->setFocus(Qt::OtherFocusReason);
    m_needsRestoreSelection = false;
}

void QLPLibraryPanelNavigator::viewWillDisappear()
{
    if (!m_observing)
        return;
    m_observing = false;
    AppKitServices::notificationCenter().removeObserver(this);
}

void QLPLibraryPanelNavigator::numberOfCustomLibrariesDidChange(
    const PlatformNotification& notification)
{
    // Another manager's notifications arrive here too and must not rebuild this tree.
    if (notification.object != &manager())
        return;
    rebuildKeepingSelection([this] { reloadCustomGroup(manager(), true); });
}

void QLPLibraryPanelNavigator::staticStorageDidChange(const PlatformNotification& notification)
{
    if (notification.object != &manager())
        return;
    // Only the pre-installed group is refilled; the custom rows keep their packages and only move
    // as a block with the headers.
    rebuildKeepingSelection([this] { reloadPreinstalledGroup(manager(), true); });
}

QLPLibraryPanelNavigator::LibraryPtr QLPLibraryPanelNavigator::libraryForNotification(
    const void* object) const
{
    // The object is a bare address and is only compared, never dereferenced, so an unknown one is
    // harmless and gives null.
    for (const LibraryPtr& library : manager().sortedBrookLibraries()) {
        if (library.get() == object)
            return library;
    }
    for (const LibraryPtr& library :
        m_customGroup ? m_customGroup->libraries : std::vector<LibraryPtr>()) {
        if (library.get() == object)
            return library;
    }
    return nullptr;
}

void QLPLibraryPanelNavigator::libraryFileDidChange(const PlatformNotification& notification)
{
    const LibraryPtr library = libraryForNotification(notification.object);
    // Changes to pre-installed libraries are left to staticStorageDidChange.
    if (!library || !manager().isCustomLibraryURL(QUrl::fromLocalFile(library->path())))
        return;
    rebuildKeepingSelection([this] { reloadCustomGroup(manager(), true); });
}

void QLPLibraryPanelNavigator::onCreateLibrary()
{
    runNewLibraryPanel();
}

void QLPLibraryPanelNavigator::onOpenLibrary()
{
    runAddLibrariesPanel();
}

// Asks for a name and creates the library when the sheet ends. A cancelled sheet changes nothing.
void QLPLibraryPanelNavigator::runNewLibraryPanel()
{
    SavePanelOptions options;
    options.title = tr("New Library");
    options.prompt = tr("Create");
    options.extensionHidden = true;
    options.allowedFileTypes = {kExtension};
    options.fileTypesName = tr("Libraries");
    QWidget* window = m_view ? m_view->window() : nullptr;
    AppKitServices::fileChooser().beginSaveSheet(
        options, window, [this](const std::optional<QUrl>& chosen) {
            if (!chosen || chosen->isEmpty())
                return;
            QUrl url = *chosen;
            // "/a/New" becomes "/a/New.brooklibrary". A name that already has the extension was
            // confirmed by the panel and skips the second question.
            if (LibraryFiles::pathExtension(url.toLocalFile()) != kExtension) {
                url = QUrl::fromLocalFile(url.toLocalFile() + QLatin1Char('.') + kExtension);
                // The panel confirmed the name it was given; the final one needs its own.
                if (QFileInfo::exists(url.toLocalFile())) {
                    Alert alert;
                    alert.messageText = tr("\"%1\" already exists. Do you want to replace it?")
                                            .arg(QFileInfo(url.toLocalFile()).fileName());
                    alert.buttons = {tr("Replace"), tr("Cancel")};
                    if (AppKitServices::alerts().runModal(alert).response
                        != AlertResponse::FirstButton)
                        return;
                }
            }
            // By now any replacement has been confirmed; createLibrary deletes an existing item
            // without asking.
            createLibrary(url);
        });
}

// Folders that already supply the pre-installed libraries are refused, so the same library is not
// added as a custom one too. URLs that are not local files are left enabled.
bool QLPLibraryPanelNavigator::shouldEnableURL(const QUrl& url) const
{
    if (!url.isLocalFile())
        return true;
    const QString path = url.toLocalFile();
    return !path.startsWith(manager().userPath()) && !path.startsWith(manager().computerPath())
        && !manager().isBundledPath(path);
}

void QLPLibraryPanelNavigator::runAddLibrariesPanel()
{
    OpenPanelOptions options;
    options.canChooseFiles = true;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = true;
    // Opening accepts the full set of package extensions, while a new library is always given the
    // one in kExtension.
    options.allowedFileTypes = QLLibrary::libraryPackageExtensions().values();
    options.fileTypesName = tr("Libraries");
    options.shouldEnableURL = [this](const QUrl& url) { return shouldEnableURL(url); };
    QWidget* window = m_view ? m_view->window() : nullptr;
    AppKitServices::fileChooser().beginOpenSheet(options, window, [this](const QList<QUrl>& urls) {
        if (urls.isEmpty())
            return;
        std::vector<QUrl> chosen;
        for (const QUrl& url : urls) {
            // What the panel should not have offered is not taken either.
            if (shouldEnableURL(url))
                chosen.push_back(url);
        }
        // If nothing is left after the filter, the manager is not called with an empty list.
        if (!chosen.empty())
            addLibraries(chosen);
    });
}

// Opens the editor in the selected library's row. The typed text comes back through the model's
// setData, which calls renameSelectedLibrary.
void QLPLibraryPanelNavigator::beginRenamingSelectedLibrary()
{
    if (!isMutable(m_selectedLibrary) || !m_outline)
        return;
    const QModelIndex index = m_model->indexOf(Entry(m_selectedLibrary));
    if (!index.isValid())
        return;
    // Scrolled into view first, so that the editor opens on a visible row.
    m_outline->scrollTo(index);
    if (m_outline->window())
        m_outline->edit(index);
}

void QLPLibraryPanelNavigator::popUpActionMenu()
{
    // A menu needs a visible window to be placed in, so calling this while the panel is hidden
    // only beeps.
    if (!m_actionMenu || !m_actionControl || !m_view || !m_view->window()
        || !m_view->window()->isVisible()) {
        AppKitServices::beeper().beep();
        return;
    }
    m_actionMenu->popup(m_actionControl->mapToGlobal(m_actionControl->rect().center()));
}
