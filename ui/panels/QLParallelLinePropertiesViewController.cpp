/*
 * Shows and edits the alignment, end caps, corners and thickness of parallel lines, either for the
 * selected unlocked walls or, when no selection is being controlled, for the document's defaults.
 * Model notifications lead to setupControls(), which gathers the walls again and refills the
 * controls from them. Edits go the other way: a control's handler changes copies of the attributes
 * and passes them in an undo record, which makes the change. A point-picking tool can narrow the
 * work to segments of a single wall; while segments are picked, thickness alone can be edited. The
 * gathered wall pointers, the formatter and the observed tools controller are shared by these
 * paths, so the walls must be refreshed before anything asks for segment mode.
 */
#include "ui/panels/QLParallelLinePropertiesViewController.h"

#include "app/tools/ToolsControllerFactory.h"
#include "app/view/QLDocument.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLExpandableViewController.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "engine/dimensions/DimensionFormatting.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLWall.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/ParallelAttributesUndoInfo.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/LayoutConstraint.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/foundation/Bundle.h"
#include "ui/controls/QLPSegmentedButton.h"
#include "ui/controls/QLPSegmentedView.h"
#include "ui/panels/QLPToolsViewController.h"
#include "ui/panels/SectionHeader.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Compared by name in processNotification(), where it is the one notification that leaves the
// segment tool running.
const char kParallelAttributesDidChange[] = "ParallelAttributesDidChangedNotification";

QString Localized(const char* text)
{
    return Bundle::mainBundle().localizedString(QString::fromUtf8(text));
}

// Builds a row of buttons that starts with no segment selected. The titles are untranslated keys,
// and their order fixes the indexes the handlers later receive. The returned view has no parent
// until the caller puts it in a layout.
QLPSegmentedView* MakeSegments(const QStringList& titles, const QString& name)
{
    auto* view = new QLPSegmentedView();
    view->setObjectName(name);
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const QString& title : titles) {
        auto* button = new QLPSegmentedButton(view);
        button->setText(Bundle::mainBundle().localizedString(title));
        button->setFocusPolicy(Qt::NoFocus);
        // Narrower than a push button's usual least width, so that the row fits a side panel,
        // but never narrower than its title.
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        // With a button margin of 8, a title 20 pixels wide gives 20 + 16 + 6 = 42, while one 10
        // pixels wide gives 32 and is raised to 40.
        button->setMinimumWidth(
            std::max(40, button->fontMetrics().horizontalAdvance(button->text()) + 2 * margin + 6));
        layout->addWidget(button);
    }
    view->awakeFromNib();
    view->setSelectedIndex(-1);
    return view;
}

// A layer's distance display is its document's.
DimUnitDS LayerUnits(Layer* layer)
{
    // A null layer, or one without a document, gets default units, so callers need not check
    // first.
    CDocument* doc = layer ? layer->GetDocument() : nullptr;
    return doc ? doc->GetDimUnitDS() : DimUnitDS();
}

// Decides which screen resolution maxValue() works from; display values 2 to 5 inclusive count as
// metric.
bool Metric(const DimUnitDS& units)
{
    return units.fDisplay >= 2 && units.fDisplay <= 5;
}

} // namespace

