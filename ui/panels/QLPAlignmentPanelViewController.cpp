/*
 * Offers ten alignment tools and a popup for aligning to the drawing, and tells the properties
 * panel whether the selection can use them. A tool button only sends an action to the window; its
 * lit state comes back through toolDidChange. Changes of the active layer, the selection or a
 * shape's lock arrive in processNotification and end in reportActiveOptions. The popup reports the
 * picked cell to the section as its delegate, which turns it into flags for
 * AlignSelectionToDrawing. Subscriptions start with a context or when the view appears, and stop
 * when it disappears.
 */
#include "ui/panels/QLPAlignmentPanelViewController.h"

#include "app/tools/ToolsControllerFactory.h"
#include "app/tools/editing/AlignDistribute.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLModelNotificationsObservingViewController.h"
#include "app/view/QLNotifications.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "app/view/QLTool.h"
#include "app/view/ViewBridges.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/Layer.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/foundation/Bundle.h"
#include "ui/controls/QLLineStyleImage.h"
#include "ui/controls/QLPToggleButton.h"
#include "ui/panels/QLPToolsViewController.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Parallel to kButtonImages and kButtonTags: one index picks all three, so they must be reordered
// together. Index 7, for example, is "Rotation Reference" with the image "rotation-reference" and
// the tag 5, so a tag can't be used as an index.
const char* const kButtonTitles[] = {"Align Left", "Align Right", "Align Top", "Align Bottom",
    "Align Vertical Centers", "Align Horizontal Centers", "Distribute on Line",
    "Rotation Reference", "Select Resize Point", "Select Point"};

const char* const kButtonImages[] = {"align-left", "align-right", "align-top", "align-bottom",
    "align-vertical-centers", "align-horizontal-centers", "distribute-on-line",
    "rotation-reference", "select-resize-point", "select-point"};

QString Localized(const char* text)
{
    return Bundle::mainBundle().localizedString(QString::fromUtf8(text));
}

// The chooser's button: its template image drawn in the text colour of the light or dark look.
class ChooserButton final : public QPushButton {
public:
    ChooserButton(const QString& title, QImage glyph)
        : QPushButton(title)
        , m_glyph(std::move(glyph))
    {
        // The first tint has to be made here, as changeEvent only reacts to later palette changes.
        tint();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        // The base class handles the event first; the icon is then redrawn, since its colour is
        // baked into the pixmap and doesn't follow the palette.
        QPushButton::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            tint();
    }

private:
    void tint()
    {
        // Without an image the button shows just its title.
        if (!m_glyph.isNull())
            setIcon(QPixmap::fromImage(
                QLLineStyleImage::tinted(m_glyph, palette().color(QPalette::ButtonText))));
    }

    // The untinted original, kept so that each tint starts from it and not from an already
    // coloured icon.
    QImage m_glyph;
};

} // namespace

