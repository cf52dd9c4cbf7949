/*
 * Maps family names to installed families. The tables are made from the font database on first use
 * and then only read: one finds installed families, the other the first installed substitute of
 * each listed name. Lookups go through Key, so spelling variants of a name meet in one entry.
 */
#include "platform/text/FontAliases.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QSet>

namespace {

// Lower case without spaces or hyphens, so that "LucidaGrande" finds "Lucida Grande".
QString Key(const QString& family)
{
    QString key;
    key.reserve(family.size());
    for (QChar c : family) {
        if (c != u' ' && c != u'-' && c != u'_')
            key.append(c.toLower());
    }
    return key;
}

// The candidates are in order of preference and end with a null pointer, which stops the loop in
// GetTables; a new list needs it too.
struct Alias {
    const char* name;
    const char* const* candidates;
};

const char* const kGrande[] = {"DejaVu Sans", "Liberation Sans", nullptr};
const char* const kSans[] = {"Liberation Sans", "DejaVu Sans", nullptr};
const char* const kSerif[] = {"Liberation Serif", "DejaVu Serif", nullptr};
const char* const kMono[] = {"Liberation Mono", "DejaVu Sans Mono", nullptr};

const Alias kAliases[] = {
    {"Lucida Grande", kGrande},
    {"Helvetica", kSans},
    {"Helvetica Neue", kSans},
    {"Arial", kSans},
    {"Geneva", kSans},
    {"Verdana", kSans},
    {"Tahoma", kSans},
    {"Trebuchet MS", kSans},
    {"Segoe UI", kSans},
    {"Avenir", kSans},
    {"Avenir Next", kSans},
    {"Gill Sans", kSans},
    {"Futura", kSans},
    {"Optima", kSans},
    {"San Francisco", kSans},
    {"SF Pro Text", kSans},
    {"System Font", kSans},
    {"Times", kSerif},
    {"Times New Roman", kSerif},
    {"Times Roman", kSerif},
    {"Georgia", kSerif},
    {"Palatino", kSerif},
    {"Book Antiqua", kSerif},
    {"New York", kSerif},
    {"Cambria", kSerif},
    {"Baskerville", kSerif},
    {"Garamond", kSerif},
    {"Courier", kMono},
    {"Courier New", kMono},
    {"Monaco", kMono},
    {"Menlo", kMono},
    {"Consolas", kMono},
    {"Andale Mono", kMono},
    {"Lucida Console", kMono},
    {"SF Mono", kMono},
};

struct Tables {
    // Installed families by key.
    QHash<QString, QString> installed;
    // Aliased names by key: the installed substitute.
    QHash<QString, QString> aliases;
    // Holds the listed names even when none of their candidates is installed; aliases has no entry
    // for those.
    QStringList aliasNames;
    QStringList families;
};

// Built once, so fonts that should be found must be in the font database before the first call.
const Tables& GetTables()
{
    static const Tables tables = [] {
        Tables t;
        t.families = QFontDatabase::families();
        for (const QString& f : t.families)
            t.installed.insert(Key(f), f);
        for (const Alias& a : kAliases) {
            const QString name = QString::fromLatin1(a.name);
            t.aliasNames.push_back(name);
            // The first installed candidate wins. With only DejaVu Sans installed, "Arial" passes
            // over Liberation Sans and maps to DejaVu Sans.
            for (const char* const* c = a.candidates; *c; ++c) {
                auto it = t.installed.constFind(Key(QString::fromLatin1(*c)));
                if (it != t.installed.constEnd()) {
                    t.aliases.insert(Key(name), *it);
                    break;
                }
            }
        }
        return t;
    }();
    return tables;
}

} // namespace

// Installed families are looked up before aliases, so a real Arial is never replaced by its
// substitute. The application font is read at each call and is not kept in the tables.
QString FontAliases::DrawnFamily(const QString& family)
{
    const Tables& t = GetTables();
    const QString key = Key(family);
    auto installed = t.installed.constFind(key);
    if (installed != t.installed.constEnd())
        return *installed;
    auto alias = t.aliases.constFind(key);
    if (alias != t.aliases.constEnd())
        return *alias;
    return QGuiApplication::font().family();
}

bool FontAliases::IsAvailable(const QString& family)
{
    if (family.isEmpty())
        return false;
    const Tables& t = GetTables();
    const QString key = Key(family);
    return t.installed.contains(key) || t.aliases.contains(key);
}

// Searches the fixed list, not the tables, so the answer does not depend on which fonts are
// installed.
bool FontAliases::IsAliased(const QString& family)
{
    const QString key = Key(family);
    for (const Alias& a : kAliases) {
        if (Key(QString::fromLatin1(a.name)) == key)
            return true;
    }
    return false;
}

QStringList FontAliases::AliasedFamilies()
{
    return GetTables().aliasNames;
}

QStringList FontAliases::AvailableFamilies()
{
    const Tables& t = GetTables();
    // A copy, since the shared tables must stay as they are.
    QStringList out = t.families;
    for (const QString& name : t.aliasNames) {
        // A listed name that is itself installed is already in the copy and would appear twice.
        if (t.aliases.contains(Key(name)) && !t.installed.contains(Key(name)))
            out.push_back(name);
    }
    out.sort(Qt::CaseInsensitive);
    return out;
}
