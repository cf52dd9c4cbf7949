#pragma once

#include "engine/geometry/CRect.h"

#include <QByteArray>

// The stored page format and print settings a drawing brings; either may be missing.
struct StoredPrintData {
    const QByteArray* fPageFormat = nullptr;
    const QByteArray* fPrintSettings = nullptr;
};

// A document's page format and print settings, kept as the flattened data they came from.
class PrintInfo {
public:
    PrintInfo(const QByteArray* pageFormat, const QByteArray* printSettings);
    virtual ~PrintInfo();

    // The printable area of the page in points (top, left, bottom, right); empty when the page
    // format gives none.
    virtual CRect GetAdjustedPageRect() const { return fAdjustedPageRect; }

    QByteArray fPageFormatData;
    QByteArray fPrintSettingsData;
    CRect fAdjustedPageRect;

    PrintInfo(const PrintInfo&) = delete;
    PrintInfo& operator=(const PrintInfo&) = delete;
};
