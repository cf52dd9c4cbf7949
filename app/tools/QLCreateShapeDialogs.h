#pragma once

#include "engine/dimensions/DimUnitDS.h"

#include <QObject>
#include <QString>

#include <memory>

// The create-shape dialogs as the creation tools see them. Each is made from the shared
// controller registry under its identifier (the dialogs layer registers the window
// controllers); none when nothing is registered. runModal answers 1 for OK, 0 for Cancel.

// Width and height of a rectangle, an ellipse or a regular polygon.
class QLCreateRectDialog : public QObject {
public:
    static inline const QString kIdentifier = QStringLiteral("QLPCreateRectWindowControllers");
    static std::unique_ptr<QLCreateRectDialog> make(const DimUnitDS& units);

    virtual void initWithDimUnitDS(const DimUnitDS& units) = 0;
    // Set before the window loads; empty when unset.
    virtual void setTitle(const QString& title) = 0;
    virtual QString title() const = 0;
    virtual int runModal() = 0;
    virtual float getWidth() const = 0;
    virtual float getHeight() const = 0;
};

// The radius or the diameter of a circle.
class QLCreateCircleDialog : public QObject {
public:
    static inline const QString kIdentifier = QStringLiteral("QLPCreateCircleWindowController");
    static std::unique_ptr<QLCreateCircleDialog> make(const DimUnitDS& units);

    virtual void initWithDimUnitDS(const DimUnitDS& units) = 0;
    virtual void setIsCircleRadius(bool radius) = 0;
    virtual bool isCircleRadius() const = 0;
    virtual int runModal() = 0;
    virtual float getValue() const = 0;
};

// Width, height and one corner radius of a rounded rectangle.
class QLCreateRoundedRectDialog : public QObject {
public:
    static inline const QString kIdentifier
        = QStringLiteral("QLPCreateRoundedRectangleWindowController");
    static std::unique_ptr<QLCreateRoundedRectDialog> make(const DimUnitDS& units);

    virtual void initWithDimUnitDS(const DimUnitDS& units) = 0;
    virtual int runModal() = 0;
    virtual float getWidth() const = 0;
    virtual float getHeight() const = 0;
    virtual float getRadius() const = 0;
};

// Width, height and the two corner radii of a rounded rectangle with elliptical corners.
class QLCreateEllipticalRoundedRectDialog : public QObject {
public:
    static inline const QString kIdentifier
        = QStringLiteral("QLPCreateRoundedRectangleEllipticalWindowController");
    static std::unique_ptr<QLCreateEllipticalRoundedRectDialog> make(const DimUnitDS& units);

    virtual void initWithDimUnitDS(const DimUnitDS& units) = 0;
    virtual int runModal() = 0;
    virtual float getWidth() const = 0;
    virtual float getHeight() const = 0;
    virtual float getXr() const = 0;
    virtual float getYr() const = 0;
};
