#pragma once

#include "app/tools/QLShowSizePalette.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>

#include <memory>

class QLabel;
class QWindow;

// The floating read-out of live sizes beside the pointer while a tool draws or edits: a
// frameless tool window of up to four "name = value" rows, shown without taking the keyboard.
// One for the program; Show Size switches it for every window.
class QLShowSizeFloatingPalette : public QLShowSizePalette {
    Q_OBJECT

public:
    static constexpr int kMaxRows = 4;
    static constexpr int kOffset = 10;

    QLShowSizeFloatingPalette();
    ~QLShowSizeFloatingPalette() override;

    bool isActive() const override { return m_active; }
    // A change is stored and posted as "ShowSizeDidChange"; off closes the window.
    void setActive(bool active);
    bool isVisible() const { return m_visible; }
    int itemsCount() const { return m_itemsCount; }
    Layer* globalsManager() const { return m_globalsManager; }
    QWidget* window();
    const QList<QLabel*>& labels();
    // The "A" and "B" markers of the polygon read-out while they are shown, else none.
    QWidget* polyALabelWindow() const { return m_markerA.shownWindow(); }
    QWidget* polyBLabelWindow() const { return m_markerB.shownWindow(); }

    void prepareToShowWithGlobalsManager(Layer* globalsManager, QWidget* view) override;
    void hide() override;

    void showLineSizeForLocation(CoordPoint location, CoordPoint first, CoordPoint second,
        std::optional<float> angle = std::nullopt) override;
    void showRectSizeForLocation(CoordPoint location, float length, float height) override;
    void showArc1SizeForLocation(CoordPoint location, int arcId, float hRadius, float vRadius,
        float angle, bool showAngle, std::optional<CoordPoint> centre = std::nullopt) override;
    void showArc2SizeForLocation(CoordPoint location, float delta, float angle,
        std::optional<CoordPoint> centre = std::nullopt) override;
    void showPolySizeForLocation(CoordPoint location, CoordPoint first, CoordPoint second,
        CoordPoint third, CoordPoint fourth) override;
    // Without a third and fourth point the polygon shows two rows and no "B" marker.
    void showPolySizeForLocation(CoordPoint location, CoordPoint first, CoordPoint second,
        std::optional<CoordPoint> third, std::optional<CoordPoint> fourth);
    void showRoundedRectSizeForLocation(CoordPoint location, int cornerType, float length,
        float height, float cornerX, float cornerY) override;
    void showCircleSizeForLocation(
        CoordPoint location, int method, CoordPoint first, CoordPoint second) override;
    void showLineDimSizeForLocation(
        CoordPoint location, int type, CoordPoint first, CoordPoint second) override;
    void showRadDimSizeForLocation(CoordPoint location, int type, CoordPoint start,
        CoordPoint end, CoordPoint center, CoordPoint second) override;
    void showRadDimSizeForLocation(CoordPoint location, int type, CoordPoint start,
        CoordPoint end, CoordPoint center, std::optional<CoordPoint> second);
    void showInfoForLocation(CoordPoint location) override;
    void displayAngleForLocation(CoordPoint location, float angle, bool isDelta,
        std::optional<CoordPoint> centre = std::nullopt) override;
    void showGuideInfoForLocation(CoordPoint location, float position, bool isVertical) override;

    QString stringForDistance(double distance) const;
    QString stringForAngle(float angle, bool degreesOnly) const;
    // Where a model point of the gesture's layer lies on the screen; (0, 0) without a window.
    QPoint screenPointForLocation(CoordPoint location) const;
    // Where a read-out of the size goes for the pointer at a screen point: beside it, on the
    // side away from the point the shape grows from, and inside the available screen.
    static QRect placement(
        QPoint pointer, std::optional<QPoint> awayFrom, QSize size, QRect screen);

private:
    // The read-out beside the location, away from the given point or, without one, from
    // where the pointer was when the gesture began.
    void setupUIForLocation(
        CoordPoint location, int count, std::optional<CoordPoint> awayFrom = std::nullopt);
    void setRow(int index, const QString& name, const QString& value);
    void showIfNeeded();
    // A marker is made once and kept hidden between gestures: a window destroyed while the
    // platform is handing it the focus would leave the keyboard with no window at all.
    struct Marker {
        std::unique_ptr<QWidget> window;
        bool shown = false;
        QWidget* shownWindow() const { return shown ? window.get() : nullptr; }
        void orderOut();
    };
    void placeMarker(Marker& marker, const QString& label, CoordPoint at);
    bool isOwnWindow(const QWindow* window) const;
    // Some platforms hand the keyboard to every window shown: it goes back at once to the
    // window that had it.
    void focusWindowChanged(QWindow* focus);
    void giveFocusBack();

    // On from the start, not kept between launches.
    bool m_active = true;
    bool m_visible = false;
    int m_itemsCount = 0;
    // Where the pointer was when the gesture began, on the screen.
    std::optional<QPoint> m_gestureStart;
    Layer* m_globalsManager = nullptr;
    QPointer<QWidget> m_coordsRelatedView;
    std::unique_ptr<QWidget> m_window;
    QList<QLabel*> m_labels;
    Marker m_markerA;
    Marker m_markerB;
    QPointer<QWindow> m_focusBefore;
    QMetaObject::Connection m_focusConnection;
};

bool IsShowSizePaletteActive();
void SetShowSizePaletteActive(bool active);

// Registers the palette as the program's show-size palette and fills the Show Size command.
void RegisterShowSizeFloatingPalette();
