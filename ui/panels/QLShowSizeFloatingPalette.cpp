/*
 * Turns the geometry of a running gesture into short rows of text in a floating window beside the
 * pointer, with two small marker windows for polygon sides. A gesture starts with
 * prepareToShowWithGlobalsManager, which records the layer, the view and the pointer's starting
 * place that later calls need to convert and place points. Each show method then sizes and places
 * the window, fills its rows and makes it visible, until hide ends the gesture. While the palette
 * is switched off the show methods return at once. Windows are built on first use and hidden
 * rather than destroyed, and focus that lands on one is handed back.
 */
#include "ui/panels/QLShowSizeFloatingPalette.h"

#include "app/view/DocumentWindowServices.h"
#include "app/view/QLDocumentView.h"
#include "engine/dimensions/CQLAssocDim.h"
#include "engine/dimensions/DimensionFormatting.h"
#include "engine/document/Layer.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/PointArithmetic.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/appkit/WindowTracker.h"
#include "platform/foundation/Bundle.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

const QString kShowSizeDidChange = QStringLiteral("ShowSizeDidChange");

QString Name(const char* name)
{
    return QString::fromUtf8(name);
}

// Falls back on the key itself when the bundle gives back the key or has no different text for it,
// so a row keeps a readable name.
QString LocalizedName(const char* name)
{
    const QString key = QString::fromUtf8(name);
    const QString text = Bundle::mainBundle().localizedString(key);
    return text == key ? key : text;
}

float Angle(CoordPoint from, CoordPoint to)
{
    // CoordPoint takes v before h, so the difference is passed in that order; swapping the two
    // would mirror the angle.
    return PointAngle(CoordPoint(to.v - from.v, to.h - from.h));
}

// The integer part stays; the fraction keeps 6 decimals below 1, one fewer per further
// integer digit, none from 100000.
double RoundSignificantDigits(float value)
{
    // Splitting off the whole part first leaves it untouched by the scaling below. 123.456789 has
    // whole part 123, the loop passes 1, 10 and 100, 3 places remain, and the result is 123.457.
    const double whole = std::trunc(double(value));
    const double magnitude = std::fabs(whole);
    int places = 6;
    for (double limit = 1; limit <= magnitude && places > 0; limit *= 10)
        --places;
    // From 100000 up the loop has used all 6 places, and the fraction is dropped rather than
    // rounded, so 100000.75 gives 100000.
    if (places == 0)
        return whole;
    const double scale = std::pow(10.0, places);
    const double fraction = double(value) - whole;
    // Rounding works on the absolute fraction and puts the sign back afterwards, so halves go away
    // from zero and a negative value mirrors its positive one.
    const double rounded = std::copysign(std::floor(std::fabs(fraction) * scale + 0.5), fraction);
    return whole + rounded / scale;
}

std::unique_ptr<QWidget> MakeMarker(const QString& text)
{
    // The marker has no parent, so the returned pointer is its sole owner; the label inside is its
    // child and goes with it. The flags keep it above the drawing and let input and focus pass by.
    auto marker = std::make_unique<QWidget>(
        nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
            | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    marker->setAttribute(Qt::WA_ShowWithoutActivating);
    marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    marker->setAttribute(Qt::WA_TranslucentBackground);
    marker->setObjectName(QStringLiteral("polyLabelWindow") + text);
    marker->resize(20, 20);
    auto* label = new QLabel(text, marker.get());
    label->setGeometry(0, 0, 20, 20);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: grey; background: transparent;"));
    return marker;
}

} // namespace

QLShowSizeFloatingPalette::QLShowSizeFloatingPalette() = default;

QLShowSizeFloatingPalette::~QLShowSizeFloatingPalette()
{
    // Done here, before the members are destroyed: closing the windows can move the focus, and the
    // handler would otherwise run on members already gone. If the window was never built the
    // connection is empty and this does nothing.
    QObject::disconnect(m_focusConnection);
}

bool QLShowSizeFloatingPalette::isOwnWindow(const QWindow* window) const
{
    // Must come before the comparison: a widget without a native window yet has a null handle,
    // which would match a null argument.
    if (!window)
        return false;
    for (const QWidget* w : {m_window.get(), m_markerA.window.get(), m_markerB.window.get()})
        if (w && w->windowHandle() == window)
            return true;
    return false;
}

