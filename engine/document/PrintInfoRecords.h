#pragma once

#include "engine/geometry/CRect.h"

#include <QByteArray>
#include <QPageLayout>
#include <QVariantMap>

class PrintInfo;

// A document's page format and print settings in their stored form: each an XML property list
// (the page layout; the printer settings), in a drawing file as a data record (chunks 1040 and
// 1048). Data this program did not write, or cannot read, gives the defaults.

// Portrait, 18-point margins, A4 where the locale measures in metric, else US Letter.
QPageLayout DefaultPageLayout();
QByteArray FlattenPageLayout(const QPageLayout& layout);
// False (layout unchanged) unless the data holds a valid page layout of this program.
bool UnflattenPageLayout(const QByteArray& data, QPageLayout* layout);

// One copy, collated.
QVariantMap DefaultPrintSettings();
// Empty when the settings hold a value no property list can store.
QByteArray FlattenPrintSettings(const QVariantMap& settings);
// False (settings unchanged) unless the data holds print settings of this program.
bool UnflattenPrintSettings(const QByteArray& data, QVariantMap* settings);

// The printable area in points with its origin at the area's top left: {0, 0, height,
// width}, each truncated toward zero.
CRect AdjustedPageRect(const QPageLayout& layout);

// Puts the print information in order after its construction: stored data that cannot be read
// is replaced by the defaults' and the adjusted page rectangle is computed.
void SetUpPrintInfo(PrintInfo& info);
// The page layout and the settings the print information holds (the defaults for data that
// cannot be read).
QPageLayout GetPageLayout(const PrintInfo& info);
QVariantMap GetPrintSettings(const PrintInfo& info);
// The copy-back after page set-up or printing; the page rectangle follows the layout.
void SetPageLayout(PrintInfo& info, const QPageLayout& layout);
void SetPrintSettings(PrintInfo& info, const QVariantMap& settings);