// Both arrangements use the same controls and handlers; only the layout differs. The controls are
// made without a parent and get one when a layout of the view takes them, so each new control must
// be added in both branches.
QLParallelLinePropertiesViewController::QLParallelLinePropertiesViewController(
    QObject* parent, bool stacked)
    : QLModelNotificationsObservingViewController(parent)
{
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("parallelLinesOptions"));
    setView(view);
    m_alignment
        = MakeSegments({QStringLiteral("Right"), QStringLiteral("Center"), QStringLiteral("Left")},
            QStringLiteral("alignmentSegmentedControl"));
    m_endCaps = MakeSegments({QStringLiteral("None"), QStringLiteral("Start"),
                                 QStringLiteral("End"), QStringLiteral("Both")},
        QStringLiteral("endCapsSegmentedControl"));
    m_corner = MakeSegments({QStringLiteral("Plain"), QStringLiteral("Seams")},
        QStringLiteral("cornerSegmentedControl"));
    m_thickness = new QLineEdit();
    m_thickness->setObjectName(QStringLiteral("thicknessTextField"));
    m_thickness->setFixedWidth(80);
    m_rangeLabel = new QLabel();
    m_rangeLabel->setObjectName(QStringLiteral("rangeLabel"));
    auto* select = new QPushButton(Localized("Select Segments"));
    select->setObjectName(QStringLiteral("selectSegmentButton"));
    select->setCheckable(true);
    // The same 8 is sent as the tool id in selectSegment() and tested as the tool type in
    // currentSelectPointTool(); the three must agree.
    select->setProperty("tag", 8);
    // Stays off until setupControls() finds exactly one wall with more than a single segment.
    select->setEnabled(false);
    m_selectSegment = select;
    if (stacked) {
        // In a side panel: a section that opens and closes, one labelled row a control.
        auto* outer = new QVBoxLayout(view);
        outer->setContentsMargins(8, 4, 8, 4);
        outer->setSpacing(4);
        m_disclosure = AddSectionHeader(view, outer, Localized("Parallel Lines"),
            [this](QToolButton* button) { toggleContentHeight(button); });
        auto* content = new QWidget(view);
        content->setObjectName(QStringLiteral("parallelLinesContent"));
        outer->addWidget(content);
        outer->addStretch(1);
        m_expandContentConstraint = new LayoutConstraint(content, kExpandedHeight, content);
        auto* grid = new QGridLayout(content);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(6);
        int row = 0;
        // The first pair spells out its type because the element type of the list is deduced from
        // it; the braced pairs after it convert to that type.
        for (auto [title, control] : {std::pair<const char*, QWidget*> {"Alignment:", m_alignment},
                 {"Ends:", m_endCaps}, {"Corners:", m_corner}}) {
            grid->addWidget(new QLabel(Localized(title)), row, 0);
            grid->addWidget(control, row++, 1, 1, 2);
        }
        grid->addWidget(new QLabel(Localized("Thickness:")), row, 0);
        grid->addWidget(m_thickness, row, 1);
        grid->addWidget(m_rangeLabel, row++, 2);
        grid->addWidget(m_selectSegment, row++, 1, 1, 2, Qt::AlignLeft);
        grid->setColumnStretch(2, 1);
        // The rows keep to the top of the open section.
        grid->setRowStretch(row, 1);
    } else {
        auto* layout = new QHBoxLayout(view);
        layout->setContentsMargins(8, 2, 8, 2);
        layout->setSpacing(6);
        layout->addWidget(new QLabel(Localized("Alignment:")));
        layout->addWidget(m_alignment);
        layout->addWidget(new QLabel(Localized("Ends:")));
        layout->addWidget(m_endCaps);
        layout->addWidget(new QLabel(Localized("Corners:")));
        layout->addWidget(m_corner);
        layout->addWidget(new QLabel(Localized("Thickness:")));
        layout->addWidget(m_thickness);
        layout->addWidget(m_rangeLabel);
        layout->addWidget(m_selectSegment);
        layout->addStretch(1);
    }
    // The numbers 0, 1 and 2 are the property types that attributeValue() understands; thickness
    // is type 3 and comes from the text field instead.
    m_alignment->setAction([this](QLPSegmentedView* c) { onSegmentedControl(0, c); });
    m_endCaps->setAction([this](QLPSegmentedView* c) { onSegmentedControl(1, c); });
    m_corner->setAction([this](QLPSegmentedView* c) { onSegmentedControl(2, c); });
    // Qt emits this on Return and also when the field loses focus, so the handler must cope with
    // text that has not changed.
    connect(m_thickness, &QLineEdit::editingFinished, this, [this] { controlTextDidEndEditing(); });
    connect(select, &QPushButton::clicked, this, [this] { selectSegment(); });
}

