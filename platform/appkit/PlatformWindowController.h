#pragma once

#include "platform/appkit/Responder.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class PlatformDocument;
class QWidget;

// The controller of one document window: it holds the window, knows its document, keeps the
// title in step with the document's name and edited state, and asks the document before the
// user closes the window. It is the responder of its window, followed by its document, and
// answers the Close command.
class PlatformWindowController : public QObject,
                                 public Responder,
                                 public std::enable_shared_from_this<PlatformWindowController> {
    Q_OBJECT

public:
    explicit PlatformWindowController(QWidget* window = nullptr);
    ~PlatformWindowController() override;

    QWidget* window() const { return window_; }
    // Takes the window; it is deleted with the controller.
    void setWindow(QWidget* window);

    PlatformDocument* document() const { return document_; }
    virtual void setDocument(PlatformDocument* document);

    virtual QString windowTitleForDocumentDisplayName(const QString& displayName);
    void synchronizeWindowTitleWithDocumentName();

    void showWindow();
    // Closes the window without asking the document.
    void close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    PlatformDocument* document_ = nullptr;
    bool closing_ = false;
};
