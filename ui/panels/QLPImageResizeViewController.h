#pragma once

#include "app/tools/editing/QLSelectResizePtTool.h"
#include "app/view/QLModelNotificationsObservingViewController.h"
#include "app/view/QLPPropertiesDataSource.h"
#include "engine/document/Layer.h"
#include "engine/geometry/CRect.h"
#include "engine/geometry/CoordPoint.h"
#include "ui/controls/QLDistanceFormatter.h"
#include "ui/panels/QLPImageSizeContainer.h"
#include "ui/panels/ResizePointPicking.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QImage>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class BitmapImage;
class CQLBitmap;
class LayoutConstraint;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QLPSegmentedView;
class QPushButton;
class QToolButton;
class StdFrame;

// The values an image transform reads and produces: the shape's width and height (vals 0
// and 1, drawing coordinates), its resolutions in pixels per inch and the pixel size of the
// part of the image it shows.
struct ResizeImageParamBlock {
    std::array<double, 6> vals {};
    bool fAbsoluteVals = false;
    double fHResolution = 0;
    double fVResolution = 0;
    struct {
        double width = 0;
        double height = 0;
    } fImageSize;

    double& W() { return vals[0]; }
    double& H() { return vals[1]; }
    double W() const { return vals[0]; }
    double H() const { return vals[1]; }
};

// Takes the place of the position and size panel for one selected unlocked picture: resamples
// it to a new pixel size (image size) or grows or cuts its canvas around a picked handle
// (canvas size), and moves it; Apply is one "Transform Image" undo step.
class QLPImageResizeViewController : public QLModelNotificationsObservingViewController,
                                     public QLPPropertiesDataSourceHolder,
                                     public QLImageSizeDelegete,
                                     public QLSelectResizePtToolSelectionDelegate {
    Q_OBJECT

public:
    static inline const QString kIdentifier = QStringLiteral("imageResize");
    static constexpr int kResizePointToolId = ResizePointPicking::kResizePointToolId;
    // Pixel sizes from 1 to below this are accepted.
    static constexpr double kPixelLimit = 32767;

    explicit QLPImageResizeViewController(QObject* parent = nullptr);
    ~QLPImageResizeViewController() override;

    // One unlocked picture with pixels, a size and a scale alone in the selection.
    static bool canPresentImageResizeForActiveLayer(Layer* layer);
    // "%.f M" above 1048576 bytes, else "%.f K".
    static QString stringForImageSize(double bytes);
    // The name of a unit code for the canvas unit pop-up; a generic name outside the table.
    static QString unitNameForCode(uint16_t code);

    // Outlets.
    QLPSegmentedView* segmentedControl() const { return m_mode; }
    QLPSegmentedView* valuesRepresentationSelector() const { return m_representation; }
    QLineEdit* xPositionField() const { return m_xField; }
    QLineEdit* yPositionField() const { return m_yField; }
    QLabel* widthValueLabel() const { return m_widthLabel; }
    QLabel* heightValueLabel() const { return m_heightLabel; }
    QLabel* currentSizeValueLabel() const { return m_currentSize; }
    QLabel* sizeValueLabel() const { return m_newSize; }
    QPushButton* selectPointButton() const { return m_selectPoint; }
    QLPImageSizeContainer* imageSizeContainer() const { return m_container; }
    LayoutConstraint* expandContentConstraint() const { return m_expandContentConstraint; }

    QLPPropertiesDataSource* propertiesDataSource() const override
    {
        return m_propertiesDataSource;
    }
    void setPropertiesDataSource(QLPPropertiesDataSource* dataSource) override
    {
        m_propertiesDataSource = dataSource;
    }

    const ResizeImageParamBlock& originalResizeData() const { return m_o; }
    const ResizeImageParamBlock& newResizeData() const { return m_n; }
    bool anyObjectSelected() const { return m_anyObjectSelected; }
    bool singleObjectSelected() const { return m_singleObjectSelected; }
    bool keepProportions() const { return m_keepProportions; }
    bool isCanvasPixelSelected() const { return m_canvasPixels; }
    int16_t handleID() const { return m_handleID; }
    void setHandleID(int16_t handle) { m_handleID = handle; }
    double expandedHeight() const { return m_expandedHeight; }
    bool isAbsoluteMode() const;
    double xPosition() const { return m_xPosition; }
    double yPosition() const { return m_yPosition; }
    void setPosition(double x, double y);
    CQLBitmap* selectedBitmap() const;
    int lockedProperty() const;

    // Actions.
    void onSegmentedControl();
    void valuesRepresentationChanged();
    void selectPoint();
    void toolDidChange();
    void toggleContentHeight(const QAbstractButton* sender);
    void onApply();
    void selectResizePtToolDidSelectPoint(
        QLSelectResizePtTool* tool, const CoordPoint& point) override;

    void viewControllerDidChangeProperty(
        ViewController* controller, int property, double newValue) override;
    void viewControllerDidApplyNewProperties(ViewController* controller) override;

    // The base's life cycle.
    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* dataSource) override;
    void viewWillAppear() override;
    void subscribeToNotifications() override;
    void unsubscribeFromNotifications() override;
    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override;

    // Steps, public for the tests.
    void getAppropriateShapesSelection();
    void updateUIForLayerSelection();
    void updateParametersRelatedValuesForCurrentSelection();
    void updateDatumRelatedValuesForCurrentSelection();
    void setupDimUnitsRelatedControls();
    void setupImageSizeFields(bool force = false);
    void updateSizeViewController(bool imageSize);
    void updateVisibility();
    // Whether the new data may be applied; sets the new position.
    bool validateNewResizeData();
    // The rectangles of the transform; false when the new pixel size is out of range.
    bool getSource(
        CRect* source, CRect* imageRect, CRect* canvasRect, CoordPoint* adjustment) const;
    // Asks for the byte size of the prospective image now (edits only schedule it). It is
    // rendered off the main thread; the label keeps its text until the latest request's size
    // arrives, and a size for an older request is dropped.
    void updateNewSizeValueLabel();
    // Whether a size is scheduled or being rendered.
    bool isPreviewPending() const;
    // Blocks until every scheduled or running render has reached the label.
    void waitForPendingPreview();

    // Renders canvas from image with placement on a worker thread and gives its byte size; -1
    // when nothing is rendered (the image itself is stored), 0 when the label is to stay.
    using PreviewRenderer
        = std::function<int32_t(const QImage& image, const CRect& canvas, const CRect& placement)>;
    static int32_t renderedImageSize(
        const QImage& image, const CRect& canvas, const CRect& placement);
    void setPreviewRenderer(PreviewRenderer renderer) { m_previewRenderer = std::move(renderer); }

