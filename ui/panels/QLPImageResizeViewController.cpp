/*
 * Drives the panel that resizes one selected picture, either by scaling its pixels or by changing
 * the canvas around them. m_o holds the values measured on the selection and m_n the wished ones;
 * a refresh of the panel starts m_n over from m_o. Edits arrive at
 * viewControllerDidChangeProperty, which updates m_n and the values that depend on the edited one,
 * and can schedule a size preview. Previews render on a pool thread, one at a time, and a
 * generation counter discards results that later edits have overtaken. onApply validates m_n,
 * tries the resize against the drawing's edges and then registers one undo record.
 */
#include "ui/panels/QLPImageResizeViewController.h"

#include "app/tools/framework/QLToolsController.h"
#include "app/view/DocumentWindowServices.h"
#include "app/view/FrameNotifications.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLExpandableViewController.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "app/view/QLTool.h"
#include "engine/actions/ResizeAction.h"
#include "engine/actions/TestPtInHandleAction.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/StdFrame.h"
#include "engine/geometry/Angles.h"
#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/shapes/CQLBitmap.h"
#include "engine/undo/ImageResizeUndoInfo.h"
#include "engine/undo/ResizeSpecialUndoInfo.h"
#include "engine/undo/TransformCommands.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/LayoutConstraint.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/foundation/Bundle.h"
#include "ui/controls/QLPSegmentedView.h"
#include "ui/panels/QLPCanvasSizeViewController.h"
#include "ui/panels/QLPImageSizeViewController.h"
#include "ui/panels/QLResizePanelContainerViewController.h"
#include "ui/panels/ResizePanelObservation.h"
#include "ui/panels/ResizePointPicking.h"
#include "ui/panels/SectionHeader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

QString Localized(const char* key)
{
    return Bundle::mainBundle().localizedString(QString::fromUtf8(key));
}

// Halves away from zero.
int32_t Round(double value)
{
    return int32_t(std::lround(value));
}

// The lower bound is included and the limit is not, so a size truncated to whole pixels is still
// at least 1. NaN fails both comparisons and is refused.
bool InPixelRange(double value)
{
    return value >= 1 && value < QLPImageResizeViewController::kPixelLimit;
}

double Distance(const CoordPoint& a, const CoordPoint& b)
{
    return std::hypot(double(a.h - b.h), double(a.v - b.v));
}

// Whether the picture can be measured: pixels shown, a size and a scale.
bool IsMeasurable(CQLBitmap* bitmap, Layer* layer)
{
    if (!bitmap || !layer)
        return false;
    // These tests keep later divisions away from zero: the scale terms in inches() and length(),
    // the source size in the pixel ratio, and the two side lengths in the resolutions. Sides are
    // measured between corners 0 and 1 and corners 1 and 2.
    const LongRatio scale = layer->GetScaleRatio();
    const CRect& source = bitmap->fSourceRect;
    return scale.fN > 0 && scale.fD > 0 && source.right - source.left > 0
        && source.bottom - source.top > 0 && bitmap->GetImageWidth() > 0
        && bitmap->GetImageHeight() > 0
        && Distance(bitmap->GetShapePoint(0), bitmap->GetShapePoint(1)) > 0
        && Distance(bitmap->GetShapePoint(1), bitmap->GetShapePoint(2)) > 0;
}

} // namespace

QLPImageResizeViewController::QLPImageResizeViewController(QObject* parent)
    : QLModelNotificationsObservingViewController(parent)
{
    m_previewTimer.setSingleShot(true);
    // With an interval of 0 the timer fires once control is back in the event loop, so several
    // edits handled before that lead to one preview.
    m_previewTimer.setInterval(0);
    connect(&m_previewTimer, &QTimer::timeout, this, [this] { updateNewSizeValueLabel(); });
    connect(&m_previewWatcher, &QFutureWatcherBase::finished, this, [this] { previewDidFinish(); });
    // The view is built during construction, so the mode controls and the container exist before a
    // data source or a notification can reach the methods that use them.
    viewDidLoad();
}

QLPImageResizeViewController::~QLPImageResizeViewController()
{
    if (isSubscribed())
        unsubscribeFromNotifications();
    AppKitServices::notificationCenter().removeObserver(this);
}

// Answers whether this panel fits the layer: exactly one selected shape, a picture, not locked and
// measurable. It is static, because the resize container asks before any panel exists for the
// layer.
bool QLPImageResizeViewController::canPresentImageResizeForActiveLayer(Layer* layer)
{
    if (!layer || layer->GetSelectionCount() != 1)
        return false;
    CQLShape* shape = layer->GetSelection()[0];
    if (!shape || shape->fShapeType != CQLBitmap::kTypeId || shape->IsLocked())
        return false;
    // A picture without pixels or size would divide by zero: the position panel shows it.
    return IsMeasurable(dynamic_cast<CQLBitmap*>(shape), layer);
}

QString QLPImageResizeViewController::stringForImageSize(double bytes)
{
    // Sizes above 1048576 bytes are shown in M, others in K, both rounded to whole numbers.
    // 1572864 bytes are 1.5 and show as "2 M", while exactly 1048576 stays in the K branch as
    // "1024 K".
    if (bytes > 1048576)
        return Localized("%.f M").replace(
            QStringLiteral("%.f"), QString::number(Round(bytes / 1048576)));
    return Localized("%.f K").replace(QStringLiteral("%.f"), QString::number(Round(bytes / 1024)));
}

// Maps three code ranges onto one name table. Small codes are the index itself, so 2 gives
// "Decimeters"; 1027 gives 1027 - 1020 = 7, "Fractional Inches"; 16384 gives 16384 - 16380 = 4,
// "Decimal Inches". A result outside the table falls back to "Document Units".
QString QLPImageResizeViewController::unitNameForCode(uint16_t code)
{
    static const char* const kNames[] = {"Millimeters", "Centimeters", "Decimeters", "Meters",
        "Decimal Inches", "Feet & Decimal Inches", "Decimal Feet", "Fractional Inches",
        "Feet & Fractional Inches"};
    int index = -1;
    if (code >= 16384)
        index = int(code) - 16380;
    else if (code < 1027)
        index = int(code);
    else
        index = int(code) - 1020;
    if (index < 0 || index >= int(std::size(kNames)))
        return Localized("Document Units");
    return Localized(kNames[index]);
}