// A null sender collapses the section, just as an unchecked button does.
void QLParallelLinePropertiesViewController::toggleContentHeight(const QAbstractButton* sender)
{
    const bool expand = sender && sender->isChecked();
    QLExpandableViewController::animateHeightConstraint(m_expandContentConstraint,
        expand ? kExpandedHeight : QLExpandableViewController::kCollapsedHeight);
}

// The notification callback and the tool's delegate both hold this object's address, so both are
// withdrawn here. The delegate is cleared only if it is still this controller, because another one
// may have taken the tool over.
QLParallelLinePropertiesViewController::~QLParallelLinePropertiesViewController()
{
    stopObservingTools();
    if (QLSelectPointTool* tool = currentSelectPointTool())
        if (tool->selectionDelegate() == this)
            tool->setSelectionDelegate(nullptr);
}

// Returns null if any link from the context to the tool is absent, or if the current tool is of
// another type. Callers therefore use it both to reach the tool and to ask whether picking is
// under way.
QLSelectPointTool* QLParallelLinePropertiesViewController::currentSelectPointTool() const
{
    QLPDocumentGlobalContextDataSource* context = globalContextDataSource();
    QLDocumentScreenView* view = context ? context->defaultFirstResponder() : nullptr;
    QLTool* tool = view ? view->currentTool() : nullptr;
    return tool && tool->toolType() == 8 ? dynamic_cast<QLSelectPointTool*>(tool) : nullptr;
}

// Works as a toggle: while the tool is current a click stops it, otherwise a click asks for it.
// The observer is added before the action is sent, so that a change made during the action reaches
// toolDidChange(), which attaches the delegate.
void QLParallelLinePropertiesViewController::selectSegment()
{
    if (QLSelectPointTool* tool = currentSelectPointTool()) {
        tool->stop();
        return;
    }
    QLPDocumentGlobalContextDataSource* context = globalContextDataSource();
    auto* tools
        = context ? dynamic_cast<WindowToolsController*>(context->toolsController()) : nullptr;
    // Any earlier registration has to go before the pointer is overwritten, since the old pointer
    // is needed to remove it.
    stopObservingTools();
    m_observedTools = tools ? &tools->controller() : nullptr;
    if (m_observedTools)
        AppKitServices::notificationCenter().addObserver(this, QLToolsController::kToolDidChange,
            m_observedTools, [this](const PlatformNotification&) { toolDidChange(); });
    SendToolButtonAction(context, QStringLiteral("changeTool:"), m_selectSegment, 8);
}

// Clearing the pointer makes a second call do nothing, so the destructor may call this whether or
// not observation is still on.
void QLParallelLinePropertiesViewController::stopObservingTools()
{
    if (m_observedTools)
        AppKitServices::notificationCenter().removeObserver(
            this, QLToolsController::kToolDidChange, m_observedTools);
    m_observedTools = nullptr;
}

// Runs on tool changes between selectSegment() and the moment the picking tool is no longer
// current. Arrival checks the button and takes the delegate role; departure drops the picked
// segments and ends the observation.
void QLParallelLinePropertiesViewController::toolDidChange()
{
    if (QLSelectPointTool* tool = currentSelectPointTool()) {
        m_selectSegment->setChecked(true);
        tool->setSelectionDelegate(this);
        return;
    }
    // Segment mode guarantees that there is one wall, so front() is valid. The segments are
    // cleared before the refresh, which would otherwise still find segment mode and keep the other
    // controls disabled.
    if (segmentMode()) {
        m_walls.front()->ClearSegmentSelection();
        setupControls();
    }
    // setChecked() does not emit clicked, so this cannot run selectSegment() again.
    m_selectSegment->setChecked(false);
    stopObservingTools();
}

