#pragma once

#include "app/view/PanelFactories.h"
#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "platform/appkit/ViewController.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLToolsDisclosureRowView;
class QVBoxLayout;

// The strip at the left of a document window: one collapsible section per left palette
// ("Drafting Tools", "Dimension Tools"), each a header row and the palette's view. The
// collapsed sections are kept in the user default "Closed Palettes"; no row can be selected.
class QLLeftPanelViewController : public ViewController,
                                  public QLPGlobalContextDataSourceHolder,
                                  public QLSidePanel {
    Q_OBJECT

public:
    explicit QLLeftPanelViewController(QObject* parent = nullptr);

    QLPDocumentGlobalContextDataSource* globalContextDataSource() const { return m_context; }
    // Stored for the palettes made from now on.
    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* dataSource) override;

    QWidget* outline() const { return m_outline; }
    // The left palette identifiers, in section order.
    QStringList sectionIdentifiers() const;
    // The section's palette controller, made on first use; none when none is registered.
    ViewController* paletteController(const QString& identifier);
    QLToolsDisclosureRowView* headerRow(const QString& identifier) const;

    bool isSectionExpanded(const QString& identifier) const;
    // Records the change in "Closed Palettes".
    void expandSection(const QString& identifier);
    void collapseSection(const QString& identifier);

    void restoreExpandedSections() override;
    void saveExpandedSections() override;
    void expandAllSections() override;
    void setSectionExpanded(const QString& identifier, bool expanded) override;
    std::optional<bool> validatePanelMenuItem(UserInterfaceItem& item) override;
    bool validateMenuItem(UserInterfaceItem& item);

private:
    struct Section {
        QPointer<QLToolsDisclosureRowView> header;
        QPointer<QWidget> content;
        bool expanded = true;
    };

    void reloadData();
    void applyExpanded(const QString& identifier, bool expanded);
    static void updateClosedPalettes(const QString& identifier, bool isOpen);

    QLPDocumentGlobalContextDataSource* m_context = nullptr;
    QWidget* m_outline = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QHash<QString, Section> m_sections;
};

// Registers the left panel under "Left Panel Controller" and the tools palettes under their
// palette identifiers.
void RegisterLeftPanel();
