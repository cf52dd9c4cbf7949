#pragma once

#include "engine/geometry/CoordRect.h"
#include "engine/geometry/TDynamicArray.h"

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class CSurfaceManager;
#include "app/view/QLDocumentScrollView.h"

using GuideBoundsList = TDynamicArray<CoordRect>;

// The shared holder of the smart-snap guide segments of the last snap, shown as thin coloured
// views over the drawing's scroll view and removed when the view starts to scroll.
class QLSmartSnapGuidesManager {
public:
    static QLSmartSnapGuidesManager& sharedManager();
    ~QLSmartSnapGuidesManager();

    bool active() const { return m_active; }
    void activate();
    void deActivate();

    QLDocumentScrollView* scrollView() const { return m_scrollView.data(); }
    void setScrollView(QLDocumentScrollView* scrollView);
    QColor guidesColor() const { return m_color; }
    void setGuidesColor(const QColor& color) { m_color = color; }

    // Segments at a fixed h (vertical lines) and at a fixed v, in the active layer's model
    // coordinates. The manager takes ownership; a different list frees the one it replaces.
    GuideBoundsList* horizontalSnappingGuidesBounds() const { return m_horizontal.get(); }
    void setHorizontalSnappingGuidesBounds(GuideBoundsList* list);
    GuideBoundsList* verticalSnappingGuidesBounds() const { return m_vertical.get(); }
    void setVerticalSnappingGuidesBounds(GuideBoundsList* list);

    // Rebuilds the guide views from the lists.
    void updateGuidesWithCoordsConverter(CSurfaceManager* converter);
    void removeGuideViews();
    void clearGuidesBoundsCache();
    void removeGuides();
    void scrollViewWillScroll() { removeGuides(); }
    // A view for a segment (orientation 0: fixed h, 1: fixed v), or none when it lies outside
    // the visible part of the drawing.
    QWidget* createGuideViewForGuideBoundsIfVisible(
        const CoordRect& bounds, int orientation, CSurfaceManager* converter);
    const QList<QPointer<QWidget>>& guidesViews() const { return m_views; }

private:
    QLSmartSnapGuidesManager() = default;
    void stopObserving();

    bool m_active = false;
    std::unique_ptr<GuideBoundsList> m_horizontal;
    std::unique_ptr<GuideBoundsList> m_vertical;
    QPointer<QLDocumentScrollView> m_scrollView;
    QColor m_color = QColor(0, 255, 0);
    QList<QPointer<QWidget>> m_views;
    QList<QMetaObject::Connection> m_connections;
};
