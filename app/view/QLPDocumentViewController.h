#pragma once

#include "app/view/QLCursorPositionViewController.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLPGuideManager.h"
#include "app/view/QLRulerView.h"
#include "app/view/QLToolsPropertiesContainerViewController.h"
#include "engine/core/QLPCocoaNotificationObserver.h"
#include "platform/appkit/Responder.h"
#include "platform/appkit/ViewController.h"

#include <QPointer>
#include <QVariantAnimation>

#include <functional>
#include <memory>

class ActionSender;
class QLCDocumentScreenView;
class QLDocument;
class QLPDocumentGlobalContextDataSource;
class QLPGuideManager;
class QLPObjCNotificationObserver;
class QLDocumentDialog;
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
                                  public QLPCocoaNotificationObserver,
                                  public QLGuideManagerDelegate,
                                  public QLRulerDelegate,
                                  public QLPanelContainerDelegate {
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
    // Made on first use once the scroll view and the frame exist.
    QLPGuideManager* guideManager();
    QLDocument* guideManagerDocument() override { return document(); }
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

    // --- Rulers and the cursor read-out

    double originOffsetFor(QLRulerView* ruler) override;
    double rulerViewAllowedOffsetFor(QLRulerView* ruler, double proposed) override;
    void rulerViewDidChangeOriginOffset(QLRulerView* ruler, double offset) override;
    bool rulerViewDidReceiveTrackingEvent(QLRulerView* ruler, const ToolEvent& event) override;
    void onRulers();
    void setStandardRulers(bool standard);
    void showHideCursorPosition();
    // The read-out follows the frame's show-cursor flag.
    void syncCursorPositionView();
    // A tool's mouse point in the drawing view's coordinates.
    void toolDidChangeMouseLPoint(QPointF point);
    QLCursorPositionViewController* cursorPositionViewController() const
    {
        return m_cursorPosition.data();
    }

    // --- Document dialogs (answers applied here where the dialog does not apply them)

    void doRotateOptions();
    void onDrawingSize();
    void interfaceColors();
    void expandContract();
    void moveSelection();
    void setCustomAngleSnap();
    void onImportImage();

    // --- Panels

    ViewController* leftPanelContainer() const;
    // The left pane of the parent split view, or none.
    QWidget* leftSplitViewItem() const;
    bool isLeftPanelVisible() const;
    // The right panel shows exactly when its trailing constant is 0 (else -275).
    bool isRightPanelVisible() const;
    int rightPaletteTrailingConstant() const { return m_rightPaletteTrailingConstant; }
    void showPanels(bool animated);
    void removePanels(bool animated);
    // Side 0 the left panel, 2 the right one.
    void setPanel(int side, bool visible, bool animated);
    void showHideLeftPalettes();
    void showHideRightPalettes();
    void showHidePalettes();
    void displayAllPalettes();
    void onSwitchPalettes();
    void palettesDisplayDidChange(const void* object);
    void onTogglePalette(const ActionSender& sender);
    // The tool-options bar slides in over the top of the scroll view while the current tool
    // has options; the scroll view's header strip makes room for it.
    void setTopToolOptionsVisible(bool visible);
    void setTopToolOptionsVisible(ViewController* presented) override;
    // The bar's target top (0 shown, minus its height and the separator's hidden) and where
    // the slide has it now.
    int topToolOptionTopConstant() const { return m_topToolOptionTopConstant; }
    int topToolOptionsBarTop() const { return m_toolOptionsBarTop; }
    int toolOptionsSlides() const { return m_toolOptionsSlides; }
    QLToolsPropertiesContainerViewController* toolOptionsContainer() const
    {
        return m_toolOptions.data();
    }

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
    void releasePalettes();
    void subscribeToDocument();
    void rebuildGuides();
    void addCommands();
    void addWindowAidCommands();
    void addPanelCommands();
    std::optional<bool> validatePanelItem(UserInterfaceItem& item);
    void addDialogCommands();
    QWidget* sheetWindow() const;
    void runSheet(std::shared_ptr<QLDocumentDialog> dialog, std::function<void(int)> completion);
    void runFrameSheet(const QString& identifier);
    void markEdited();
    void placeCursorPositionView();
    void placeToolOptionsBar();
    void slideToolOptionsBar();
    void forward(const char* selector, const std::function<void(QLCDocumentScreenView&)>& run);
    int currentToolId() const;
    bool isWindowMain() const;

    QPointer<QLDocumentScreenView> m_documentView;
    QPointer<QLDocumentScrollView> m_scrollView;
    QPointer<QWidget> m_rightPanelView;
    QPointer<QWidget> m_topToolOptionsView;
    QPointer<QWidget> m_separatorView;
    QPointer<QLToolsPropertiesContainerViewController> m_toolOptions;
    QPointer<QVariantAnimation> m_toolOptionsAnimation;
    QPointer<ViewController> m_leftPanel;
    QPointer<ViewController> m_rightPanel;
    QPointer<QLDocument> m_document;
    QPointer<QLCursorPositionViewController> m_cursorPosition;
    std::unique_ptr<QLPDocumentGlobalContextDataSource> m_globalContext;
    std::unique_ptr<DocumentToolsController> m_toolsController;
    std::unique_ptr<QLPGuideManager> m_guideManager;
    std::unique_ptr<QLPObjCNotificationObserver> m_observer;
    std::shared_ptr<QLCDocumentScreenView> m_screenView;
    bool m_scrollToDocumentArea = false;
    int m_rightPaletteTrailingConstant = -QLPRightPanelViewWidth;
    int m_topToolOptionTopConstant = 0;
    int m_toolOptionsBarTop = 0;
    int m_toolOptionsSlides = 0;
    bool m_observingBecomeMain = true;
};
