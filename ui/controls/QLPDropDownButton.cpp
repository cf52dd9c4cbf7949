/*
 * Drives a button that sends its action on a press and, after a hold, opens a popup list of
 * related tools. The press schedules the opening; an early release cancels it and sends the action
 * again. Once the popup is open, both the button's mouse handlers and the event filter hand moves
 * and releases to the container, which reports a picked row back. The list is built on first need,
 * which can be the first paint, so the tool type and data source have to be set before that.
 */
#include "ui/controls/QLPDropDownButton.h"

#include "app/tools/QLPToolsDraftingDataSource.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/DelayedCalls.h"
#include "platform/foundation/Bundle.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

const QString kDropDownMenuSelector = QStringLiteral("dropDownMenu");
constexpr double kOpenDelay = 0.5;
constexpr qreal kExtraWidth = 77;

// A guarded pointer shared by all buttons, which turns null by itself if the button with the open
// list is destroyed.
QPointer<QLPDropDownButton>& currentButton()
{
    static QPointer<QLPDropDownButton> button;
    return button;
}

QString localizedTitle(const QString& title)
{
    return Bundle::mainBundle().localizedString(title);
}

} // namespace

QLPDropDownButton::QLPDropDownButton(QWidget* parent)
    : QLPToggleSelectedColorButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
}

QLPDropDownButton::~QLPDropDownButton()
{
    // A hold still pending would otherwise call dropDownMenu on a destroyed button.
    AppKitServices::delayedCalls().cancelPreviousPerformRequests(static_cast<const void*>(this));
    if (!m_dropDownWindow)
        return;
    // The list goes first, while this object can still answer its events.
    m_dropDownWindow->removeEventFilter(this);
    // The filter sits on the container and the rows too; taking it off keeps the events of their
    // destruction away from a half-destroyed button.
    for (QObject* child : m_dropDownWindow->findChildren<QObject*>())
        child->removeEventFilter(this);
    m_container = nullptr;
    m_dropDownWindow.reset();
}

QLPDropDownButton* QLPDropDownButton::currentDropDownButton()
{
    return currentButton();
}

void QLPDropDownButton::setAlternateImage(const QPixmap& image)
{
    m_alternateImage = image;
    update();
}

QLPDropDownContainerView* QLPDropDownButton::dropDownContainerView()
{
    if (!m_container)
        buildDropDown();
    return m_container;
}

// Runs once, from dropDownContainerView, and leaves a container behind even when there are no
// tools, so callers there need no null check. A later change of type or data source does not touch
// the rows.
void QLPDropDownButton::buildDropDown()
{
    QLToolsDataSource* source
        = m_dataSource ? m_dataSource : &QLPToolsDraftingDataSource::sharedInstance();
    const QVariantList resources = source->resourcesForToolType(int16_t(m_iD));

    m_dropDownWindow = std::make_unique<QWidget>(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    m_dropDownWindow->setObjectName(QStringLiteral("dropDownWindow"));
    m_dropDownWindow->setAttribute(Qt::WA_TranslucentBackground);
    m_dropDownWindow->installEventFilter(this);

    if (resources.isEmpty()) {
        m_container = new QLPDropDownContainerView(QRect(), m_dropDownWindow.get());
    } else {
        QFont font = QApplication::font();
        font.setPointSizeF(13);
        const QFontMetricsF metrics(font);
        qreal widest = 0;
        for (const QVariant& entry : resources)
            widest = qMax(widest,
                metrics.horizontalAdvance(
                    localizedTitle(entry.toMap().value(QStringLiteral("title")).toString())));
        // A widest title of 60.3 gives ceil(137.3) = 138. The row keeps 40 on the left and 28 on
        // the right for its images, which leaves its label 70, enough for the title at the same 13
        // points.
        const int width = int(std::ceil(widest + kExtraWidth));
        const int height = int(resources.size()) * QLPDropDownItemView::itemHeight;
        m_container
            = new QLPDropDownContainerView(QRect(0, 0, width, height), m_dropDownWindow.get());
        for (qsizetype i = 0; i < resources.size(); ++i) {
            const QVariantMap entry = resources.at(i).toMap();
            auto* item
                = new QLPDropDownItemView(QRect(0, 0, width, QLPDropDownItemView::itemHeight));
            item->textLabel()->setText(
                localizedTitle(entry.value(QStringLiteral("title")).toString()));
            item->setImage(dropDownImageNamed(entry.value(QStringLiteral("imageName")).toString()));
            if (showsSelectedImage())
                item->setAlternateImage(dropDownImageNamed(
                    entry.value(QStringLiteral("selectedImageName")).toString()));
            item->setTag(entry.value(QStringLiteral("toolID")).toInt());
            m_container->addItem(item);
            item->setGeometry(0, int(i) * QLPDropDownItemView::itemHeight, width,
                QLPDropDownItemView::itemHeight);
            // While tracking, the filter must see the mouse before the row does, or the row would
            // react on its own.
            item->installEventFilter(this);
        }
        m_container->setDelegate(this);
    }
    m_container->setObjectName(QStringLiteral("dropDownContainerView"));
    m_container->installEventFilter(this);
    m_dropDownWindow->resize(m_container->size());
}

bool QLPDropDownButton::hasItems()
{
    return !dropDownContainerView()->items().isEmpty();
}

void QLPDropDownButton::sendAction()
{
    if (m_action)
        m_action(this);
}

void QLPDropDownButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setState(true);
    // The action may destroy the button; the guarded pointer tells, before members are touched
    // again.
    QPointer<QLPDropDownButton> self(this);
    sendAction();
    if (!self)
        return;
    if (hasItems())
        AppKitServices::delayedCalls().perform(
            this, kDropDownMenuSelector, nullptr, kOpenDelay, [this] { dropDownMenu(); });
}