void QLPImageResizeViewController::viewDidLoad()
{
    m_handleID = -1;
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("imageResizePanelView"));
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(8, 4, 8, 4);
    outer->setSpacing(4);
    m_disclosure = AddSectionHeader(view, outer, Localized("Image Size"),
        [this](QToolButton* button) { toggleContentHeight(button); });

    auto* content = new QWidget(view);
    content->setObjectName(QStringLiteral("imageResizePanelContent"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    outer->addWidget(content);
    outer->addStretch(1);
    m_expandContentConstraint = new LayoutConstraint(content, m_expandedHeight, content);

    const auto makeSegments
        = [content](const QString& name, std::initializer_list<const char*> titles) {
              auto* control = new QLPSegmentedView(content);
              control->setObjectName(name);
              auto* row = new QHBoxLayout(control);
              row->setContentsMargins(0, 0, 0, 0);
              row->setSpacing(0);
              for (const char* title : titles) {
                  auto* segment = new QPushButton(Localized(title), control);
                  segment->setCheckable(true);
                  row->addWidget(segment);
              }
              control->awakeFromNib();
              return control;
          };
    m_mode = makeSegments(QStringLiteral("segmentedControl"), {"Image Size", "Canvas Size"});
    // The start index is set before the action is installed, so it cannot run onSegmentedControl,
    // which needs m_container and that is created only at the end of this method.
    m_mode->setSelectedIndex(0);
    m_mode->setAction([this](QLPSegmentedView*) { onSegmentedControl(); });
    layout->addWidget(m_mode);
    m_representation
        = makeSegments(QStringLiteral("valuesRepresentationSelector"), {"Relative", "Absolute"});
    // Index 1 is "Absolute", the value isAbsoluteMode() tests for.
    m_representation->setSelectedIndex(1);
    m_representation->setAction([this](QLPSegmentedView*) { valuesRepresentationChanged(); });
    layout->addWidget(m_representation);

    auto* grid = new QGridLayout();
    grid->setSpacing(4);
    m_xField = new QLineEdit(content);
    m_xField->setObjectName(QStringLiteral("xPositionField"));
    m_yField = new QLineEdit(content);
    m_yField->setObjectName(QStringLiteral("yPositionField"));
    m_widthLabel = new QLabel(content);
    m_widthLabel->setObjectName(QStringLiteral("widthValueLabel"));
    m_heightLabel = new QLabel(content);
    m_heightLabel->setObjectName(QStringLiteral("heightValueLabel"));
    m_currentSize = new QLabel(content);
    m_currentSize->setObjectName(QStringLiteral("currentSizeValueLabel"));
    m_newSize = new QLabel(content);
    m_newSize->setObjectName(QStringLiteral("sizeValueLabel"));
    grid->addWidget(new QLabel(Localized("X"), content), 0, 0);
    grid->addWidget(m_xField, 0, 1);
    grid->addWidget(new QLabel(Localized("Y"), content), 1, 0);
    grid->addWidget(m_yField, 1, 1);
    grid->addWidget(new QLabel(Localized("W"), content), 2, 0);
    grid->addWidget(m_widthLabel, 2, 1);
    grid->addWidget(new QLabel(Localized("H"), content), 3, 0);
    grid->addWidget(m_heightLabel, 3, 1);
    grid->addWidget(new QLabel(Localized("Current Size"), content), 4, 0);
    grid->addWidget(m_currentSize, 4, 1);
    grid->addWidget(new QLabel(Localized("New Size"), content), 5, 0);
    grid->addWidget(m_newSize, 5, 1);
    m_selectPoint = new QPushButton(Localized("Reference Point"), content);
    m_selectPoint->setObjectName(QStringLiteral("selectPointButton"));
    m_selectPoint->setCheckable(true);
    m_selectPoint->setProperty("tag", kResizePointToolId);
    grid->addWidget(m_selectPoint, 0, 2, 2, 1);
    layout->addLayout(grid);
    connect(m_selectPoint, &QPushButton::clicked, this, [this] { selectPoint(); });
    for (QLineEdit* field : {m_xField, m_yField}) {
        // A position counts only when the formatter can read it. Otherwise the old m_xPosition or
        // m_yPosition stays, and showPosition puts it back in place of the bad text; a good value
        // is rewritten in the formatter's own form.
        connect(field, &QLineEdit::editingFinished, this, [this, field] {
            double value = 0;
            if (m_distanceFormatter.getObjectValue(&value, field->text())) {
                (field == m_xField ? m_xPosition : m_yPosition) = value;
            } else {
                AppKitServices::beeper().beep();
            }
            showPosition();
        });
    }

    m_container = new QLPImageSizeContainer(this, this);
    layout->addWidget(m_container->view());
    setView(view);
}

// Context ---------------------------------------------------------------------------------------

Layer* QLPImageResizeViewController::activeLayer() const
{
    CDocument* doc = document();
    return doc ? doc->GetActiveLayer() : nullptr;
}

StdFrame* QLPImageResizeViewController::frame() const
{
    CDocument* doc = document();
    return doc ? doc->GetFrame() : nullptr;
}

// Turns a length in layer units into inches, 254 units to the inch, and applies the layer's scale:
// 508 gives 2 at 1:1, and 1 with fN 1 and fD 2. Without a layer 1:1 is used. A zero fD gives 0, so
// code that divides by the result relies on IsMeasurable having passed.
double QLPImageResizeViewController::inches(double length) const
{
    Layer* layer = activeLayer();
    const LongRatio scale = layer ? layer->GetScaleRatio() : LongRatio {1, 1};
    if (scale.fD == 0)
        return 0;
    return length / 254 * scale.fN / scale.fD;
}

// The inverse of inches(): at 1:1, 2 inches give 2 * 254 = 508. The divisor is fN here, so it is
// fN that is tested for zero.
double QLPImageResizeViewController::length(double inchesValue) const
{
    Layer* layer = activeLayer();
    const LongRatio scale = layer ? layer->GetScaleRatio() : LongRatio {1, 1};
    if (scale.fN == 0)
        return 0;
    return inchesValue * 254 / scale.fN * scale.fD;
}

bool QLPImageResizeViewController::isAbsoluteMode() const
{
    return m_representation->selectedIndex() == 1;
}

// Looks at the first shape only. Callers that need a single picture test the selection count
// themselves.
CQLBitmap* QLPImageResizeViewController::selectedBitmap() const
{
    if (m_selection.GetCount() == 0 || m_selection[0]->fShapeType != CQLBitmap::kTypeId)
        return nullptr;
    return dynamic_cast<CQLBitmap*>(m_selection[0]);
}

int QLPImageResizeViewController::lockedProperty() const
{
    // Canvas mode has no image controller and so no lock to ask for; the pixel size then stands
    // in. The edit handlers compare the result as a number: 0 holds the resolution, 1 the pixel
    // size and 2 the size in units.
    QLPImageSizeViewController* image = m_container->imageResizer();
    return int(image ? image->lockUnit() : QLSizeUnit::PixelSize);
}

// Life cycle ------------------------------------------------------------------------------------

void QLPImageResizeViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* dataSource)
{
    QLModelNotificationsObservingViewController::setGlobalContextDataSource(dataSource);
    if (!dataSource)
        return;
    // The selection is read first, since updateUIForLayerSelection measures what m_selection
    // holds.
    getAppropriateShapesSelection();
    setupDimUnitsRelatedControls();
    updateUIForLayerSelection();
}

void QLPImageResizeViewController::viewWillAppear()
{
    // subscribeToNotifications passes m_selection on as the shapes to observe, so the list is
    // brought up to date before the base class gets its turn.
    getAppropriateShapesSelection();
    QLModelNotificationsObservingViewController::viewWillAppear();
    if (globalContextDataSource())
        setupDimUnitsRelatedControls();
    // The mode segment decides which size controller the container shows. It has to be in place
    // before the refresh below, which fills whichever of the two exists.
    updateSizeViewController(m_mode->selectedIndex() == 0);
    updateUIForLayerSelection();
    updateVisibility();
}

void QLPImageResizeViewController::subscribeToNotifications()
{
    QLModelNotificationsObservingViewController::subscribeToNotifications();
    CDocument* doc = document();
    if (!doc)
        return;
    QLPObjCNotificationObserver& observer = notificationsObserver();
    observer.subscribeToNotification(kDBDocumentActiveLayerDidChange, doc);
    SubscribeToResizeLayer(observer, doc->GetActiveLayer());
    SubscribeToResizeUnits(observer, *doc);
    // The finished image resize is observed without naming a sender, unlike the active layer
    // change, which is tied to this document.
    observer.subscribeToNotification(kImageDidResize, nullptr);
    SubscribeToResizeShape(observer, m_selection);
}

