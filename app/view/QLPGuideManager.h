#pragma once

#include "app/view/QLCGuideManager.h"
#include "app/view/QLGuideView.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <memory>

class QLDocument;
class QLDocumentScrollView;
class QLDocumentView;
class StdFrame;
class ToolEvent;

// Supplies the document whose change count the guide manager bumps.
class QLGuideManagerDelegate {
public:
    virtual ~QLGuideManagerDelegate();
    virtual QLDocument* guideManagerDocument() = 0;
};

// Keeps one guide view per guide over the document's scroll view and lets the user add, move
// and remove guides with the mouse.
class QLPGuideManager : public QObject, public QLGuideViewDelegate {
    Q_OBJECT

public:
    // How long the drag loop waits for an event before it checks the window and the button.
    static constexpr double kDragPollInterval = 0.25;

    QLPGuideManager(QLDocumentScrollView* scrollView, StdFrame* frame);
    ~QLPGuideManager() override;

    // Takes the frame and a new engine guide manager over it.
    void setFrame(StdFrame* frame);
    StdFrame* frameContext() const { return m_frameContext; }
    QLCGuideManager& cGuideManager() { return *m_cGuideManager; }
    QLGuideManagerDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLGuideManagerDelegate* delegate) { m_delegate = delegate; }
    const QList<QPointer<QLGuideView>>& guideViews() const { return m_guideViews; }
    bool isObservingVisibleArea() const { return bool(m_boundsConnection); }

    bool guidesShown() const { return m_cGuideManager->isShowGuides(); }
    bool isShowGuides() const { return guidesShown(); }
    void setShowGuides(bool show) { m_cGuideManager->setShowGuides(show); }

    bool canAddGuide(bool vertical) const;
    void addGuideAtVisibleCentre(bool vertical);
    void showAddGuideSheet();
    void rebuildGuideViews();
    // A ruler drag with Command held; the vertical ruler makes vertical guides.
    void dragNewGuide(const ToolEvent& event, bool vertical);
    // Refits the views to the visible area.
    void documentVisibleAreaDidChange(bool frameChanged);
    void dragExistingGuide(QLGuideView* view, const ToolEvent& event) override;

    void startObservingVisibleArea();
    void stopObservingVisibleArea();

    double rulerThickness(bool vertical) const;
    // Where a new guide goes: the centre of the visible part of the drawing along the axis.
    double visibleDrawingCentre(bool vertical) const;
    // The drawing extent along the axis: 2·(bounds origin) + bounds size.
    double drawingExtent(bool vertical) const;
    bool isInsideDrawing(double location, bool vertical) const;

private:
    QLDocumentView* documentView() const;
    QLGuideView* makeGuideView(bool vertical, double location);
    void placeGuideView(QLGuideView* view, const QRectF& visible, bool frameChanged);
    void appendGuideView(QLGuideView* view);
    void moveRulerLines(QPointF point);
    // Follows the mouse until the button goes up; false when the drag ended otherwise (the
    // window closed, the button went up unseen), and the view is back where it was then.
    bool trackGuideDrag(QLGuideView* view, const ToolEvent& start);
    void markDocumentEdited();
    void addGuideSheetDidEnd(int response);

    QPointer<QLDocumentScrollView> m_scrollView;
    QList<QPointer<QLGuideView>> m_guideViews;
    std::unique_ptr<QLCGuideManager> m_cGuideManager;
    StdFrame* m_frameContext;
    QLGuideManagerDelegate* m_delegate = nullptr;
    QMetaObject::Connection m_boundsConnection;
    std::unique_ptr<QObject> m_addGuideSheet;
};
