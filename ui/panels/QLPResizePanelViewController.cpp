/*
 * Shows the position and size values of the selected shapes in the active layer and turns edited
 * numbers into undoable moves and resizes. Typed or stepped input is parsed into optional numbers;
 * apply() compares them with the values last loaded from the shape and builds undo records from
 * the differences. Model notifications lead back to the update methods, which reload fields,
 * stepper bounds and row layout. Two pieces of state steer this: m_manuallyChanging is false while
 * code loads values, so that loading sets off no proportional coupling, and m_handleID holds the
 * picked handle, with -1 for none. A row's type has to be set up before its value is loaded,
 * because formatter, bounds and coupling depend on it.
 */
#include "ui/panels/QLPResizePanelViewController.h"

#include "app/tools/framework/QLToolsController.h"
#include "app/view/DocumentWindowServices.h"
#include "app/view/FrameNotifications.h"
#include "app/view/QLCDocument.h"
#include "app/view/QLDocument.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLExpandableViewController.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "app/view/QLTool.h"
#include "engine/actions/ResizeAction.h"
#include "engine/actions/TestPtInHandleAction.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/Layer.h"
#include "engine/document/LayerHelpers.h"
#include "engine/document/StdFrame.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/MoveLinkedObjects.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/undo/MoveUndoInfo.h"
#include "engine/undo/ResizeSpecialUndoInfo.h"
#include "engine/undo/TransformCommands.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/LayoutConstraint.h"
#include "platform/appkit/WindowTracker.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UndoManager.h"
#include "ui/controls/Formatter.h"
#include "ui/controls/QLAngleFormatter.h"
#include "ui/controls/QLPSegmentedView.h"
#include "ui/panels/QLPResizeStepper.h"
#include "ui/panels/ResizePanelObservation.h"
#include "ui/panels/ResizePointPicking.h"
#include "ui/panels/SectionHeader.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include <cmath>

namespace {

QString Localized(const char* key)
{
    return Bundle::mainBundle().localizedString(QString::fromUtf8(key));
}

void RunAlert(const char* message, const char* informative)
{
    AppKitServices::alerts().runModal(Localized(message), Localized(informative));
}

// One undo step of its own, even when the move and the resize of one Apply come in the same
// event; the records of one step are undone last first.
void PerformAsOneStep(QLDocument* document, Layer* layer, const std::vector<BaseUndoInfo*>& records)
{
    // Without a document there is no undo manager, and the records are performed ungrouped. At
    // grouping level 0 a group is opened here and closed after the last record; inside a group
    // that is already open the records simply join it, and closing stays with whoever opened it.
    std::shared_ptr<UndoManager> undo = document ? document->undoManager() : nullptr;
    const bool own = undo && undo->groupingLevel() == 0;
    if (own)
        undo->beginUndoGrouping();
    for (BaseUndoInfo* record : records)
        PerformUndoInfoOnLayer(layer, record);
    if (own)
        undo->endUndoGrouping();
}

bool SameNumber(const std::optional<double>& a, const std::optional<double>& b)
{
    // Two empty values count as equal, while empty and 0 differ, so a blank field that receives 0
    // is still stored and redrawn.
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

QLineEdit* MakeField(QWidget* parent, const QString& name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMinimumWidth(70);
    return field;
}

QLPResizeStepper* MakeStepper(QWidget* parent, const QString& name)
{
    auto* stepper = new QLPResizeStepper(parent);
    stepper->setObjectName(name);
    return stepper;
}

} // namespace

QLPResizePanelViewController::QLPResizePanelViewController(QObject* parent)
    : QLModelNotificationsObservingViewController(parent)
{
    // The widgets are built during construction, so the methods that touch them need no check for
    // a view that has not been loaded yet.
    viewDidLoad();
}

QLPResizePanelViewController::~QLPResizePanelViewController() = default;

// Works in a fixed order: widgets first, then constraints on them, then signal connections, and
// last the starting state, whose setup methods use all of these.
void QLPResizePanelViewController::viewDidLoad()
{
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("resizePanelView"));
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(8, 4, 8, 4);
    outer->setSpacing(4);

    m_disclosure = AddSectionHeader(view, outer, Localized("Position and Size"),
        [this](QToolButton* button) { toggleContentHeight(button); });

    m_content = new QWidget(view);
    m_content->setObjectName(QStringLiteral("resizePanelContent"));
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(4);
    outer->addWidget(m_content);
    outer->addStretch(1);

    m_mode = new QLPSegmentedView(m_content);
    m_mode->setObjectName(QStringLiteral("modeSelectionSegmentedControll"));
    auto* modeLayout = new QHBoxLayout(m_mode);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    modeLayout->setSpacing(0);
    for (const char* text : {"Relative", "Absolute"}) {
        auto* segment = new QPushButton(Localized(text), m_mode);
        segment->setCheckable(true);
        modeLayout->addWidget(segment);
    }
    m_mode->awakeFromNib();
    m_mode->setSelectedIndex(1);
    // valuesRepresentationChanged() writes to fields and steppers that are created further down,
    // so this action must not be triggered before viewDidLoad() has finished.
    m_mode->setAction([this](QLPSegmentedView*) { valuesRepresentationChanged(); });
    content->addWidget(m_mode);

    auto* position = new QGridLayout();
    position->setSpacing(4);
    m_xField = MakeField(m_content, QStringLiteral("xPositionField"));
    m_yField = MakeField(m_content, QStringLiteral("yPositionField"));
    m_xStepper = MakeStepper(m_content, QStringLiteral("xPositionStepper"));
    m_yStepper = MakeStepper(m_content, QStringLiteral("yPositionStepper"));
    position->addWidget(new QLabel(Localized("X"), m_content), 0, 0);
    position->addWidget(m_xField, 0, 1);
    position->addWidget(m_xStepper, 0, 2);
    position->addWidget(new QLabel(Localized("Y"), m_content), 1, 0);
    position->addWidget(m_yField, 1, 1);
    position->addWidget(m_yStepper, 1, 2);
    m_selectPointButton = new QPushButton(Localized("Reference Point"), m_content);
    m_selectPointButton->setObjectName(QStringLiteral("selectPointButton"));
    m_selectPointButton->setCheckable(true);
    m_selectPointButton->setProperty("tag", kResizePointToolId);
    position->addWidget(m_selectPointButton, 0, 3, 2, 1);
    content->addLayout(position);
    connect(m_selectPointButton, &QPushButton::clicked, this, [this] { selectPoint(); });