void QLPImageResizeViewController::unsubscribeFromNotifications()
{
    QLModelNotificationsObservingViewController::unsubscribeFromNotifications();
    EndResizeObservation(notificationsObserver(), this, m_picking);
}

void QLPImageResizeViewController::processNotification(
    const QString& name, void* fromObject, const QVariantMap* userInfo)
{
    Q_UNUSED(fromObject);
    Q_UNUSED(userInfo);
    // The trial resize of Apply changes nothing that lasts.
    if (m_tryingResize)
        return;
    QLPObjCNotificationObserver& observer = notificationsObserver();
    if (name == QLatin1String(kDBDocumentActiveLayerDidChange)) {
        UnsubscribeFromResizeLayers(observer);
        SubscribeToResizeLayer(observer, activeLayer());
        updateVisibility();
    } else if (name == QLatin1String(kLayerSelectionDidChange)) {
        // The old shapes are dropped before the new selection is read and observed. The picked
        // handle belonged to the earlier picture, so it goes back to -1, none.
        UnsubscribeFromResizeShapes(observer);
        m_handleID = -1;
        getAppropriateShapesSelection();
        updateUIForLayerSelection();
        SubscribeToResizeShape(observer, m_selection);
        updateVisibility();
    } else if (name == QLatin1String(kDBDocumentDimUnitsDidChange)
        || name == QLatin1String(kDBDocumentAngDimUnitsDidChange)) {
        setupDimUnitsRelatedControls();
    } else if (name == QLatin1String(kShapeExtentsDidChange)) {
        // The measurements come first, because setupDimUnitsRelatedControls writes the width and
        // height labels from m_o. The refresh that follows also resets m_n, so values typed but
        // not applied are lost when the shape changes.
        updateParametersRelatedValuesForCurrentSelection();
        setupDimUnitsRelatedControls();
        updateUIForLayerSelection();
    } else if (name == QLatin1String(kShapeDatumDidChange)
        || name == QLatin1String(kRulerOriginDidChange)) {
        updateDatumRelatedValuesForCurrentSelection();
    } else if (name == QLatin1String(kShapeLockStatusDidChange)) {
        // A locked or unlocked shape may leave or join the usable selection, so the list is read
        // again before the panel is refreshed.
        getAppropriateShapesSelection();
        updateUIForLayerSelection();
        updateVisibility();
    } else if (name == QLatin1String(kImageDidResize)) {
        updateUIForLayerSelection();
    }
}

// Reading the selection -------------------------------------------------------------------------

void QLPImageResizeViewController::getAppropriateShapesSelection()
{
    GetAppropriateResizeShapes(activeLayer(), m_selection);
}

// Measures the picture into m_o. The sides are distances between corners, so a turned picture
// gives the same width and height as an upright one. A width of 508 units at 1:1 is 2 inches, and
// 600 source pixels across it make a resolution of 300. When the picture cannot be measured, m_o
// keeps its earlier values.
void QLPImageResizeViewController::updateParametersRelatedValuesForCurrentSelection()
{
    CQLBitmap* bitmap = m_selection.GetCount() == 1 ? selectedBitmap() : nullptr;
    if (!IsMeasurable(bitmap, activeLayer()))
        return;
    const CoordPoint p0 = bitmap->GetShapePoint(0);
    const CoordPoint p1 = bitmap->GetShapePoint(1);
    const CoordPoint p2 = bitmap->GetShapePoint(2);
    m_o.W() = float(Distance(p0, p1));
    m_o.H() = float(Distance(p1, p2));
    // The pixel size is that of the visible source rectangle, not of the whole stored image, so
    // the ratio and resolutions hold for a cropped picture too.
    const CRect& source = bitmap->fSourceRect;
    m_o.fImageSize.width = source.right - source.left;
    m_o.fImageSize.height = source.bottom - source.top;
    m_o.fHResolution = m_o.fImageSize.width / inches(m_o.W());
    m_o.fVResolution = m_o.fImageSize.height / inches(m_o.H());
    m_imageRatio = m_o.fImageSize.width / m_o.fImageSize.height;
}

void QLPImageResizeViewController::updateDatumRelatedValuesForCurrentSelection()
{
    if (m_selection.GetCount() == 0)
        return;
    // The start values are kept in m_originalPosition as well as in the editable position, because
    // validateNewResizeData and onApply need both to work out the move.
    m_originalPosition = ResizeReferencePosition(m_selection[0], frame(), isAbsoluteMode());
    m_xPosition = m_originalPosition.h;
    m_yPosition = m_originalPosition.v;
    showPosition();
}

void QLPImageResizeViewController::setPosition(double x, double y)
{
    m_xPosition = x;
    m_yPosition = y;
    showPosition();
}

void QLPImageResizeViewController::showPosition()
{
    m_xField->setText(m_distanceFormatter.stringForObjectValue(m_xPosition));
    m_yField->setText(m_distanceFormatter.stringForObjectValue(m_yPosition));
}

// Rereads the selection's measurements and drops pending edits. Values go from the shape to m_o,
// from there to m_n, and then into the fields.
void QLPImageResizeViewController::updateUIForLayerSelection()
{
    CQLBitmap* bitmap = m_selection.GetCount() == 1 ? selectedBitmap() : nullptr;
    const bool single = bitmap && IsMeasurable(bitmap, activeLayer());
    if (single) {
        if (CDocument* doc = document())
            m_distanceFormatter.setDimUnitDS(doc->GetDimUnitDS());
        BitmapImage* image
            = bitmap->GetBitmapElem() ? bitmap->GetBitmapElem()->GetImageData() : nullptr;
        m_currentSize->setText(image ? stringForImageSize(image->GetStreamSize()) : QString());
    } else {
        m_currentSize->clear();
        m_newSize->clear();
    }
    // While this is false, viewControllerDidChangeProperty ignores edits, so the stale numbers
    // left in m_o for an unusable selection are not calculated with.
    m_anyObjectSelected = m_singleObjectSelected = single;
    updateDatumRelatedValuesForCurrentSelection();
    updateParametersRelatedValuesForCurrentSelection();
    // The fallback of 1 avoids dividing by a zero height when nothing has been measured yet.
    m_bitmapShapeRatio = m_o.H() > 0 ? m_o.W() / m_o.H() : 1;
    // The copy has to come before setupImageSizeFields and the preview, since both read m_n.
    m_n = m_o;
    m_widthLabel->setText(m_distanceFormatter.stringForObjectValue(m_o.W()));
    m_heightLabel->setText(m_distanceFormatter.stringForObjectValue(m_o.H()));
    setupImageSizeFields();
    updateNewSizeValueLabel();
}

void QLPImageResizeViewController::setupDimUnitsRelatedControls()
{
    CDocument* doc = document();
    if (!doc)
        return;
    // Only when the units were adopted do the position and size fields need new text. The forced
    // set-up also rebuilds the canvas pop-up, whose second entry carries the unit's name, even
    // while pixels are chosen.
    if (AdoptResizeDimUnits(m_distanceFormatter, *doc)) {
        showPosition();
        setupImageSizeFields(true);
    }
    m_widthLabel->setText(m_distanceFormatter.stringForObjectValue(m_o.W()));
    m_heightLabel->setText(m_distanceFormatter.stringForObjectValue(m_o.H()));
}