// A click that hits no segment, or arrives when no wall is gathered, stops the tool. Otherwise the
// segment selection changes and the controls are refreshed to show the thickness of what is now
// picked.
void QLParallelLinePropertiesViewController::selectPointToolDidSelectPoint(
    QLSelectPointTool* tool, const CoordPoint& point, quint64 modifierFlags)
{
    if (m_walls.empty()) {
        tool->stop();
        return;
    }
    CQLWall* wall = m_walls.front();
    const int32_t segment = wall->FindSegmentAtPoint(point);
    if (segment < 0) {
        tool->stop();
        return;
    }
    const bool shift = modifierFlags & ModifierFlag::Shift;
    // If segment 2 is picked, a Shift-click on it drops it, while a Shift-click on segment 4 goes
    // to SelectSegment() with the flag set.
    if (shift && wall->GetSelectedSegments().count(segment))
        wall->DeselectSegment(segment);
    else
        wall->SelectSegment(segment, shift);
    setupControls();
}

Layer* QLParallelLinePropertiesViewController::activeLayer() const
{
    CDocument* doc = document();
    return doc ? doc->GetActiveLayer() : nullptr;
}

// Converts a stored default width to the displayed one. A ratio with fN 1 and fD 50 gives 50;
// without a layer, or with a zero on either side, the result is 1, so dividing by it is possible
// too.
double QLParallelLinePropertiesViewController::scaleFactor() const
{
    Layer* layer = activeLayer();
    const LongRatio scale = layer ? layer->GetScaleRatio() : LongRatio {1, 1};
    return scale.fN != 0 && scale.fD != 0 ? double(scale.fD) / double(scale.fN) : 1.0;
}

// The result is unscaled, so callers multiply it by scaleFactor() before comparing it with
// displayed values.
double QLParallelLinePropertiesViewController::maxValue() const
{
    const LaunchScreenValues& screen = GetLaunchScreenValues();
    // A MetricResolution of 40 becomes 101.6 here; for other units ScreenResolution is used as it
    // stands.
    const double r = Metric(LayerUnits(activeLayer())) ? double(screen.MetricResolution) * 2.54
                                                       : screen.ScreenResolution;
    // An unmeasured screen gives no limit rather than an infinite one.
    return r > 0 && std::isfinite(r) ? kLargestScreenExtent / r : 0;
}

// The list holds plain pointers into the current layer's selection, so it is rebuilt on each
// refresh in selection mode. Locked walls are left out and therefore never edited from here;
// without a layer the list ends up empty.
void QLParallelLinePropertiesViewController::setupSelectedWallsArray()
{
    m_walls.clear();
    Layer* layer = activeLayer();
    if (!layer)
        return;
    // The cast alone: asking a group whether it has parallel lines asks all its members.
    for (CQLShape* shape : layer->GetSelection())
        if (auto* wall = dynamic_cast<CQLWall*>(shape); wall && !wall->IsLocked())
            m_walls.push_back(wall);
}

// An unknown type yields no value, which the segmented controls show as no selection.
std::optional<double> QLParallelLinePropertiesViewController::attributeValue(
    const ParallelAttr& attributes, int type)
{
    switch (type) {
    case 0:
        return attributes.fAlignment;
    case 1:
        return attributes.fEndCaps;
    case 2:
        return attributes.fCorner;
    case 3:
        return attributes.fWidth;
    default:
        return std::nullopt;
    }
}

// Thickness can differ between the segments of one wall, so for type 3 the wall is asked rather
// than its attributes. The other types belong to the wall as a whole.
std::optional<double> QLParallelLinePropertiesViewController::attributeValue(
    const ParallelAttr& attributes, int type, CQLWall* wall)
{
    if (type != 3)
        return attributeValue(attributes, type);
    const double common = wall->GetCommonSegmentThickness();
    // A result of -2 becomes no value, which leaves the thickness field blank.
    if (common == -2)
        return std::nullopt;
    return common;
}

