#pragma once

#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "engine/core/QLPCocoaNotificationObserver.h"
#include "platform/appkit/Responder.h"
#include "platform/appkit/ViewController.h"

#include <QPointer>

#include <memory>

class ActionSender;
class QLCDocumentScreenView;
class QLDocument;
class QLPDocumentGlobalContextDataSource;
class QLPGuideManager;
class QLPObjCNotificationObserver;
class DocumentToolsController;
class StdFrame;
class Layer;
class CDocument;

// The left panel's container in the window's split view.
class QLPLeftPanelContainerViewController : public ViewController {
    Q_OBJECT

public:
    using ViewController::ViewController;
};

// The drawing area of one document window: the top tool-options bar over the scroll view
// with its rulers and the drawing view, the right panel along its right edge. It attaches the
// engine's screen view to the drawing view, owns the window's tools controller, guide manager
// and engine observer, hands the panels the window's global context and answers the window's
// commands (in the chain after the drawing view and its tool).
class QLPDocumentViewController : public ViewController,
                                  public Responder,
                                  public QLPCocoaNotificationObserver {
    Q_OBJECT

public:
    static constexpr double kAnimationDuration = 0.3;
    static constexpr int QLPRightPanelViewWidth = 275;

    explicit QLPDocumentViewController(QObject* parent = nullptr);
    ~QLPDocumentViewController() override;

    // --- Outlets (objectName of each view)

    QLDocumentScreenView* documentView() const { return m_documentView.data(); }
    QLDocumentScrollView* scrollView() const { return m_scrollView.data(); }
    QWidget* rightPanelView() const { return m_rightPanelView.data(); }
    QWidget* topToolOptionsView() const { return m_topToolOptionsView.data(); }
    QWidget* topToolOptionsSeparatorView() const { return m_separatorView.data(); }
    ViewController* leftPanelViewController() const { return m_leftPanel.data(); }
    ViewController* rightPanelViewController() const { return m_rightPanel.data(); }

    QLDocument* document() const;
    void setDocument(QLDocument* document);
    // The drawing view's engine view and its frame; none before a screen view is attached.
    QLCDocumentScreenView* engineView() const;
    StdFrame* frame() const;
    CDocument* engineDocument() const;
    Layer* activeLayer() const;

    // None when no factory is installed.
    DocumentToolsController* toolsController();
    QLPGuideManager* guideManager();
    QLPDocumentGlobalContextDataSource* globalContextDataSource() const
    {
        return m_globalContext.get();
    }
    bool scrollToDocumentArea() const { return m_scrollToDocumentArea; }

    // --- Lifecycle

    void attachScreenView(std::unique_ptr<QLCDocumentScreenView> screenView, bool refresh,
        bool reopened);
    void setUpForDocument();
    void detachFromDocument();
    void connectRulers();
    // The first appearance: scrolls to the document area (or to the saved position) once.
    void viewDidAppear();
    // Keeps the visible origin in the frame, which the file stores.
    void noteScrollPosition();

    // Hands the data source (or none) to each controller and, depth first, its children.
    static void distributeGlobalContextDataSource(
        QLPDocumentGlobalContextDataSource* dataSource, const QList<ViewController*>& to);

    // --- Panels

    ViewController* leftPanelContainer() const;
    // The left pane of the parent split view, or none.
    QWidget* leftSplitViewItem() const;
    bool isLeftPanelVisible() const;
    void showPanels(bool animated);
    void removePanels(bool animated);

    // --- Main window

    void windowDidBecomeMain(QWidget* window);
    void windowDidResignMain(QWidget* window);

    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override;

    std::optional<bool> validateMenuItem(UserInterfaceItem& item) override;
    std::optional<bool> validateToolbarItem(UserInterfaceItem& item) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildView();
    void installGlobalContext();
    void subscribeToDocument();
    void rebuildGuides();
    void addCommands();
    void forward(const char* selector, const std::function<void(QLCDocumentScreenView&)>& run);
    int currentToolId() const;
    bool isWindowMain() const;

    QPointer<QLDocumentScreenView> m_documentView;
    QPointer<QLDocumentScrollView> m_scrollView;
    QPointer<QWidget> m_rightPanelView;
    QPointer<QWidget> m_topToolOptionsView;
    QPointer<QWidget> m_separatorView;
    QPointer<ViewController> m_leftPanel;
    QPointer<ViewController> m_rightPanel;
    QPointer<QLDocument> m_document;
    std::unique_ptr<QLPDocumentGlobalContextDataSource> m_globalContext;
    std::unique_ptr<DocumentToolsController> m_toolsController;
    std::unique_ptr<QLPGuideManager> m_guideManager;
    std::unique_ptr<QLPObjCNotificationObserver> m_observer;
    std::shared_ptr<QLCDocumentScreenView> m_screenView;
    bool m_scrollToDocumentArea = false;
    bool m_observingBecomeMain = true;
};
