/*
 * Builds a column of collapsible palettes once, in the constructor, and afterwards passes each
 * change of a section's state through applyExpanded, which updates the section's record, its
 * content, its header and the stored list of closed palettes together. Header clicks, the expand
 * and collapse calls and restoring all end there. Palette controllers come from the manager and
 * are kept as child controllers, so asking for the same identifier again finds the same one. Menu
 * validation only reads the recorded state.
 */
#include "ui/panels/QLLeftPanelViewController.h"

#include "app/view/DocumentWindowServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/UserInterfaceItem.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/panels/QLPPalettesManager.h"
#include "ui/panels/QLPToolsViewController.h"
#include "ui/panels/QLToolsDisclosureRowView.h"

#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace {

constexpr int kLeftSide = 0;

// The window side's manager, else the shared one.
QLPPalettesManager& Manager()
{
    // The cast gives null both when no manager is set and when the one set is of another type, so
    // either case falls back to the shared manager.
    if (auto* manager = dynamic_cast<QLPPalettesManager*>(DocumentPalettesManager::shared()))
        return *manager;
    return QLPPalettesManager::shared();
}

} // namespace

QLLeftPanelViewController::QLLeftPanelViewController(QObject* parent)
    : ViewController(parent)
{
    auto* scroll = new QScrollArea();
    scroll->setObjectName(QStringLiteral("leftPanelView"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Clicks on the palettes leave the keyboard with the drawing.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The outline follows the viewport's width. With the horizontal bar off, content that can't
    // shrink that far is cut off rather than scrolled.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_outline = new QWidget();
    m_outline->setObjectName(QStringLiteral("outline"));
    m_rows = new QVBoxLayout(m_outline);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    scroll->setWidget(m_outline);
    setView(scroll);
    // Needs m_rows to exist, and runs once only: a second call would append the sections again
    // below the stretch.
    reloadData();
}

void QLLeftPanelViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* dataSource)
{
    m_context = dataSource;
}

QStringList QLLeftPanelViewController::sectionIdentifiers() const
{
    return Manager().paletteIdentifiers(kLeftSide);
}

// The child list serves as the cache, searched by the identifier each controller reports. A failed
// creation isn't remembered, so the next call asks the manager again.
ViewController* QLLeftPanelViewController::paletteController(const QString& identifier)
{
    for (ViewController* child : childViewControllers())
        if (child->identifier() == identifier)
            return child;
    ViewController* made = Manager().instantiatePaletteViewController(identifier);
    if (!made)
        return nullptr;
    addChildViewController(made);
    if (m_context)
        if (auto* holder = dynamic_cast<QLPGlobalContextDataSourceHolder*>(made))
            holder->setGlobalContextDataSource(m_context);
    return made;
}

QLToolsDisclosureRowView* QLLeftPanelViewController::headerRow(const QString& identifier) const
{
    return m_sections.value(identifier).header;
}

// A palette without a controller still gets a header, with an empty title and no content, so there
// is a section for each identifier.
void QLLeftPanelViewController::reloadData()
{
    for (const QString& identifier : sectionIdentifiers()) {
        ViewController* palette = paletteController(identifier);
        QWidget* content = palette ? palette->view() : nullptr;
        const QString title = content ? content->windowTitle() : QString();
        auto* header = new QLToolsDisclosureRowView(title);
        header->setProperty("paletteIdentifier", identifier);
        m_rows->addWidget(header);
        if (content)
            m_rows->addWidget(content);
        // The identifier is captured by value because the loop's reference is gone by the time of
        // a click. The state is read at the click, so the toggle stays right after a restore or
        // expandAllSections.
        connect(header, &QLToolsDisclosureRowView::disclosureClicked, this, [this, identifier] {
            setSectionExpanded(identifier, !isSectionExpanded(identifier));
        });
        m_sections.insert(identifier, Section {header, content, true});
    }
    // Takes up the spare height, so the sections stay packed at the top when some are collapsed.
    m_rows->addStretch(1);
}

bool QLLeftPanelViewController::isSectionExpanded(const QString& identifier) const
{
    auto it = m_sections.constFind(identifier);
    return it != m_sections.constEnd() && it->expanded;
}

// An unknown identifier returns early and so never reaches the closed list. The QPointers turn
// null if a widget is deleted elsewhere; the state is still recorded then.
void QLLeftPanelViewController::applyExpanded(const QString& identifier, bool expanded)
{
    auto it = m_sections.find(identifier);
    if (it == m_sections.end())
        return;
    it->expanded = expanded;
    if (it->content)
        it->content->setVisible(expanded);
    if (it->header)
        it->header->setExpanded(expanded);
    updateClosedPalettes(identifier, expanded);
}

void QLLeftPanelViewController::expandSection(const QString& identifier)
{
    applyExpanded(identifier, true);
}

void QLLeftPanelViewController::collapseSection(const QString& identifier)
{
    applyExpanded(identifier, false);
}

void QLLeftPanelViewController::updateClosedPalettes(const QString& identifier, bool isOpen)
{
    Manager().updateClosedPalettes(identifier, isOpen);
}

void QLLeftPanelViewController::restoreExpandedSections()
{
    // Held in a local set because applying a section writes to the closed list while the loop is
    // still running.
    const QSet<QString> closed = QLPPalettesManager::closedPalettes();
    for (const QString& identifier : sectionIdentifiers()) {
        if (closed.contains(identifier))
            collapseSection(identifier);
        else
            expandSection(identifier);
    }
}

void QLLeftPanelViewController::saveExpandedSections()
{
    // isSectionExpanded answers false for an identifier without a section, so without this test
    // such a palette would be recorded as closed.
    for (const QString& identifier : sectionIdentifiers())
        if (m_sections.contains(identifier))
            updateClosedPalettes(identifier, isSectionExpanded(identifier));
}

void QLLeftPanelViewController::expandAllSections()
{
    for (const QString& identifier : sectionIdentifiers())
        expandSection(identifier);
}

void QLLeftPanelViewController::setSectionExpanded(const QString& identifier, bool expanded)
{
    applyExpanded(identifier, expanded);
}

bool QLLeftPanelViewController::validateMenuItem(UserInterfaceItem& item)
{
    // Cleared first, so an item rejected below doesn't keep an old check mark.
    item.setState(ControlState::Off);
    const QString identifier = item.identifier();
    if (!m_outline || identifier.isEmpty())
        return false;
    if (!sectionIdentifiers().contains(identifier))
        return false;
    item.setState(isSectionExpanded(identifier) ? ControlState::On : ControlState::Off);
    return true;
}

std::optional<bool> QLLeftPanelViewController::validatePanelMenuItem(UserInterfaceItem& item)
{
    return validateMenuItem(item);
}

void RegisterLeftPanel()
{
    // The panel's constructor already asks the manager for its palettes, so their registration
    // comes before the panel can be made.
    RegisterToolsPalettes();
    ControllerRegistry::shared().registerFactory(
        QString::fromLatin1(kLeftPanelControllerIdentifier),
        [] { return static_cast<ViewController*>(new QLLeftPanelViewController()); });
}