// For a selection there is a value only if all the walls agree exactly: widths 6, 6 and 9 give
// none, 6 and 6 give 6. Otherwise the document's default is returned.
std::optional<double> QLParallelLinePropertiesViewController::valueForPropertyType(int type) const
{
    if (isControllingSelectedObjectsProperties()) {
        if (m_walls.empty())
            return std::nullopt;
        std::optional<double> first;
        for (size_t i = 0; i < m_walls.size(); ++i) {
            const std::optional<double> v
                = attributeValue(m_walls[i]->fParallelAttr, type, m_walls[i]);
            // The index test keeps the still empty first value from being read on the first pass.
            if (!v || (i > 0 && *v != *first))
                return std::nullopt;
            if (i == 0)
                first = v;
        }
        return first;
    }
    CDocument* doc = document();
    if (!doc)
        return std::nullopt;
    std::optional<double> v = attributeValue(doc->GetParallelAttr(), type);
    // Default widths are stored unscaled: 0.5 at a factor of 50 is shown as 25. Widths of selected
    // walls are not scaled here.
    if (v && type == 3)
        *v *= scaleFactor();
    return v;
}

// Alignment values run opposite to the buttons: 3 selects segment 0 (Right), 2 selects 1 (Center)
// and 1 selects 2 (Left). No value gives -1, which selects nothing.
int QLParallelLinePropertiesViewController::segmentForAlignmentValue(std::optional<double> value)
{
    return value ? 3 - int(*value) : -1;
}

int QLParallelLinePropertiesViewController::segmentForValue(std::optional<double> value)
{
    return value ? int(*value) : -1;
}

// True only with exactly one gathered wall that has picked segments, so code that has checked this
// may use m_walls.front().
bool QLParallelLinePropertiesViewController::segmentMode() const
{
    return m_walls.size() == 1 && !m_walls.front()->GetSelectedSegments().empty();
}

void QLParallelLinePropertiesViewController::tellDataSource(bool active)
{
    if (m_dataSource)
        m_dataSource->controllerHasActiveOptionsWithController(this, active);
}

// Brings the controls in line with the model. With no context, or with a selection that holds no
// unlocked wall, it only reports to the data source that there are no active options and leaves
// the controls as they were.
void QLParallelLinePropertiesViewController::setupControls()
{
    if (!globalContextDataSource()) {
        tellDataSource(false);
        return;
    }
    // The walls must be gathered before segmentMode() and valueForPropertyType(), which both read
    // the list.
    if (isControllingSelectedObjectsProperties()) {
        setupSelectedWallsArray();
        if (m_walls.empty()) {
            tellDataSource(false);
            return;
        }
    }
    const bool segments = segmentMode();
    // In segment mode these three keep their last index and are disabled further down, since they
    // describe the whole wall rather than the picked segments.
    if (!segments) {
        m_alignment->setSelectedIndex(segmentForAlignmentValue(valueForPropertyType(0)));
        m_endCaps->setSelectedIndex(segmentForValue(valueForPropertyType(1)));
        m_corner->setSelectedIndex(segmentForValue(valueForPropertyType(2)));
    }
    const double factor = scaleFactor();
    // An unscaled maximum of 10 at a factor of 50 allows displayed values up to 500.
    const double limit = maxValue() * factor;
    // The active layer's units and display options.
    Layer* layer = activeLayer();
    const DimUnitDS units = LayerUnits(layer);
    const bool hideMetricUnits = layer && layer->IsHideMetricUnits();
    const auto format = [&](double value) {
        return QLDistanceFormatter::ShownText(
            FormatDimValue(0, hideMetricUnits, 0, layer, value, units));
    };
    // Getting the key itself back means that the bundle has no such text, so a plain pattern
    // stands in.
    QString range = Localized("ParallelLineRange");
    if (range == QLatin1String("ParallelLineRange"))
        range = QStringLiteral("(%1 to %2)");
    // Passing both texts in one arg() call fills the two places in a single pass, so a percent
    // sign in the first text is not taken for a marker.
    m_rangeLabel->setText(range.arg(format(0), format(limit)));
    // The formatter needs its units before updateThicknessField(), which uses it to write the
    // number.
    m_formatter.setDimUnitDS(units);
    m_formatter.setMaximum(limit);
    updateThicknessField(segments);
    m_alignment->setEnabled(!segments);
    m_endCaps->setEnabled(!segments);
    m_corner->setEnabled(!segments);
    m_selectSegment->setEnabled(m_walls.size() == 1 && !m_walls.front()->HasSingleSegment());
    if (isControllingSelectedObjectsProperties())
        tellDataSource(true);
}

