/*
 * Shows four title and value rows for the object info of the selected shapes and writes an edited
 * value back when its field ends editing. The model from the section base supplies texts and the
 * enabled state, and calls back through the delegate methods. Without a model, or while the view
 * is not visible, the rows are only disabled and keep their last text.
 */
#include "ui/panels/QLPEditObjectInfoViewController.h"

#include "app/view/QLModelNotificationsObservingViewController.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/foundation/Bundle.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QLPEditObjectInfoViewController::QLPEditObjectInfoViewController(QObject* parent)
    : QLPEditObjectInfoSection(parent)
{
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("objectInfoPanelView"));
    auto* grid = new QGridLayout(view);
    grid->setContentsMargins(8, 4, 8, 4);
    for (int i = 0; i < 4; ++i) {
        m_labels[size_t(i)] = new QLabel(view);
        // The names count from 2: row 0 is "f2Label" and "f2Field", row 3 "f5Label" and "f5Field".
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

void QLPEditObjectInfoViewController::updateAll()
{
    if (info() && isViewInWindow()) {
        for (int i = 0; i < 4; ++i)
            updateFieldNameAtIndex(i);
        for (int i = 0; i < 4; ++i)
            updateFieldValueAtIndex(i);
        // The data source is told about any selection, so the section can count as active even
        // while locked shapes keep its fields disabled.
        tellActiveOptions(info()->hasSelectedObjects());
        return;
    }
    for (int i = 0; i < 4; ++i) {
        m_labels[size_t(i)]->setEnabled(false);
        m_fields[size_t(i)]->setEnabled(false);
    }
    tellActiveOptions(false);
}

void QLPEditObjectInfoViewController::updateFieldNameAtIndex(int index)
{
    if (index < 0 || index > 3)
        return;
    QLabel* label = m_labels[size_t(index)];
    if (!info()) {
        label->setEnabled(false);
        return;
    }
    // A model without a title for this index leaves just ":" in the label.
    label->setText(info()->getFieldNameAtIndex(index) + QStringLiteral(":"));
    label->setEnabled(info()->isEnabled());
}

void QLPEditObjectInfoViewController::updateFieldValueAtIndex(int index)
{
    if (index < 0 || index > 3)
        return;
    QLineEdit* field = m_fields[size_t(index)];
    if (!info()) {
        field->setEnabled(false);
        return;
    }
    // setText does not emit editingFinished, so showing a value does not write it back to the
    // shapes.
    field->setText(info()->getFieldValueAtIndex(index));
    field->setEnabled(info()->isEnabled());
}

void QLPEditObjectInfoViewController::controlTextDidEndEditing(QLineEdit* field)
{
    if (!info())
        return;
    // The row is found by comparing pointers; a field that is not one of the four changes nothing.
    for (int i = 0; i < 4; ++i) {
        if (m_fields[size_t(i)] == field)
            info()->setFieldValueAtIndex(field->text(), i);
    }
}

void RegisterEditObjectInfoPanel()
{
    ControllerRegistry::shared().registerFactory(QLPEditObjectInfoViewController::kIdentifier,
        [] { return static_cast<ViewController*>(new QLPEditObjectInfoViewController()); });
}
