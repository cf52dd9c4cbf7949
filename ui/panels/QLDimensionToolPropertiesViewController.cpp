/*
 * Builds a bar of dimension options, a start and an end mark pop-up with an optional mode control,
 * and keeps it in step with the active layer. A user's choice goes out through send() as an action
 * carrying the chosen index, after which setupControls() reads the document back into the
 * controls. Model notifications and undo or redo lead to the same refresh, so the controls hold no
 * state of their own. Subscriptions follow the active layer: subscribeToLayer() moves them when it
 * changes, and unsubscribeFromNotifications() drops them together with the undo observer.
 */
#include "ui/panels/QLDimensionToolPropertiesViewController.h"

#include "app/view/QLDocument.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
#include "engine/undo/DimensionArrowCommands.h"
#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/Responder.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UndoManager.h"
#include "ui/controls/QLPSegmentedButton.h"
#include "ui/controls/QLPSegmentedView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include <tuple>
#include <vector>

namespace {

QString Localized(const char* text)
{
    return Bundle::mainBundle().localizedString(QString::fromUtf8(text));
}

// A row's index is the mark's number: row 0 is "None" and row 3 is "Mark 3". ShowMark() and the
// actions pass indexes as marks without conversion, so inserting or reordering rows would change
// what is shown and sent.
QComboBox* MakeMarksPopUp(const QString& name)
{
    auto* popUp = new QComboBox();
    popUp->setObjectName(name);
    // The width comes from a minimum of 7 characters rather than the longest item, so long
    // translations don't widen the bar.
    popUp->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    popUp->setMinimumContentsLength(7);
    popUp->addItem(Localized("None"));
    // The number is filled in after the lookup, so one translated string serves all marks and has
    // to keep its %1.
    for (int k = 1; k < QLDimensionToolPropertiesViewController::kEndMarkCount; ++k)
        popUp->addItem(Localized("Mark %1").arg(k));
    return popUp;
}

// An absent or out-of-range mark selects row -1, which leaves the pop-up blank. With 5 rows, mark
// 4 selects the last one and mark 5 gives a blank.
void ShowMark(QComboBox* popUp, std::optional<int> mark)
{
    popUp->setCurrentIndex(mark && *mark >= 0 && *mark < popUp->count() ? *mark : -1);
}

} // namespace

QLDimensionToolPropertiesViewController::QLDimensionToolPropertiesViewController(
    bool showsMode, QObject* parent)
    : QLModelNotificationsObservingViewController(parent)
{
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("dimensionToolOptions"));
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(6);
    setView(view);
    if (showsMode) {
        m_mode = new QLPSegmentedView();
        m_mode->setObjectName(QStringLiteral("dimensionModeSegmentedControl"));
        auto* segments = new QHBoxLayout(m_mode);
        segments->setContentsMargins(0, 0, 0, 0);
        segments->setSpacing(0);
        for (const char* title : {"Single", "Chained", "Baseline"}) {
            auto* button = new QLPSegmentedButton(m_mode);
            button->setText(Localized(title));
            // Clicking a segment leaves keyboard focus where it was.
            button->setFocusPolicy(Qt::NoFocus);
            // A narrow bar clips the pop-ups rather than the segment titles.
            button->setMinimumWidth(button->sizeHint().width());
            segments->addWidget(button);
        }
        m_mode->awakeFromNib();
        m_mode->setAction([this](QLPSegmentedView* control) {
            send(QStringLiteral("dimensionModeType:"), control, control->selectedIndex());
        });
        layout->addWidget(new QLabel(Localized("Mode:")));
        layout->addWidget(m_mode);
    }
    m_startArrow = MakeMarksPopUp(QStringLiteral("dimensionStartArrowPopUp"));
    m_endArrow = MakeMarksPopUp(QStringLiteral("dimensionEndArrowPopUp"));
    for (auto [title, popUp, action] : {std::tuple {"Start:", m_startArrow, "dimensionStartArrow:"},
             std::tuple {"End:", m_endArrow, "dimensionEndArrow:"}}) {
        auto* label = new QLabel(Localized(title));
        label->setBuddy(popUp);
        layout->addWidget(label);
        layout->addWidget(popUp);
        const QString selector = QString::fromLatin1(action);
        QComboBox* control = popUp;
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex(), so a
        // refresh by setupControls() doesn't send the action again.
        connect(control, &QComboBox::activated, this,
            [this, selector, control](int index) { send(selector, control, index); });
    }
    layout->addStretch(1);
}

