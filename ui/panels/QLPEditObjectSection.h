#pragma once

#include "app/view/QLModelNotificationsObservingViewController.h"
#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "app/view/QLPPropertiesDataSource.h"

#include <QWidget>

#include <memory>

// What the object info and object name sections share: the document context, the panel's
// data source, and the model, which lives while the section shows in a window.
template <typename Base, typename Model>
class QLPEditObjectSection : public Base,
                             public QLPGlobalContextDataSourceHolder,
                             public QLPPropertiesDataSourceHolder {
public:
    using Base::Base;

    Model* info() const { return m_info.get(); }

    QLPDocumentGlobalContextDataSource* globalContextDataSource() const { return m_context; }
    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* dataSource) override
    {
        m_info.reset();
        m_context = dataSource;
        if (!dataSource)
            return;
        connectInfo();
        showInfo();
    }
    QLPPropertiesDataSource* propertiesDataSource() const override
    {
        return m_propertiesDataSource;
    }
    void setPropertiesDataSource(QLPPropertiesDataSource* dataSource) override
    {
        m_propertiesDataSource = dataSource;
    }

    void viewWillAppear() override
    {
        Base::viewWillAppear();
        connectInfo();
        showInfo();
    }
    void viewWillDisappear() override
    {
        Base::viewWillDisappear();
        m_info.reset();
    }

protected:
    // Shows what the model holds, or disabled fields without one.
    virtual void showInfo() = 0;
    // Makes the section the new model's delegate.
    virtual void attachInfo(Model& info) = 0;

    bool isViewInWindow() const
    {
        QWidget* v = this->view();
        return v && v->isVisible();
    }
    void tellActiveOptions(bool active)
    {
        if (m_propertiesDataSource)
            m_propertiesDataSource->controllerHasActiveOptionsWithController(this, active);
    }

private:
    void connectInfo()
    {
        if (!m_context || !isViewInWindow())
            return;
        m_info = std::make_unique<Model>();
        attachInfo(*m_info);
        m_info->setDocument(EngineDocumentOf(m_context));
    }

    QLPDocumentGlobalContextDataSource* m_context = nullptr;
    QLPPropertiesDataSource* m_propertiesDataSource = nullptr;
    std::unique_ptr<Model> m_info;
};