void QLPImageResizeViewController::setupImageSizeFields(bool force)
{
    if (QLPImageSizeViewController* image = m_container->imageResizer()) {
        image->setDistanceFormatter(m_distanceFormatter);
        image->setXDPI(float(m_n.fHResolution));
        image->setYDPI(float(m_n.fVResolution));
        // In relative mode the size fields hold differences and therefore start at 0, while the
        // resolutions are shown as they are in both modes.
        const bool absolute = isAbsoluteMode();
        image->setPxWidth(absolute ? float(m_n.fImageSize.width) : 0);
        image->setPxHeight(absolute ? float(m_n.fImageSize.height) : 0);
        image->setUnitWidth(absolute ? float(m_n.W()) : 0);
        image->setUnitHeight(absolute ? float(m_n.H()) : 0);
    } else if (QLPCanvasSizeViewController* canvas = m_container->canvasResizer()) {
        // An empty pop-up counts as not pixels, so the first set-up chooses the document's unit.
        // Later the user's choice is read before the pop-up is rebuilt and handed back to it.
        const bool pixel
            = canvas->unitsPopup()->count() > 0 ? canvas->isPixelUnitSelected() : false;
        if (force || !pixel) {
            canvas->setDistanceFormatter(m_distanceFormatter);
            CDocument* doc = document();
            canvas->setupWithUnitLocalizedName(unitNameForCode(doc ? doc->GetUnits() : 0), pixel);
        }
        // This comes last, because the canvas controller formats the values by the unit chosen in
        // its pop-up.
        updateFieldsDependentOfCanvasUnits(pixel);
    }
}

void QLPImageResizeViewController::updateSizeViewController(bool imageSize)
{
    if (imageSize) {
        m_container->showImageSize();
        // Switching to image size turns the proportions lock on, and the button is checked to
        // agree with the flag the handlers use.
        m_keepProportions = true;
        if (QLPImageSizeViewController* image = m_container->imageResizer())
            image->keepProportionsButton()->setChecked(true);
        m_container->view()->setFixedWidth(236);
        m_expandedHeight = 615;
    } else {
        m_container->showCanvasSize();
        // setFixedWidth in the other branch sets both the minimum and the maximum, so both are
        // replaced here; otherwise the canvas view would stay 236 wide.
        m_container->view()->setMinimumWidth(98);
        m_container->view()->setMaximumWidth(QWIDGETSIZE_MAX);
        m_expandedHeight = 477;
    }
    setupImageSizeFields();
    // A height of 15 is the collapsed section. Only an open one takes the new height now; a closed
    // one gets it from m_expandedHeight when it is next opened.
    if (m_expandContentConstraint && m_expandContentConstraint->constant() > 15)
        m_expandContentConstraint->setConstant(m_expandedHeight);
}

void QLPImageResizeViewController::updateVisibility()
{
    // The section reports active options whatever is selected.
    if (m_propertiesDataSource)
        m_propertiesDataSource->controllerHasActiveOptionsWithController(this, true);
}

// Edits -----------------------------------------------------------------------------------------

void QLPImageResizeViewController::showImageValue(int property, double value, double original)
{
    QLPImageSizeViewController* image = m_container->imageResizer();
    if (!image)
        return;
    // This relies on the numeric order of the property ids, with the resolutions at or below
    // kVerticalResolutionProperty and the sizes above it.
    const bool resolution = property <= kVerticalResolutionProperty;
    // Sizes in relative mode appear as the change from the original: 900 against 600 shows 300. A
    // resolution is never shown as a difference, so callers may pass 0 as its original.
    const float shown = float(resolution || isAbsoluteMode() ? value : value - original);
    switch (property) {
    case kHorizontalResolutionProperty:
        image->setXDPI(shown);
        break;
    case kVerticalResolutionProperty:
        image->setYDPI(shown);
        break;
    case kPixelWidthProperty:
        image->setPxWidth(shown);
        break;
    case kPixelHeightProperty:
        image->setPxHeight(shown);
        break;
    case kUnitWidthProperty:
        image->setUnitWidth(shown);
        break;
    case kUnitHeightProperty:
        image->setUnitHeight(shown);
        break;
    default:
        break;
    }
}

// The edit handlers call this before they store the value, so m_n still holds the last good number
// for the field. Canvas properties do not come here.
void QLPImageResizeViewController::refuse(int property)
{
    // A value that would divide by zero or leave no pixels: the last good one comes back.
    AppKitServices::beeper().beep();
    switch (property) {
    case kHorizontalResolutionProperty:
        showImageValue(property, m_n.fHResolution, m_o.fHResolution);
        break;
    case kVerticalResolutionProperty:
        showImageValue(property, m_n.fVResolution, m_o.fVResolution);
        break;
    case kPixelWidthProperty:
        showImageValue(property, m_n.fImageSize.width, m_o.fImageSize.width);
        break;
    case kPixelHeightProperty:
        showImageValue(property, m_n.fImageSize.height, m_o.fImageSize.height);
        break;
    case kUnitWidthProperty:
        showImageValue(property, m_n.W(), m_o.W());
        break;
    case kUnitHeightProperty:
        showImageValue(property, m_n.H(), m_o.H());
        break;
    default:
        break;
    }
}

void QLPImageResizeViewController::updateFieldsDependentOfHorizRes(double x)
{
    // Written as a negated test so that NaN is refused along with zero and negative numbers.
    if (!(x > 0))
        return refuse(kHorizontalResolutionProperty);
    m_n.fHResolution = x;
    const int lock = lockedProperty();
    // With the resolution itself locked no size follows; the new value is kept for later size
    // edits, which calculate with it.
    if (lock == 0)
        return;
    // Lock 1 holds the pixels, so the size in units follows: 600 pixels at 150 are 4 inches, or
    // 1016 units at 1:1. With proportions kept, the height follows from the shape ratio and the
    // vertical resolution from that height.
    if (lock == 1) {
        m_n.W() = length(m_o.fImageSize.width / x);
        showImageValue(kUnitWidthProperty, m_n.W(), m_o.W());
        if (m_keepProportions) {
            m_n.H() = m_n.W() / m_bitmapShapeRatio;
            showImageValue(kUnitHeightProperty, m_n.H(), m_o.H());
            m_n.fVResolution = m_o.fImageSize.height / inches(m_n.H());
            showImageValue(kVerticalResolutionProperty, m_n.fVResolution, 0);
        }
    } else {
        // Here the size in units is held and the pixels follow: 2 inches at 150 need 300 pixels.
        // The held size is read from m_o, and the height in pixels comes from the pixel ratio.
        m_n.fImageSize.width = inches(m_o.W()) * x;
        showImageValue(kPixelWidthProperty, m_n.fImageSize.width, m_o.fImageSize.width);
        if (m_keepProportions) {
            m_n.fImageSize.height = m_n.fImageSize.width / m_imageRatio;
            showImageValue(kPixelHeightProperty, m_n.fImageSize.height, m_o.fImageSize.height);
            m_n.fVResolution = m_n.fImageSize.height / inches(m_o.H());
            showImageValue(kVerticalResolutionProperty, m_n.fVResolution, 0);
        }
    }
    scheduleNewSizeValueLabel();
}

