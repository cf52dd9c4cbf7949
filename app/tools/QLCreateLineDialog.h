#pragma once

#include "engine/dimensions/DimUnitDS.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

// The create-line dialog as the line tool sees it: asks for a length and an angle. The dialogs
// layer registers its window controller under kIdentifier.
class QLCreateLineDialog : public QObject {
public:
    static inline const QString kIdentifier = QStringLiteral("QLPCreateLineWindowController");

    // A new dialog from the shared controller registry set up with the units; none when no
    // dialog is registered.
    static std::unique_ptr<QLCreateLineDialog> make(
        const DimUnitDS& units, int16_t angleUnit, int16_t anglePlaces);

    virtual void initWithDimUnitDS(const DimUnitDS& units, int16_t angleUnit, int16_t anglePlaces) = 0;
    // 1 for OK, 0 for Cancel.
    virtual int runModal() = 0;
    // The length in model units and the angle in degrees.
    virtual float getLength() const = 0;
    virtual float getAngle() const = 0;
};