    // Rows 1 and 2, then 3 and 4 and 5 and 6 in containers that come and go with the count.
    const auto makeRow = [this](int i, QWidget* parent, QVBoxLayout* into) {
        auto* row = new QWidget(parent);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        m_labels[i] = new QLabel(row);
        m_labels[i]->setObjectName(QStringLiteral("parametersLabel%1").arg(i + 1));
        m_labels[i]->setMinimumWidth(28);
        m_fields[i] = MakeField(row, QStringLiteral("parametersField%1").arg(i + 1));
        // A field's "tag" property holds its formatter kind and is read back by formatterOf(),
        // getResizeData() and the stepper setup. A stepper's tag is something else: the
        // ResizeValueType of its row. Rows start as distances until setupParameterControls() gives
        // them a type.
        m_fields[i]->setProperty("tag", int(kResizeDistanceFormatter));
        m_steppers[i] = MakeStepper(row, QStringLiteral("parametersStepper%1").arg(i + 1));
        layout->addWidget(m_labels[i]);
        layout->addWidget(m_fields[i], 1);
        layout->addWidget(m_steppers[i]);
        into->addWidget(row);
        m_rows[i] = row;
    };
    makeRow(0, m_content, content);
    makeRow(1, m_content, content);
    // An empty widget whose height constraint makes the space between row 2 and the later rows;
    // setProportionsControlsActive() changes that height.
    m_afterSecondGap = new QWidget(m_content);
    content->addWidget(m_afterSecondGap);
    m_keepProportionsRow = new QWidget(m_content);
    auto* keepLayout = new QHBoxLayout(m_keepProportionsRow);
    keepLayout->setContentsMargins(0, 0, 0, 0);
    m_keepProportionsButton = new QCheckBox(Localized("Keep Proportions"), m_keepProportionsRow);
    m_keepProportionsButton->setObjectName(QStringLiteral("keepProportionsButton"));
    keepLayout->addWidget(m_keepProportionsButton);
    content->addWidget(m_keepProportionsRow);
    // setKeepProportionsMode() sets the checkbox in turn, but only when its state differs, so the
    // two do not call each other endlessly.
    connect(m_keepProportionsButton, &QCheckBox::toggled, this,
        [this](bool on) { setKeepProportionsMode(on); });
    m_rowsAfterSecond = new QWidget(m_content);
    auto* second = new QVBoxLayout(m_rowsAfterSecond);
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(4);
    makeRow(2, m_rowsAfterSecond, second);
    makeRow(3, m_rowsAfterSecond, second);
    content->addWidget(m_rowsAfterSecond);
    m_rowsAfterFourth = new QWidget(m_content);
    auto* fourth = new QVBoxLayout(m_rowsAfterFourth);
    fourth->setContentsMargins(0, 0, 0, 0);
    fourth->setSpacing(4);
    makeRow(4, m_rowsAfterFourth, fourth);
    makeRow(5, m_rowsAfterFourth, fourth);
    content->addWidget(m_rowsAfterFourth);

    m_applyButton = new QPushButton(Localized("Apply"), m_content);
    m_applyButton->setObjectName(QStringLiteral("applyButton"));
    content->addWidget(m_applyButton, 0, Qt::AlignRight);
    content->addStretch(1);
    connect(m_applyButton, &QPushButton::clicked, this, [this] { apply(); });

    // The height the content has when open. updateUIForLayerSelection() recalculates
    // m_expandedHeight, and toggleContentHeight() animates this constraint between that height and
    // the collapsed one.
    m_expandContentConstraint = new LayoutConstraint(m_content, m_expandedHeight, m_content);
    m_keepProportionsConstraint = std::make_unique<LayoutConstraint>(m_keepProportionsRow, 28);
    m_afterSecondConstraint = std::make_unique<LayoutConstraint>(m_afterSecondGap, 12);
    m_afterFourthConstraint = std::make_unique<LayoutConstraint>(m_rowsAfterFourth, 0);
    m_applyConstraint = std::make_unique<LayoutConstraint>(m_applyButton, 24);
    m_afterFourthConstraint->setActive(false);
    m_keepProportionsConstraint->setActive(false);
    m_applyConstraint->setActive(false);

    for (QLineEdit* field : {m_xField, m_yField}) {
        connect(field, &QLineEdit::returnPressed, this, [this] { apply(); });
        // textEdited is emitted for the user's typing but not for setText(), so values written by
        // showValue() do not come back here as edits. editingFinished marks the end of an edit,
        // where bad text is rejected and the field is reformatted.
        connect(field, &QLineEdit::textEdited, this, [this, field] { fieldEdited(field, false); });
        connect(
            field, &QLineEdit::editingFinished, this, [this, field] { fieldEdited(field, true); });
        AttachFormatter(field, m_distanceFormatter);
    }
    // No formatter is attached in this loop, unlike for X and Y: which one a parameter row needs
    // depends on its value type, so setupParameterControls() attaches it.
    for (int i = 0; i < 6; ++i) {
        QLineEdit* field = m_fields[i];
        connect(field, &QLineEdit::returnPressed, this, [this] { apply(); });
        connect(field, &QLineEdit::textEdited, this, [this, field] { fieldEdited(field, false); });
        connect(
            field, &QLineEdit::editingFinished, this, [this, field] { fieldEdited(field, true); });
        QLPResizeStepper* stepper = m_steppers[i];
        connect(stepper, &QLPResizeStepper::stepped, this,
            [this, stepper](int direction) { stepperStepped(stepper, direction); });
    }
    for (QLPResizeStepper* stepper : {m_xStepper, m_yStepper})
        connect(stepper, &QLPResizeStepper::stepped, this,
            [this, stepper](int direction) { stepperStepped(stepper, direction); });

    // Tab walks the fields as they read, down the panel; the steppers and the pick button are
    // for the mouse.
    m_selectPointButton->setFocusPolicy(Qt::NoFocus);
    QList<QWidget*> order {m_xField, m_yField, m_fields[0], m_fields[1], m_keepProportionsButton,
        m_fields[2], m_fields[3], m_fields[4], m_fields[5], m_applyButton};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    setView(view);
    m_handleID = -1;
    // Until a shape is selected the panel is laid out as width and height, with the proportions
    // row hidden. The row count comes first because it decides which widgets are visible at all.
    setupUIForParametersCount(2);
    setProportionsControlsActive(false);
    setupParameterControls(1, ResizeValueType::W);
    setupParameterControls(2, ResizeValueType::H);
    updateEnabling();
}

QLineEdit* QLPResizePanelViewController::parametersField(int row) const
{
    // Rows are numbered from 1 to 6 for callers and from 0 to 5 in the arrays; any other number
    // gives null.
    return row >= 1 && row <= 6 ? m_fields[row - 1] : nullptr;
}

