#pragma once

#include "app/view/QLPPropertiesDataSource.h"
#include "app/view/QLPanelContainerViewController.h"

#include <functional>

class Layer;

// The position-and-size section of the properties panel: it presents the image resize panel
// ("imageResize") when that panel can handle the active layer's selection, else the position
// and size panel ("defaultResize"), and passes the presented panel's report of active options
// on to the properties panel as its own.
class QLResizePanelContainerViewController : public QLPanelContainerViewController,
                                             public QLPPropertiesDataSourceHolder,
                                             public QLPPropertiesDataSource {
    Q_OBJECT

public:
    static inline const QString kImageResizeSegue = QStringLiteral("imageResize");
    static inline const QString kDefaultResizeSegue = QStringLiteral("defaultResize");

    explicit QLResizePanelContainerViewController(QObject* parent = nullptr);

    // Whether the image resize panel can present the layer's selection; answers no until the
    // image resize panel installs its test.
    static bool canPresentImageResizeForActiveLayer(Layer* layer);
    static void setImageResizeTest(std::function<bool(Layer*)> test);

    QLPPropertiesDataSource* propertiesDataSource() const override { return m_propertiesDataSource; }
    void setPropertiesDataSource(QLPPropertiesDataSource* dataSource) override
    {
        m_propertiesDataSource = dataSource;
    }
    void controllerHasActiveOptionsWithController(ViewController* controller, bool value) override;

    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* dataSource) override;
    // Nothing unless it has a context and is on screen.
    void updateContainerIfNeeded() override;
    void subscribeToContainerNotifications() override;
    void viewWillAppear() override;

protected:
    void prepareForSegue(const QString& identifier, ViewController* destination) override;

private:
    QLPPropertiesDataSource* m_propertiesDataSource = nullptr;
};