// The undo observer's lambda captures this, so it has to be removed before the object goes away.
QLDimensionToolPropertiesViewController::~QLDimensionToolPropertiesViewController()
{
    observeUndo(false);
}

Layer* QLDimensionToolPropertiesViewController::activeLayer() const
{
    CDocument* doc = document();
    return doc ? doc->GetActiveLayer() : nullptr;
}

void QLDimensionToolPropertiesViewController::send(
    const QString& action, QWidget* control, int index)
{
    // The window the control sits in answers, whichever window is key.
    AppKitServices::actionDispatcher().sendAction(
        action, Responder::responderForWidget(control), ActionSender::fromValue(index));
    // Read the state back, so that the control shows what the document now holds even if the
    // action changed nothing.
    setupControls();
}

// In state 1 the marks are the document's own attributes; otherwise they come from the selected,
// unlocked dimensions that have arrows. An empty optional means there is no single mark to show.
std::pair<std::optional<int>, std::optional<int>>
QLDimensionToolPropertiesViewController::shownMarks(Layer* layer)
{
    if (!layer)
        return {};
    if (GetArrowDimensionSelectionState(layer) == 1) {
        CDocument* doc = layer->GetDocument();
        if (!doc)
            return {};
        return {doc->fAttributes.fDimEndMark1, doc->fAttributes.fDimEndMark2};
    }
    std::vector<const CQLShape*> dimensions;
    for (CQLShape* shape : layer->GetSelection())
        if (DimensionHasArrows(shape) && !shape->IsLocked())
            dimensions.push_back(shape);
    // The end's mark when every dimension has the same.
    const auto common = [&dimensions](int end) -> std::optional<int> {
        // Guards front() below, as the filter may have left no shapes.
        if (dimensions.empty())
            return std::nullopt;
        const int mark = dimensions.front()->fPenModel.fEndCap[end];
        for (const CQLShape* shape : dimensions)
            if (shape->fPenModel.fEndCap[end] != mark)
                return std::nullopt;
        return mark;
    };
    // Each end is compared separately: dimensions with marks (2, 1) and (2, 3) give a start of 2
    // and an empty end.
    return {common(0), common(1)};
}

// Safe to call at any time after construction: without a data source, document or layer the
// controls are cleared and disabled. The mode control needs only a document, while the pop-ups
// also need selection state 1 or 2.
void QLDimensionToolPropertiesViewController::setupControls()
{
    Layer* layer = globalContextDataSource() ? activeLayer() : nullptr;
    CDocument* doc = layer ? layer->GetDocument() : nullptr;
    if (m_mode) {
        m_mode->setSelectedIndex(doc ? doc->fAttributes.fDimensionMode : -1);
        m_mode->setEnabled(doc != nullptr);
    }
    const int state = layer ? GetArrowDimensionSelectionState(layer) : 0;
    const bool enabled = state == 1 || state == 2;
    // When disabled, a pair of empty optionals blanks both pop-ups.
    const auto [start, end] = enabled ? shownMarks(layer) : decltype(shownMarks(layer)) {};
    ShowMark(m_startArrow, start);
    ShowMark(m_endArrow, end);
    m_startArrow->setEnabled(enabled);
    m_endArrow->setEnabled(enabled);
}

void QLDimensionToolPropertiesViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* dataSource)
{
    QLModelNotificationsObservingViewController::setGlobalContextDataSource(dataSource);
    setupControls();
}

void QLDimensionToolPropertiesViewController::viewWillAppear()
{
    QLModelNotificationsObservingViewController::viewWillAppear();
    setupControls();
}

