#include "ui/panels/QLPEditObjectNameViewController.h"

#include "app/view/QLModelNotificationsObservingViewController.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/foundation/Bundle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

QLPEditObjectNameViewController::QLPEditObjectNameViewController(QObject* parent)
    : ViewController(parent)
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

bool QLPEditObjectNameViewController::isViewInWindow() const
{
    QWidget* v = view();
    return v && v->isVisible();
}

void QLPEditObjectNameViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* dataSource)
{
    m_info.reset();
    m_context = dataSource;
    if (!dataSource)
        return;
    connectInfo();
    updateName();
}

void QLPEditObjectNameViewController::viewWillAppear()
{
    ViewController::viewWillAppear();
    connectInfo();
    updateName();
}

void QLPEditObjectNameViewController::viewWillDisappear()
{
    ViewController::viewWillDisappear();
    m_info.reset();
}

void QLPEditObjectNameViewController::connectInfo()
{
    if (!m_context || !isViewInWindow())
        return;
    m_info = std::make_unique<QLPEditObjectNameUtils>();
    m_info->setNameDelegate(this);
    m_info->setDocument(EngineDocumentOf(m_context));
}

void QLPEditObjectNameViewController::updateName()
{
    if (m_info && isViewInWindow()) {
        m_nameField->setText(m_info->name());
        m_nameField->setEnabled(m_info->isEnabled());
        if (m_propertiesDataSource)
            m_propertiesDataSource->controllerHasActiveOptionsWithController(
                this, m_info->hasSelectedObjects());
        return;
    }
    m_nameField->setEnabled(false);
    if (m_propertiesDataSource)
        m_propertiesDataSource->controllerHasActiveOptionsWithController(this, false);
}

void QLPEditObjectNameViewController::controlTextDidEndEditing(QLineEdit* field)
{
    if (m_info && field)
        m_info->setName(field->text());
}

void RegisterEditObjectNamePanel()
{
    ControllerRegistry::shared().registerFactory(QLPEditObjectNameViewController::kIdentifier,
        [] { return static_cast<ViewController*>(new QLPEditObjectNameViewController()); });
}