void QLPDropDownButton::mouseMoveEvent(QMouseEvent* event)
{
    // Reads m_container directly, so that a mere move does not build the list.
    if (m_container && m_container->isTracking())
        m_container->trackMouseMoved(event->globalPosition());
}

void QLPDropDownButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // With the list open the release belongs to it: a picked row sends the action through
    // didSelectDropDownItem, a miss sends nothing.
    if (m_container && m_container->isTracking()) {
        m_container->trackMouseReleased(event->globalPosition());
        return;
    }
    if (!hasItems())
        return;
    // The pending opening is dropped before the action, so that no list opens after a short click.
    AppKitServices::delayedCalls().cancelPreviousPerformRequests(static_cast<const void*>(this));
    sendAction();
}

void QLPDropDownButton::dropDownMenu()
{
    QLPDropDownContainerView* container = dropDownContainerView();
    // A button gone out of sight (its panel closed during the hold) opens nothing.
    if (m_isDropDownVisible || !isVisible() || container->items().isEmpty())
        return;
    const QPoint origin = mapToGlobal(QPoint(0, height()));
    m_dropDownWindow->move(origin);
    m_dropDownWindow->show();
    container->selectItem(m_tag);
    m_isDropDownVisible = true;
    currentButton() = this;
    container->beginTracking();
}

// Reached from the window's Hide event and from closeDropDown; the flag lets the first call
// through and turns the second into nothing.
void QLPDropDownButton::dropDownWindowDidHide()
{
    if (!m_isDropDownVisible)
        return;
    m_isDropDownVisible = false;
    if (currentButton() == this)
        currentButton() = nullptr;
    // A point far outside the list ends the tracking without picking a row.
    if (m_container && m_container->isTracking())
        m_container->trackMouseReleased(QPointF(-1e9, -1e9));
}

void QLPDropDownButton::closeDropDown()
{
    if (!m_isDropDownVisible)
        return;
    m_dropDownWindow->hide();
    // The Hide event has normally done this already; the call covers a window that was no longer
    // showing and so sent none.
    dropDownWindowDidHide();
}

bool QLPDropDownButton::eventKeepsDropDownOpen(QEvent* event)
{
    if (!event)
        return false;
    if (event->type() == QEvent::KeyPress)
        return false;
    if (event->type() != QEvent::MouseButtonPress)
        return true;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return true;
    // This builds the list if needed, so container and window exist below; a window not showing
    // then gives false.
    QLPDropDownContainerView* container = dropDownContainerView();
    if (!m_dropDownWindow || !m_dropDownWindow->isVisible())
        return false;
    return container->rect().contains(container->mapFromGlobal(mouse->globalPosition()).toPoint());
}