// The same rules as for the horizontal resolution with the sides exchanged; the ratios are width
// by height, so they multiply here where the other handler divides.
void QLPImageResizeViewController::updateFieldsDependentOfVertRes(double x)
{
    if (!(x > 0))
        return refuse(kVerticalResolutionProperty);
    m_n.fVResolution = x;
    const int lock = lockedProperty();
    if (lock == 0)
        return;
    if (lock == 1) {
        m_n.H() = length(m_o.fImageSize.height / x);
        showImageValue(kUnitHeightProperty, m_n.H(), m_o.H());
        if (m_keepProportions) {
            m_n.W() = m_n.H() * m_bitmapShapeRatio;
            showImageValue(kUnitWidthProperty, m_n.W(), m_o.W());
            m_n.fHResolution = m_o.fImageSize.width / inches(m_n.W());
            showImageValue(kHorizontalResolutionProperty, m_n.fHResolution, 0);
        }
    } else {
        m_n.fImageSize.height = inches(m_o.H()) * x;
        showImageValue(kPixelHeightProperty, m_n.fImageSize.height, m_o.fImageSize.height);
        if (m_keepProportions) {
            m_n.fImageSize.width = m_n.fImageSize.height * m_imageRatio;
            showImageValue(kPixelWidthProperty, m_n.fImageSize.width, m_o.fImageSize.width);
            m_n.fHResolution = m_n.fImageSize.width / inches(m_o.W());
            showImageValue(kHorizontalResolutionProperty, m_n.fHResolution, 0);
        }
    }
    scheduleNewSizeValueLabel();
}

void QLPImageResizeViewController::updateFieldsDependentOfPixMapWidth(double x)
{
    // Relative input is a difference, so the original is added before the test: -600 on an
    // original of 600 gives 0 and is refused.
    if (!isAbsoluteMode())
        x += m_o.fImageSize.width;
    if (!(x > 0))
        return refuse(kPixelWidthProperty);
    m_n.fImageSize.width = x;
    if (m_keepProportions) {
        m_n.fImageSize.height = x / m_imageRatio;
        showImageValue(kPixelHeightProperty, m_n.fImageSize.height, m_o.fImageSize.height);
    }
    const int lock = lockedProperty();
    // With the unit size held, more pixels raise the resolution: 1200 pixels over 2 inches make
    // 600. With proportions kept, the vertical resolution is worked out from the matching pixel
    // height.
    if (lock == 2) {
        m_n.fHResolution = x / inches(m_o.W());
        showImageValue(kHorizontalResolutionProperty, m_n.fHResolution, 0);
        if (m_keepProportions) {
            m_n.fVResolution = x / m_imageRatio / inches(m_o.H());
            showImageValue(kVerticalResolutionProperty, m_n.fVResolution, 0);
        }
    } else if (lock == 0) {
        // With the resolution held, more pixels make a larger picture: 1200 pixels at 300 are 4
        // inches, or 1016 units at 1:1.
        m_n.W() = length(x / m_n.fHResolution);
        showImageValue(kUnitWidthProperty, m_n.W(), m_o.W());
        if (m_keepProportions) {
            m_n.H() = m_n.W() / m_bitmapShapeRatio;
            showImageValue(kUnitHeightProperty, m_n.H(), m_o.H());
        }
    } else {
        return;
    }
    scheduleNewSizeValueLabel();
}

// Follows the pixel width handler with the sides exchanged. The width is the height times
// m_imageRatio, so at a ratio of 1.5 a height of 400 gives 600.
void QLPImageResizeViewController::updateFieldsDependentOfPixMapHeight(double x)
{
    if (!isAbsoluteMode())
        x += m_o.fImageSize.height;
    if (!(x > 0))
        return refuse(kPixelHeightProperty);
    m_n.fImageSize.height = x;
    if (m_keepProportions) {
        m_n.fImageSize.width = x * m_imageRatio;
        showImageValue(kPixelWidthProperty, m_n.fImageSize.width, m_o.fImageSize.width);
    }
    const int lock = lockedProperty();
    if (lock == 2) {
        m_n.fVResolution = x / inches(m_o.H());
        showImageValue(kVerticalResolutionProperty, m_n.fVResolution, 0);
        if (m_keepProportions) {
            m_n.fHResolution = x * m_imageRatio / inches(m_o.W());
            showImageValue(kHorizontalResolutionProperty, m_n.fHResolution, 0);
        }
    } else if (lock == 0) {
        m_n.H() = length(x / m_n.fVResolution);
        showImageValue(kUnitHeightProperty, m_n.H(), m_o.H());
        if (m_keepProportions) {
            m_n.W() = m_n.H() * m_bitmapShapeRatio;
            showImageValue(kUnitWidthProperty, m_n.W(), m_o.W());
        }
    } else {
        return;
    }
    scheduleNewSizeValueLabel();
}

void QLPImageResizeViewController::updateFieldsDependentOfShapeWidth(double x)
{
    // The number is a length in layer units by now, since the size controller has parsed it;
    // relative input again adds the original first.
    if (!isAbsoluteMode())
        x += m_o.W();
    if (!(x > 0))
        return refuse(kUnitWidthProperty);
    m_n.W() = x;
    if (m_keepProportions) {
        m_n.H() = x / m_bitmapShapeRatio;
        showImageValue(kUnitHeightProperty, m_n.H(), m_o.H());
    }
    const int lock = lockedProperty();
    // With the pixels held, a wider picture has a lower resolution: 600 pixels over 1016 units, 4
    // inches at 1:1, make 150.
    if (lock == 1) {
        m_n.fHResolution = m_o.fImageSize.width / inches(x);
        showImageValue(kHorizontalResolutionProperty, m_n.fHResolution, 0);
        if (m_keepProportions) {
            m_n.fVResolution = m_o.fImageSize.height / inches(x / m_bitmapShapeRatio);
            showImageValue(kVerticalResolutionProperty, m_n.fVResolution, 0);
        }
    } else if (lock == 0) {
        // With the resolution held, the pixels grow with the picture: 300 times 4 inches make
        // 1200. Each side uses its own resolution, as the two can differ.
        m_n.fImageSize.width = m_n.fHResolution * inches(x);
        showImageValue(kPixelWidthProperty, m_n.fImageSize.width, m_o.fImageSize.width);
        if (m_keepProportions) {
            m_n.fImageSize.height = m_n.fVResolution * inches(x / m_bitmapShapeRatio);
            showImageValue(kPixelHeightProperty, m_n.fImageSize.height, m_o.fImageSize.height);
        }
    } else {
        return;
    }
    scheduleNewSizeValueLabel();
}

// Follows the unit width handler with the sides exchanged; the width that keeps the proportions is
// the height times m_bitmapShapeRatio.
void QLPImageResizeViewController::updateFieldsDependentOfShapeHeight(double x)
{
    if (!isAbsoluteMode())
        x += m_o.H();
    if (!(x > 0))
        return refuse(kUnitHeightProperty);
    m_n.H() = x;
    if (m_keepProportions) {
        m_n.W() = x * m_bitmapShapeRatio;
        showImageValue(kUnitWidthProperty, m_n.W(), m_o.W());
    }
    const int lock = lockedProperty();
    if (lock == 1) {
        m_n.fVResolution = m_o.fImageSize.height / inches(x);
        showImageValue(kVerticalResolutionProperty, m_n.fVResolution, 0);
        if (m_keepProportions) {
            m_n.fHResolution = m_o.fImageSize.width / inches(x * m_bitmapShapeRatio);
            showImageValue(kHorizontalResolutionProperty, m_n.fHResolution, 0);
        }
    } else if (lock == 0) {
        m_n.fImageSize.height = m_n.fVResolution * inches(x);
        showImageValue(kPixelHeightProperty, m_n.fImageSize.height, m_o.fImageSize.height);
        if (m_keepProportions) {
            m_n.fImageSize.width = m_n.fHResolution * inches(x * m_bitmapShapeRatio);
            showImageValue(kPixelWidthProperty, m_n.fImageSize.width, m_o.fImageSize.width);
        }
    } else {
        return;
    }
    scheduleNewSizeValueLabel();
}