void QLShowSizeFloatingPalette::focusWindowChanged(QWindow* focus)
{
    // Focus on one of the palette's windows is sent back, and any other window becomes the one to
    // return to. A null focus, as when the program loses the keyboard, changes nothing, so the
    // last window stays remembered.
    if (isOwnWindow(focus))
        giveFocusBack();
    else if (focus)
        m_focusBefore = focus;
}

void QLShowSizeFloatingPalette::giveFocusBack()
{
    // The guarded pointer turns null when that window is destroyed, and a hidden window is passed
    // over since it can't take the keyboard.
    if (m_focusBefore && m_focusBefore->isVisible())
        m_focusBefore->requestActivate();
}

QWidget* QLShowSizeFloatingPalette::window()
{
    // Built once and then reused; every path to the labels or the window's size goes through here,
    // so callers needn't check for it.
    if (m_window)
        return m_window.get();
    m_window = std::make_unique<QWidget>(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
            | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    m_window->setObjectName(QStringLiteral("ShowSizeFloatingPalette"));
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    // The pointer passes through to the drawing under it.
    m_window->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    // Keeps the layout from forcing its own size on the window, whose height setupUIForLocation
    // computes from the number of rows.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    for (int i = 0; i < kMaxRows; ++i) {
        auto* label = new QLabel();
        label->setObjectName(QStringLiteral("label%1").arg(i + 1));
        label->setFixedHeight(16);
        // The layout hands the label to the window, which owns it from here; m_labels only refers
        // to it, in row order.
        layout->addWidget(label);
        m_labels << label;
    }
    // Height for no rows: just the 4 above and 4 below from the margins.
    m_window->resize(150, 8);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The present focus window is read before the first show, because the signal reports only
        // later changes and there would be nothing to return to if the palette took the focus
        // straight away.
        m_focusBefore = QGuiApplication::focusWindow();
        m_focusConnection = QObject::connect(app, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* focus) { focusWindowChanged(focus); });
    }
    return m_window.get();
}

const QList<QLabel*>& QLShowSizeFloatingPalette::labels()
{
    // Builds the window if needed, so that rows can be written before setupUIForLocation has run,
    // as showArc1SizeForLocation does.
    window();
    return m_labels;
}

void QLShowSizeFloatingPalette::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!active && m_window) {
        // Focus goes back before the windows close, while the one holding it still exists on
        // screen.
        if (isOwnWindow(QGuiApplication::focusWindow()))
            giveFocusBack();
        m_window->close();
        m_markerA.orderOut();
        m_markerB.orderOut();
        m_visible = false;
    }
    // Posted after the state and the windows have changed, so an observer that asks isActive sees
    // the new value. Setting the same value again posts nothing.
    AppKitServices::notificationCenter().post(kShowSizeDidChange);
}

void QLShowSizeFloatingPalette::prepareToShowWithGlobalsManager(Layer* globalsManager, QWidget* view)
{
    // The layer is borrowed, not owned, and hide does not clear it: it must stay alive until the
    // next call replaces it. The view is held by a guarded pointer.
    m_globalsManager = m_active ? globalsManager : nullptr;
    m_coordsRelatedView = m_active ? view : nullptr;
    m_gestureStart.reset();
    // The screen position where the gesture began stands in for the shape's origin in read-outs
    // that pass no point of their own, such as rectangles.
    if (m_active)
        m_gestureStart = AppKitServices::eventSource().mouseLocation().toPoint();
}

void QLShowSizeFloatingPalette::hide()
{
    if (!m_active || !m_visible)
        return;
    if (isOwnWindow(QGuiApplication::focusWindow()))
        giveFocusBack();
    if (m_window)
        m_window->hide();
    m_markerA.orderOut();
    m_markerB.orderOut();
    // The row count and the texts are kept, so the next gesture with the same number of rows needs
    // no resizing.
    m_visible = false;
}

QString QLShowSizeFloatingPalette::stringForDistance(double distance) const
{
    return QLShowSizePalette::stringForDistance(m_globalsManager, distance);
}

