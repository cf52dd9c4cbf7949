#pragma once

#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "platform/appkit/ViewController.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

// Told which options panel the tool-options bar now presents, or none.
class QLPanelContainerDelegate {
public:
    virtual void setTopToolOptionsVisible(ViewController* presented) = 0;

protected:
    ~QLPanelContainerDelegate() = default;
};

// The tool-options bar above the drawing: it presents the options panel of the window's
// current tool, made from the controller registry under the panel's segue identifier, and
// empties itself for a tool without options. It follows every "DocumentToolDidChange".
class QLToolsPropertiesContainerViewController : public ViewController,
                                                 public QLPGlobalContextDataSourceHolder {
    Q_OBJECT

public:
    explicit QLToolsPropertiesContainerViewController(QWidget* view, QObject* parent = nullptr);
    ~QLToolsPropertiesContainerViewController() override;

    // "parallelTool" (43), "regularPolygon" (44), "starTool" (46), else none.
    static std::optional<QString> segueIdentifierForToolType(int64_t toolType);

    QLPanelContainerDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLPanelContainerDelegate* delegate) { m_delegate = delegate; }
    QLPDocumentGlobalContextDataSource* globalContextDataSource() const { return m_context; }
    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* dataSource) override;

    // Re-decides the panel from the current tool; nothing without a context or a tool.
    void updateContainerIfNeeded();
    // The same identifier again changes nothing; none empties the bar.
    void showPanelWithSegueIdentifier(const std::optional<QString>& identifier);
    std::optional<QString> lastPresentedSegueId() const { return m_lastPresentedSegueId; }
    ViewController* presentedViewController() const { return m_presented.data(); }

private:
    void dismissPresented();

    QLPDocumentGlobalContextDataSource* m_context = nullptr;
    QLPanelContainerDelegate* m_delegate = nullptr;
    std::optional<QString> m_lastPresentedSegueId;
    QPointer<ViewController> m_presented;
};