void QLPImageResizeViewController::updateFieldsDependentOfCanvasWidth(double x)
{
    // Canvas edits keep pixels and units in step at the original density, so no resolution
    // changes. With 600 pixels across 508 units, a canvas of 900 pixels is 508 * 900 / 600 = 762
    // units wide. Zero or negative sizes are stored too; getSource then gives no preview and
    // onApply refuses them.
    if (m_canvasPixels) {
        if (!isAbsoluteMode())
            x += m_o.fImageSize.width;
        m_n.fImageSize.width = x;
        m_n.W() = m_o.W() * m_n.fImageSize.width / m_o.fImageSize.width;
    } else {
        if (!isAbsoluteMode())
            x += m_o.W();
        m_n.W() = x;
        m_n.fImageSize.width = m_o.fImageSize.width * m_n.W() / m_o.W();
    }
    scheduleNewSizeValueLabel();
}

void QLPImageResizeViewController::updateFieldsDependentOfCanvasHeight(double x)
{
    if (m_canvasPixels) {
        if (!isAbsoluteMode())
            x += m_o.fImageSize.height;
        m_n.fImageSize.height = x;
        m_n.H() = m_o.H() * m_n.fImageSize.height / m_o.fImageSize.height;
    } else {
        if (!isAbsoluteMode())
            x += m_o.H();
        m_n.H() = x;
        m_n.fImageSize.height = m_o.fImageSize.height * m_n.H() / m_o.H();
    }
    scheduleNewSizeValueLabel();
}

void QLPImageResizeViewController::updateFieldsDependentOfCanvasUnits(bool pixel)
{
    // The flag is stored even without a canvas controller, since it tells the two canvas handlers
    // whether the next number is pixels or a length.
    m_canvasPixels = pixel;
    QLPCanvasSizeViewController* canvas = m_container->canvasResizer();
    if (!canvas)
        return;
    if (isAbsoluteMode()) {
        canvas->setWidth(float(pixel ? m_n.fImageSize.width : m_n.W()));
        canvas->setHeight(float(pixel ? m_n.fImageSize.height : m_n.H()));
    } else {
        canvas->setWidth(0);
        canvas->setHeight(0);
    }
}

void QLPImageResizeViewController::viewControllerDidChangeProperty(
    ViewController*, int property, double value)
{
    // The handlers divide by values from m_o, which are valid only while one measurable picture is
    // selected.
    if (m_selection.GetCount() != 1 || !m_singleObjectSelected)
        return;
    switch (property) {
    case kHorizontalResolutionProperty:
        updateFieldsDependentOfHorizRes(value);
        break;
    case kVerticalResolutionProperty:
        updateFieldsDependentOfVertRes(value);
        break;
    case kPixelWidthProperty:
        updateFieldsDependentOfPixMapWidth(value);
        break;
    case kPixelHeightProperty:
        updateFieldsDependentOfPixMapHeight(value);
        break;
    case kUnitWidthProperty:
        updateFieldsDependentOfShapeWidth(value);
        break;
    case kUnitHeightProperty:
        updateFieldsDependentOfShapeHeight(value);
        break;
    case kCanvasWidthProperty:
        updateFieldsDependentOfCanvasWidth(value);
        break;
    case kCanvasHeightProperty:
        updateFieldsDependentOfCanvasHeight(value);
        break;
    case kKeepProportionsProperty:
        // The flag takes effect with the next edit; the current values are not changed to match
        // the proportions.
        m_keepProportions = value != 0;
        break;
    case kCanvasUnitIsPixelsProperty:
        updateFieldsDependentOfCanvasUnits(value != 0);
        break;
    case kLockUnitProperty:
        // A new lock starts over from the measured values. The handlers read a held pixel or unit
        // size from m_o, so m_n must agree with it when the lock changes.
        updateUIForLayerSelection();
        break;
    default:
        break;
    }
}

void QLPImageResizeViewController::viewControllerDidApplyNewProperties(ViewController*)
{
    onApply();
}

// Rectangles, labels and Apply ------------------------------------------------------------------

bool QLPImageResizeViewController::getSource(
    CRect* source, CRect* imageRect, CRect* canvasRect, CoordPoint* adjustment) const
{
    // Works out, in pixels, the rectangles for the resize: where the image goes, the canvas it
    // goes onto and the source part shown. It answers false, without rectangles, when there is no
    // picture or the new size is out of range, so callers must test the result before using them.
    CQLBitmap* bitmap = selectedBitmap();
    if (!bitmap || !InPixelRange(m_n.fImageSize.width) || !InPixelRange(m_n.fImageSize.height)
        || !(m_o.fImageSize.width > 0) || !(m_o.fImageSize.height > 0))
        return false;
    const int32_t imageWidth = bitmap->GetImageWidth();
    const int32_t imageHeight = bitmap->GetImageHeight();
    if (m_mode->selectedIndex() == 0) {
        // The factors come from the visible part but scale the whole stored image, which keeps the
        // crop. With 1000 stored pixels across, of which 100 to 700 are visible, a new width of
        // 1200 doubles the image to 2000 and the source to 200 to 1400.
        const double sx = m_n.fImageSize.width / m_o.fImageSize.width;
        const double sy = m_n.fImageSize.height / m_o.fImageSize.height;
        *imageRect = CRect {0, 0, Round(imageHeight * sy), Round(imageWidth * sx)};
        *canvasRect = *imageRect;
        const CRect& s = bitmap->fSourceRect;
        *source = CRect {
            Round(s.top * sy), Round(s.left * sx), Round(s.bottom * sy), Round(s.right * sx)};
        // Rounding a thin image may leave no pixels on one side, which is refused. The adjustment
        // is not written in this mode and keeps the caller's value.
        return imageRect->bottom > 0 && imageRect->right > 0;
    }
    *imageRect = CRect {0, 0, imageHeight, imageWidth};
    *source = CRect {0, 0, int32_t(m_n.fImageSize.height), int32_t(m_n.fImageSize.width)};
    *canvasRect = *source;
    // The differences are positive when the canvas grows and negative when it cuts the image. The
    // new size is truncated, not rounded, so 150.9 makes a canvas of 150.
    const int32_t dW = canvasRect->right - imageRect->right;
    const int32_t dH = canvasRect->bottom - imageRect->bottom;
    int32_t offH = 0, offV = 0, adjH = 0, adjV = 0;
    // The handle chooses where the old image sits on the new canvas. For 100 by 80 on 150 by 100,
    // dW is 50 and dH is 20: -1 centres it at 25, 10, handle 2 puts it at 0, 20 in the bottom
    // left, 6 at 50, 0 in the top right and 8 at 50, 20 in the bottom right. Handle 4 takes the
    // default and stays at 0, 0.
    switch (m_handleID) {
    case -1:
        offH = dW / 2;
        offV = dH / 2;
        adjH = dW / 2;
        adjV = dH / 2;
        break;
    case 1:
        offH = dW / 2;
        offV = dH;
        adjH = dW / 2;
        break;
    case 2:
        offV = dH;
        break;
    case 3:
        offV = dH / 2;
        adjV = dH / 2;
        break;
    case 5:
        offH = dW / 2;
        adjH = -dW / 2;
        break;
    case 6:
        offH = dW;
        break;
    case 7:
        offH = dW;
        offV = dH / 2;
        adjV = -dH / 2;
        break;
    case 8:
        offH = dW;
        offV = dH;
        break;
    default:
        break;
    }
    const int16_t h = int16_t(offH);
    const int16_t v = int16_t(offV);
    // Both edges of each axis move by the same amount, so the image keeps its size and only its
    // place changes.
    imageRect->left += h;
    imageRect->right += h;
    imageRect->top += v;
    imageRect->bottom += v;
    if (adjustment) {
        // Pixels become layer units through the original density: a shift of 25 pixels in a
        // picture of 600 pixels across 1200 units is 50 units. CoordPoint takes the vertical part
        // first.
        const CoordPoint unturned(float(adjV * m_o.H() / m_o.fImageSize.height),
            float(adjH * m_o.W() / m_o.fImageSize.width));
        // Along the picture's own sides: the turn its corners have.
        CoordPoint turned;
        RotateVectorByAngle(bitmap->fAngle, turned, unturned);
        *adjustment = CoordPoint(-turned.v, -turned.h);
    }
    return true;
}

