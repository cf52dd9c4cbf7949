#pragma once

#include "app/view/QLModelNotificationsObservingViewController.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>

class Layer;
class QComboBox;
class QLPSegmentedView;
class QWidget;
class UndoManager;

// The dimension tools' options above the drawing: the drawing's dimension mode (single, chained
// or baseline, for the linear dimension tool only) and the start and end marks. The marks show
// and change the selected dimensions, each change one undo step, or, with nothing selected,
// the marks new dimensions take. A selection without an unlocked dimension disables them.
// The controls send their actions to the window's document view controller.
class QLDimensionToolPropertiesViewController : public QLModelNotificationsObservingViewController {
    Q_OBJECT

public:
    static inline const QString kLinearIdentifier = QStringLiteral("lineDimensionTool");
    static inline const QString kIdentifier = QStringLiteral("dimensionTool");
    // None, then marks 1 to 15.
    static constexpr int kEndMarkCount = 16;

    explicit QLDimensionToolPropertiesViewController(bool showsMode, QObject* parent = nullptr);
    ~QLDimensionToolPropertiesViewController() override;

    // None without the mode.
    QLPSegmentedView* modeSegmentedControl() const { return m_mode; }
    QComboBox* startArrowPopUp() const { return m_startArrow; }
    QComboBox* endArrowPopUp() const { return m_endArrow; }

    // The marks the pop-ups show: the unlocked selected dimensions' when they agree (none when
    // they differ), else the drawing's marks for new dimensions; none without a layer.
    static std::pair<std::optional<int>, std::optional<int>> shownMarks(Layer* layer);

    void setupControls();

    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* dataSource) override;
    void viewWillAppear() override;
    void subscribeToNotifications() override;
    void unsubscribeFromNotifications() override;
    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override;

private:
    Layer* activeLayer() const;
    void subscribeToLayer(Layer* layer);
    void observeUndo(bool on);
    void send(const QString& action, QWidget* control, int index);

    QLPSegmentedView* m_mode = nullptr;
    QComboBox* m_startArrow = nullptr;
    QComboBox* m_endArrow = nullptr;
    Layer* m_subscribedLayer = nullptr;
    // Undo and redo of a mark change post nothing: the panel hears the undo manager instead.
    std::weak_ptr<UndoManager> m_undoManager;
    int m_undoObserver = 0;
};

// Registers the options under "lineDimensionTool" (with the mode) and "dimensionTool".
void RegisterDimensionToolPanels();