QLabel* QLPResizePanelViewController::parametersLabel(int row) const
{
    return row >= 1 && row <= 6 ? m_labels[row - 1] : nullptr;
}

QLPResizeStepper* QLPResizePanelViewController::parametersStepper(int row) const
{
    return row >= 1 && row <= 6 ? m_steppers[row - 1] : nullptr;
}

// Values ------------------------------------------------------------------------------------

void QLPResizePanelViewController::setXPosition(std::optional<double> value)
{
    m_xPosition = value;
    showValue(m_xField, value);
}

void QLPResizePanelViewController::setYPosition(std::optional<double> value)
{
    m_yPosition = value;
    showValue(m_yField, value);
}

std::optional<double> QLPResizePanelViewController::parametersValue(int row) const
{
    return row >= 1 && row <= 6 ? m_values[row - 1] : std::nullopt;
}

// Rows 1 and 2 go through setters of their own because they may drive each other when proportions
// are kept. Rows 3 to 6 are just stored and shown, and a number outside 1 to 6 is ignored.
void QLPResizePanelViewController::setParametersValue(int row, std::optional<double> value)
{
    if (row == 1)
        return setParametersValue1(value);
    if (row == 2)
        return setParametersValue2(value);
    if (row < 1 || row > 6)
        return;
    m_values[row - 1] = value;
    showValue(m_fields[row - 1], value);
}

// Stores the first value and, when the user changes a width with proportions kept, derives the
// height from it. m_proportions is width divided by height: with 2, a width of 10 gives a height
// of 5. An unchanged value skips the store and redraw but still reaches the coupling.
void QLPResizePanelViewController::setParametersValue1(std::optional<double> value)
{
    if (!SameNumber(m_values[0], value)) {
        m_values[0] = value;
        showValue(m_fields[0], value);
    }
    // A flat shape has no proportions: nothing is coupled.
    if (m_steppers[0]->tag() != int(ResizeValueType::W) || !m_keepProportionsMode
        || !m_manuallyChanging || !m_proportions || *m_proportions == 0 || !value)
        return;
    // Turned off around the nested call, or setParametersValue2() would calculate the width again
    // and call back here. Setting it to true afterwards restores what it was, since the test above
    // returns when it is false.
    m_manuallyChanging = false;
    setParametersValue2(*value / *m_proportions);
    m_manuallyChanging = true;
}

// The counterpart of setParametersValue1(), multiplying instead of dividing: with proportions of
// 2, a height of 5 gives a width of 10. The coupling needs row 2 to be of type H, so a shape whose
// second row means something else is left alone.
void QLPResizePanelViewController::setParametersValue2(std::optional<double> value)
{
    if (!SameNumber(m_values[1], value)) {
        m_values[1] = value;
        showValue(m_fields[1], value);
    }
    if (m_steppers[1]->tag() != int(ResizeValueType::H) || !m_keepProportionsMode
        || !m_manuallyChanging || !m_proportions || !value)
        return;
    m_manuallyChanging = false;
    setParametersValue1(*value * *m_proportions);
    m_manuallyChanging = true;
}

// Changes the mode without touching the current values; the other side is recalculated at the next
// edit of width or height.
void QLPResizePanelViewController::setKeepProportionsMode(bool on)
{
    m_keepProportionsMode = on;
    if (m_keepProportionsButton->isChecked() != on)
        m_keepProportionsButton->setChecked(on);
}

bool QLPResizePanelViewController::isAbsoluteMode() const
{
    return m_mode->selectedIndex() == 1;
}

void QLPResizePanelViewController::setAbsoluteMode(bool absolute)
{
    m_mode->setSelectedIndex(absolute ? 1 : 0);
    // Called directly so that the values are reloaded for the new mode whether or not setting the
    // index runs the segmented view's action.
    valuesRepresentationChanged();
}

void QLPResizePanelViewController::setSelectedPointRequired(bool required)
{
    m_selectedPointRequired = required;
    updateEnabling();
}

// Sets the three flags together and refreshes the controls once, so that no half-changed
// combination reaches updateEnabling().
void QLPResizePanelViewController::setSelectionFlags(bool any, bool single, bool point)
{
    m_anyObjectSelected = any;
    m_singleObjectSelected = single;
    m_selectedPointRequired = point;
    updateEnabling();
}

// Works in two tiers. Position, mode and Apply need some selection, because a move can act on
// several shapes; the parameter rows, Keep Proportions and the pick button need exactly one shape.
// While a pick is awaited, rows 1 and 2 are disabled but the pick button stays enabled, since
// picking is what ends the wait.
void QLPResizePanelViewController::updateEnabling()
{
    for (QWidget* w : {static_cast<QWidget*>(m_xField), static_cast<QWidget*>(m_yField),
             static_cast<QWidget*>(m_xStepper), static_cast<QWidget*>(m_yStepper),
             static_cast<QWidget*>(m_applyButton), static_cast<QWidget*>(m_mode)})
        w->setEnabled(m_anyObjectSelected);
    for (int i = 0; i < 6; ++i) {
        // The vertex rows wait for a pick.
        const bool waiting = m_selectedPointRequired && i < 2;
        m_fields[i]->setEnabled(m_singleObjectSelected && !waiting);
        m_steppers[i]->setEnabled(m_singleObjectSelected && !waiting);
    }
    m_keepProportionsButton->setEnabled(m_singleObjectSelected);
    m_selectPointButton->setEnabled(m_singleObjectSelected);
}

// Fields, formatters and steppers -----------------------------------------------------------

const Formatter& QLPResizePanelViewController::formatterOf(const QLineEdit* field) const
{
    // A row that once showed an angle or a plain number keeps that formatter after it turns into a
    // distance row. The tag therefore decides, not the mere presence of a formatter, and callers
    // must have set the tag before asking.
    for (int i = 0; i < 6; ++i)
        if (field == m_fields[i] && m_ownFormatters[i]
            && field->property("tag").toInt() != kResizeDistanceFormatter)
            return *m_ownFormatters[i];
    return m_distanceFormatter;
}

void QLPResizePanelViewController::showValue(QLineEdit* field, std::optional<double> value)
{
    if (!field)
        return;
    // A missing value is passed on as an invalid QVariant, which keeps an unknown value distinct
    // from 0.
    const QVariant v = value ? QVariant(*value) : QVariant();
    const QString text = formatterOf(field).stringForObjectValue(v);
    // The field being typed into keeps its text.
    if (field->hasFocus() && m_manuallyChanging && field->isModified())
        return;
    field->setText(text);
}