// Pass true only when segmentMode() holds, because that branch reads the first wall without a
// check. Passing false shows the value for the selected walls or the document default.
void QLParallelLinePropertiesViewController::updateThicknessField(bool segments)
{
    std::optional<double> value;
    if (segments) {
        CQLWall* wall = m_walls.front();
        const std::vector<int32_t> picked(
            wall->GetSelectedSegments().begin(), wall->GetSelectedSegments().end());
        const double common = wall->GetCommonSegmentThickness(picked);
        // For the picked segments, -1 falls back to the wall's own width and -2 leaves the field
        // blank.
        if (common != -2)
            value = common == -1 ? wall->fParallelAttr.fWidth : common;
    } else {
        value = valueForPropertyType(3);
    }
    m_thickness->setText(
        value && *value > 0 ? m_formatter.stringForObjectValue(*value) : QString());
}

// Gives performAttributeChange() an edit that reports whether it altered the copy. Choosing the
// value already set returns false, so that copy alone calls for no undo record.
void QLParallelLinePropertiesViewController::onSegmentedControl(int type, QLPSegmentedView* control)
{
    const int segment = control->selectedIndex();
    performAttributeChange(type, [type, segment](ParallelAttr& a) {
        int8_t& byte = type == 0 ? a.fAlignment : type == 1 ? a.fEndCaps : a.fCorner;
        const int8_t value = int8_t(type == 0 ? alignmentForSegment(segment) : segment);
        if (byte == value)
            return false;
        byte = value;
        return true;
    });
}

// Performing the record is what applies the change, so callers describe the new attributes in it
// and do not write to the wall or document themselves.
void QLParallelLinePropertiesViewController::registerUndoInfo(BaseUndoInfo* record)
{
    // Without a drawing the change is made all the same, with nothing to undo it.
    CUndoManager none;
    CUndoManager* undo = DocumentUndoManager(document());
    (undo ? undo : &none)->PerformUndoInfo(record);
}

// Runs the edit on a copy of each wall's attributes, or of the document's defaults, and registers
// one record for the whole selection if at least one copy changed.
void QLParallelLinePropertiesViewController::performAttributeChange(
    int type, const std::function<bool(ParallelAttr&)>& edit)
{
    CDocument* doc = document();
    if (!doc)
        return;
    if (isControllingSelectedObjectsProperties()) {
        if (m_walls.empty())
            return;
        std::vector<ParallelAttr> copies;
        bool changed = false;
        for (CQLWall* wall : m_walls) {
            ParallelAttr copy = wall->fParallelAttr;
            // The stored width may not match what the segments have. For a wall of mixed segments
            // the copy holds -2, so typing 6 counts as a change even if the wall's own width is
            // already 6.
            if (type == 3)
                copy.fWidth = wall->GetCommonSegmentThickness();
            // The edit comes first in the expression on purpose: with the operands swapped, it
            // would be skipped for the walls after the first change. Unchanged copies are kept
            // too, so that copies and walls match index by index.
            changed = edit(copy) || changed;
            copies.push_back(copy);
        }
        if (changed)
            registerUndoInfo(new ParallelAttributesUndoInfo(doc, m_walls, copies, type == 3));
        return;
    }
    ParallelAttr copy = doc->GetParallelAttr();
    if (edit(copy))
        registerUndoInfo(new ParallelAttributesUndoInfo(doc, copy));
}

