/*
 * Gives document views their default drawing and two links, of which the QPointer to the owner
 * clears itself when that view is destroyed while the raw frame pointer does not.
 */
#include "app/view/QLCDocumentView.h"

#include "app/view/QLDocumentView.h"

QLCDocumentView::QLCDocumentView(StdFrame* frame)
    : m_frame(frame)
{
}

QLCDocumentView::~QLCDocumentView() = default;

QLDocumentView* QLCDocumentView::ownerView() const
{
    return m_ownerView.data();
}

void QLCDocumentView::setOwnerView(QLDocumentView* view)
{
    m_ownerView = view;
}

void QLCDocumentView::releaseRelatedData()
{
    m_frame = nullptr;
    m_ownerView = nullptr;
}

void QLCDocumentView::drawRect(const QRectF&, GraphicsContext&) { }

void QLCDocumentView::drawUnderSelection(const QRectF& rect, GraphicsContext& context)
{
    // A virtual call, so a subclass that overrides only drawRect gets its whole drawing here.
    drawRect(rect, context);
}

void QLCDocumentView::drawSelection(const QRectF&, GraphicsContext&) { }
