/*
 * Shows and edits the position and size of the selected shapes. The state falls into three groups:
 * the displayed values (m_xPosition, m_yPosition, m_values), the baseline loaded from the
 * selection (m_originalPosition, m_originalResizeData), and the picked handle. An edit comes from
 * a field or a stepper and is held as an optional value until apply() uses it; getResizeData tells
 * whether a size differs from its baseline. The update methods rebuild this state for the current
 * selection, and m_picking connects the panel to the resize-point tool.
 */
#pragma once

#include "app/tools/editing/QLSelectResizePtTool.h"
#include "app/view/QLModelNotificationsObservingViewController.h"
#include "app/view/QLPPropertiesDataSource.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/TDynamicArray.h"
#include "ui/controls/QLDistanceFormatter.h"
#include "ui/panels/ResizePanelValues.h"
#include "ui/panels/ResizePointPicking.h"

#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class CQLShape;
class Formatter;
class LayoutConstraint;
class Layer;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QLPResizeStepper;
class QLPSegmentedView;
class QPushButton;
class QToolButton;
class StdFrame;

// The position and size section of the properties panel: the reference point of the
// selection as X and Y and, for one selected shape, up to six size values chosen by the
// shape's kind, shown absolutely or as changes (relative); Apply moves and resizes, each as
// one undo step, and the resize-point tool picks the handle a resize works from.
class QLPResizePanelViewController : public QLModelNotificationsObservingViewController,
                                     public QLPPropertiesDataSourceHolder,
                                     public QLSelectResizePtToolSelectionDelegate {
    Q_OBJECT

public:
    static inline const QString kIdentifier = QStringLiteral("defaultResize");
    // Taken from ResizePointPicking rather than repeated as a number, so the panel and its picking
    // object cannot disagree about the tool.
    static constexpr int kResizePointToolId = ResizePointPicking::kResizePointToolId;
    static constexpr double kCollapsedHeight = 15;

    explicit QLPResizePanelViewController(QObject* parent = nullptr);
    // Must be defined where Formatter and LayoutConstraint are complete types: the unique_ptr
    // members delete them, and this header only forward declares both.
    ~QLPResizePanelViewController() override;

    // Outlets.
    QLPSegmentedView* modeSelectionSegmentedControll() const { return m_mode; }
    // The outlet accessors lend pointers whose members start as null, so a caller must neither
    // delete a control nor count on one before the view is built.
    QLineEdit* xPositionField() const { return m_xField; }
    QLineEdit* yPositionField() const { return m_yField; }
    QLPResizeStepper* xPositionStepper() const { return m_xStepper; }
    QLPResizeStepper* yPositionStepper() const { return m_yStepper; }
    // Rows 1 to 6.
    QLineEdit* parametersField(int row) const;
    QLabel* parametersLabel(int row) const;
    QLPResizeStepper* parametersStepper(int row) const;
    QPushButton* selectPointButton() const { return m_selectPointButton; }
    QCheckBox* keepProportionsButton() const { return m_keepProportionsButton; }
    QPushButton* applyButton() const { return m_applyButton; }
    QToolButton* disclosureButton() const { return m_disclosure; }
    QLDistanceFormatter& distanceFormatter() { return m_distanceFormatter; }
    LayoutConstraint* expandContentConstraint() const { return m_expandContentConstraint; }
    LayoutConstraint* keepProportionsControlsEnablingConstraint() const
    {
        // Lent, not given away: the controller owns this constraint, as it does the other
        // unique_ptr ones, so the pointer must not be kept beyond the controller's life.
        return m_keepProportionsConstraint.get();
    }
    LayoutConstraint* parametersControlsAfterSecondEnablingConstraint() const
    {
        return m_afterSecondConstraint.get();
    }
    LayoutConstraint* parametersControlsAfterFourthEnablingConstraint() const
    {
        return m_afterFourthConstraint.get();
    }
    LayoutConstraint* applyButtonBottomConstraint() const { return m_applyConstraint.get(); }

    QLPPropertiesDataSource* propertiesDataSource() const override
    {
        return m_propertiesDataSource;
    }
    void setPropertiesDataSource(QLPPropertiesDataSource* dataSource) override
    {
        // Only the pointer is stored. The source has to outlive the panel or be set to null first,
        // and nothing is reloaded here.
        m_propertiesDataSource = dataSource;
    }

    // Values the fields and steppers show; none shows an empty field.
    std::optional<double> xPosition() const { return m_xPosition; }
    // No value and zero are different inputs: nullopt gives an empty field, while 0 is a real
    // coordinate.
    void setXPosition(std::optional<double> value);
    std::optional<double> yPosition() const { return m_yPosition; }
    void setYPosition(std::optional<double> value);
    // Rows 1 to 6; rows 1 and 2 keep proportions when asked to.
    std::optional<double> parametersValue(int row) const;
    void setParametersValue(int row, std::optional<double> value);
    void setParametersValue1(std::optional<double> value);
    void setParametersValue2(std::optional<double> value);
    bool keepProportionsMode() const { return m_keepProportionsMode; }
    void setKeepProportionsMode(bool on);
    bool anyObjectSelected() const { return m_anyObjectSelected; }
    bool singleObjectSelected() const { return m_singleObjectSelected; }
    bool selectedPointRequired() const { return m_selectedPointRequired; }

    // Refers to the live member, so a later refresh changes what the caller is looking at. Copy
    // the array to compare selections across a refresh.
    const TDynamicArray<CQLShape*>& appropriateShapesSelection() const { return m_selection; }
    CoordPoint originalPosition() const { return m_originalPosition; }
    const ResizeValueBlock& originalResizeData() const { return m_originalResizeData; }
    int16_t handleID() const { return m_handleID; }
    CoordPoint handlePt() const { return m_handlePt; }
    std::optional<double> selectedShapeProportions() const { return m_proportions; }
    bool manuallyChangingValuesMode() const { return m_manuallyChanging; }
    int parametersCount() const { return m_parametersCount; }
    double expandedHeight() const { return m_expandedHeight; }
    // None of the fields below records the mode; it lives in the selected segment of the mode
    // control.
    bool isAbsoluteMode() const;
    // Selects the mode's segment and reloads as the control's action does.
    void setAbsoluteMode(bool absolute);

    // Actions.
    void valuesRepresentationChanged();
    void toggleContentHeight(const QAbstractButton* sender);
    void apply();
    void selectPoint();
    void toolDidChange();
    void selectResizePtToolDidSelectPoint(
        QLSelectResizePtTool* tool, const CoordPoint& point) override;

    // The base's life cycle.
    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* dataSource) override;
    void viewWillAppear() override;
    void subscribeToNotifications() override;
    void unsubscribeFromNotifications() override;
    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override;

    // Steps of the refresh, public for the container and the tests.
    void getAppropriateShapesSelection();
    void updateUIForLayerSelection();
    void updateVisibility();
    void updateDatumRelatedValuesForCurrentSelection();
    void updateParametersRelatedValuesForCurrentSelection();
    void setupDimUnitsRelatedControls();
    void setupPositionSteppersSettingsForCurrentSelection();
    void setupParametersSteppersSettingsForCurrentSelection();
    void updateAngleSteppersSettings();
    void updateValuesForSelectedPointIfNeeded();
    // The new block from the rows; true when a value differs from the loaded one.
    bool getResizeData(
        ResizeValueBlock* out, const ResizeValueBlock& original, CQLShape* shape) const;