// Turns the typed text into a width for the picked segments, the selected walls or the document
// default, in that order of precedence. Text that cannot be read is replaced by the current value.
void QLParallelLinePropertiesViewController::controlTextDidEndEditing()
{
    const QString text = m_thickness->text();
    const bool selection = isControllingSelectedObjectsProperties();
    if (text.isEmpty()) {
        if (selection)
            updateThicknessField(segmentMode());
        return;
    }
    double value = 0;
    // Set before parsing because it affects which text the formatter accepts.
    m_formatter.setAllowIncorrectValuesAccepting(selection);
    if (!m_formatter.getObjectValue(&value, text)) {
        updateThicknessField(segmentMode());
        return;
    }
    if (value == 0 && selection) {
        Alert alert;
        alert.style = AlertStyle::Critical;
        alert.messageText = Localized("Formatting Error");
        alert.informativeText = Localized("Please provide a valid value.");
        alert.buttons = QStringList {Localized("OK"), Localized("Discard Change")};
        // The sheet's answer may come after this controller is gone; the guarded pointer then
        // reads as null and the callback does nothing.
        QPointer<QLParallelLinePropertiesViewController> self(this);
        AppKitServices::alerts().beginSheet(
            alert, view() ? view()->window() : nullptr, [self](AlertResult result) {
                if (!self)
                    return;
                // "OK" goes back to the typed text while it is still being edited.
                if (result.response == AlertResponse::FirstButton && self->m_thickness->hasFocus())
                    return;
                self->updateThicknessField(self->segmentMode());
            });
        return;
    }
    const double factor = scaleFactor();
    const double limit = maxValue() * factor;
    // Both ends are excluded: with a limit of 500, 499 is accepted while 0 and 500 are not.
    const bool inRange = value > 0 && value < limit;
    if (segmentMode()) {
        CQLWall* wall = m_walls.front();
        const std::vector<int32_t> picked(
            wall->GetSelectedSegments().begin(), wall->GetSelectedSegments().end());
        // Read the same way as in updateThicknessField(). A -2 for mixed segments never equals an
        // accepted value, which is positive, so the typed width is applied to all the picked
        // segments.
        double current = wall->GetCommonSegmentThickness(picked);
        if (current == -1)
            current = wall->fParallelAttr.fWidth;
        if (inRange && value != current)
            registerUndoInfo(new ParallelAttributesUndoInfo(
                wall, std::set<int32_t>(picked.begin(), picked.end()), float(value)));
        return;
    }
    performAttributeChange(3, [inRange, selection, value, factor](ParallelAttr& a) {
        if (!inRange)
            return false;
        // Reverses the scaling of valueForPropertyType(): 25 typed at a factor of 50 is stored as
        // a default of 0.5. For selected walls the number is taken as typed.
        const double width = selection ? value : value / factor;
        if (a.fWidth == width)
            return false;
        a.fWidth = width;
        return true;
    });
    // Nothing was changed, so the field goes back to the value still in force.
    if (!inRange)
        updateThicknessField(segmentMode());
}

// The wall pointers came from the former context, so they are dropped when it is taken away. The
// refresh comes last, so that it sees the new context and, if that is null, reports inactive
// options.
void QLParallelLinePropertiesViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* dataSource)
{
    QLModelNotificationsObservingViewController::setGlobalContextDataSource(dataSource);
    if (!dataSource)
        m_walls.clear();
    else if (isControllingSelectedObjectsProperties())
        m_formatter.setAllowIncorrectValuesAccepting(true);
    setupControls();
}

void QLParallelLinePropertiesViewController::viewWillAppear()
{
    QLModelNotificationsObservingViewController::viewWillAppear();
    if (globalContextDataSource())
        setupControls();
}

