#pragma once

#include "app/view/QLCDocument.h"
#include "engine/dimensions/DimUnitDS.h"
#include "engine/geometry/CoordPoint.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>

class Layer;
class QWidget;
class StdFrame;

// The document dialogs as the document window runs them. The dialogs layer registers each
// under its identifier in the shared controller registry; without one the command does
// nothing.
class QLDocumentDialog : public QObject {
public:
    // The window shown as a sheet or run modally; none when it cannot be made.
    virtual QWidget* window() = 0;
};

// A dialog that works on the frame and applies its changes itself (document set-up, object
// info, the add-guide sheet), or answers what the window applies.
class QLFrameDialog : public QLDocumentDialog {
public:
    static inline const QString kDocConfigIdentifier
        = QStringLiteral("QLDocConfigWindowController");
    static inline const QString kEditObjectInfoIdentifier
        = QStringLiteral("QLEditObjectInfoWindowController");
    static inline const QString kAddGuideIdentifier = QStringLiteral("QLAddGuideWindowController");

    virtual void createWindowControllerWith(StdFrame* frame) = 0;

    // Made from the shared registry and given the frame.
    static std::unique_ptr<QLFrameDialog> make(const QString& identifier, StdFrame* frame);
};

// The rotation dialog's answer.
struct RotSettings {
    float angle = 0;
    int32_t about = 1; // 1 the centre, 2 the datum, 3 a reference point
    float pointV = 0;
    float pointH = 0;
};

class QLRotationDialog : public QLFrameDialog {
public:
    static inline const QString kIdentifier = QStringLiteral("QLRotationWindowController");
    virtual RotSettings getRotSetting() const = 0;
    // Whether the user chose the reference point, which the rotate-about-a-point tool asks
    // for; linked shapes also turn about one point, at once.
    virtual bool choseReferencePoint() const { return getRotSetting().about == 3; }
};

class QLDrawingSizeDialog : public QLDocumentDialog {
public:
    static inline const QString kIdentifier = QStringLiteral("QLDrawingSizeWindowController");
    virtual void initWith(int pagesAcross, int pagesDown, const QLPrintSettings& settings,
        const DocumentPrintInfo& printInfo)
        = 0;
    // Empty when the dialog left the field empty.
    virtual std::optional<int> pageWidth() const = 0;
    virtual std::optional<int> pageHeight() const = 0;
    virtual QLPrintSettings printSettings() const = 0;
    // The page set-up the dialog holds, which the document takes.
    virtual std::optional<DocumentPrintInfo> printInfo() const = 0;
};

struct InterfaceColorsAnswer {
    int colorUsageMask = 0;
    QColor backgroundColor;
    QColor gridPageBreaksColor;
    QColor guidesColor;
    QColor smartSnapColor;
};

class QLInterfaceColorsDialog : public QLDocumentDialog {
public:
    static inline const QString kIdentifier = QStringLiteral("QLInterfaceColorsWindowController");
    virtual void initWith(const InterfaceColorsAnswer& current) = 0;
    virtual InterfaceColorsAnswer answer() const = 0;
};

// Scales or moves the selection itself.
class QLExpandContractDialog : public QLDocumentDialog {
public:
    static inline const QString kIdentifier = QStringLiteral("QLExpandContractWindowController");
    virtual void initWith(CoordPoint selectionSize, const DimUnitDS& units, Layer* layer) = 0;
};

class QLMoveDialog : public QLDocumentDialog {
public:
    static inline const QString kIdentifier = QStringLiteral("QLMoveWindowController");
    virtual void initWith(CoordPoint datumPosition, const DimUnitDS& units, Layer* layer) = 0;
};

class QLCustomAngleSnapDialog : public QLDocumentDialog {
public:
    static inline const QString kIdentifier = QStringLiteral("QLCustomAngleSnapController");
    virtual void initWith(int16_t angleSnap, int16_t angleUnits, int16_t anglePlaces) = 0;
    virtual std::optional<int16_t> angleSnap() const = 0;
};

// Asks for the name of a user template; on OK the document saves its copy under it.
class QLSaveAsTemplateDialog : public QLDocumentDialog {
public:
    static inline const QString kIdentifier = QStringLiteral("QLSaveAsTemplateWindowController");
    // The folder the templates are saved in; empty when there is none.
    virtual void initWith(const QString& templateName, const QString& templatesFolder) = 0;
    virtual QString templateName() const = 0;
};

// The rotate tool's parameters ("angle", "fabout", "pointV", "pointH").
QVariantMap MakeRotateToolParameters(const RotSettings& settings);
