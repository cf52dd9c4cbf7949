#pragma once

#include <QPointF>
#include <QRectF>

class QLDocumentView;
class QLDocumentScrollView;
class QWidget;

// Conversions between the document view's coordinates (its canvas) and other widgets of the
// same window.
QPointF ConvertDocumentPointToWidget(const QLDocumentView* view, const QWidget* target, QPointF p);
QRectF ConvertDocumentRectToWidget(const QLDocumentView* view, const QWidget* target, QRectF r);
// The widget over the scroll view into which followers and guides go: the scroll view's parent,
// or the scroll view itself when it has none.
QWidget* ScrollViewHost(QLDocumentScrollView* scrollView);
// The scroll view's visible part of its document view within that view's bounds.
QRectF VisibleDocumentArea(const QLDocumentScrollView* scrollView);
