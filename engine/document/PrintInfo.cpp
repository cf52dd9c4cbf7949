#include "engine/document/PrintInfo.h"

#include "engine/fileio/PrintInfoRecords.h"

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
    return ::GetPrintSettings(*this);
}

void PrintInfo::WritePageFormat(LStream& stream) const
{
    ::WritePageFormat(stream, *this);
}

void PrintInfo::WritePrintSettings(LStream& stream) const
{
    ::WritePrintSettings(stream, *this);
}