// Lock changes matter only for a selection, because a wall that gets locked must leave the
// gathered list and an unlocked one may join it.
void QLParallelLinePropertiesViewController::subscribeToNotifications()
{
    QLModelNotificationsObservingViewController::subscribeToNotifications();
    CDocument* doc = document();
    if (!doc)
        return;
    QLPObjCNotificationObserver& observer = notificationsObserver();
    observer.subscribeToNotification(kDBDocumentActiveLayerDidChange, doc);
    observer.subscribeToNotification(kDBDocumentDefUnitsDidChange, doc);
    observer.subscribeToNotification(kParallelAttributesDidChange, nullptr);
    subscribeToLayer(doc->GetActiveLayer());
    if (isControllingSelectedObjectsProperties())
        observer.subscribeToNotification(kShapeLockStatusDidChange, nullptr);
}

// Moves the layer-bound subscriptions from the previous layer to the given one; null just ends
// them. Count and selection changes are followed only when selected objects are being controlled,
// while the scale affects defaults as well.
void QLParallelLinePropertiesViewController::subscribeToLayer(Layer* layer)
{
    QLPObjCNotificationObserver& observer = notificationsObserver();
    const bool selection = isControllingSelectedObjectsProperties();
    if (m_subscribedLayer) {
        observer.unsubscribeFromNotification(kLayerDidChangeScale, m_subscribedLayer);
        observer.unsubscribeFromNotification(kObjectCountDidChange, m_subscribedLayer);
        observer.unsubscribeFromNotification(kLayerSelectionDidChange, m_subscribedLayer);
    }
    m_subscribedLayer = layer;
    if (!layer)
        return;
    observer.subscribeToNotification(kLayerDidChangeScale, layer);
    if (selection) {
        observer.subscribeToNotification(kObjectCountDidChange, layer);
        observer.subscribeToNotification(kLayerSelectionDidChange, layer);
    }
}

void QLParallelLinePropertiesViewController::unsubscribeFromNotifications()
{
    notificationsObserver().unsubscribe();
    // Forgetting the layer keeps the next subscribeToLayer() from trying to remove subscriptions
    // that have already ended.
    m_subscribedLayer = nullptr;
    QLModelNotificationsObservingViewController::unsubscribeFromNotifications();
}

void QLParallelLinePropertiesViewController::processNotification(
    const QString& name, void* fromObject, const QVariantMap* userInfo)
{
    QLModelNotificationsObservingViewController::processNotification(name, fromObject, userInfo);
    // Other changes may alter the wall or layer being worked on, so they end picking. An attribute
    // change does not, which lets the user set the thickness of picked segments and go on picking.
    if (name != QLatin1String(kParallelAttributesDidChange))
        if (QLSelectPointTool* tool = currentSelectPointTool())
            tool->stop();
    // The layer-bound names follow the new active layer.
    if (name == QLatin1String(kDBDocumentActiveLayerDidChange) && isSubscribed())
        subscribeToLayer(activeLayer());
    // Cleared first because setupControls() can return before it reaches the field, which would
    // leave a number written in the old units.
    if (name == QLatin1String(kDBDocumentDefUnitsDidChange))
        m_thickness->clear();
    setupControls();
}

// Registers two forms of the same controller: the single row under the tool identifier and the
// stacked, collapsible section under the other. Each factory call creates a new controller.
void RegisterParallelLinePanels()
{
    ControllerRegistry& registry = ControllerRegistry::shared();
    registry.registerFactory(QLParallelLinePropertiesViewController::kToolIdentifier,
        [] { return static_cast<ViewController*>(new QLParallelLinePropertiesViewController()); });
    registry.registerFactory(QLParallelLinePropertiesViewController::kSectionIdentifier, [] {
        return static_cast<ViewController*>(
            new QLParallelLinePropertiesViewController(nullptr, true));
    });
}
