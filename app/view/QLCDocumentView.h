#pragma once

#include <QPointer>
#include <QRectF>

class GraphicsContext;
class QLDocumentView;
class StdFrame;

// The engine-side half of a view that shows a document: it draws into an owner view it does
// not own, through the document's frame (owned by the document).
class QLCDocumentView {
public:
    explicit QLCDocumentView(StdFrame* frame);
    virtual ~QLCDocumentView();
    QLCDocumentView(const QLCDocumentView&) = delete;
    QLCDocumentView& operator=(const QLCDocumentView&) = delete;

    StdFrame* frame() const { return m_frame; }
    QLDocumentView* ownerView() const;
    virtual void setOwnerView(QLDocumentView* view);
    // Forgets the frame and the owner view (before the document is reverted).
    virtual void releaseRelatedData();
    // rect in the owner view's coordinates; the base draws nothing.
    virtual void drawRect(const QRectF& rect, GraphicsContext& context);
    // What drawRect draws but the selection's marks (all of it here), and the marks alone
    // (nothing here), which are drawn over it.
    virtual void drawUnderSelection(const QRectF& rect, GraphicsContext& context);
    virtual void drawSelection(const QRectF& rect, GraphicsContext& context);

protected:
    StdFrame* m_frame;
    QPointer<QLDocumentView> m_ownerView;
};