QString QLShowSizeFloatingPalette::stringForAngle(float angle, bool degreesOnly) const
{
    std::string text = FormatAngleValue(degreesOnly, m_globalsManager, angle);
    // The limit of 31 applies to the encoded text, before it becomes a QString, not to the number
    // of characters shown.
    TruncateUtf8(text, 31);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QPoint QLShowSizeFloatingPalette::screenPointForLocation(CoordPoint location) const
{
    QWidget* view = m_coordsRelatedView.data();
    if (!view || !view->window())
        return QPoint(0, 0);
    // The conversion runs from model to surface through the layer, then to the view by its scroll
    // origin, then to the screen. Without a layer the location is taken as a surface point
    // already. QPointF takes h first, unlike CoordPoint.
    QPointF surface(location.h, location.v);
    if (m_globalsManager) {
        const CPoint p = m_globalsManager->ModelToSurfacePoint(location);
        surface = QPointF(p.h, p.v);
    }
    // Surface points are the drawing's; the view shows it from its scrolled origin.
    if (auto* documentView = qobject_cast<QLDocumentView*>(view))
        surface -= documentView->viewOrigin();
    return view->mapToGlobal(surface.toPoint());
}

void QLShowSizeFloatingPalette::setRow(int index, const QString& name, const QString& value)
{
    // The index must be below kMaxRows; a row past the current count can be written but stays
    // hidden.
    labels().at(index)->setText(rowText(name, value));
}

QRect QLShowSizeFloatingPalette::placement(
    QPoint pointer, std::optional<QPoint> awayFrom, QSize size, QRect screen)
{
    // Down and right of the pointer unless the shape lies that way.
    int dx = 1;
    // With the pointer at (100, 100), the origin at (50, 150) and a size of 150 by 40, dx stays 1
    // and dy becomes -1, giving x = 110 and y = 100 - 10 - 40 = 50. An equal coordinate keeps the
    // default side.
    int dy = 1;
    if (awayFrom) {
        if (awayFrom->x() > pointer.x())
            dx = -1;
        if (awayFrom->y() > pointer.y())
            dy = -1;
    }
    const auto start = [](int at, int direction, int length) {
        return direction > 0 ? at + kOffset : at - kOffset - length;
    };
    int x = start(pointer.x(), dx, size.width());
    int y = start(pointer.y(), dy, size.height());
    if (screen.isValid()) {
        // Past an edge of the screen it goes to the pointer's other side, then stays inside.
        if (x < screen.left() || x + size.width() - 1 > screen.right())
            x = start(pointer.x(), -dx, size.width());
        // QRect's right and bottom are the last pixels inside, hence the 1 in these sums. On a
        // screen ending at 1919, a pointer at x 1800 and width 150 would reach 1959, so x flips to
        // 1640.
        if (y < screen.top() || y + size.height() - 1 > screen.bottom())
            y = start(pointer.y(), -dy, size.height());
        // The lower bound on each limit matters when the read-out is larger than the screen:
        // std::clamp needs its limits in order, and the read-out then starts at the left or top
        // edge.
        const int right = std::max(screen.left(), screen.right() - size.width() + 1);
        const int bottom = std::max(screen.top(), screen.bottom() - size.height() + 1);
        x = std::clamp(x, screen.left(), right);
        y = std::clamp(y, screen.top(), bottom);
    }
    return QRect(QPoint(x, y), size);
}

void QLShowSizeFloatingPalette::setupUIForLocation(
    CoordPoint location, int count, std::optional<CoordPoint> awayFrom)
{
    QWidget* w = window();
    const QPoint at = screenPointForLocation(location);
    // Used when no starting point was recorded: the first location of the gesture takes its place
    // and stays until the next prepare.
    if (!m_gestureStart)
        m_gestureStart = at;
    // Resizing comes before the move because placement uses the window's size. Each row adds 16 to
    // the base of 8, so 2 rows give 40 and 4 give 72; an unchanged count skips the work on every
    // pointer move.
    if (count != m_itemsCount) {
        int height = 8;
        for (int i = 0; i < kMaxRows; ++i) {
            m_labels.at(i)->setVisible(i < count);
            if (i < count)
                height += m_labels.at(i)->height();
        }
        w->resize(w->width(), height);
        m_itemsCount = count;
    }
    const QPoint away = awayFrom ? screenPointForLocation(*awayFrom) : *m_gestureStart;
    QRect screen;
    QScreen* display = QGuiApplication::screenAt(at);
    // A point can lie off every display, so the view's own screen is tried next. With neither, the
    // rectangle stays invalid and placement skips its edge checks.
    if (!display && m_coordsRelatedView)
        display = m_coordsRelatedView->screen();
    if (display)
        screen = display->availableGeometry();
    const std::optional<QPoint> from = away == at ? std::nullopt : std::optional<QPoint>(away);
    w->move(placement(at, from, w->size(), screen).topLeft());
}

void QLShowSizeFloatingPalette::showIfNeeded()
{
    // Later updates within one gesture only move the window and change its text; hide or switching
    // off resets the flag.
    if (m_visible)
        return;
    QWidget* w = window();
    w->show();
    // Nor does it count as a window in front of the drawing for the pointer.
    WindowTracker& tracker = AppKitServices::windowTracker();
    if (tracker.isTracked(w))
        tracker.removeWindow(w);
    m_visible = true;
}

void QLShowSizeFloatingPalette::Marker::orderOut()
{
    if (shown && window)
        window->hide();
    // Cleared even when there is no window, so shownWindow and placeMarker agree that the marker
    // is off.
    shown = false;
}

void QLShowSizeFloatingPalette::placeMarker(Marker& marker, const QString& label, CoordPoint at)
{
    if (!marker.window)
        marker.window = MakeMarker(label);
    // Moved before it is shown, so it does not flash at the place of the previous gesture. The
    // label counts only when the marker is first made.
    marker.window->move(screenPointForLocation(at));
    if (!marker.shown) {
        marker.window->show();
        marker.shown = true;
    }
}

void QLShowSizeFloatingPalette::showLineSizeForLocation(
    CoordPoint location, CoordPoint first, CoordPoint second, std::optional<float> angle)
{
    if (!m_active)
        return;
    setupUIForLocation(location, 2, first);
    setRow(0, Name("X"), stringForDistance(CoordPointDistance(first, second)));
    // A caller's angle wins over the one computed from the two points.
    setRow(1, Name("A°"), stringForAngle(angle ? *angle : Angle(first, second), false));
    showIfNeeded();
}

void QLShowSizeFloatingPalette::showCircleSizeForLocation(
    CoordPoint location, int method, CoordPoint first, CoordPoint second)
{
    if (!m_active)
        return;
    setupUIForLocation(location, 1, first);
    if (method != 0 && method != 1)
        return;
    // The distance is neither halved nor doubled: for method 0 the points must lie a radius apart,
    // for method 1 a diameter.
    setRow(0, Name(method == 0 ? "R" : "D"), stringForDistance(CoordPointDistance(first, second)));
    showIfNeeded();
}

void QLShowSizeFloatingPalette::showRectSizeForLocation(
    CoordPoint location, float length, float height)
{
    if (!m_active)
        return;
    setupUIForLocation(location, 2);
    setRow(0, Name("X"), stringForDistance(length));
    setRow(1, Name("Y"), stringForDistance(height));
    showIfNeeded();
}

void QLShowSizeFloatingPalette::showRoundedRectSizeForLocation(CoordPoint location,
    int cornerType, float length, float height, float cornerX, float cornerY)
{
    if (!m_active)
        return;
    // Only corner type 3 shows both corner sizes; for other types cornerX is the single radius and
    // cornerY is ignored.
    const bool separate = cornerType == 3;
    setupUIForLocation(location, separate ? 4 : 3);
    setRow(0, Name("X"), stringForDistance(length));
    setRow(1, Name("Y"), stringForDistance(height));
    if (separate) {
        setRow(2, Name("XA"), stringForDistance(cornerX));
        setRow(3, Name("XB"), stringForDistance(cornerY));
    } else {
        setRow(2, Name("R"), stringForDistance(cornerX));
    }
    showIfNeeded();
}

void QLShowSizeFloatingPalette::showGuideInfoForLocation(
    CoordPoint location, float position, bool isVertical)
{
    if (!m_active)
        return;
    setupUIForLocation(location, 1);
    setRow(0, Name(isVertical ? "X" : "Y"), stringForDistance(position));
    showIfNeeded();
}

void QLShowSizeFloatingPalette::displayAngleForLocation(
    CoordPoint location, float angle, bool isDelta, std::optional<CoordPoint> centre)
{
    if (!m_active)
        return;
    setupUIForLocation(location, 1, centre);
    setRow(0, isDelta ? LocalizedName("Delta A°") : Name("A°"), stringForAngle(angle, false));
    showIfNeeded();
}

void QLShowSizeFloatingPalette::showArc1SizeForLocation(CoordPoint location, int arcId,
    float hRadius, float vRadius, float angle, bool showAngle, std::optional<CoordPoint> centre)
{
    if (!m_active)
        return;
    // The rows are written before the window is set up, because the count depends on the arc and
    // on showAngle: arc 22 with its angle gives 3 rows. An unknown arc returns with the palette
    // untouched.
    int count = 0;
    switch (arcId) {
    case 21:
        setRow(count++, Name("R"), stringForDistance(hRadius));
        if (showAngle)
            setRow(count++, Name("A°"), stringForAngle(angle, false));
        break;
    case 22:
        setRow(count++, Name("X"), stringForDistance(hRadius));
        setRow(count++, Name("Y"), stringForDistance(vRadius));
        if (showAngle)
            setRow(count++, Name("A°"), stringForAngle(angle, false));
        break;
    case 23:
        // This arc shows its angle whatever showAngle says, and in the degrees-only form.
        setRow(count++, Name("A°"), stringForAngle(angle, true));
        break;
    default:
        return;
    }
    setupUIForLocation(location, count, centre);
    showIfNeeded();
}

void QLShowSizeFloatingPalette::showArc2SizeForLocation(
    CoordPoint location, float delta, float angle, std::optional<CoordPoint> centre)
{
    if (!m_active)
        return;
    setupUIForLocation(location, 2, centre);
    setRow(0, Name("A°"), stringForAngle(angle, true));
    setRow(1, Name("∆A°"), stringForAngle(delta, true));
    showIfNeeded();
}

void QLShowSizeFloatingPalette::showPolySizeForLocation(CoordPoint location, CoordPoint first,
    CoordPoint second, CoordPoint third, CoordPoint fourth)
{
    // The explicit optionals select the other overload; passing plain points would choose this one
    // again and recurse without end.
    showPolySizeForLocation(location, first, second, std::optional<CoordPoint>(third),
        std::optional<CoordPoint>(fourth));
}

void QLShowSizeFloatingPalette::showPolySizeForLocation(CoordPoint location, CoordPoint first,
    CoordPoint second, std::optional<CoordPoint> third, std::optional<CoordPoint> fourth)
{
    if (!m_active)
        return;
    // A lone third or fourth point counts as neither, since a second side needs both ends.
    const bool both = third && fourth;
    setupUIForLocation(location, both ? 4 : 2, first);
    setRow(0, Name("XA"), stringForDistance(CoordPointDistance(first, second)));
    setRow(1, Name("A°"), stringForAngle(Angle(first, second), true));
    // A sits three quarters of the way from first to second: h 0 and h 100 give 75. B below sits a
    // quarter of the way along its own side, so when second and third coincide both markers lie
    // near that corner.
    placeMarker(m_markerA, QStringLiteral("A"),
        CoordPoint((first.v + 3 * second.v) / 4, (first.h + 3 * second.h) / 4));
    if (both) {
        setRow(2, Name("XB"), stringForDistance(CoordPointDistance(*third, *fourth)));
        setRow(3, Name("B°"), stringForAngle(Angle(*third, *fourth), true));
        placeMarker(m_markerB, QStringLiteral("B"),
            CoordPoint((3 * third->v + fourth->v) / 4, (3 * third->h + fourth->h) / 4));
    }
    showIfNeeded();
}

void QLShowSizeFloatingPalette::showLineDimSizeForLocation(
    CoordPoint location, int type, CoordPoint first, CoordPoint second)
{
    if (!m_active)
        return;
    // The dimension lies between its points and the anchor.
    setupUIForLocation(
        location, 2, CoordPoint((first.v + second.v) / 2, (first.h + second.h) / 2));
    // Each helper point shares one coordinate with second, leaving only the other difference. With
    // first at v 10, h 20 and second at v 40, h 60, dh is 40, dv is 30 and distance is 50.
    const double dh = CoordPointDistance(CoordPoint(second.v, first.h), second);
    const double dv = CoordPointDistance(CoordPoint(first.v, second.h), second);
    const double distance = CoordPointDistance(first, second);
    switch (type) {
    case 65:
        setRow(0, Name("X"), stringForDistance(dh));
        // The window still has two rows for this type, so the second is emptied to remove the text
        // of an earlier read-out.
        labels().at(1)->clear();
        break;
    case 66:
        setRow(0, Name("Y"), stringForDistance(dv));
        labels().at(1)->clear();
        break;
    case 67:
        setRow(0, LocalizedName("Along"), stringForDistance(distance));
        setRow(1, Name("A°"), stringForAngle(Angle(first, second), true));
        break;
    case 68:
        setRow(0, LocalizedName("Perpn"), stringForDistance(RoundSignificantDigits(float(distance))));
        setRow(1, Name("A°"), stringForAngle(Angle(first, second), true));
        break;
    case -66:
        setRow(0, Name("X"), stringForDistance(0));
        setRow(1, Name("Y"), stringForDistance(dv));
        break;
    case -67:
        setRow(0, Name("Y"), stringForDistance(0));
        setRow(1, Name("X"), stringForDistance(dh));
        break;
    case -68:
        setRow(0, LocalizedName("Along"), stringForDistance(distance));
        // The one case that measures to the pointer location itself rather than between the two
        // points alone.
        setRow(1, LocalizedName("Perpn"),
            stringForDistance(PerpendicularDistance(first, second, location)));
        break;
    default:
        return;
    }
    showIfNeeded();
}

void QLShowSizeFloatingPalette::showRadDimSizeForLocation(CoordPoint location, int type,
    CoordPoint start, CoordPoint end, CoordPoint center, CoordPoint second)
{
    // Wrapping the point in an optional reaches the other overload instead of calling this one
    // again.
    showRadDimSizeForLocation(location, type, start, end, center, std::optional<CoordPoint>(second));
}

void QLShowSizeFloatingPalette::showRadDimSizeForLocation(CoordPoint location, int type,
    CoordPoint start, CoordPoint end, CoordPoint center, std::optional<CoordPoint> second)
{
    if (!m_active)
        return;
    setupUIForLocation(location, 2, center);
    // The distance runs from start to end and the angle from center to second, yet both depend on
    // second: without it both rows show zero.
    const double distance = second ? CoordPointDistance(start, end) : 0;
    const float angle = second ? Angle(center, *second) : 0;
    setRow(0, Name(type == 69 ? "R" : "D"), stringForDistance(distance));
    setRow(1, Name("A°"), stringForAngle(angle, true));
    showIfNeeded();
}

void QLShowSizeFloatingPalette::showInfoForLocation(CoordPoint location)
{
    if (!m_active)
        return;
    setupUIForLocation(location, 2);
    setRow(0, Name("X"), stringForDistance(location.h));
    setRow(1, Name("Y"), stringForDistance(location.v));
    showIfNeeded();
}

bool IsShowSizePaletteActive()
{
    return QLShowSizePalette::sharedPalette().isActive();
}

void SetShowSizePaletteActive(bool active)
{
    // The shared palette is known only by its base type, which has no setActive here; if another
    // kind is in use the call does nothing.
    if (auto* palette = dynamic_cast<QLShowSizeFloatingPalette*>(&QLShowSizePalette::sharedPalette()))
        palette->setActive(active);
}

void RegisterShowSizeFloatingPalette()
{
    // Registers a way to build the palette, not a palette, so nothing is created here. The command
    // entries look up the shared one on each call.
    ControllerRegistry::shared().registerFactory(QLShowSizePalette::kIdentifier,
        [] { return static_cast<QObject*>(new QLShowSizeFloatingPalette()); });
    DocumentCommandEntries& entries = DocumentCommandEntries::shared();
    entries.isShowSizePaletteActive = &IsShowSizePaletteActive;
    entries.setShowSizePaletteActive = &SetShowSizePaletteActive;
}