// Writes the stored number back in its formatted form, for instance after the units have changed
// or when rejected text has to be replaced. A field that does not belong to the panel is ignored.
void QLPResizePanelViewController::refreshField(QLineEdit* field)
{
    if (const std::optional<double>* value = valueOfField(field))
        showValue(field, *value);
}

// Returns a pointer into the controller's own members, or null when the field is none of the
// panel's. commitEditing() uses the null result to tell foreign line edits apart.
std::optional<double>* QLPResizePanelViewController::valueOfField(const QLineEdit* field)
{
    if (field == m_xField)
        return &m_xPosition;
    if (field == m_yField)
        return &m_yPosition;
    for (int i = 0; i < 6; ++i)
        if (field == m_fields[i])
            return &m_values[i];
    return nullptr;
}

// X and Y are stored without being redrawn, so callers refresh the field themselves where needed.
// Parameter values go through setParametersValue(), so typing a width also updates a coupled
// height while the user types.
void QLPResizePanelViewController::setValueOfField(
    const QLineEdit* field, std::optional<double> value)
{
    if (field == m_xField)
        m_xPosition = value;
    else if (field == m_yField)
        m_yPosition = value;
    for (int i = 0; i < 6; ++i)
        if (field == m_fields[i])
            setParametersValue(i + 1, value);
}

// Takes each edit as it is typed. Text that does not parse is passed over while typing, leaving
// the last good number in place: if 12 was stored and the text then becomes unreadable, the value
// stays 12, and finishing the edit beeps and shows 12 again.
void QLPResizePanelViewController::fieldEdited(QLineEdit* field, bool finished)
{
    QVariant parsed;
    const bool ok = formatterOf(field).getObjectValue(&parsed, field->text());
    if (ok && parsed.isValid()) {
        setValueOfField(field, parsed.toDouble());
    } else if (finished) {
        AppKitServices::beeper().beep();
    }
    if (finished) {
        // Has to come before the refresh: showValue() leaves a focused, modified field alone, so
        // the typed text would otherwise remain instead of the formatted value.
        field->setModified(false);
        refreshField(field);
    }
}

void QLPResizePanelViewController::stepperStepped(QLPResizeStepper* stepper, int direction)
{
    QLineEdit* field = stepper == m_xStepper ? m_xField
        : stepper == m_yStepper              ? m_yField
                                             : nullptr;
    for (int i = 0; i < 6 && !field; ++i)
        if (stepper == m_steppers[i])
            field = m_fields[i];
    const std::optional<double>* value = valueOfField(field);
    if (!value)
        return;
    // An empty value steps from 0. The result takes the same path as typed input, so stepping a
    // width also moves the height when proportions are kept.
    setValueOfField(field, stepper->steppedValue(value->value_or(0), direction));
    refreshField(field);
}

// Takes over text still being edited, then hands the keyboard to the drawing. apply() calls this
// first, so that the numbers it compares include the field the user is still in. If the focus is
// outside this panel, nothing happens.
void QLPResizePanelViewController::commitEditing()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !view() || !view()->isAncestorOf(focused))
        return;
    if (auto* field = qobject_cast<QLineEdit*>(focused); field && valueOfField(field))
        fieldEdited(field, true);
    // The keyboard goes back to the drawing, so that its keys (Delete among them) act on the
    // selection again.
    QLPDocumentGlobalContextDataSource* context = globalContextDataSource();
    QWidget* drawing = context ? context->defaultFirstResponder() : nullptr;
    // With no visible drawing to receive the focus, the field merely gives it up.
    if (!drawing || !drawing->isVisible()) {
        focused->clearFocus();
        return;
    }
    // From a floating palette, the drawing's window is made the active one first.
    if (drawing->window() != focused->window()) {
        WindowTracker& tracker = AppKitServices::windowTracker();
        if (tracker.traits(drawing->window()).canBecomeKey)
            tracker.makeKeyWindow(drawing->window());
        drawing->window()->activateWindow();
    }
    drawing->setFocus(Qt::OtherFocusReason);
}

double QLPResizePanelViewController::distanceStep() const
{
    StdFrame* f = frame();
    Layer* layer = activeLayer();
    // Without a frame the unit ratio is 0 to 1, and without a layer the scale is 1, so
    // DistanceStep() gets defined arguments even when no drawing is open.
    const LongRatio ratio = f ? f->GetUnitRatio() : LongRatio {0, 1};
    return DistanceStep(ratio.fN, ratio.fD, layer ? layer->GetScale() : 1.0);
}

double QLPResizePanelViewController::angleStep() const
{
    CDocument* doc = document();
    return AngleStep(doc ? doc->GetAngleSnap() : 0);
}

// Engine access ------------------------------------------------------------------------------

Layer* QLPResizePanelViewController::activeLayer() const
{
    CDocument* doc = document();
    return doc ? doc->GetActiveLayer() : nullptr;
}

StdFrame* QLPResizePanelViewController::frame() const
{
    CDocument* doc = document();
    return doc ? doc->GetFrame() : nullptr;
}

// Life cycle ----------------------------------------------------------------------------------

void QLPResizePanelViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* dataSource)
{
    // The base class takes the new source first, so that the selection read below comes from the
    // new drawing and not from the one before.
    QLModelNotificationsObservingViewController::setGlobalContextDataSource(dataSource);
    // A drawing given anew (as a Revert reads new layers and shapes) is taken afresh, with its
    // selection; none of the shapes of the one before is kept meanwhile.
    m_handleID = -1;
    getAppropriateShapesSelection();
    if (dataSource && globalContextDataSource()) {
        setupDimUnitsRelatedControls();
        updateUIForLayerSelection();
        updateVisibility();
    }
}

void QLPResizePanelViewController::viewWillAppear()
{
    getAppropriateShapesSelection();
    QLModelNotificationsObservingViewController::viewWillAppear();
    if (globalContextDataSource())
        setupDimUnitsRelatedControls();
    updateUIForLayerSelection();
    updateVisibility();
}

void QLPResizePanelViewController::subscribeToNotifications()
{
    QLModelNotificationsObservingViewController::subscribeToNotifications();
    CDocument* doc = document();
    if (!doc)
        return;
    QLPObjCNotificationObserver& observer = notificationsObserver();
    observer.subscribeToNotification(kDBDocumentActiveLayerDidChange, doc);
    subscribeToLayerNotifications(doc->GetActiveLayer());
    SubscribeToResizeUnits(observer, *doc);
    // Observes the shapes in m_selection as they stand, so the selection has to be read before
    // subscribing. processNotification() keeps to this on a selection change by unsubscribing,
    // reading the selection and then subscribing again.
    subscribeToShapeRelatedNotifications();
}

