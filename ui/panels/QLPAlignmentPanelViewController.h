/*
 * Declares the alignment section of the properties panel and the popup it opens. The section owns
 * the popup and acts as its delegate, so a picked cell comes back through sidesCellSelected and is
 * looked up in kCellFlags. The context gives it the document and the tools to observe, while the
 * properties data source is told whether the section has anything to offer. The two are set
 * separately, and reports are skipped while there is no data source.
 */
#pragma once

#include "app/view/QLExpandableViewController.h"
#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "app/view/QLPPropertiesDataSource.h"
#include "engine/core/QLPCocoaNotificationObserver.h"
#include "ui/controls/QLSidesCellView.h"
#include "ui/panels/QLPPanel.h"

#include <QList>
#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>

class CDocument;
class QLPObjCNotificationObserver;
class QLPToggleButton;
class QAbstractButton;

// The 3 x 3 chooser that aligns the selection to the drawing: a popup holding a sides view.
class QLPAlignToDrawingViewController : public ViewController {
    Q_OBJECT

public:
    explicit QLPAlignToDrawingViewController(QObject* parent = nullptr);

    QLSidesView* sidesView() const { return m_sidesView; }
    QLSidesViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLSidesViewDelegate* delegate);

private:
    QLSidesView* m_sidesView = nullptr;
    // Not owned. The section that sets itself here also owns this chooser, so it outlives it.
    QLSidesViewDelegate* m_delegate = nullptr;
};

// The alignment section of the properties panel: ten tool buttons lit by the current tool's
// type, and the align-to-drawing chooser. Shown while the active layer's selection holds an
// unlocked shape.
class QLPPanelAlignmentViewController : public QLExpandableViewController,
                                        public QLPGlobalContextDataSourceHolder,
                                        public QLPPropertiesDataSourceHolder,
                                        public QLPPreparingToCloseController,
                                        public QLSidesViewDelegate,
                                        public QLPCocoaNotificationObserver {
    Q_OBJECT

public:
    // Also the key under which RegisterAlignmentPanel registers the factory.
    static inline const QString kIdentifier = QStringLiteral("QLAlignmentPanelSegueIdentifier");
    // The flags of each cell, by cell type.
    static constexpr std::array<int32_t, 9> kCellFlags {6, 2, 18, 4, 30, 16, 12, 8, 24};
    // In button order, and compared with the current tool's type to light a button. The size of
    // this array sets how many buttons are built, so the title and image tables need an entry for
    // each tag.
    static constexpr std::array<int64_t, 10> kButtonTags {
        1000, 1001, 1002, 1003, 1004, 1005, 6, 5, 7, 8};

    explicit QLPPanelAlignmentViewController(QObject* parent = nullptr);
    // Defined in the .cpp file, where QLPObjCNotificationObserver is a complete type; the
    // unique_ptr to it can't be destroyed with only the forward declaration above.
    ~QLPPanelAlignmentViewController() override;

    double expandedValue() const override { return 86; }
    const QList<QLPToggleButton*>& toolButtons() const { return m_toolButtons; }
    QAbstractButton* alignToDrawingButton() const { return m_chooserButton; }
    // Null until the chooser is first opened. It stays set after the popup is hidden, so it
    // doesn't tell whether the popup is visible.
    QLPAlignToDrawingViewController* presentedChooser() const { return m_chooser.get(); }

    QLPDocumentGlobalContextDataSource* globalContextDataSource() const { return m_context; }
    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* dataSource) override;
    QLPPropertiesDataSource* propertiesDataSource() const override { return m_dataSource; }
    void setPropertiesDataSource(QLPPropertiesDataSource* dataSource) override
    {
        m_dataSource = dataSource;
    }
    bool isSubscribed() const { return m_subscribed; }

    void viewWillAppear() override;
    void viewWillDisappear() override;
    void prepareToClose() override;

    void toolDidChange();
    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override;
    void alignToDrawingWithIndex(QLSidesCellType type);
    void sidesCellSelected(QLSidesCellType type) override { alignToDrawingWithIndex(type); }
    // Opens the chooser under its button.
    void showAlignToDrawing();

private:
    CDocument* document() const;
    void subscribe();
    void unsubscribe();
    void reportActiveOptions();
    QLPObjCNotificationObserver& observer();

    // Neither this nor the data source is owned; both are borrowed pointers and may be null.
    QLPDocumentGlobalContextDataSource* m_context = nullptr;
    QLPPropertiesDataSource* m_dataSource = nullptr;
    // In the order of kButtonTags. The buttons belong to the section's view through its layout.
    QList<QLPToggleButton*> m_toolButtons;
    QAbstractButton* m_chooserButton = nullptr;
    std::unique_ptr<QLPAlignToDrawingViewController> m_chooser;
    std::unique_ptr<QLPObjCNotificationObserver> m_observer;
    // Serves only as the sender's address when subscribing to tool changes and is never
    // dereferenced.
    const void* m_observedTools = nullptr;
    // Guards against subscribing twice, since both setting a context and the view's appearance
    // call subscribe().
    bool m_subscribed = false;
};

void RegisterAlignmentPanel();
