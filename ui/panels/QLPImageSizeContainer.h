#pragma once

#include "platform/appkit/ViewController.h"

#include <QPointer>
#include <QString>

#include <optional>

class QLDistanceFormatter;
class QLineEdit;
class QStackedLayout;
class QLPImageSizeViewController;
class QLPCanvasSizeViewController;

// Ids of what the image and canvas size views report; their controls carry them as tags.
enum QLImageSizeProperty : int {
    kHorizontalResolutionProperty = 0,
    kVerticalResolutionProperty = 1,
    kPixelWidthProperty = 2,
    kPixelHeightProperty = 3,
    kUnitWidthProperty = 4,
    kUnitHeightProperty = 5,
    kCanvasWidthProperty = 6,
    kCanvasHeightProperty = 7,
    kKeepProportionsProperty = 8,
    kCanvasUnitIsPixelsProperty = 9,
    kLockUnitProperty = 10,
};

// Told every value the size views parse and when the user applies them.
class QLImageSizeDelegete {
public:
    virtual void viewControllerDidChangeProperty(
        ViewController* controller, int property, double newValue)
        = 0;
    virtual void viewControllerDidApplyNewProperties(ViewController* controller) = 0;

protected:
    ~QLImageSizeDelegete() = default;
};

// Parses a value field as the user types: each parsed value is reported at once; text that
// does not parse when editing ends brings the last value back with a beep.
class QLPImageSizeFieldsSupport {
public:
    // Through the distance formatter when given, else as a plain number.
    static std::optional<double> ParseField(
        const QLineEdit* field, const QLDistanceFormatter* units);
    // Shows the value as the field's formatter writes it.
    static void ShowValue(QLineEdit* field, double value, const QLDistanceFormatter* units);
};

// Shows the image size view or the canvas size view below the image resize panel.
class QLPImageSizeContainer : public ViewController {
    Q_OBJECT

public:
    static inline const QString kImageSizeSegue = QStringLiteral("imageSize");
    static inline const QString kCanvasSizeSegue = QStringLiteral("canvasSize");

    explicit QLPImageSizeContainer(QLImageSizeDelegete* delegate, QObject* parent = nullptr);

    void showImageSize();
    void showCanvasSize();
    // The shown view, when it is that one.
    QLPImageSizeViewController* imageResizer() const;
    QLPCanvasSizeViewController* canvasResizer() const;
    QString shownSegue() const { return m_shown; }

private:
    QLPImageSizeViewController* m_image = nullptr;
    QLPCanvasSizeViewController* m_canvas = nullptr;
    QStackedLayout* m_stack = nullptr;
    QString m_shown;
};