// Drops the layer observed so far before adding the new one, so that a layer which is no longer
// active does not go on refreshing the panel.
void QLPResizePanelViewController::subscribeToLayerNotifications(Layer* layer)
{
    QLPObjCNotificationObserver& observer = notificationsObserver();
    UnsubscribeFromResizeLayers(observer);
    SubscribeToResizeLayer(observer, layer);
}

void QLPResizePanelViewController::unsubscribeFromNotifications()
{
    QLModelNotificationsObservingViewController::unsubscribeFromNotifications();
    EndResizeObservation(notificationsObserver(), this, m_picking);
}

void QLPResizePanelViewController::subscribeToShapeRelatedNotifications()
{
    SubscribeToResizeShape(notificationsObserver(), m_selection);
}

void QLPResizePanelViewController::unscribeFromShapeRelatedNotifications()
{
    UnsubscribeFromResizeShapes(notificationsObserver());
}

void QLPResizePanelViewController::processNotification(
    const QString& name, void*, const QVariantMap*)
{
    // Each kind of change has its own refresh: snap changes touch the steppers, unit changes the
    // formatting, an extents change the parameter rows, and a datum or ruler origin change the X
    // and Y fields. Names not listed are ignored.
    if (name == QLatin1String(kDBDocumentActiveLayerDidChange)) {
        subscribeToLayerNotifications(activeLayer());
        updateVisibility();
    } else if (name == QLatin1String(kLayerSelectionDidChange)) {
        unscribeFromShapeRelatedNotifications();
        // The handle number belongs to the shape that was picked before. If it survived,
        // updateParametersRelatedValuesForCurrentSelection() would show the old point instead of
        // loading the new shape's values.
        m_handleID = -1;
        getAppropriateShapesSelection();
        updateUIForLayerSelection();
        subscribeToShapeRelatedNotifications();
        updateVisibility();
    } else if (name == QLatin1String(kLayerSnapDidChange)) {
        setupPositionSteppersSettingsForCurrentSelection();
        setupParametersSteppersSettingsForCurrentSelection();
    } else if (name == QLatin1String(kDocumentAngleSnapDidChange)) {
        updateAngleSteppersSettings();
    } else if (name == QLatin1String(kDBDocumentDimUnitsDidChange)
        || name == QLatin1String(kDBDocumentAngDimUnitsDidChange)) {
        setupDimUnitsRelatedControls();
    } else if (name == QLatin1String(kShapeExtentsDidChange)) {
        updateParametersRelatedValuesForCurrentSelection();
    } else if (name == QLatin1String(kShapeDatumDidChange)
        || name == QLatin1String(kRulerOriginDidChange)) {
        updateDatumRelatedValuesForCurrentSelection();
    } else if (name == QLatin1String(kShapeLockStatusDidChange)) {
        getAppropriateShapesSelection();
        updateUIForLayerSelection();
        updateVisibility();
    }
}

// Refresh ---------------------------------------------------------------------------------

void QLPResizePanelViewController::getAppropriateShapesSelection()
{
    GetAppropriateResizeShapes(activeLayer(), m_selection);
}

void QLPResizePanelViewController::updateUIForLayerSelection()
{
    // No shape disables everything, several shapes allow only a move, and a single shape gets rows
    // by its kind. A single shape that ResizeRowsForShape() does not handle is treated like no
    // selection. With keepRows set, the rows stay as they were last set up.
    const uint64_t count = m_selection.GetCount();
    if (count == 0) {
        setSelectionFlags(false, false, false);
    } else if (count > 1) {
        setSelectionFlags(true, false, false);
    } else {
        const ResizeRowsLayout layout = ResizeRowsForShape(m_selection[0]);
        if (!layout.handled) {
            setSelectionFlags(false, false, false);
        } else {
            if (!layout.keepRows) {
                setupUIForParametersCount(layout.count);
                for (int i = 0; i < layout.count; ++i)
                    setupParameterControls(i + 1, layout.types[i]);
            }
            if (layout.pointRequired) {
                // Both vertex rows are blanked as a load and not as a user edit; the flag is set
                // to true again directly afterwards so that later typing counts as manual.
                m_manuallyChanging = false;
                setParametersValue1(std::nullopt);
                setParametersValue2(std::nullopt);
                m_manuallyChanging = true;
            }
            setSelectionFlags(true, true, layout.pointRequired);
            setProportionsControlsActive(layout.keepProportions);
            const int n = m_parametersCount;
            // The open height grows by 34 for each further pair of rows, and by 28 for the
            // proportions row. Four parameters with proportions give 328 + 28 = 356.
            m_expandedHeight = (n <= 2          ? 294
                                       : n <= 4 ? 328
                                                : 362)
                + (layout.keepProportions ? 28 : 0);
            // The new height is applied only while the section is open. A collapsed section stays
            // collapsed and picks up m_expandedHeight the next time it is expanded.
            if (m_expandContentConstraint->constant() > kCollapsedHeight)
                m_expandContentConstraint->setConstant(m_expandedHeight);
        }
    }
    // The values are loaded last: the parameter update returns early unless the single-object flag
    // is set, and its stepper bounds depend on the types given to the rows above.
    updateDatumRelatedValuesForCurrentSelection();
    updateParametersRelatedValuesForCurrentSelection();
}

void QLPResizePanelViewController::setupUIForParametersCount(int count)
{
    // Rows 3 and 4 share a container, so a count of 3 shows that container but hides row 4 inside
    // it. The count is also remembered, because getResizeData() reads no further than it.
    const bool second = count != 1;
    for (QWidget* w : {static_cast<QWidget*>(m_fields[1]), static_cast<QWidget*>(m_labels[1]),
             static_cast<QWidget*>(m_steppers[1])})
        w->setVisible(second);
    m_rows[1]->setVisible(second);
    for (QWidget* w : {static_cast<QWidget*>(m_fields[3]), static_cast<QWidget*>(m_labels[3]),
             static_cast<QWidget*>(m_steppers[3])})
        w->setVisible(count >= 4);
    m_rows[3]->setVisible(count >= 4);
    m_afterSecondConstraint->setActive(count >= 3);
    m_afterFourthConstraint->setActive(count >= 5);
    m_rowsAfterSecond->setVisible(count >= 3);
    m_rowsAfterFourth->setVisible(count >= 5);
    m_parametersCount = count;
}