void QLPImageResizeViewController::scheduleNewSizeValueLabel()
{
    // Typing renders once after the keystrokes that arrived together; a render already
    // running is for values that have gone.
    ++m_previewGeneration;
    m_waitingPreview.reset();
    m_previewTimer.start();
}

// Collects what a render needs, or nothing when the picture has no image data or the wished size
// is out of range. The generation and the image's cache key let previewDidFinish tell whether the
// answer still fits.
std::optional<QLPImageResizeViewController::PreviewRequest>
QLPImageResizeViewController::currentPreviewRequest() const
{
    CQLBitmap* bitmap = selectedBitmap();
    BitmapImage* image
        = bitmap && bitmap->GetBitmapElem() ? bitmap->GetBitmapElem()->GetImageData() : nullptr;
    CRect source;
    PreviewRequest request;
    if (!image || !getSource(&source, &request.placement, &request.canvas, nullptr))
        return std::nullopt;
    request.generation = m_previewGeneration;
    request.image = image;
    request.imageKey = image->GetImage().cacheKey();
    return request;
}

void QLPImageResizeViewController::updateNewSizeValueLabel()
{
    // The pending timer is stopped, since this call does its work. The counter is raised before
    // the request is built, so the request carries the new generation and a render already running
    // becomes outdated.
    m_previewTimer.stop();
    ++m_previewGeneration;
    m_waitingPreview.reset();
    std::optional<PreviewRequest> request = currentPreviewRequest();
    if (!request)
        return;
    BitmapImage* image = request->image;
    const QImage& pixels = image->GetImage();
    const int64_t w = int64_t(request->canvas.right) - request->canvas.left;
    const int64_t h = int64_t(request->canvas.bottom) - request->canvas.top;
    if (pixels.isNull() || (w == pixels.width() && h == pixels.height())) {
        // The image itself would be stored: its size is cached with it.
        m_newSize->setText(stringForImageSize(image->GetStreamSize()));
        return;
    }
    request->pixels = pixels;
    // One render runs at a time. While it does, only the newest request is kept waiting and
    // replaces an earlier one, so fast typing cannot queue up renders.
    if (m_runningPreview)
        m_waitingPreview = std::move(request);
    else
        startPreview(std::move(*request));
}

int32_t QLPImageResizeViewController::renderedImageSize(
    const QImage& image, const CRect& canvas, const CRect& placement)
{
    // A copy of its own: the shown image and its cached size stay with the main thread.
    const BitmapImage source(image);
    std::unique_ptr<BitmapImage> rendered(source.CreateCropped(canvas, placement));
    // -1 reports that no cropped image was made; previewDidFinish then shows the size of the
    // stored image.
    return rendered ? rendered->GetStreamSize() : -1;
}

void QLPImageResizeViewController::startPreview(PreviewRequest request)
{
    // QPromise can only be moved, so it is held by a shared pointer that a copyable lambda can
    // own.
    auto promise = std::make_shared<QPromise<int32_t>>();
    m_previewFuture = promise->future();
    // The promise is started here and not in the worker, so the future already counts as running
    // when waitForPendingPreview waits for a task the pool has not begun.
    promise->start();
    QThreadPool::globalInstance()->start(
        [promise, renderer = m_previewRenderer, pixels = request.pixels, canvas = request.canvas,
            placement = request.placement]() mutable {
            int32_t size = 0;
            // The task captures copies and not this, so it does not touch the panel from the pool
            // thread. An exception must not leave that thread; it becomes size 0, which leaves the
            // label alone.
            try {
                size = renderer(pixels, canvas, placement);
            } catch (...) {
                size = 0;
            }
            // The worker lets go of its share of the pixels before it reports. While a QImage is
            // shared, writing to it copies the data first.
            pixels = QImage();
            promise->addResult(size);
            promise->finish();
        });
    // The stored request serves only for comparison once the worker has its own copy, so it does
    // not hold the pixels. It is set before the watcher gets the future, because previewDidFinish
    // returns at once without it.
    request.pixels = QImage();
    m_runningPreview = std::move(request);
    m_previewWatcher.setFuture(m_previewFuture);
}

void QLPImageResizeViewController::previewDidFinish()
{
    // Also reached from waitForPendingPreview before the watcher reports.
    if (!m_runningPreview || !m_previewFuture.isFinished())
        return;
    // The finished request is copied and cleared first, since starting the waiting one below fills
    // m_runningPreview again.
    const PreviewRequest done = *m_runningPreview;
    m_runningPreview.reset();
    const int32_t size = m_previewFuture.resultCount() > 0 ? m_previewFuture.result() : 0;
    m_previewFuture = QFuture<int32_t>();
    // The result is shown only if no edit came in between and a request built now still matches.
    // The selection may have changed during the render, so done.image is used only after that
    // match.
    const std::optional<PreviewRequest> current = currentPreviewRequest();
    if (done.generation == m_previewGeneration && current && current->SameAs(done) && size != 0)
        m_newSize->setText(stringForImageSize(size > 0 ? size : done.image->GetStreamSize()));
    if (m_waitingPreview) {
        PreviewRequest next = std::move(*m_waitingPreview);
        m_waitingPreview.reset();
        startPreview(std::move(next));
    }
}

bool QLPImageResizeViewController::isPreviewPending() const
{
    // A preview can be pending in three places: the timer not fired yet, a render running, or a
    // request waiting behind it.
    return m_previewTimer.isActive() || m_runningPreview || m_waitingPreview;
}

void QLPImageResizeViewController::waitForPendingPreview()
{
    // A timer still waiting is served directly, as its timeout needs an event loop that does not
    // run during this call.
    if (m_previewTimer.isActive())
        updateNewSizeValueLabel();
    // A loop is needed because previewDidFinish may start the waiting request, which then has to
    // be waited for as well.
    while (m_runningPreview) {
        m_previewFuture.waitForFinished();
        previewDidFinish();
    }
}

