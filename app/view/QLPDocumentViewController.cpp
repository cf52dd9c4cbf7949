/*
 * Builds the view tree of a document window, attaches the engine's screen view to it and keeps
 * rulers, guides, panels and palettes in step with the drawing. attachScreenView supplies the
 * engine view and frame that most other methods reach through engineView(), so they do nothing
 * useful before it. setUpForDocument then connects the rulers and guides, hands the global context
 * to the panels and subscribes to engine notifications, which come back through
 * processNotification. Main-window changes decide whether the shared palettes point at this
 * window's context. detachFromDocument withdraws that context and finishes the tool before the
 * engine view releases its data.
 */
#include "app/view/QLPDocumentViewController.h"

#include "app/view/DocumentFrame.h"
#include "app/view/DocumentWindowServices.h"
#include "app/view/FrameNotifications.h"
#include "app/view/FrameViewHost.h"
#include "app/view/QLCDocumentScreenView.h"
#include "app/view/QLCursorPositionViewController.h"
#include "app/view/QLDocument.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "app/view/QLRulerView.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentNotifications.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/appkit/WindowNotifications.h"
#include "platform/appkit/WindowTracker.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

constexpr char kDimUnitsDidChange[] = "DBDocumentDimUnitsDidChange";

} // namespace

QLPDocumentGlobalContextDataSource::QLPDocumentGlobalContextDataSource(
    QLPDocumentViewController* documentViewController)
    : m_controller(documentViewController)
{
}

QLPDocumentViewController* QLPDocumentGlobalContextDataSource::documentViewController() const
{
    // The static cast holds because the constructor takes only a QLPDocumentViewController. Once
    // the controller is destroyed the QPointer reads null, the cast keeps it null, and the three
    // accessors below return null in turn.
    return static_cast<QLPDocumentViewController*>(m_controller.data());
}

QLDocument* QLPDocumentGlobalContextDataSource::document() const
{
    QLPDocumentViewController* controller = documentViewController();
    return controller ? controller->document() : nullptr;
}

DocumentToolsController* QLPDocumentGlobalContextDataSource::toolsController() const
{
    QLPDocumentViewController* controller = documentViewController();
    return controller ? controller->toolsController() : nullptr;
}

QLDocumentScreenView* QLPDocumentGlobalContextDataSource::defaultFirstResponder() const
{
    QLPDocumentViewController* controller = documentViewController();
    return controller ? controller->documentView() : nullptr;
}

QLPDocumentViewController::QLPDocumentViewController(QObject* parent)
    : ViewController(parent)
{
    // The views come first because the rest of the class reaches them through the pointers set
    // here. The null sender below means every window's DidBecomeMain arrives, so
    // windowDidBecomeMain has to compare the window with its own.
    buildView();
    addCommands();
    addWindowAidCommands();
    addPanelCommands();
    addDialogCommands();
    AppKitServices::notificationCenter().addObserver(this, WindowNotification::DidBecomeMain,
        nullptr, [this](const PlatformNotification& n) {
            windowDidBecomeMain(static_cast<QWidget*>(const_cast<void*>(n.object)));
        });
}

QLPDocumentViewController::~QLPDocumentViewController()
{
    // m_globalContext is a member and outlives this body, but it goes right after it. The
    // tool-options container and the palettes hold it as a raw pointer, so both are made to drop
    // it first.
    if (m_toolOptions)
        m_toolOptions->setGlobalContextDataSource(nullptr);
    releasePalettes();
    AppKitServices::notificationCenter().removeObserver(this);
    m_observer.reset();
    // The drawing view gives up its current tool before the tools controller is destroyed on the
    // next line; in the other order the view could still refer to a tool of a controller that is
    // gone.
    if (m_documentView)
        m_documentView->setCurrentTool(nullptr);
    m_toolsController.reset();
    m_guideManager.reset();
}

