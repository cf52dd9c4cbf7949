/*
 * Declares a controller that is both the view of the border position and the delegate of the
 * helper that reads and writes it. The two data sources are injected from outside and may be null,
 * and the helper exists only while a context is set.
 */
#pragma once

#include "app/view/QLExpandableViewController.h"
#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "app/view/QLPPropertiesDataSource.h"
#include "ui/panels/attributes/QLPBorderPositionAttributeUtils.h"

#include <QPointer>
#include <QToolButton>

#include <memory>

// The inspector section choosing where the border is drawn: inside, centred or outside.
class QLPBorderPositionViewController : public QLExpandableViewController,
                                        public QLPPropertiesDataSourceHolder,
                                        public QLPGlobalContextDataSourceHolder,
                                        public QLPBorderPositionAttributeUtilsDelegete {
    Q_OBJECT

public:
    explicit QLPBorderPositionViewController(QObject* parent = nullptr);
    ~QLPBorderPositionViewController() override;

    // Null once the button has been destroyed along with its view.
    QToolButton* insideBorderPosButton() const { return m_buttons[0]; }
    QToolButton* centerBorderPosButton() const { return m_buttons[1]; }
    QToolButton* outsideBorderPosButton() const { return m_buttons[2]; }
    // Null without a context. The pointer dies at the next setGlobalContextDataSource call, so
    // don't keep it.
    QLPBorderPositionAttributeUtils* attrManager() const { return m_attrManager.get(); }

    QLPDocumentGlobalContextDataSource* globalContextDataSource() const { return m_context; }
    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* context) override;
    QLPPropertiesDataSource* propertiesDataSource() const override { return m_properties; }
    void setPropertiesDataSource(QLPPropertiesDataSource* source) override
    {
        m_properties = source;
    }

    double expandedValue() const override { return 108.0; }
    void viewWillAppear() override;
    void viewWillDisappear() override;

    // After the button toggled itself.
    void borderPositionChanged(QToolButton* sender);
    // Serves as the helper's callback and is also called directly when a context is set or the
    // view appears.
    void updateBorderPosition(int position) override;

private:
    // Slot i holds the button tagged i + 1.
    QPointer<QToolButton> m_buttons[3];
    std::unique_ptr<QLPBorderPositionAttributeUtils> m_attrManager;
    QLPDocumentGlobalContextDataSource* m_context = nullptr; // weak
    QLPPropertiesDataSource* m_properties = nullptr; // weak
};

void RegisterBorderPositionPanel();
