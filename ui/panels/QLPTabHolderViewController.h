#pragma once

#include "app/view/PanelFactories.h"
#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "platform/appkit/ViewController.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLPSegmentedView;
class QStackedWidget;

// The tab view of the right panel: one page per tab, each page's controller its child.
class QLPTabViewController : public ViewController {
    Q_OBJECT

public:
    explicit QLPTabViewController(QObject* parent = nullptr);

    // Takes the controller; a null controller gives an empty page.
    void addTabViewItem(ViewController* controller);
    int tabViewItemCount() const;
    ViewController* tabViewItemController(int index) const;
    QWidget* tabViewItemView(int index) const;
    // An index without a page changes nothing.
    void selectTabViewItemAtIndex(int index);
    int selectedTabViewItemIndex() const;

private:
    QStackedWidget* m_stack;
    QList<QPointer<ViewController>> m_items;
};

// The right panel of a document window: the properties, layers and swatches palettes as tabs,
// switched by a segmented control. Each tab's content is made from the controller registry
// under its palette identifier; a tab whose palette is not registered stays empty. An
// "EditColorNotification" of this window's document brings the swatches forward.
class QLPTabHolderViewController : public ViewController,
                                   public QLPGlobalContextDataSourceHolder,
                                   public QLSidePanel {
    Q_OBJECT

public:
    static constexpr int kPropertiesTab = 0;
    static constexpr int kLayersTab = 1;
    static constexpr int kSwatchesTab = 2;

    explicit QLPTabHolderViewController(QObject* parent = nullptr);
    ~QLPTabHolderViewController() override;

    // "Properties", "Layers", "Swatches": the right side's palettes, in tab order.
    static const QStringList& tabIdentifiers();

    QLPSegmentedView* segmentedView() const { return m_segmentedView; }
    QLPTabViewController* tabController() const { return m_tabController; }
    QLPDocumentGlobalContextDataSource* globalContextDataSource() const { return m_context; }
    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* dataSource) override;

    void showSwatches();
    void selectWithTag(QLPSegmentedView* sender);

    void selectFirstTab() override;
    QString selectedTabIdentifier() const override;

private:
    QLPSegmentedView* m_segmentedView = nullptr;
    QLPTabViewController* m_tabController = nullptr;
    QLPDocumentGlobalContextDataSource* m_context = nullptr;
};

// Registers the right panel under "Right Panel Controller".
void RegisterRightPanel();