QVariantMap QLPDropDownButton::resourcesForTool(int type, int toolID)
{
    QLToolsDataSource* source
        = m_dataSource ? m_dataSource : &QLPToolsDraftingDataSource::sharedInstance();
    const QVariantList list = source->resourcesForToolType(int16_t(type));
    // The first entry with the id wins; no match gives an empty map, on which
    // updateForSelectedTool leaves the image alone.
    for (const QVariant& entry : list) {
        const QVariantMap map = entry.toMap();
        if (map.value(QStringLiteral("toolID")).toLongLong() == toolID)
            return map;
    }
    return {};
}

void QLPDropDownButton::updateForSelectedTool(int type, int toolID)
{
    // A tool of another family turns the button off but leaves its tag and image, so it goes on
    // showing the tool last set on it.
    const bool ours = type == m_iD;
    if (ours) {
        setState(true);
        m_tag = toolID;
        const QVariantMap entry = resourcesForTool(type, toolID);
        if (!entry.isEmpty()) {
            setImage(dropDownImageNamed(entry.value(QStringLiteral("imageName")).toString()));
            if (showsSelectedImage())
                setAlternateImage(dropDownImageNamed(
                    entry.value(QStringLiteral("selectedImageName")).toString()));
        }
    } else {
        setState(false);
    }
    // Buttons with a selected image show their state by that image, so the toggled look is left to
    // the others.
    if (!showsSelectedImage())
        setToggled(ours);
}

void QLPDropDownButton::didSelectDropDownItem(QLPDropDownItemView* item)
{
    // Tag and images are set first, so the action reads the new tool from the button. The action
    // runs last, with the list closed, and no member is touched after it.
    m_tag = item->tag();
    setImage(item->image());
    if (showsSelectedImage())
        setAlternateImage(item->alternateImage());
    closeDropDown();
    sendAction();
}

bool QLPDropDownButton::eventFilter(QObject* watched, QEvent* event)
{
    const bool inList = m_dropDownWindow
        && (watched == m_dropDownWindow.get()
            || (m_container && (watched == m_container || watched->parent() == m_container)));
    if (!inList)
        return QLPToggleSelectedColorButton::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        // Moves are consumed while the opening press is held; afterwards they go on to the rows,
        // which light up by themselves.
        if (m_container->isTracking()) {
            m_container->trackMouseMoved(static_cast<QMouseEvent*>(event)->globalPosition());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_container->isTracking()) {
            m_container->trackMouseReleased(static_cast<QMouseEvent*>(event)->globalPosition());
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (watched == m_dropDownWindow.get()) {
            closeDropDown();
            return true;
        }
        break;
    case QEvent::Hide:
        // Qt can close a popup by itself, such as on a click elsewhere, so the open state is reset
        // here and not just in closeDropDown.
        if (watched == m_dropDownWindow.get())
            dropDownWindowDidHide();
        break;
    default:
        break;
    }
    return QLPToggleSelectedColorButton::eventFilter(watched, event);
}

QImage QLPDropDownButton::paintedImage() const
{
    // A selected image keeps its own colours.
    if (state() && showsSelectedImage() && !m_alternateImage.isNull())
        return m_alternateImage.toImage();
    return QLPToggleSelectedColorButton::paintedImage();
}

void QLPDropDownButton::paintEvent(QPaintEvent* event)
{
    QLPToggleSelectedColorButton::paintEvent(event);
    if (!hasItems())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    const qreal h = height();
    const QColor arrow = state()
        ? QColor(Qt::white)
        : AppKitServices::appearance().namedColor(QStringLiteral("toolsDropDownButtonArrow"), this);
    painter.setPen(QPen(arrow, 1));
    // On a button of 40 by 40 the points are (31, 34.2), (34.2, 36.6) and (37.4, 34.2), a small v
    // in the lower right corner.
    const QPointF chevron[]
        = {{0.8 * w - 1, 0.88 * h - 1}, {0.88 * w - 1, 0.94 * h - 1}, {0.96 * w - 1, 0.88 * h - 1}};
    painter.drawPolyline(chevron, 3);
}
