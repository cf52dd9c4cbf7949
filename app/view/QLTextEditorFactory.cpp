/*
 * Opens and closes the widgets for editing a text in place. OpenEditor builds a plain container
 * widget in the document view with a QLTextView inside and sets it up from the request. The text
 * container keeps the link to the view, and editorOf and CloseEditor find the editor through it;
 * the factory itself holds no list of open editors.
 */
#include "app/view/QLTextEditorFactory.h"

#include "app/view/QLDocumentView.h"
#include "app/view/QLTextView.h"
#include "app/view/TextStorageChangesTracker.h"
#include "engine/text/CQLText.h"
#include "platform/text/TextContainer.h"

#include <QWidget>

#include <cmath>

void QLTextEditorFactory::install()
{
    SetTextEditorFactory(&shared());
}

QLTextEditorFactory& QLTextEditorFactory::shared()
{
    static QLTextEditorFactory factory;
    return factory;
}

QLTextView* QLTextEditorFactory::editorOf(CQLText* text)
{
    TextContainer* container = text ? text->GetTextContainer() : nullptr;
    return container ? qobject_cast<QLTextView*>(container->TextView()) : nullptr;
}

void QLTextEditorFactory::OpenEditor(const TextEditorRequest& request)
{
    CQLText* text = request.fText;
    auto* documentView = qobject_cast<QWidget*>(request.fDocumentView);
    if (!text || !text->GetTextContainer())
        return;
    // A zero, negative or non-finite magnification counts as 1.
    const double t = request.fMagnification > 0 && std::isfinite(request.fMagnification)
        ? request.fMagnification
        : 1.0;
    const double width = std::max(request.fWidth, 0.0);
    const double height = std::max(request.fHeight, 0.0);
    // The scroll view: no background, centred on the text's centre, the frame magnified.
    auto* scroll = new QWidget(documentView);
    scroll->setObjectName(QStringLiteral("textScrollView"));
    scroll->setAttribute(Qt::WA_TranslucentBackground);
    // Rounded up so that the last partial pixel is kept: 100.2 at 1.5 gives 151.
    const int w = int(std::ceil(width * t));
    const int h = int(std::ceil(height * t));
    // The request is in the drawing's view coordinates; the editor is a child widget.
    auto* drawing = qobject_cast<QLDocumentView*>(documentView);
    const QPointF origin = drawing ? drawing->viewOrigin() : QPointF();
    scroll->setGeometry(int(std::lround(request.fCentre.h - origin.x() - w / 2.0)),
        int(std::lround(request.fCentre.v - origin.y() - h / 2.0)), w, h);
    auto* view = new QLTextView(GRect {0, 0, width, height}, text->GetTextContainer(), scroll);
    view->setUseTemporaryUndoManager(request.fTemporaryUndo);
    if (request.fFixedFrame) {
        view->setSupportVerticalAliggnment(true);
        view->setVerticalAlignment(request.fVerticalAlignment);
    } else {
        view->setTrackTextSizeByScrollView(true);
        view->setTextShapeOwner(text);
    }
    // Must come before the click is mapped, since characterIndexForViewPoint divides by it.
    view->setMagnification(t);
    // A range selected below replaces these with the attributes of the text unless the storage is
    // empty.
    if (request.fTypingAttributes)
        view->setTypingAttributes(*request.fTypingAttributes);
    scroll->show();
    view->show();
    if (request.fClick) {
        const QPoint at(int(std::lround(request.fClick->h - origin.x())),
            int(std::lround(request.fClick->v - origin.y())));
        const QPointF local = documentView ? QPointF(view->mapFrom(documentView, at)) : QPointF(at);
        view->setSelectedRange({view->characterIndexForViewPoint(local), 0});
    } else if (request.fSelection) {
        view->setSelectedRange(*request.fSelection);
    }
    view->setFocus(Qt::OtherFocusReason);
    // Set last for a fixed frame: without an owner the view's change handlers do not reach the
    // shape during the setup.
    if (request.fFixedFrame)
        view->setTextShapeOwner(text);
}

// Answers whether the closed editor had a temporary undo manager; false also when there was no
// editor.
bool QLTextEditorFactory::CloseEditor(CQLText* text)
{
    QLTextView* view = editorOf(text);
    if (!view)
        return false;
    const bool temporary = view->useTemporaryUndoManager();
    QWidget* scroll = view->parentWidget();
    // Cuts the link at once, while the widgets live on until the event loop deletes them; editorOf
    // no longer finds the view in between.
    view->detachFromContainer();
    QWidget* gone = scroll ? scroll : view;
    gone->hide();
    gone->deleteLater();
    return temporary;
}

std::unique_ptr<QLTextStorageChangesTracker> QLTextEditorFactory::MakeTracker(
    CQLText* first, TextStorage* storage)
{
    return std::make_unique<TextStorageChangesTracker>(first, storage);
}
