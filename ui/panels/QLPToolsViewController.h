#pragma once

#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "platform/appkit/ViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>

class QAbstractButton;
class QLToolsController;
class QLPDropDownButton;
class QLPToggleButton;

// A palette of tool buttons of a document window. Buttons send "changeTool:" along the
// responder chain with their tag as the tool id; the palette follows the window's tools
// controller and lights the buttons whose tool type is current. Toggle buttons carry the id
// they select as their "tag" property; drop-down buttons stand for a tool type and keep the
// last used variant of it.
class QLPToolsViewController : public ViewController, public QLPGlobalContextDataSourceHolder {
    Q_OBJECT

public:
    explicit QLPToolsViewController(QObject* parent = nullptr);
    ~QLPToolsViewController() override;

    QLPDocumentGlobalContextDataSource* globalContextDataSource() const { return m_context; }
    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* dataSource) override;

    const QList<QAbstractButton*>& toolButtons() const { return m_toolButtons; }
    QAbstractButton* button(const QString& outlet) const;

    void toolDidChange();
    void onChangeTool(QAbstractButton* sender);
    void updateToolButtons();

    // The tag a toggle button selects.
    static int64_t toolTag(const QAbstractButton* button);

protected:
    // Subclasses build their buttons in palette order, then call finishLoading().
    // A button shows the bundle's image of its name, its title as tooltip and accessible name.
    QLPToggleButton* addToggle(
        const QString& outlet, int64_t tag, const QString& title, const QString& imageName);
    QLPDropDownButton* addDropDown(const QString& outlet, int type, int64_t tag,
        const QString& title, bool selectedImageKind = false);
    QAbstractButton* addPush(const QString& outlet, const QString& title, const QString& imageName);
    void finishLoading(const QString& title, int columns);
    void sendToolAction(const QString& action, QAbstractButton* sender);

private:
    void observeToolChanges();
    void stopObservingToolChanges();
    QLToolsController* observedToolsController() const;

    QLPDocumentGlobalContextDataSource* m_context = nullptr;
    const void* m_observed = nullptr;
    QList<QAbstractButton*> m_toolButtons;
};

// The drafting tools: 27 buttons from `arrow` to `view1to1`.
class QLPToolsDraftingViewController : public QLPToolsViewController {
    Q_OBJECT

public:
    explicit QLPToolsDraftingViewController(QObject* parent = nullptr);

    void onZoom1To1(QAbstractButton* sender);
};

// The dimension tools and the measure tool: 9 toggle buttons.
class QLPToolsDimensionViewController : public QLPToolsViewController {
    Q_OBJECT

public:
    explicit QLPToolsDimensionViewController(QObject* parent = nullptr);
};

// Sends a tool button's action along the responder chain with the tag as the tool id, after
// ending any edit in a text field of the window.
void SendToolButtonAction(QLPDocumentGlobalContextDataSource* context, const QString& action,
    QAbstractButton* sender, int64_t tag);

// Registers the two palettes under "Drafting Tools" and "Dimension Tools".
void RegisterToolsPalettes();