private:
    void viewDidLoad();
    Layer* activeLayer() const;
    StdFrame* frame() const;
    double inches(double length) const;
    double length(double inches) const;
    // What a new-size render reads: the pixels (shared, never written) and the rectangles.
    struct PreviewRequest {
        uint64_t generation = 0;
        BitmapImage* image = nullptr;
        qint64 imageKey = 0;
        QImage pixels;
        CRect canvas;
        CRect placement;
        bool SameAs(const PreviewRequest& other) const
        {
            return image == other.image && imageKey == other.imageKey && canvas == other.canvas
                && placement == other.placement;
        }
    };
    std::optional<PreviewRequest> currentPreviewRequest() const;
    void scheduleNewSizeValueLabel();
    void startPreview(PreviewRequest request);
    void previewDidFinish();
    void showPosition();
    // Edits: the new value of one property.
    void updateFieldsDependentOfHorizRes(double x);
    void updateFieldsDependentOfVertRes(double x);
    void updateFieldsDependentOfPixMapWidth(double x);
    void updateFieldsDependentOfPixMapHeight(double x);
    void updateFieldsDependentOfShapeWidth(double x);
    void updateFieldsDependentOfShapeHeight(double x);
    void updateFieldsDependentOfCanvasWidth(double x);
    void updateFieldsDependentOfCanvasHeight(double x);
    void updateFieldsDependentOfCanvasUnits(bool pixel);
    // Shows a value of the image-size view: the value, or its change in relative mode.
    void showImageValue(int property, double value, double original);
    void refuse(int property);

    QLPSegmentedView* m_mode = nullptr;
    QLPSegmentedView* m_representation = nullptr;
    QLineEdit* m_xField = nullptr;
    QLineEdit* m_yField = nullptr;
    QLabel* m_widthLabel = nullptr;
    QLabel* m_heightLabel = nullptr;
    QLabel* m_currentSize = nullptr;
    QLabel* m_newSize = nullptr;
    QPushButton* m_selectPoint = nullptr;
    QToolButton* m_disclosure = nullptr;
    QLPImageSizeContainer* m_container = nullptr;
    LayoutConstraint* m_expandContentConstraint = nullptr; // owned by the content view
    QLPPropertiesDataSource* m_propertiesDataSource = nullptr;
    QLDistanceFormatter m_distanceFormatter;
    QTimer m_previewTimer;
    // Bumped by every request; a size arriving for an older one is dropped.
    uint64_t m_previewGeneration = 0;
    std::optional<PreviewRequest> m_runningPreview;
    std::optional<PreviewRequest> m_waitingPreview;
    QFuture<int32_t> m_previewFuture;
    QFutureWatcher<int32_t> m_previewWatcher;
    PreviewRenderer m_previewRenderer = &QLPImageResizeViewController::renderedImageSize;

    ResizeImageParamBlock m_o;
    ResizeImageParamBlock m_n;
    ShapeArray m_selection;
    CoordPoint m_originalPosition;
    CoordPoint m_newPosition;
    double m_xPosition = 0;
    double m_yPosition = 0;
    int16_t m_handleID = -1;
    bool m_tryingResize = false;
    bool m_anyObjectSelected = false;
    bool m_singleObjectSelected = false;
    bool m_canvasPixels = false;
    bool m_keepProportions = true;
    double m_imageRatio = 1;
    double m_bitmapShapeRatio = 1;
    double m_expandedHeight = 615;
    ResizePointPicking m_picking {this, this, [this] { return globalContextDataSource(); },
        [this] { return m_selectPoint; }};
};

// Registers the panel under "imageResize" and installs its test in the resize container.
void RegisterImageResizePanel();
