#pragma once

#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "app/view/QLPPropertiesDataSource.h"
#include "platform/appkit/ViewController.h"
#include "ui/panels/QLPEditObjectNameUtils.h"

#include <memory>

class QLineEdit;

// The object name section: the name the selected shapes share; an edited name is set on them
// as one undo step.
class QLPEditObjectNameViewController : public ViewController,
                                        public QLPGlobalContextDataSourceHolder,
                                        public QLPPropertiesDataSourceHolder,
                                        public QLPEditObjectNameUtilsDelegate {
    Q_OBJECT

public:
    static inline const QString kIdentifier = QStringLiteral("QLNamePanelSegueIdentifier");

    explicit QLPEditObjectNameViewController(QObject* parent = nullptr);
    ~QLPEditObjectNameViewController() override;

    QLineEdit* nameField() const { return m_nameField; }
    QLPEditObjectNameUtils* info() const { return m_info.get(); }

    QLPDocumentGlobalContextDataSource* globalContextDataSource() const { return m_context; }
    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* dataSource) override;
    QLPPropertiesDataSource* propertiesDataSource() const override
    {
        return m_propertiesDataSource;
    }
    void setPropertiesDataSource(QLPPropertiesDataSource* dataSource) override
    {
        m_propertiesDataSource = dataSource;
    }

    void viewWillAppear() override;
    void viewWillDisappear() override;
    void updateName() override;
    void controlTextDidEndEditing(QLineEdit* field);

private:
    void connectInfo();
    bool isViewInWindow() const;

    QLineEdit* m_nameField = nullptr;
    QLPDocumentGlobalContextDataSource* m_context = nullptr;
    QLPPropertiesDataSource* m_propertiesDataSource = nullptr;
    std::unique_ptr<QLPEditObjectNameUtils> m_info;
};

// Registers the section under "QLNamePanelSegueIdentifier".
void RegisterEditObjectNamePanel();
