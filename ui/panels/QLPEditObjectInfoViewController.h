#pragma once

#include "app/view/QLExpandableViewController.h"
#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "app/view/QLPPropertiesDataSource.h"
#include "ui/panels/QLPEditObjectInfoUtils.h"

#include <array>
#include <memory>

class QLabel;
class QLineEdit;

// The object info section: the document's four field titles and the values the selected
// shapes share; an edited value is set on them as one undo step.
class QLPEditObjectInfoViewController : public QLExpandableViewController,
                                        public QLPGlobalContextDataSourceHolder,
                                        public QLPPropertiesDataSourceHolder,
                                        public QLPEditObjectInfoDelegate {
    Q_OBJECT

public:
    static inline const QString kIdentifier = QStringLiteral("QLObjectInfoPanelSegueIdentifier");

    explicit QLPEditObjectInfoViewController(QObject* parent = nullptr);
    ~QLPEditObjectInfoViewController() override;

    static constexpr double kExpandedHeight = 270;
    double expandedValue() const override { return kExpandedHeight; }

    // Index 0 to 3: fields 2 to 5.
    QLabel* fieldLabel(int index) const { return m_labels.at(size_t(index)); }
    QLineEdit* fieldEdit(int index) const { return m_fields.at(size_t(index)); }
    QLPEditObjectInfoUtils* info() const { return m_info.get(); }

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

    void updateAll() override;
    void updateFieldNameAtIndex(int index) override;
    void updateFieldValueAtIndex(int index) override;
    // A value field ended editing.
    void controlTextDidEndEditing(QLineEdit* field);

private:
    void connectInfo();
    bool isViewInWindow() const;

    std::array<QLabel*, 4> m_labels {};
    std::array<QLineEdit*, 4> m_fields {};
    QLPDocumentGlobalContextDataSource* m_context = nullptr;
    QLPPropertiesDataSource* m_propertiesDataSource = nullptr;
    std::unique_ptr<QLPEditObjectInfoUtils> m_info;
};

// Registers the section under "QLObjectInfoPanelSegueIdentifier".
void RegisterEditObjectInfoPanel();