void QLPDocumentViewController::buildView()
{
    auto* root = new QWidget();
    root->setObjectName(QStringLiteral("documentViewControllerView"));
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The panels supply the bar's background, which keeps clicks on its empty part; without
    // them it is a plain view.
    std::unique_ptr<QObject> background
        = ControllerRegistry::shared().make(QStringLiteral("QLToolOptionsPanelBackgroundView"));
    // The registry may return nothing or an object that is not a widget; both give a null cast and
    // lead to the plain QWidget. Ownership is released only on success, when setParent below
    // passes it to root; otherwise the unique_ptr deletes the unused object.
    auto* bar = qobject_cast<QWidget*>(background.get());
    if (bar)
        background.release();
    else
        bar = new QWidget();
    bar->setParent(root);
    m_topToolOptionsView = bar;
    m_topToolOptionsView->setObjectName(QStringLiteral("topToolOptionsView"));
    m_topToolOptionsView->setFixedHeight(36);
    auto* separator = new QFrame(root);
    separator->setObjectName(QStringLiteral("topToolOptionsSeparatorView"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFixedHeight(1);
    m_separatorView = separator;
    // The bar and its line are not in the column: they slide over the top of the scroll view.
    m_toolOptions = new QLToolsPropertiesContainerViewController(m_topToolOptionsView);
    addChildViewController(m_toolOptions);
    m_toolOptions->setDelegate(this);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* scroll = new QLDocumentScrollView(root);
    scroll->setObjectName(QStringLiteral("scrollView"));
    auto* drawing = new QLDocumentScreenView();
    drawing->setObjectName(QStringLiteral("documentView"));
    scroll->setDocumentView(drawing);
    m_scrollView = scroll;
    m_documentView = drawing;
    m_rightPanelView = new QWidget(root);
    m_rightPanelView->setObjectName(QStringLiteral("rightPanelView"));
    m_rightPanelView->setFixedWidth(QLPRightPanelViewWidth);
    m_rightPanelView->setLayout(new QVBoxLayout());
    m_rightPanelView->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(scroll, 1);
    row->addWidget(m_rightPanelView);
    column->addLayout(row, 1);
    setView(root);
    setResponderWidget(root);

    // The bar starts hidden above the scroll view; the header strip makes room for it.
    const int h = m_topToolOptionsView->height() + m_separatorView->height();
    m_topToolOptionsView->hide();
    m_separatorView->hide();
    m_rightPanelView->hide();
    m_scrollView->setHeaderHeight(h);
    // With the fixed heights of 36 and 1 set above, h is 37, so both the target top and the
    // current top start at -37. Being equal, they describe a bar at rest in its hidden place.
    m_topToolOptionTopConstant = -h;
    m_toolOptionsBarTop = -h;
    // The filter on root catches its Show and Resize events, and the one on the scroll view its
    // Resize and Move. The second is needed because no layout positions the bar, so it must be
    // placed again whenever the scroll view changes.
    root->installEventFilter(this);
    m_scrollView->installEventFilter(this);
}

QLDocument* QLPDocumentViewController::document() const
{
    return m_document.data();
}

void QLPDocumentViewController::setDocument(QLDocument* document)
{
    m_document = document;
}

QLCDocumentScreenView* QLPDocumentViewController::engineView() const
{
    return m_documentView ? m_documentView->engineView() : nullptr;
}

StdFrame* QLPDocumentViewController::frame() const
{
    QLCDocumentScreenView* engine = engineView();
    return engine ? engine->frame() : nullptr;
}

CDocument* QLPDocumentViewController::engineDocument() const
{
    QLDocument* doc = document();
    return doc && doc->cDocument() ? doc->cDocument()->document() : nullptr;
}

Layer* QLPDocumentViewController::activeLayer() const
{
    QLDocument* doc = document();
    return doc && doc->cDocument() ? doc->cDocument()->activeLayer() : nullptr;
}

DocumentToolsController* QLPDocumentViewController::toolsController()
{
    // The factory is looked up again on each call until it yields a controller, so an early call
    // that returns null does not stop a later one from succeeding. Callers must check the result.
    if (!m_toolsController && DocumentToolsController::factory())
        m_toolsController = DocumentToolsController::factory()(this);
    return m_toolsController.get();
}

QLPGuideManager* QLPDocumentViewController::guideManager()
{
    // The manager is built with the frame of the moment and then kept. A later change of screen
    // view therefore has to pass the new frame on, as attachScreenView does with setFrame.
    if (!m_guideManager && m_scrollView && frame()) {
        m_guideManager = std::make_unique<QLPGuideManager>(m_scrollView, frame());
        m_guideManager->setDelegate(this);
    }
    return m_guideManager.get();
}

void QLPDocumentViewController::rebuildGuides()
{
    if (QLPGuideManager* guides = guideManager())
        guides->rebuildGuideViews();
}

void QLPDocumentViewController::attachScreenView(
    std::unique_ptr<QLCDocumentScreenView> screenView, bool refresh, bool reopened)
{
    if (!m_documentView || !screenView)
        return;
    // Ownership moves from the caller's unique_ptr to a shared_ptr, which the drawing view is
    // given as well. This must happen before the steps below, because toolsController users,
    // guideManager() and frame() find the engine through the drawing view.
    m_screenView = std::shared_ptr<QLCDocumentScreenView>(screenView.release());
    m_documentView->setCDocumentView(m_screenView);
    if (DocumentToolsController* tools = toolsController())
        tools->setToolsView(m_documentView);
    if (QLPGuideManager* guides = guideManager())
        guides->setFrame(m_screenView->frame());
    // A refresh swaps the screen view under a window already in use: the tool is recreated for it,
    // and the old subscriptions are dropped before new ones are made, since the zoom subscription
    // names the previous frame as its sender. On a first attach these steps are left to
    // setUpForDocument.
    if (refresh) {
        if (DocumentToolsController* tools = toolsController())
            tools->recreateCurrentTool();
        m_documentView->SetNeedsDisplay();
        installGlobalContext();
        if (m_observer)
            m_observer->unsubscribe();
        subscribeToDocument();
    }
    // Only records the wish to scroll; viewDidAppear acts on it at the next Show event. A reopened
    // drawing clears it and so is not scrolled there.
    m_scrollToDocumentArea = !reopened;
}

void QLPDocumentViewController::setUpForDocument()
{
    if (!m_scrollView)
        return;
    // The rulers are switched on before connectRulers, which returns without doing anything if
    // either ruler view is null. Whether they are shown is a separate setting, taken from the
    // engine view.
    m_scrollView->setHasVerticalRuler(true);
    m_scrollView->setHasHorizontalRuler(true);
    if (QLCDocumentScreenView* engine = engineView())
        m_scrollView->setRulersVisible(engine->isShowRulers());
    connectRulers();
    rebuildGuides();
    installGlobalContext();
    if (m_document)
        subscribeToDocument();
}

void QLPDocumentViewController::detachFromDocument()
{
    // Starting from the parent's children reaches the sibling panels as well as this controller's
    // own subtree. Without a parent the list is empty and no panel is told.
    ViewController* parent = parentViewController();
    distributeGlobalContextDataSource(
        nullptr, parent ? parent->childViewControllers() : QList<ViewController*>());
    releasePalettes();
    if (DocumentToolsController* tools = toolsController())
        tools->finishCurrentTool();
    if (QLCDocumentScreenView* engine = engineView())
        engine->releaseRelatedData();
}

// The floating palettes let go of this drawing while it is still whole: its window resigns
// main only once the drawing has gone.
void QLPDocumentViewController::releasePalettes()
{
    DocumentPalettesManager* palettes = DocumentPalettesManager::shared();
    // The palettes are shared by all windows, so they are cleared only if they hold this window's
    // context; another window's stays in place. The check on m_globalContext keeps two null
    // pointers from counting as a match.
    if (palettes && m_globalContext && palettes->globalContext() == m_globalContext.get())
        palettes->setGlobalContext(nullptr);
}

void QLPDocumentViewController::connectRulers()
{
    QLCDocumentScreenView* engine = engineView();
    if (!engine || !m_scrollView)
        return;
    QLRulerView* horizontal = m_scrollView->horizontalRulerView();
    QLRulerView* vertical = m_scrollView->verticalRulerView();
    if (!horizontal || !vertical)
        return;
    // The units are set up before either ruler is updated from the engine. The whole method can be
    // repeated, and processNotification runs it again after zoom, scale, unit and layer changes.
    engine->setupRulerUnitsIfNeeded();
    horizontal->setDelegate(this);
    engine->updateRuler(horizontal);
    vertical->setDelegate(this);
    engine->updateRuler(vertical);
}

void QLPDocumentViewController::viewDidAppear()
{
    QLCDocumentScreenView* engine = engineView();
    // Every Show event leads here, and the flag limits the scroll to one. If the engine view is
    // not there yet the flag stays set, so a later Show tries again.
    if (!m_scrollToDocumentArea || !engine)
        return;
    m_scrollToDocumentArea = false;
    // A drawing that remembers where it was scrolled opens there.
    auto* documentFrame = dynamic_cast<DocumentFrame*>(engine->frame());
    const CPoint saved = documentFrame ? documentFrame->GetSavedScrollPosition() : CPoint();
    FrameViewHost* host = documentFrame ? documentFrame->GetOwnerView() : nullptr;
    // A saved position of (0, 0) counts as none: h 0 and v 120 scrolls to that point, while h 0
    // and v 0 goes to the document area. A frame that is not a DocumentFrame leaves host null and
    // also takes the second branch.
    if (host && (saved.h != 0 || saved.v != 0))
        host->ScrollPoint(saved.h, saved.v);
    else
        engine->scrollToDocumentArea();
}

void QLPDocumentViewController::noteScrollPosition()
{
    QLCDocumentScreenView* engine = engineView();
    auto* documentFrame = engine ? dynamic_cast<DocumentFrame*>(engine->frame()) : nullptr;
    // Without an owner view the previously saved position is left untouched.
    if (documentFrame && documentFrame->GetOwnerView()) {
        const CRect visible = documentFrame->GetVisibleRect();
        documentFrame->SetSavedScrollPosition(CPoint(visible.top, visible.left));
    }
}

bool QLPDocumentViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Nothing is consumed here: after its own reaction each event goes on to the base class, whose
    // answer decides.
    if (watched == view() && event->type() == QEvent::Show) {
        viewDidAppear();
        syncCursorPositionView();
    }
    if (watched == view() && event->type() == QEvent::Resize)
        placeCursorPositionView();
    if (watched == m_scrollView.data()
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeToolOptionsBar();
    return ViewController::eventFilter(watched, event);
}

void QLPDocumentViewController::distributeGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* dataSource, const QList<ViewController*>& to)
{
    for (ViewController* controller : to) {
        // The holder interface is unrelated to ViewController, hence the dynamic_cast. The
        // recursion continues below controllers that are not holders, so a holder nested under a
        // plain container is still reached. Holders get a raw pointer and do not own the context.
        if (auto* holder = dynamic_cast<QLPGlobalContextDataSourceHolder*>(controller))
            holder->setGlobalContextDataSource(dataSource);
        distributeGlobalContextDataSource(dataSource, controller->childViewControllers());
    }
}

bool QLPDocumentViewController::isWindowMain() const
{
    QWidget* window = view() ? view()->window() : nullptr;
    return window && AppKitServices::windowTracker().mainWindow() == window;
}

void QLPDocumentViewController::installGlobalContext()
{
    // This assignment destroys any earlier context, so pointers handed out before become invalid
    // and the steps below must give the new one to the panels and the tool options.
    m_globalContext = std::make_unique<QLPDocumentGlobalContextDataSource>(this);
    ViewController* parent = parentViewController();
    distributeGlobalContextDataSource(
        m_globalContext.get(), parent ? parent->childViewControllers() : QList<ViewController*>());
    if (m_toolOptions)
        m_toolOptions->setGlobalContextDataSource(m_globalContext.get());
    // Palettes follow the main window only. If this window is not main now, windowDidBecomeMain
    // hands them the context later.
    if (isWindowMain()) {
        if (DocumentPalettesManager* palettes = DocumentPalettesManager::shared()) {
            palettes->setGlobalContext(m_globalContext.get());
            palettes->updatePalettesVisibility();
        }
    }
}

void QLPDocumentViewController::subscribeToDocument()
{
    if (!m_observer)
        m_observer = std::make_unique<QLPObjCNotificationObserver>(this);
    CDocument* document = engineDocument();
    // Each subscription is bound to its sender: the frame for zoom, the active layer for scale,
    // the document for the rest. A change of frame or active layer therefore calls for subscribing
    // again.
    m_observer->subscribeToNotification(kDocumentZoomDidChange, frame());
    m_observer->subscribeToNotification(kDBDocumentActiveLayerDidChange, document);
    m_observer->subscribeToNotification(kLayerDidChangeScale, activeLayer());
    m_observer->subscribeToNotification(kDBDocumentDefUnitsDidChange, document);
    m_observer->subscribeToNotification(kDimUnitsDidChange, document);
}

void QLPDocumentViewController::processNotification(
    const QString& name, void*, const QVariantMap*)
{
    // The scale subscription has to follow the active layer. The former layer is no longer known
    // here, so the removal passes null instead of a sender. The same notification also passes the
    // last test below, which refreshes rulers and guides for the new layer.
    if (name == QLatin1String(kDBDocumentActiveLayerDidChange) && m_observer) {
        m_observer->unsubscribeFromNotification(kLayerDidChangeScale, nullptr);
        m_observer->subscribeToNotification(kLayerDidChangeScale, activeLayer());
    }
    // A change of dimension units touches only the cursor read-out; rulers and guides are not
    // rebuilt for it.
    if (name == QLatin1String(kDimUnitsDidChange) && m_cursorPosition && engineDocument())
        m_cursorPosition->setDimUnitDS(engineDocument()->GetDimUnitDS());
    if (name == QLatin1String(kDocumentZoomDidChange) || name == QLatin1String(kLayerDidChangeScale)
        || name == QLatin1String(kDBDocumentDefUnitsDidChange)
        || name == QLatin1String(kDBDocumentActiveLayerDidChange)) {
        connectRulers();
        rebuildGuides();
    }
}

// --- Panels

ViewController* QLPDocumentViewController::leftPanelContainer() const
{
    if (ViewController* parent = parentViewController()) {
        // The container is a sibling, so only the parent's direct children are searched and the
        // first match wins.
        for (ViewController* child : parent->childViewControllers()) {
            if (qobject_cast<QLPLeftPanelContainerViewController*>(child))
                return child;
        }
    }
    return nullptr;
}

// --- Main window

void QLPDocumentViewController::windowDidBecomeMain(QWidget* window)
{
    // The flag is true while this window waits to become main. Clearing it below makes repeated
    // notifications return here, so the resign observer is not added twice; windowDidResignMain
    // sets it again.
    if (!window || !m_observingBecomeMain)
        return;
    if (!view() || window != view()->window())
        return;
    m_observingBecomeMain = false;
    DocumentPalettesManager* palettes = DocumentPalettesManager::shared();
    if (palettes) {
        // Before a context is installed the palettes are dismissed and given null. If the window
        // is still main when installGlobalContext runs, they receive the context then.
        if (!m_globalContext)
            palettes->dismissPalettesWithDelay(0.1);
        palettes->setGlobalContext(m_globalContext.get());
        palettes->updatePalettesVisibility();
    }
    AppKitServices::notificationCenter().addObserver(this, WindowNotification::DidResignMain,
        window, [this](const PlatformNotification& n) {
            windowDidResignMain(static_cast<QWidget*>(const_cast<void*>(n.object)));
        });
}

void QLPDocumentViewController::windowDidResignMain(QWidget* window)
{
    if (!window || !view() || window != view()->window())
        return;
    // Only the resign observer for this window is removed. The DidBecomeMain observer from the
    // constructor must stay, or the window would not notice becoming main again.
    AppKitServices::notificationCenter().removeObserver(
        this, WindowNotification::DidResignMain, window);
    if (DocumentPalettesManager* palettes = DocumentPalettesManager::shared()) {
        palettes->dismissPalettesWithDelay(0.1);
        palettes->setGlobalContext(nullptr);
        palettes->updatePalettesVisibility();
    }
    m_observingBecomeMain = true;
}