void QLDimensionToolPropertiesViewController::subscribeToNotifications()
{
    QLModelNotificationsObservingViewController::subscribeToNotifications();
    CDocument* doc = document();
    if (!doc)
        return;
    QLPObjCNotificationObserver& observer = notificationsObserver();
    observer.subscribeToNotification(kDBDocumentActiveLayerDidChange, doc);
    // Locking matters here because shownMarks() skips locked shapes, so a lock change can alter
    // the common mark.
    observer.subscribeToNotification(kShapeLockStatusDidChange, nullptr);
    subscribeToLayer(doc->GetActiveLayer());
    observeUndo(true);
}

// Drops the previous layer's subscriptions before adding new ones, so repeating the call with the
// same layer doesn't double them. Null just leaves no layer subscribed.
void QLDimensionToolPropertiesViewController::subscribeToLayer(Layer* layer)
{
    QLPObjCNotificationObserver& observer = notificationsObserver();
    if (m_subscribedLayer) {
        observer.unsubscribeFromNotification(kObjectCountDidChange, m_subscribedLayer);
        observer.unsubscribeFromNotification(kLayerSelectionDidChange, m_subscribedLayer);
    }
    m_subscribedLayer = layer;
    if (!layer)
        return;
    observer.subscribeToNotification(kObjectCountDidChange, layer);
    observer.subscribeToNotification(kLayerSelectionDidChange, layer);
}

// The old observer is removed first whatever the argument, so at most one is registered. The
// manager is held weakly; if it has already gone, there is nothing to remove from.
void QLDimensionToolPropertiesViewController::observeUndo(bool on)
{
    if (std::shared_ptr<UndoManager> undo = m_undoManager.lock())
        undo->removeObserver(m_undoObserver);
    m_undoManager.reset();
    m_undoObserver = 0;
    if (!on)
        return;
    QLPDocumentGlobalContextDataSource* context = globalContextDataSource();
    QLDocument* platformDocument = context ? context->document() : nullptr;
    std::shared_ptr<UndoManager> undo
        = platformDocument ? platformDocument->undoManager() : nullptr;
    if (!undo)
        return;
    m_undoManager = undo;
    m_undoObserver = undo->addObserver([this](UndoManager::Change change) {
        // Other kinds of change are ignored here.
        if (change == UndoManager::Change::Undo || change == UndoManager::Change::Redo)
            setupControls();
    });
}

void QLDimensionToolPropertiesViewController::unsubscribeFromNotifications()
{
    observeUndo(false);
    notificationsObserver().unsubscribe();
    // Forget the layer, since its subscriptions have just been dropped; otherwise the next
    // subscribeToLayer() would try to remove them again.
    m_subscribedLayer = nullptr;
    QLModelNotificationsObservingViewController::unsubscribeFromNotifications();
}

void QLDimensionToolPropertiesViewController::processNotification(
    const QString& name, void* fromObject, const QVariantMap* userInfo)
{
    QLModelNotificationsObservingViewController::processNotification(name, fromObject, userInfo);
    // Move to the new layer before refreshing, but only while subscribed, so that a late
    // notification can't bring subscriptions back.
    if (name == QLatin1String(kDBDocumentActiveLayerDidChange) && isSubscribed())
        subscribeToLayer(activeLayer());
    setupControls();
}

// Registers two variants of the same controller: kLinearIdentifier creates it with the mode
// control, kIdentifier with the mark pop-ups alone.
void RegisterDimensionToolPanels()
{
    ControllerRegistry& registry = ControllerRegistry::shared();
    registry.registerFactory(QLDimensionToolPropertiesViewController::kLinearIdentifier, [] {
        return static_cast<ViewController*>(new QLDimensionToolPropertiesViewController(true));
    });
    registry.registerFactory(QLDimensionToolPropertiesViewController::kIdentifier, [] {
        return static_cast<ViewController*>(new QLDimensionToolPropertiesViewController(false));
    });
}
