#include "engine/document/PrintInfo.h"

PrintInfo::PrintInfo(const QByteArray* pageFormat, const QByteArray* printSettings)
    : fPageFormatData(pageFormat ? *pageFormat : QByteArray())
    , fPrintSettingsData(printSettings ? *printSettings : QByteArray())
{
}

PrintInfo::~PrintInfo() = default;
