#pragma once

#include "app/view/QLModelNotificationsObservingViewController.h"
#include "app/tools/editing/QLSelectPointTool.h"
#include "app/view/QLPPropertiesDataSource.h"
#include "engine/stream/ParallelAttr.h"
#include "ui/controls/QLDistanceFormatter.h"

#include <QString>

#include <optional>
#include <vector>

class CQLWall;
class Layer;
class LayoutConstraint;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QLPSegmentedView;
class QToolButton;

// The attributes parallel lines and walls share: alignment, end caps, corners and thickness.
// In the tool options (no properties data source) it edits the drawing's default attributes,
// whose width is shown times the active layer's scale factor fD / fN; in the properties panel
// it edits the selected, unlocked walls. Each change is one "Parallel Attributes" undo step.
class QLParallelLinePropertiesViewController : public QLModelNotificationsObservingViewController,
                                               public QLPPropertiesDataSourceHolder,
                                               public QLSelectPointToolDelegate {
    Q_OBJECT

public:
    static inline const QString kToolIdentifier = QStringLiteral("parallelTool");
    static inline const QString kSectionIdentifier
        = QStringLiteral("QLParallelLinesPanelSegueIdentifier");
    static constexpr double kLargestScreenExtent = 65024;
    // The section's content height when open; closed it is a 15-point strip.
    static constexpr double kExpandedHeight = 351;

    // Stacked: the rows of a side panel's section, else the one row of the tool-options strip.
    explicit QLParallelLinePropertiesViewController(QObject* parent = nullptr, bool stacked = false);
    ~QLParallelLinePropertiesViewController() override;

    QLPPropertiesDataSource* propertiesDataSource() const override { return m_dataSource; }
    void setPropertiesDataSource(QLPPropertiesDataSource* dataSource) override
    {
        m_dataSource = dataSource;
    }
    bool isControllingSelectedObjectsProperties() const { return m_dataSource != nullptr; }

    QLPSegmentedView* alignmentSegmentedControl() const { return m_alignment; }
    QLPSegmentedView* endCapsSegmentedControl() const { return m_endCaps; }
    QLPSegmentedView* cornerSegmentedControl() const { return m_corner; }
    QLineEdit* thicknessTextField() const { return m_thickness; }
    QLabel* rangeLabel() const { return m_rangeLabel; }
    QAbstractButton* selectSegmentButton() const { return m_selectSegment; }
    // The side panel's section only: its disclosure and its content's height.
    QToolButton* disclosureButton() const { return m_disclosure; }
    LayoutConstraint* expandContentConstraint() const { return m_expandContentConstraint; }
    const std::vector<CQLWall*>& selectedWalls() const { return m_walls; }

    void setupSelectedWallsArray();
    static std::optional<double> attributeValue(const ParallelAttr& attributes, int type);
    static std::optional<double> attributeValue(
        const ParallelAttr& attributes, int type, CQLWall* wall);
    std::optional<double> valueForPropertyType(int type) const;
    // The largest thickness at 1:1; 0 when the screen resolution is unknown.
    double maxValue() const;
    double scaleFactor() const;
    static int segmentForAlignmentValue(std::optional<double> value);
    static int alignmentForSegment(int segment) { return 3 - segment; }
    static int segmentForValue(std::optional<double> value);

    void setupControls();
    void updateThicknessField(bool segmentMode);
    void onSegmentedControl(int type, QLPSegmentedView* control);
    void performAttributeChange(int type, const std::function<bool(ParallelAttr&)>& edit);
    void controlTextDidEndEditing();
    // Segment picking of one wall with the select-point tool (8): the button starts and
    // stops it; leaving it clears the wall's segment selection.
    void selectSegment();
    void toolDidChange();
    void selectPointToolDidSelectPoint(
        QLSelectPointTool* tool, const CoordPoint& point, quint64 modifierFlags) override;
    // Opens the section's content when the sender is on, else closes it, animated.
    void toggleContentHeight(const QAbstractButton* sender);

    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* dataSource) override;
    void viewWillAppear() override;
    void subscribeToNotifications() override;
    void unsubscribeFromNotifications() override;
    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override;

private:
    Layer* activeLayer() const;
    bool segmentMode() const;
    void tellDataSource(bool active);
    void registerUndoInfo(class BaseUndoInfo* record);
    void subscribeToLayer(Layer* layer);
    QLSelectPointTool* currentSelectPointTool() const;
    void stopObservingTools();

    QLPPropertiesDataSource* m_dataSource = nullptr;
    std::vector<CQLWall*> m_walls;
    Layer* m_subscribedLayer = nullptr;
    const void* m_observedTools = nullptr;
    QLDistanceFormatter m_formatter;
    QLPSegmentedView* m_alignment = nullptr;
    QLPSegmentedView* m_endCaps = nullptr;
    QLPSegmentedView* m_corner = nullptr;
    QLineEdit* m_thickness = nullptr;
    QLabel* m_rangeLabel = nullptr;
    QAbstractButton* m_selectSegment = nullptr;
    QToolButton* m_disclosure = nullptr;
    LayoutConstraint* m_expandContentConstraint = nullptr; // owned by the content view
};

// Registers the panel for the tool options ("parallelTool") and the properties panel.
void RegisterParallelLinePanels();