void QLPResizePanelViewController::setProportionsControlsActive(bool active)
{
    m_keepProportionsConstraint->setActive(active);
    m_keepProportionsRow->setVisible(active);
    // The gap widens by the 28 that the proportions row takes up: 12 + 28 = 40.
    m_afterSecondConstraint->setConstant(active ? 40 : 12);
}

// Gives a row its label, formatter and type. A formatter of the right class is reused; otherwise a
// new one replaces it, and a new angle formatter takes its unit and places from the document if
// there is one.
void QLPResizePanelViewController::setupParameterControls(int row, ResizeValueType type)
{
    if (row < 1 || row > 6)
        return;
    const int i = row - 1;
    const int t = int(type);
    const int kind = ResizeValueFormatterKind(t);
    m_labels[i]->setText(Localized(ResizeValueLabelKey(t)));
    QLineEdit* field = m_fields[i];
    CDocument* doc = document();
    if (kind == kResizeAngleFormatter
        && !dynamic_cast<QLAngleFormatter*>(m_ownFormatters[i].get())) {
        auto angles = std::make_unique<QLAngleFormatter>();
        if (doc) {
            angles->setAngleUnit(int16_t(doc->GetAngleUnits()));
            angles->setAnglePlaces(int16_t(doc->GetAnglePlaces()));
        }
        m_ownFormatters[i] = std::move(angles);
    } else if (kind == kResizeNumberFormatter
        && !dynamic_cast<QLNumberFormatter*>(m_ownFormatters[i].get())) {
        // The new formatter is allocated before the old one is released, so its address differs
        // and the comparison below notices the change.
        m_ownFormatters[i] = std::make_unique<QLNumberFormatter>();
    } else if (kind == kResizeDistanceFormatter && doc) {
        // This one formatter serves X, Y and all distance rows, so setting its units here holds
        // for all of them.
        m_distanceFormatter.setDimUnitDS(doc->GetDimUnitDS());
    }
    // Must be set before formatterOf() is called, which chooses between the row's own formatter
    // and the shared one by this tag.
    field->setProperty("tag", kind);
    const Formatter* formatter = &formatterOf(field);
    if (m_attachedFormatters[i] != formatter) {
        // The field's previous validator goes with the formatter it judged by.
        if (const QValidator* old = field->validator()) {
            field->setValidator(nullptr);
            delete old;
        }
        AttachFormatter(field, *formatter);
        m_attachedFormatters[i] = formatter;
    }
    m_steppers[i]->setTag(t);
}

void QLPResizePanelViewController::updateDatumRelatedValuesForCurrentSelection()
{
    if (m_selection.GetCount() == 0)
        return;
    // Taken from the first selected shape, also when several are selected. The position is kept as
    // the baseline for apply(): if X was loaded as 10 and the user enters 12.5, the move is 2.5.
    m_originalPosition = ResizeReferencePosition(m_selection[0], frame(), isAbsoluteMode());
    setupPositionSteppersSettingsForCurrentSelection();
    // The earlier state is saved and put back, so that a caller that is itself loading values does
    // not find manual mode switched on by this method.
    const bool manual = m_manuallyChanging;
    m_manuallyChanging = false;
    setXPosition(double(m_originalPosition.h));
    setYPosition(double(m_originalPosition.v));
    m_manuallyChanging = manual;
}

void QLPResizePanelViewController::updateParametersRelatedValuesForCurrentSelection()
{
    if (m_selection.GetCount() != 1 || !m_singleObjectSelected)
        return;
    // While this is false, loading a width does not calculate a height from it, so both rows show
    // what the shape really has.
    m_manuallyChanging = false;
    // With a handle picked, rows 1 and 2 show the coordinates of that point, so the shape's own
    // values are not loaded over them.
    if (m_handleID != -1) {
        updateValuesForSelectedPointIfNeeded();
        m_manuallyChanging = true;
        return;
    }
    CQLShape* shape = m_selection[0];
    const LoadedResizeValues loaded = LoadResizeValues(shape, isAbsoluteMode());
    // The baseline block is replaced together with the displayed values; getResizeData() compares
    // the two to find out whether the user changed anything.
    m_originalResizeData = loaded.block;
    m_proportions = loaded.proportions;
    setupParametersSteppersSettingsForCurrentSelection();
    for (int i = 0; i < loaded.count && i < 6; ++i)
        setParametersValue(i + 1, loaded.block.fVals[i]);
    m_manuallyChanging = true;
}

void QLPResizePanelViewController::setupPositionSteppersSettingsForCurrentSelection()
{
    if (m_selection.GetCount() == 0)
        return;
    StdFrame* f = frame();
    const CoordRect area = f ? f->GetViewBoundsInLayerUnits() : CoordRect();
    const CoordPoint datum = m_selection[0]->GetDatum();
    const double step = distanceStep();
    const bool absolute = isAbsoluteMode();
    for (bool horizontal : {true, false}) {
        QLPResizeStepper* stepper = horizontal ? m_xStepper : m_yStepper;
        stepper->setIncrement(step);
        // The limits depend on the mode as well as on the drawing area and the first shape's
        // datum, which is why a mode switch also runs this setup.
        const StepperBounds b = PositionStepperBounds(horizontal, absolute, area, datum);
        stepper->setBounds(b.minimum, b.maximum);
    }
}

void QLPResizePanelViewController::setupParametersSteppersSettingsForCurrentSelection()
{
    if (m_selection.GetCount() != 1)
        return;
    CQLShape* shape = m_selection[0];
    StdFrame* f = frame();
    const CoordRect area = f ? f->GetViewBoundsInLayerUnits() : CoordRect();
    const CoordRect extents = shape->ComputeExtents();
    const CoordPoint datum = shape->GetDatum();
    const bool absolute = isAbsoluteMode();
    for (int i = 0; i < 6; ++i) {
        QLPResizeStepper* stepper = m_steppers[i];
        const int kind = m_fields[i]->property("tag").toInt();
        // The increment follows the formatter kind in the field's tag: a distance step, an angle
        // step, or 1 for plain numbers.
        stepper->setIncrement(kind == kResizeDistanceFormatter ? distanceStep()
                : kind == kResizeAngleFormatter                ? angleStep()
                                                               : 1.0);
        const int type = stepper->tag();
        // Keeps a tag outside 0 to 12 from being cast to ResizeValueType; such a stepper keeps the
        // bounds it had.
        if (type < 0 || type > 12)
            continue;
        const StepperBounds b
            = ParameterStepperBounds(ResizeValueType(type), absolute, area, datum, extents);
        stepper->setBounds(b.minimum, b.maximum);
    }
}

