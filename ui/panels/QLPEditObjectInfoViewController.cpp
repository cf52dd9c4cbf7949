#include "ui/panels/QLPEditObjectInfoViewController.h"

#include "app/view/QLModelNotificationsObservingViewController.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/foundation/Bundle.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QLPEditObjectInfoViewController::QLPEditObjectInfoViewController(QObject* parent)
    : QLExpandableViewController(parent)
{
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("objectInfoPanelView"));
    auto* grid = new QGridLayout(view);
    grid->setContentsMargins(8, 4, 8, 4);
    for (int i = 0; i < 4; ++i) {
        m_labels[size_t(i)] = new QLabel(view);
        m_labels[size_t(i)]->setObjectName(QStringLiteral("f%1Label").arg(i + 2));
        m_fields[size_t(i)] = new QLineEdit(view);
        m_fields[size_t(i)]->setObjectName(QStringLiteral("f%1Field").arg(i + 2));
        grid->addWidget(m_labels[size_t(i)], i, 0);
        grid->addWidget(m_fields[size_t(i)], i, 1);
        QLineEdit* field = m_fields[size_t(i)];
        connect(field, &QLineEdit::editingFinished, this,
            [this, field] { controlTextDidEndEditing(field); });
    }
    setView(view);
    setExpandContentConstraint(new LayoutConstraint(view, kExpandedHeight, view));
}

QLPEditObjectInfoViewController::~QLPEditObjectInfoViewController()
{
    // The fields end editing when the view goes; nothing is told then.
    for (QLineEdit* field : m_fields)
        QObject::disconnect(field, nullptr, this, nullptr);
}

bool QLPEditObjectInfoViewController::isViewInWindow() const
{
    QWidget* v = view();
    return v && v->isVisible();
}

void QLPEditObjectInfoViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* dataSource)
{
    m_info.reset();
    m_context = dataSource;
    if (!dataSource)
        return;
    connectInfo();
    updateAll();
}

void QLPEditObjectInfoViewController::viewWillAppear()
{
    QLExpandableViewController::viewWillAppear();
    connectInfo();
    updateAll();
}

void QLPEditObjectInfoViewController::viewWillDisappear()
{
    QLExpandableViewController::viewWillDisappear();
    m_info.reset();
}

void QLPEditObjectInfoViewController::connectInfo()
{
    if (!m_context || !isViewInWindow())
        return;
    m_info = std::make_unique<QLPEditObjectInfoUtils>();
    m_info->setDelegate(this);
    m_info->setDocument(EngineDocumentOf(m_context));
}

void QLPEditObjectInfoViewController::updateAll()
{
    if (m_info && isViewInWindow()) {
        for (int i = 0; i < 4; ++i)
            updateFieldNameAtIndex(i);
        for (int i = 0; i < 4; ++i)
            updateFieldValueAtIndex(i);
        if (m_propertiesDataSource)
            m_propertiesDataSource->controllerHasActiveOptionsWithController(
                this, m_info->hasSelectedObjects());
        return;
    }
    for (int i = 0; i < 4; ++i) {
        m_labels[size_t(i)]->setEnabled(false);
        m_fields[size_t(i)]->setEnabled(false);
    }
    if (m_propertiesDataSource)
        m_propertiesDataSource->controllerHasActiveOptionsWithController(this, false);
}

void QLPEditObjectInfoViewController::updateFieldNameAtIndex(int index)
{
    if (index < 0 || index > 3)
        return;
    QLabel* label = m_labels[size_t(index)];
    if (!m_info) {
        label->setEnabled(false);
        return;
    }
    label->setText(m_info->getFieldNameAtIndex(index) + QStringLiteral(":"));
    label->setEnabled(m_info->isEnabled());
}

void QLPEditObjectInfoViewController::updateFieldValueAtIndex(int index)
{
    if (index < 0 || index > 3)
        return;
    QLineEdit* field = m_fields[size_t(index)];
    if (!m_info) {
        field->setEnabled(false);
        return;
    }
    field->setText(m_info->getFieldValueAtIndex(index));
    field->setEnabled(m_info->isEnabled());
}

void QLPEditObjectInfoViewController::controlTextDidEndEditing(QLineEdit* field)
{
    if (!m_info)
        return;
    for (int i = 0; i < 4; ++i) {
        if (m_fields[size_t(i)] == field)
            m_info->setFieldValueAtIndex(field->text(), i);
    }
}

void RegisterEditObjectInfoPanel()
{
    ControllerRegistry::shared().registerFactory(QLPEditObjectInfoViewController::kIdentifier,
        [] { return static_cast<ViewController*>(new QLPEditObjectInfoViewController()); });
}
