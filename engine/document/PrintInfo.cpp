/*
 * Keeps flattened copies and decodes them on each getter call through the record functions.
 */
#include "engine/document/PrintInfo.h"

#include "engine/document/PrintInfoRecords.h"

PrintInfo::PrintInfo(const QByteArray* pageFormat, const QByteArray* printSettings)
    : fPageFormatData(pageFormat ? *pageFormat : QByteArray())
    , fPrintSettingsData(printSettings ? *printSettings : QByteArray())
{
    SetUpPrintInfo(*this);
}

PrintInfo::~PrintInfo() = default;

QPageLayout PrintInfo::GetPageFormat() const
{
    return GetPageLayout(*this);
}

QVariantMap PrintInfo::GetPrintSettings() const
{
    // Without the ::, lookup would stop at this member, which takes no argument.
    return ::GetPrintSettings(*this);
}
