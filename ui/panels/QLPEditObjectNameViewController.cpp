/*
 * Shows the name shared by the selected shapes in one field and writes it back when editing ends.
 * The model calls updateName whenever the name, the selection or a lock changes, and the field is
 * filled only while a model exists and the view is visible.
 */
#include "ui/panels/QLPEditObjectNameViewController.h"

#include "app/view/QLModelNotificationsObservingViewController.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/foundation/Bundle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

QLPEditObjectNameViewController::QLPEditObjectNameViewController(QObject* parent)
    : QLPEditObjectNameSection(parent)
{
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("namePanelView"));
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(
        new QLabel(Bundle::mainBundle().localizedString(QStringLiteral("Name:")), view));
    m_nameField = new QLineEdit(view);
    m_nameField->setObjectName(QStringLiteral("nameField"));
    layout->addWidget(m_nameField, 1);
    connect(m_nameField, &QLineEdit::editingFinished, this,
        [this] { controlTextDidEndEditing(m_nameField); });
    setView(view);
}

QLPEditObjectNameViewController::~QLPEditObjectNameViewController()
{
    // The field ends editing when the view goes; nothing is told then.
    QObject::disconnect(m_nameField, nullptr, this, nullptr);
}

void QLPEditObjectNameViewController::updateName()
{
    if (info() && isViewInWindow()) {
        // setText does not emit editingFinished, so this refresh cannot start another edit.
        m_nameField->setText(info()->name());
        m_nameField->setEnabled(info()->isEnabled());
        tellActiveOptions(info()->hasSelectedObjects());
        return;
    }
    // The old text stays in the disabled field.
    m_nameField->setEnabled(false);
    tellActiveOptions(false);
}

void QLPEditObjectNameViewController::controlTextDidEndEditing(QLineEdit* field)
{
    // The model compares the text with the shown name first, so leaving the field unchanged
    // registers no undo record.
    if (info() && field)
        info()->setName(field->text());
}

void RegisterEditObjectNamePanel()
{
    ControllerRegistry::shared().registerFactory(QLPEditObjectNameViewController::kIdentifier,
        [] { return static_cast<ViewController*>(new QLPEditObjectNameViewController()); });
}
