#include "platform/appkit/PlatformWindowController.h"

#include "platform/appkit/PlatformDocument.h"

#include <QCloseEvent>
#include <QWidget>

PlatformWindowController::PlatformWindowController(QWidget* window)
{
    setWindow(window);
}

PlatformWindowController::~PlatformWindowController()
{
    if (window_) {
        window_->removeEventFilter(this);
        // The window may be inside one of its own event handlers.
        window_->hide();
        window_->deleteLater();
    }
}

void PlatformWindowController::setWindow(QWidget* window)
{
    if (window == window_)
        return;
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    if (window_) {
        window_->installEventFilter(this);
        synchronizeWindowTitleWithDocumentName();
    }
}

void PlatformWindowController::setDocument(PlatformDocument* document)
{
    document_ = document;
    synchronizeWindowTitleWithDocumentName();
}

QString PlatformWindowController::windowTitleForDocumentDisplayName(const QString& displayName)
{
    return displayName;
}

void PlatformWindowController::synchronizeWindowTitleWithDocumentName()
{
    if (!window_ || !document_)
        return;
    QString title = windowTitleForDocumentDisplayName(document_->displayName());
    window_->setWindowTitle(title + QStringLiteral("[*]"));
    window_->setWindowModified(document_->isDocumentEdited());
}

void PlatformWindowController::showWindow()
{
    if (!window_)
        return;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void PlatformWindowController::close()
{
    if (!window_)
        return;
    closing_ = true;
    window_->close();
    closing_ = false;
}

bool PlatformWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_ || event->type() != QEvent::Close || closing_ || !document_)
        return false;
    // The document decides, perhaps after asking to save; it closes the window itself.
    event->ignore();
    document_->shouldCloseWindowController(this);
    return true;
}
