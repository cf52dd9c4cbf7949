#pragma once

class PrintInfo;
class QPrinter;

// The document's print information and the printer of a page set-up or print job.

// Gives the printer the document's page layout, then its print settings (copies, collation,
// colour, duplex, printer name when that printer exists).
void CopyPrintInfoToPrinter(const PrintInfo& info, QPrinter& printer);
// Takes the printer's page layout and settings back into the document's print information;
// settings the printer does not know are kept.
void CopyPrinterToPrintInfo(const QPrinter& printer, PrintInfo& info);
