#pragma once

#include <QPointer>

class QLDocument;
class QLDocumentScreenView;
class QLPDocumentViewController;
class DocumentToolsController;
class ViewController;

// The context of one document window that its panels work in: the document, the tools
// controller and the responder that takes the keys by default, all read through the window's
// document view controller, held weakly.
class QLPDocumentGlobalContextDataSource {
public:
    explicit QLPDocumentGlobalContextDataSource(QLPDocumentViewController* documentViewController);

    QLPDocumentViewController* documentViewController() const;
    // None once the view controller is gone.
    QLDocument* document() const;
    DocumentToolsController* toolsController() const;
    QLDocumentScreenView* defaultFirstResponder() const;

private:
    QPointer<ViewController> m_controller;
};

// A panel controller that works in a window's global context.
class QLPGlobalContextDataSourceHolder {
public:
    virtual void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* dataSource) = 0;

protected:
    ~QLPGlobalContextDataSourceHolder() = default;
};
