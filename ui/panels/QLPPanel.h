#pragma once

#include <QWidget>

class QLPDocumentGlobalContextDataSource;
class ViewController;

// Gives a palette the document context for cancelling.
class QLPPanelActionsDelegate {
public:
    virtual ~QLPPanelActionsDelegate();
    virtual QLPDocumentGlobalContextDataSource* panelGlobalContext() const = 0;
};

// A palette content controller that dismisses what it presents before its palette closes.
class QLPPreparingToCloseController {
public:
    virtual ~QLPPreparingToCloseController();
    virtual void prepareToClose() = 0;
};

// A floating palette window holding one content view controller.
class QLPPanel : public QWidget {
    Q_OBJECT

public:
    explicit QLPPanel(QWidget* parent = nullptr);

    QLPPanelActionsDelegate* actionsDelegate() const { return m_actionsDelegate; }
    void setActionsDelegate(QLPPanelActionsDelegate* delegate) { m_actionsDelegate = delegate; }
    ViewController* contentViewController() const { return m_content; }
    // Takes the controller; its view fills the palette.
    void setContentViewController(ViewController* controller);
    bool isResizable() const { return m_resizable; }
    void setResizable(bool resizable);
    // Escape: makes the document window key and cancels its current operation there.
    void cancelOperation();

Q_SIGNALS:
    void willClose();
    void frameDidChange();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLPPanelActionsDelegate* m_actionsDelegate = nullptr;
    ViewController* m_content = nullptr;
    bool m_resizable = false;
};

// The palette of the drafting tools, whose buttons open drop-downs.
class QLPDropDownButtonsPanel : public QLPPanel {
    Q_OBJECT

public:
    using QLPPanel::QLPPanel;
};