QLPAlignToDrawingViewController::QLPAlignToDrawingViewController(QObject* parent)
    : ViewController(parent)
{
    // As a Qt::Popup this is a top-level window that closes on a click outside it, so it is placed
    // in global coordinates.
    auto* view = new QWidget(nullptr, Qt::Popup);
    view->setObjectName(QStringLiteral("alignToDrawing"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(6, 6, 6, 6);
    m_sidesView = new QLSidesView();
    m_sidesView->setObjectName(QStringLiteral("sidesView"));
    layout->addWidget(m_sidesView);
    setView(view);
}

// The sides view does the reporting, so it gets the delegate too; the copy here only serves
// delegate().
void QLPAlignToDrawingViewController::setDelegate(QLSidesViewDelegate* delegate)
{
    m_delegate = delegate;
    m_sidesView->setDelegate(delegate);
}

QLPPanelAlignmentViewController::QLPPanelAlignmentViewController(QObject* parent)
    : QLExpandableViewController(parent)
{
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("alignmentSection"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(new QLabel(Localized("Alignment")));
    auto* grid = new QGridLayout();
    grid->setSpacing(2);
    for (int i = 0; i < int(kButtonTags.size()); ++i) {
        auto* button = new QLPToggleSelectedColorButton();
        button->setObjectName(QStringLiteral("alignButt%1").arg(i + 1));
        // int64_t is long on some platforms, a type QVariant has no constructor for; the cast
        // picks its 64-bit one.
        button->setProperty("tag", qlonglong(kButtonTags[size_t(i)]));
        button->setToolTip(Localized(kButtonTitles[i]));
        button->setAccessibleName(Localized(kButtonTitles[i]));
        button->setImage(QLPLayerButton::imageNamed(QString::fromLatin1(kButtonImages[i])));
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(28, 28);
        // The button and its index are captured by value, as both change with each pass of the
        // loop.
        connect(button, &QAbstractButton::clicked, this, [this, button, i] {
            SendToolButtonAction(
                m_context, QStringLiteral("changeTool:"), button, kButtonTags[size_t(i)]);
        });
        // Two rows of five: button 7 goes to row 1, column 2.
        grid->addWidget(button, i / 5, i % 5);
        m_toolButtons << button;
    }
    layout->addLayout(grid);
    auto* chooser = new ChooserButton(Localized("Align to Drawing"),
        QLPLayerButton::imageNamed(QStringLiteral("align-to-drawing")));
    chooser->setObjectName(QStringLiteral("alignToDrawingButton"));
    chooser->setFocusPolicy(Qt::NoFocus);
    connect(chooser, &QPushButton::clicked, this, [this] { showAlignToDrawing(); });
    m_chooserButton = chooser;
    layout->addWidget(chooser);
    setView(view);
}

// The notification center holds a callback that captures this object, so it must be removed before
// the object goes away.
QLPPanelAlignmentViewController::~QLPPanelAlignmentViewController()
{
    if (m_subscribed)
        unsubscribe();
}

// Made on first use. unsubscribe() tests m_observer directly instead, so it doesn't create an
// observer just to clear it.
QLPObjCNotificationObserver& QLPPanelAlignmentViewController::observer()
{
    if (!m_observer)
        m_observer = std::make_unique<QLPObjCNotificationObserver>(this);
    return *m_observer;
}

CDocument* QLPPanelAlignmentViewController::document() const
{
    return EngineDocumentOf(m_context);
}

void QLPPanelAlignmentViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* dataSource)
{
    // The old subscriptions must go before the context is replaced: subscribe() returns at once
    // while m_subscribed is set, and would leave the section listening to the previous document.
    if (m_context && m_subscribed)
        unsubscribe();
    m_context = dataSource;
    if (m_context) {
        subscribe();
        // Notifications tell only of later changes, so the present selection and tool are read
        // once here.
        reportActiveOptions();
        toolDidChange();
    }
}

void QLPPanelAlignmentViewController::viewWillAppear()
{
    QLExpandableViewController::viewWillAppear();
    if (m_context) {
        // Does nothing if setting the context has already subscribed. The report is repeated
        // because the selection may have changed while the view was hidden and unsubscribed.
        subscribe();
        reportActiveOptions();
    }
}

void QLPPanelAlignmentViewController::viewWillDisappear()
{
    QLExpandableViewController::viewWillDisappear();
    if (m_subscribed)
        unsubscribe();
}

void QLPPanelAlignmentViewController::subscribe()
{
    if (m_subscribed)
        return;
    auto* tools
        = m_context ? dynamic_cast<WindowToolsController*>(m_context->toolsController()) : nullptr;
    m_observedTools = tools ? &tools->controller() : nullptr;
    AppKitServices::notificationCenter().addObserver(this, QLToolsController::kToolDidChange,
        m_observedTools, [this](const PlatformNotification&) { toolDidChange(); });
    CDocument* doc = document();
    // Subscribed even when there is no active layer yet, so that a layer activated later gets its
    // own subscriptions in processNotification.
    observer().subscribeToNotification(kDBDocumentActiveLayerDidChange, doc);
    if (Layer* layer = doc ? doc->GetActiveLayer() : nullptr) {
        observer().subscribeToNotification(kLayerSelectionDidChange, layer);
        // Any shape's lock change, once: the selected ones are told apart as they post.
        observer().subscribeToNotification(kShapeLockStatusDidChange, nullptr);
    }
    m_subscribed = true;
}

void QLPPanelAlignmentViewController::unsubscribe()
{
    AppKitServices::notificationCenter().removeObserver(this);
    if (m_observer)
        m_observer->unsubscribe();
    // Lets the next subscribe() run; while the flag is set it would do nothing.
    m_subscribed = false;
}

void QLPPanelAlignmentViewController::reportActiveOptions()
{
    if (!m_dataSource)
        return;
    CDocument* doc = document();
    Layer* layer = doc ? doc->GetActiveLayer() : nullptr;
    // Without a document or an active layer the answer is false, and the selection isn't looked
    // at.
    m_dataSource->controllerHasActiveOptionsWithController(
        this, layer && SelectionHasUnlockedShape(layer));
}

// Without a view or a current tool the buttons keep their state. Otherwise each one is set, so a
// tool whose type matches no button turns them all off.
void QLPPanelAlignmentViewController::toolDidChange()
{
    QLDocumentScreenView* view = m_context ? m_context->defaultFirstResponder() : nullptr;
    QLTool* tool = view ? view->currentTool() : nullptr;
    if (!tool)
        return;
    for (QLPToggleButton* button : m_toolButtons)
        button->setToggled(tool->toolType() == QLPToolsViewController::toolTag(button));
}

void QLPPanelAlignmentViewController::processNotification(
    const QString& name, void* fromObject, const QVariantMap*)
{
    CDocument* doc = document();
    Layer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (name == QLatin1String(kDBDocumentActiveLayerDidChange)) {
        // The previous layer isn't remembered here, so its subscription is dropped by name, with
        // no sender given.
        observer().unsubscribeFromNotification(kLayerSelectionDidChange, nullptr);
        observer().unsubscribeFromNotification(kShapeLockStatusDidChange, nullptr);
        if (layer) {
            observer().subscribeToNotification(kLayerSelectionDidChange, layer);
            observer().subscribeToNotification(kShapeLockStatusDidChange, nullptr);
        }
        // Also reported when no layer is active, which tells the panel that there is nothing to
        // align.
        reportActiveOptions();
    } else if (name == QLatin1String(kLayerSelectionDidChange)) {
        reportActiveOptions();
    } else if (name == QLatin1String(kShapeLockStatusDidChange)) {
        // Only the lock of a selected shape changes what the panel offers.
        if (layer && layer->IsInSelection(static_cast<const CQLShape*>(fromObject)))
            reportActiveOptions();
    }
}

// The cell type is used as an index into kCellFlags and must lie in 0 to 8; other values are
// ignored. Type 4, for example, passes the flags 30.
void QLPPanelAlignmentViewController::alignToDrawingWithIndex(QLSidesCellType type)
{
    const int index = int(type);
    CDocument* doc = document();
    if (!doc || index < 0 || index >= int(kCellFlags.size()))
        return;
    AlignSelectionToDrawing(doc, kCellFlags[size_t(index)]);
}

void QLPPanelAlignmentViewController::showAlignToDrawing()
{
    // Created at the first click and reused after that, so the delegate is set just once.
    if (!m_chooser) {
        m_chooser = std::make_unique<QLPAlignToDrawingViewController>();
        m_chooser->setDelegate(this);
    }
    QWidget* popup = m_chooser->view();
    popup->adjustSize();
    // The point (0, height) is the button's lower left corner, mapped to the screen. Size and
    // position are set before show(), so the popup doesn't appear elsewhere first.
    popup->move(m_chooserButton->mapToGlobal(QPoint(0, m_chooserButton->height())));
    popup->show();
}

// The popup is a window of its own and wouldn't be hidden along with the section's view. It is
// only hidden, not destroyed, and nothing happens if it was never opened.
void QLPPanelAlignmentViewController::prepareToClose()
{
    if (m_chooser && m_chooser->view())
        m_chooser->view()->hide();
}

void RegisterAlignmentPanel()
{
    ControllerRegistry::shared().registerFactory(QLPPanelAlignmentViewController::kIdentifier,
        [] { return static_cast<ViewController*>(new QLPPanelAlignmentViewController()); });
}