private:
    void viewDidLoad();
    void setupUIForParametersCount(int count);
    void setProportionsControlsActive(bool active);
    void setupParameterControls(int row, ResizeValueType type);
    // Separate from subscribeToNotifications, so the subscriptions tied to shapes can be dropped
    // and renewed while the others stay.
    void subscribeToShapeRelatedNotifications();
    void unscribeFromShapeRelatedNotifications();
    void subscribeToLayerNotifications(Layer* layer);
    Layer* activeLayer() const;
    StdFrame* frame() const;
    const Formatter& formatterOf(const QLineEdit* field) const;
    void showValue(QLineEdit* field, std::optional<double> value);
    void refreshField(QLineEdit* field);
    // A field's text as typed: its value when it parses, else the last good value comes back.
    void fieldEdited(QLineEdit* field, bool finished);
    // The direction is the +1 or -1 of the stepper's signal. The stepper holds no value, so the
    // panel has to supply the current one and keep the result: 10 with an increment of 0.5 and
    // direction -1 becomes 9.5.
    void stepperStepped(QLPResizeStepper* stepper, int direction);
    // A pointer to an optional has two kinds of absence: a null pointer means no storage for the
    // field, while an empty optional means a field without a value. Writing through the pointer
    // goes round the setters.
    std::optional<double>* valueOfField(const QLineEdit* field);
    void setValueOfField(const QLineEdit* field, std::optional<double> value);
    void commitEditing();
    void setSelectedPointRequired(bool required);
    void setSelectionFlags(bool any, bool single, bool point);
    void updateEnabling();
    double distanceStep() const;
    double angleStep() const;

    QLPSegmentedView* m_mode = nullptr;
    QLineEdit* m_xField = nullptr;
    QLineEdit* m_yField = nullptr;
    QLPResizeStepper* m_xStepper = nullptr;
    QLPResizeStepper* m_yStepper = nullptr;
    // The row arrays run in parallel, one slot per row. Rows count from 1 and slots from 0, so row
    // 3 is slot 2 in each of them, and a row number outside 1 to 6 has no slot.
    std::array<QLineEdit*, 6> m_fields {};
    std::array<QLabel*, 6> m_labels {};
    std::array<QLPResizeStepper*, 6> m_steppers {};
    std::array<QWidget*, 6> m_rows {};
    std::array<std::unique_ptr<Formatter>, 6> m_ownFormatters;
    // Borrowed pointers to the formatter in use per row. Where one points into m_ownFormatters, it
    // has to be changed together with the owner's slot, or it would dangle.
    std::array<const Formatter*, 6> m_attachedFormatters {};
    QWidget* m_content = nullptr;
    QWidget* m_rowsAfterSecond = nullptr;
    QWidget* m_rowsAfterFourth = nullptr;
    QWidget* m_keepProportionsRow = nullptr;
    QWidget* m_afterSecondGap = nullptr;
    QPushButton* m_selectPointButton = nullptr;
    QCheckBox* m_keepProportionsButton = nullptr;
    QPushButton* m_applyButton = nullptr;
    QToolButton* m_disclosure = nullptr;
    QLDistanceFormatter m_distanceFormatter;
    LayoutConstraint* m_expandContentConstraint = nullptr; // owned by the content view
    std::unique_ptr<LayoutConstraint> m_keepProportionsConstraint;
    std::unique_ptr<LayoutConstraint> m_afterSecondConstraint;
    std::unique_ptr<LayoutConstraint> m_afterFourthConstraint;
    std::unique_ptr<LayoutConstraint> m_applyConstraint;
    QLPPropertiesDataSource* m_propertiesDataSource = nullptr;

    std::optional<double> m_xPosition;
    std::optional<double> m_yPosition;
    std::array<std::optional<double>, 6> m_values;
    bool m_keepProportionsMode = false;
    bool m_anyObjectSelected = false;
    bool m_singleObjectSelected = false;
    bool m_selectedPointRequired = false;

    TDynamicArray<CQLShape*> m_selection;
    CoordPoint m_originalPosition;
    ResizeValueBlock m_originalResizeData;
    // Starts at -1, before a handle is set. m_handlePt is not optional and cannot show by itself
    // whether it holds a picked point.
    int16_t m_handleID = -1;
    CoordPoint m_handlePt;
    std::optional<double> m_proportions;
    // Starts true, unlike the selection flags above, so code that runs before the first change of
    // it sees manual mode.
    bool m_manuallyChanging = true;
    int m_parametersCount = 0;
    // A member rather than a constant like kCollapsedHeight, so the open height can differ between
    // panels and change during a panel's life.
    double m_expandedHeight = 294;
    // The context and the button are fetched by lambdas at each call, because m_selectPointButton
    // starts as null and the context can be replaced later. As the last member it is destroyed
    // first, while the members its lambdas reach still exist.
    ResizePointPicking m_picking {this, this, [this] { return globalContextDataSource(); },
        [this] { return m_selectPointButton; }};
};

// Registers the panel under "defaultResize".
void RegisterResizePanel();
