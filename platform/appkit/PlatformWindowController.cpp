#include "platform/appkit/PlatformWindowController.h"

#include "platform/appkit/PlatformDocument.h"

#include <QCloseEvent>
#include <QWidget>

PlatformWindowController::PlatformWindowController(QWidget* window)
{
    setNextResponder(nullptr);
    addAction(QStringLiteral("performClose:"), [this](const ActionSender&) {
        if (window_)
            window_->close(); // asks the document first
    });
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
    setResponderWidget(window);
    if (window_) {
        window_->installEventFilter(this);
        synchronizeWindowTitleWithDocumentName();
    }
}

void PlatformWindowController::setDocument(PlatformDocument* document)
{
    document_ = document;
    setNextResponder(document);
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
    // The document decides, perhaps after asking to save. When it answers at once the event
    // closes the window; an answer that comes later closes it through the document.
    auto keep = weak_from_this().lock();
    auto answer = std::make_shared<int>(0); // 0 pending, 1 close, 2 keep open
    document_->shouldCloseWindowController(
        this, [answer](bool closed) { *answer = closed ? 1 : 2; });
    event->setAccepted(*answer == 1);
    return true;
}
