/*
 * Flattens the page layout or the print settings of a PrintInfo to bytes and writes them to a
 * stream as one data record, with the class's members forwarding to the free functions.
 */
#include "engine/fileio/PrintInfoStream.h"

#include "engine/document/PrintInfo.h"
#include "engine/document/PrintInfoRecords.h"
#include "engine/fileio/DocumentRecords.h"

#include <QByteArray>

void WritePageFormat(LStream& stream, const PrintInfo& info)
{
    const QByteArray data = FlattenPageLayout(GetPageLayout(info));
    WriteCFDataToStream(&stream, &data);
}

void WritePrintSettings(LStream& stream, const PrintInfo& info)
{
    const QByteArray data = FlattenPrintSettings(GetPrintSettings(info));
    WriteCFDataToStream(&stream, &data);
}

// The leading :: in the body is needed: without it the name would find this member, which hides
// the free function.
void PrintInfo::WritePageFormat(LStream& stream) const
{
    ::WritePageFormat(stream, *this);
}

void PrintInfo::WritePrintSettings(LStream& stream) const
{
    ::WritePrintSettings(stream, *this);
}