bool QLPImageResizeViewController::validateNewResizeData()
{
    CQLBitmap* bitmap = selectedBitmap();
    // The new position is worked out as a side result that onApply uses later. The vertical part
    // comes first, and in relative mode the fields are offsets from the original position.
    m_newPosition = CoordPoint(float(m_yPosition), float(m_xPosition));
    if (!isAbsoluteMode())
        m_newPosition = m_newPosition + m_originalPosition;
    if (!bitmap)
        return false;
    // Any resize, moved or not, needs pixels within range.
    return InPixelRange(m_n.fImageSize.width) && InPixelRange(m_n.fImageSize.height) && m_n.W() > 0
        && m_n.H() > 0;
}

void QLPImageResizeViewController::onApply()
{
    if (!validateNewResizeData()) {
        m_handleID = -1;
        AppKitServices::beeper().beep();
        updateUIForLayerSelection();
        return;
    }
    if (QWidget* focus = view()->focusWidget())
        focus->clearFocus();
    CRect source, imageRect, canvasRect;
    CoordPoint adjustment;
    CQLBitmap* bitmap = selectedBitmap();
    Layer* layer = activeLayer();
    // getSource reads m_handleID to place the image and work out the adjustment, so it has to run
    // before the handle is reset below.
    if (!getSource(&source, &imageRect, &canvasRect, &adjustment) || !layer) {
        AppKitServices::beeper().beep();
        updateUIForLayerSelection();
        return;
    }
    // An odd handle is replaced by the next even one: 1 becomes 2 and 7 becomes 8. Even handles
    // and -1 stay as they are. The member is reset, so a picked handle serves one Apply.
    int16_t handle = m_handleID;
    if (handle > 0 && handle % 2 == 1)
        ++handle;
    m_handleID = -1;
    // The handle that moves and its offset, turned with the picture, for the new width and
    // height.
    ResizeParams params;
    params.fHandle = handle;
    TypedResizeValues typed;
    // The sizes in m_n are full sizes even in relative mode, because the edit handlers add the
    // originals; they are therefore passed as absolute.
    typed.fPoint = DoublePoint {m_n.W(), m_n.H()};
    typed.fAbsolute = true;
    bitmap->ApplyResizeParams(&params, DoublePoint {m_o.W(), m_o.H()}, typed);
    ImageResizeDescription resize;
    resize.fHandle = params.fHandle;
    resize.fOffset = params.fOffset;
    StdFrame* f = frame();
    const CoordPoint ruler = f ? f->GetRulerOrigin() : CoordPoint();
    // The extents after the transform, which must stay within the drawing: the resize is tried
    // on the picture and taken back.
    CoordRect extents;
    {
        // The trial changes the real shape for a moment. Without this flag its notifications would
        // refresh the panel and set m_n back to m_o in the middle of Apply. The old value returns
        // at the end of the block.
        const QScopedValueRollback<bool> quiet(m_tryingResize, true);
        ResizeAction trial(layer);
        SetUpResizeAction(trial, bitmap, resize.fHandle, resize.fOffset, 0, 0, 0, 0, nullptr);
        trial.FilterAndApply(bitmap);
        extents = bitmap->ComputeExtents();
        // The same action with the negated offset takes the trial back, after the extents have
        // been read.
        trial.fParams.fOffset = CoordPoint(-resize.fOffset.v, -resize.fOffset.h);
        trial.FilterAndApply(bitmap);
    }
    // The trial resized the picture where it stood, so its extents still have to be shifted by the
    // move before they are compared with the drawing.
    const CoordPoint move = isAbsoluteMode() ? m_newPosition + adjustment - m_originalPosition
                                             : m_newPosition + adjustment;
    extents = CoordRect(extents.top + move.v, extents.left + move.h, extents.bottom + move.v,
        extents.right + move.h);
    if (f) {
        const CoordRect bounds = f->GetViewBoundsInLayerUnits();
        // Touching the edge is allowed; only extents beyond it stop the resize. Nothing is
        // registered then, and without a frame there are no bounds to test.
        if (extents.top < bounds.top || extents.left < bounds.left || extents.bottom > bounds.bottom
            || extents.right > bounds.right) {
            Alert alert;
            alert.messageText
                = Localized("The object(s) cannot be resized beyond the edge of the drawing.");
            alert.informativeText = Localized("The parameters you have specified are outside "
                                              "the drawing. Set different parameters within the "
                                              "drawing and try again.");
            AppKitServices::alerts().beginSheet(alert, view()->window(), [](AlertResult) {});
            return;
        }
    }
    // Both points are measured from the same origin, the ruler's in absolute mode and the
    // picture's datum in relative mode, so that origin cancels out in their difference.
    const CoordPoint before = m_originalPosition + (isAbsoluteMode() ? ruler : bitmap->GetDatum());
    const CoordPoint after
        = m_newPosition + adjustment + (isAbsoluteMode() ? ruler : bitmap->GetDatum());
    const CoordPoint* origins[2] = {&before, &after};
    // The record receives the move, the handle with its offset and all three pixel rectangles
    // together, so one undo covers the whole resize.
    PerformUndoInfoOnLayer(layer,
        new ImageResizeUndoInfo(layer, origins, resize, source, canvasRect, imageRect, bitmap));
}

// Picking the anchor handle ---------------------------------------------------------------------

void QLPImageResizeViewController::selectPoint()
{
    m_picking.toggle();
}

void QLPImageResizeViewController::toolDidChange()
{
    m_picking.toolDidChange();
}

void QLPImageResizeViewController::selectResizePtToolDidSelectPoint(
    QLSelectResizePtTool*, const CoordPoint& point)
{
    // A point that hits no handle gives -1, which in canvas mode centres the image.
    const std::optional<HandleHitQuery> query = ResizePointPicking::HandleAt(activeLayer(), point);
    m_handleID = query ? int16_t(query->fHandle) : int16_t(-1);
}

// Mode and layout -------------------------------------------------------------------------------

void QLPImageResizeViewController::onSegmentedControl()
{
    // This call already fills the new controller, but with the edits made in the other mode. m_n
    // is then reset and the fields are set up again, so neither mode inherits the other's numbers.
    updateSizeViewController(m_mode->selectedIndex() == 0);
    m_n = m_o;
    setupImageSizeFields();
    updateNewSizeValueLabel();
}

// Changes how the fields are read, so pending edits are dropped and m_n starts over from the
// measured values. Relative mode begins at offset 0, 0 from an original position set to the
// origin; absolute mode reads the real position again.
void QLPImageResizeViewController::valuesRepresentationChanged()
{
    if (isAbsoluteMode()) {
        updateDatumRelatedValuesForCurrentSelection();
    } else {
        m_originalPosition = CoordPoint();
        setPosition(0, 0);
    }
    updateParametersRelatedValuesForCurrentSelection();
    m_n = m_o;
    setupImageSizeFields();
}

void QLPImageResizeViewController::toggleContentHeight(const QAbstractButton* sender)
{
    // A missing sender collapses the section. The height 15 is the same one
    // updateSizeViewController uses to tell a closed section from an open one.
    const bool expand = sender && sender->isChecked();
    QLExpandableViewController::animateHeightConstraint(
        m_expandContentConstraint, expand ? m_expandedHeight : 15);
}

void RegisterImageResizePanel()
{
    ControllerRegistry::shared().registerFactory(QLPImageResizeViewController::kIdentifier,
        [] { return static_cast<ViewController*>(new QLPImageResizeViewController()); });
    // Besides the factory, the resize container gets the test with which it can tell whether this
    // panel suits the active layer.
    QLResizePanelContainerViewController::setImageResizeTest(
        &QLPImageResizeViewController::canPresentImageResizeForActiveLayer);
}
