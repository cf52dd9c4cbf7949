/*
 * Builds a row of tab buttons above a stack of pages and keeps the two on the same index. The
 * constructor makes one button and one page per identifier, so a position in tabIdentifiers() is
 * at once the button, the page and the tab constant. A click reaches selectWithTag, which copies
 * the control's index to the stack; showSwatches and selectFirstTab set the control first and then
 * the stack. Setting a context moves the notification observer to that context's document.
 */
#include "ui/panels/QLPTabHolderViewController.h"

#include "app/view/QLDocument.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/foundation/Bundle.h"
#include "ui/controls/QLPSegmentedView.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kEditColorNotification = QStringLiteral("EditColorNotification");

} // namespace

QLPTabViewController::QLPTabViewController(QObject* parent)
    : ViewController(parent)
    , m_stack(new QStackedWidget())
{
    m_stack->setObjectName(QStringLiteral("tabView"));
    setView(m_stack);
}

void QLPTabViewController::addTabViewItem(ViewController* controller)
{
    QWidget* page = nullptr;
    if (controller) {
        addChildViewController(controller);
        page = controller->view();
    }
    // Covers both a null controller and one without a view. Some page has to be added either way,
    // or the later tabs would move down one index and no longer match their buttons.
    if (!page) {
        page = new QWidget();
        page->setObjectName(QStringLiteral("emptyTab"));
    }
    m_stack->addWidget(page);
    // Null controllers are recorded too, which keeps m_items in step with the pages of the stack.
    m_items << controller;
}

int QLPTabViewController::tabViewItemCount() const
{
    return int(m_items.size());
}

ViewController* QLPTabViewController::tabViewItemController(int index) const
{
    // The list holds QPointers, so a controller deleted elsewhere reads as null here instead of
    // dangling.
    return index >= 0 && index < m_items.size() ? m_items.at(index).data() : nullptr;
}

QWidget* QLPTabViewController::tabViewItemView(int index) const
{
    return m_stack->widget(index);
}

void QLPTabViewController::selectTabViewItemAtIndex(int index)
{
    if (index >= 0 && index < m_stack->count())
        m_stack->setCurrentIndex(index);
}

int QLPTabViewController::selectedTabViewItemIndex() const
{
    return m_stack->currentIndex();
}

QLPTabHolderViewController::QLPTabHolderViewController(QObject* parent)
    : ViewController(parent)
{
    auto* root = new QWidget();
    root->setObjectName(QStringLiteral("rightPanel"));
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_segmentedView = new QLPSegmentedView(root);
    m_segmentedView->setObjectName(QStringLiteral("segmentedView"));
    auto* buttons = new QHBoxLayout(m_segmentedView);
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->setSpacing(0);
    for (const QString& identifier : tabIdentifiers()) {
        auto* button = new QToolButton(m_segmentedView);
        button->setObjectName(identifier + QStringLiteral("TabButton"));
        button->setText(Bundle::mainBundle().localizedString(identifier));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(button);
    }
    m_segmentedView->awakeFromNib();
    m_segmentedView->setAction([this](QLPSegmentedView* sender) { selectWithTag(sender); });
    layout->addWidget(m_segmentedView);

    // The tab view and its pages.
    m_tabController = new QLPTabViewController();
    addChildViewController(m_tabController);
    for (const QString& identifier : tabIdentifiers()) {
        std::unique_ptr<ViewController> content
            = ControllerRegistry::shared().make<ViewController>(identifier);
        if (content)
            content->setIdentifier(identifier);
        // release() passes the controller on to the tab view. For an identifier with no factory it
        // yields null, and the page stays empty.
        m_tabController->addTabViewItem(content.release());
    }
    layout->addWidget(m_tabController->view(), 1);
    setView(root);
    // Control and stack are both set explicitly, so the highlighted button and the visible page
    // agree from the start.
    m_segmentedView->setSelectedIndex(kPropertiesTab);
    m_tabController->selectTabViewItemAtIndex(kPropertiesTab);
}

QLPTabHolderViewController::~QLPTabHolderViewController()
{
    // The observer's callback captures this, so it must be gone before the object is.
    AppKitServices::notificationCenter().removeObserver(this);
}

const QStringList& QLPTabHolderViewController::tabIdentifiers()
{
    // The order is tied to kPropertiesTab, kLayersTab and kSwatchesTab (0, 1, 2): reordering the
    // list means changing the constants with it.
    static const QStringList identifiers {
        QStringLiteral("Properties"), QStringLiteral("Layers"), QStringLiteral("Swatches")};
    return identifiers;
}

void QLPTabHolderViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* dataSource)
{
    PlatformNotificationCenter& center = AppKitServices::notificationCenter();
    // Done before the document check, so a null context or one without a document also ends the
    // observation of the previous document.
    center.removeObserver(this);
    m_context = dataSource;
    QLDocument* document = m_context ? m_context->document() : nullptr;
    if (!document)
        return;
    center.addObserver(this, kEditColorNotification, document,
        [this](const PlatformNotification&) { showSwatches(); });
}

void QLPTabHolderViewController::showSwatches()
{
    m_segmentedView->setSelectedIndex(kSwatchesTab);
    m_tabController->selectTabViewItemAtIndex(m_segmentedView->selectedIndex());
}

void QLPTabHolderViewController::selectWithTag(QLPSegmentedView* sender)
{
    if (sender)
        m_tabController->selectTabViewItemAtIndex(sender->selectedIndex());
}

void QLPTabHolderViewController::selectFirstTab()
{
    m_segmentedView->setSelectedIndex(kPropertiesTab);
    selectWithTag(m_segmentedView);
}

QString QLPTabHolderViewController::selectedTabIdentifier() const
{
    const int index = m_tabController->selectedTabViewItemIndex();
    // currentIndex() is -1 for an empty stack, which gives an empty string here.
    return index >= 0 && index < tabIdentifiers().size() ? tabIdentifiers().at(index) : QString();
}

void RegisterRightPanel()
{
    ControllerRegistry::shared().registerFactory(
        QString::fromLatin1(kRightPanelControllerIdentifier),
        [] { return static_cast<ViewController*>(new QLPTabHolderViewController()); });
}
