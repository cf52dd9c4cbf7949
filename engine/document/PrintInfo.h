#pragma once

#include "engine/geometry/CRect.h"

#include <QByteArray>
#include <QPageLayout>
#include <QVariantMap>

class LStream;

// The stored page format and print settings a drawing brings; either may be missing.
struct StoredPrintData {
    const QByteArray* fPageFormat = nullptr;
    const QByteArray* fPrintSettings = nullptr;
};

// A document's page format and print settings, kept as the flattened data they came from.
class PrintInfo {
public:
    // Data that is missing or cannot be read is replaced by the defaults'.
    PrintInfo(const QByteArray* pageFormat, const QByteArray* printSettings);
    virtual ~PrintInfo();

    QPageLayout GetPageFormat() const;
    QVariantMap GetPrintSettings() const;
    // The printable area of the page in points (top, left, bottom, right).
    virtual CRect GetAdjustedPageRect() const { return fAdjustedPageRect; }
    // Each as a data record of the drawing file (written by engine/fileio/PrintInfoStream).
    void WritePageFormat(LStream& stream) const;
    void WritePrintSettings(LStream& stream) const;

    QByteArray fPageFormatData;
    QByteArray fPrintSettingsData;
    CRect fAdjustedPageRect;

    PrintInfo(const PrintInfo&) = delete;
    PrintInfo& operator=(const PrintInfo&) = delete;
};