void QLPResizePanelViewController::updateAngleSteppersSettings()
{
    if (m_selection.GetCount() != 1)
        return;
    const double step = angleStep();
    for (int i = 0; i < 6; ++i)
        if (m_fields[i]->property("tag").toInt() == kResizeAngleFormatter)
            m_steppers[i]->setIncrement(step);
}

void QLPResizePanelViewController::setupDimUnitsRelatedControls()
{
    CDocument* doc = document();
    if (!doc)
        return;
    // The values are stored as numbers and not as text, so a change of units only needs the
    // distance fields formatted again, and only if the formatter really took on something new.
    if (AdoptResizeDimUnits(m_distanceFormatter, *doc)) {
        refreshField(m_xField);
        refreshField(m_yField);
        for (int i = 0; i < 6; ++i)
            if (m_fields[i]->property("tag").toInt() == kResizeDistanceFormatter)
                refreshField(m_fields[i]);
    }
    const auto unit = int16_t(doc->GetAngleUnits());
    const auto places = int16_t(doc->GetAnglePlaces());
    for (int i = 0; i < 6; ++i) {
        auto* angles = dynamic_cast<QLAngleFormatter*>(m_ownFormatters[i].get());
        // An angle formatter may still be held by a row that now shows something else; such a row
        // is skipped, because its text was not made by that formatter.
        if (!angles || m_fields[i]->property("tag").toInt() != kResizeAngleFormatter)
            continue;
        if (angles->angleUnit() != unit || angles->anglePlaces() != places) {
            angles->setAngleUnit(unit);
            angles->setAnglePlaces(places);
            refreshField(m_fields[i]);
        }
    }
    setupPositionSteppersSettingsForCurrentSelection();
    setupParametersSteppersSettingsForCurrentSelection();
}

// Switching to absolute reloads the shape's real values. Switching to relative sets all fields and
// their baselines to 0, so that whatever is entered is itself the change: 5 in X gives 5 - 0 = 5.
void QLPResizePanelViewController::valuesRepresentationChanged()
{
    if (isAbsoluteMode()) {
        updateDatumRelatedValuesForCurrentSelection();
        updateParametersRelatedValuesForCurrentSelection();
        return;
    }
    // Zeroing is a load, not an edit; with the flag on, setting the width to 0 would set off the
    // proportional coupling.
    m_manuallyChanging = false;
    setXPosition(0.0);
    setYPosition(0.0);
    for (int row = 1; row <= 6; ++row)
        setParametersValue(row, 0.0);
    m_originalPosition = CoordPoint();
    std::fill(std::begin(m_originalResizeData.fVals), std::end(m_originalResizeData.fVals), 0.0);
    m_originalResizeData.fAbsolute = false;
    setupPositionSteppersSettingsForCurrentSelection();
    setupParametersSteppersSettingsForCurrentSelection();
    m_manuallyChanging = true;
}

void QLPResizePanelViewController::updateVisibility()
{
    // Goes through the layer's whole selection instead of m_selection: one unlocked shape is
    // enough to report the panel as having active options.
    Layer* layer = activeLayer();
    bool active = false;
    if (layer)
        for (CQLShape* shape : layer->GetSelection())
            if (shape && !shape->IsLocked()) {
                active = true;
                break;
            }
    m_applyConstraint->setActive(active);
    if (m_propertiesDataSource)
        m_propertiesDataSource->controllerHasActiveOptionsWithController(this, active);
}

void QLPResizePanelViewController::toggleContentHeight(const QAbstractButton* sender)
{
    // A null sender counts as unchecked and collapses the section.
    const bool expand = sender && sender->isChecked();
    QLExpandableViewController::animateHeightConstraint(
        m_expandContentConstraint, expand ? m_expandedHeight : kCollapsedHeight);
}

// Apply ---------------------------------------------------------------------------------------

bool QLPResizePanelViewController::getResizeData(
    ResizeValueBlock* out, const ResizeValueBlock& original, CQLShape* shape) const
{
    *out = original;
    // Copies the user's values over the loaded ones and reports whether any differs. Slots beyond
    // the row count keep their loaded value, and an empty field counts as 0.
    const bool absolute = isAbsoluteMode();
    const bool pointDependent = IsSelectedPointDependentShape(shape);
    bool changed = false;
    for (int i = 0; i < m_parametersCount && i < 6; ++i) {
        double v = m_values[i].value_or(0);
        switch (m_fields[i]->property("tag").toInt()) {
        case kResizeDistanceFormatter:
            // An absolute size has no sign: entering -5 over a loaded 5 gives 5 and counts as
            // unchanged. Coordinates of a picked point keep their sign, as do angles, and in
            // relative mode a negative number means a decrease.
            if (absolute && !pointDependent)
                v = std::fabs(v);
            break;
        case kResizeAngleFormatter:
            break;
        case kResizeNumberFormatter:
            if (absolute)
                v = std::fabs(v);
            break;
        default:
            continue;
        }
        out->fVals[i] = v;
        changed = changed || v != original.fVals[i];
    }
    return changed;
}

