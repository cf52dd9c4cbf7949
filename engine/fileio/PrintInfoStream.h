#pragma once

class LStream;
class PrintInfo;

// The flattened page format or print settings as a data record; nothing flattened writes 0.
void WritePageFormat(LStream& stream, const PrintInfo& info);
void WritePrintSettings(LStream& stream, const PrintInfo& info);
