#pragma once

#include <QString>
#include <QStringList>

// The table of installed fonts drawn in place of font names that drawings carry.
//
// Names are kept as they were read; only drawing and measuring use the substitute: "Lucida
// Grande" and the common sans-serif names draw as DejaVu Sans or Liberation Sans, the serif
// names as Liberation Serif, the monospaced ones as Liberation Mono (the first of the
// candidates that is installed). An installed family draws as itself; any other name draws
// as the application font.
class FontAliases {
public:
    // The installed family drawn for family (case-insensitive lookup).
    static QString DrawnFamily(const QString& family);
    // Whether a family is installed or has an installed alias: such names are available and
    // are never replaced when read.
    static bool IsAvailable(const QString& family);
    // Whether the alias table lists the name.
    static bool IsAliased(const QString& family);
    // The names the table lists, in table order.
    static QStringList AliasedFamilies();
    // Installed families, sorted, with the aliased names added.
    static QStringList AvailableFamilies();
};