// Takes over pending input, then performs the move and after it the resize. The two are decided
// separately, so a refused move does not stop a resize. Everything the resize needs is copied
// beforehand, because the move's notifications reload the fields and baselines.
void QLPResizePanelViewController::apply()
{
    commitEditing();
    CDocument* doc = document();
    Layer* layer = activeLayer();
    if (!doc || !layer || m_selection.GetCount() == 0)
        return;
    CQLShape* shape = m_selection[0];
    StdFrame* f = doc->GetFrame();
    const CoordRect area = f ? f->GetViewBoundsInLayerUnits() : CoordRect();

    // The difference between the field and its baseline. In relative mode the baseline is 0, so
    // the entered number is the offset itself.
    const auto dx = float(m_xPosition.value_or(0) - m_originalPosition.h);
    const auto dy = float(m_yPosition.value_or(0) - m_originalPosition.v);
    // What the rows were loaded from, and the pick, before the move's notifications reload
    // them.
    const ResizeValueBlock loaded = m_originalResizeData;
    ResizeValueBlock wanted;
    // While a pick is still required, rows 1 and 2 hold no usable point, so no resize is attempted
    // and wanted stays unused.
    const bool resize = !m_selectedPointRequired && getResizeData(&wanted, loaded, shape);
    const int16_t handle = m_handleID;

    // Differences below 0.01 on both axes count as no move, so 10.004 entered over 10 is ignored.
    // If one axis reaches the limit, both differences are applied.
    if (std::fabs(dx) >= 0.01f || std::fabs(dy) >= 0.01f) {
        // CoordPoint takes the vertical part first, so dy precedes dx.
        const CoordPoint offset(dy, dx);
        if (!CheckLinkedAssocDimSelection(m_selection)) {
            if (!PtInCoordRect(shape->GetDatum() + offset, area)) {
                // Puts the shape's actual position back into the fields before the alert appears,
                // so that the refused numbers do not remain there.
                updateDatumRelatedValuesForCurrentSelection();
                RunAlert("The object(s) cannot be moved beyond the edge of the drawing.",
                    "The coordinates you have specified are outside the drawing. Set different "
                    "coordinates within the drawing and try again.");
            } else {
                ShapeArray shapes;
                // Works on a copy, because the filtering on the next line removes shapes from the
                // array and must not change the layer's own selection.
                AppendShapeArray(&layer->GetSelection(), &shapes);
                RemoveUnmovableShapes(&shapes);
                if (shapes.GetCount() == 0)
                    RunAlert("Cannot complete the action.",
                        "The object is linked to a locked object. Unlink or unlock the "
                        "corresponding object.");
                else
                    PerformAsOneStep(globalContextDataSource()->document(), layer,
                        {new MoveUndoInfo(layer, shapes, offset, false, false)});
            }
        }
    }

    // The pick is used up here, before the resize sends its notifications; while it was set, an
    // extents change would show the old point in the rows instead of the shape's new values. The
    // local copy still carries the handle into the records.
    m_handleID = -1;
    if (resize) {
        // One requested change can need up to three separate resize records. The first is given
        // the picked handle beforehand, which is -1 when there was no pick.
        ResizeParams records[3];
        records[0].fHandle = handle;
        wanted.fAbsolute = isAbsoluteMode();
        // The block carries the loaded values next to the wanted ones, so that FillResizeRecords()
        // has both to work from.
        std::copy(std::begin(loaded.fVals), std::end(loaded.fVals), std::begin(wanted.fCurrent));
        const int n = FillResizeRecords(shape, records, wanted);
        if (n == 0) {
            AppKitServices::beeper().beep();
        } else {
            // The resize is carried out on the shape itself first, and the extents it then really
            // has are checked against the drawing area. Only if they fit are undo records made,
            // from the state of the actions after they ran.
            std::vector<std::unique_ptr<ResizeAction>> actions;
            for (int i = 0; i < n; ++i) {
                auto action = std::make_unique<ResizeAction>(layer);
                action->fShape = shape;
                action->fParams = records[i];
                action->FilterAndApply(shape);
                actions.push_back(std::move(action));
            }
            if (CoordRectInside(shape->ComputeExtents(), area)) {
                // Every part of the resize is taken back by the one Undo.
                std::vector<BaseUndoInfo*> records;
                for (const auto& action : actions)
                    records.push_back(new ResizeSpecialUndoInfo(layer, shape,
                        action->fParams.fHandle, action->fParams.fOffset, action->fMode,
                        action->fXFactor, action->fYFactor, action->fFlag, &action->fParams));
                PerformAsOneStep(globalContextDataSource()->document(), layer, records);
            } else {
                // Put back before the alert shows.
                for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
                    ResizeAction& action = **it;
                    // The same action is run again with its offset negated: a vertical 3 and
                    // horizontal -2 become -3 and 2.
                    action.fParams.fOffset
                        = CoordPoint(-action.fParams.fOffset.v, -action.fParams.fOffset.h);
                    action.FilterAndApply(shape);
                }
                RunAlert("The object(s) cannot be resized beyond the edge of the drawing.",
                    "The parameters you have specified are outside the drawing. Set different "
                    "parameters within the drawing and try again.");
            }
        }
    }
    // A pick is good for one Apply. Afterwards rows 1 and 2 are blanked and disabled until another
    // point is chosen, even if the values had not changed.
    if (handle != -1 && IsSelectedPointDependentShape(shape)) {
        m_manuallyChanging = false;
        setParametersValue1(std::nullopt);
        setParametersValue2(std::nullopt);
        m_manuallyChanging = true;
        setSelectedPointRequired(true);
    }
}

// Picking a reference point ---------------------------------------------------------------------

void QLPResizePanelViewController::selectPoint()
{
    m_picking.toggle();
}

void QLPResizePanelViewController::toolDidChange()
{
    m_picking.toolDidChange();
}

void QLPResizePanelViewController::selectResizePtToolDidSelectPoint(
    QLSelectResizePtTool*, const CoordPoint& point)
{
    Layer* layer = activeLayer();
    if (!layer)
        return;
    // A click that hits no handle clears the pick and leaves the rows as they are, so a shape
    // waiting for a point goes on waiting.
    const std::optional<HandleHitQuery> query = ResizePointPicking::HandleAt(layer, point);
    if (!query) {
        m_handleID = -1;
        return;
    }
    m_handleID = query->fHandle;
    StdFrame* f = frame();
    // Stored relative to the ruler origin: a handle at horizontal 12 with the origin at 2 is shown
    // as 10. Without a frame the origin counts as 0.
    m_handlePt = query->fPosition - (f ? f->GetRulerOrigin() : CoordPoint());
    // The rows receive the picked coordinates before they are enabled, so that the user never
    // edits blank ones.
    updateValuesForSelectedPointIfNeeded();
    setSelectedPointRequired(false);
}

void QLPResizePanelViewController::updateValuesForSelectedPointIfNeeded()
{
    // Does nothing for shapes whose rows do not depend on a picked point; those keep their sizes
    // in rows 1 and 2.
    if (m_selection.GetCount() != 1 || !IsSelectedPointDependentShape(m_selection[0]))
        return;
    m_manuallyChanging = false;
    const bool absolute = isAbsoluteMode();
    // The baseline is rewritten together with the fields, so that an untouched point counts as no
    // change in getResizeData(). In relative mode both start from 0, and the entries are offsets
    // from the point.
    m_originalResizeData.fVals[0] = absolute ? m_handlePt.h : 0;
    m_originalResizeData.fVals[1] = absolute ? m_handlePt.v : 0;
    setParametersValue1(m_originalResizeData.fVals[0]);
    setParametersValue2(m_originalResizeData.fVals[1]);
    m_manuallyChanging = true;
}

void RegisterResizePanel()
{
    // Registers a factory and not an instance: a controller, created without a parent, comes into
    // being only when the registry calls the function.
    ControllerRegistry::shared().registerFactory(QLPResizePanelViewController::kIdentifier,
        [] { return new QLPResizePanelViewController(); });
}
