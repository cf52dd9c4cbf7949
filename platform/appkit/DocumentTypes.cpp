/*
 * Answers questions about document kinds from one constant table, which is turned into a list of
 * Qt strings on first use. The lookups scan that list in table order and return pointers into it,
 * or null, and the functions for identifiers, extensions and dialog filters build on them. Prefix
 * tests look at the text alone, so they also accept identifiers that are not in the table.
 */
#include "platform/appkit/DocumentTypes.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

enum class Prefix { maker, distributor };

// A row holds only literals, so the table can be constexpr. makeTypes() joins the prefix and the
// word with a dot to form the identifier.
struct TypeRow {
    QLatin1StringView name;
    Prefix prefix;
    const char* word;
    const char* extension;
    // Read by writableTypeNames() only; a kind that is not writable can still be opened.
    bool writable;
};

// The one table of document kinds.
constexpr TypeRow kTypeRows[] = {
    {DocumentTypes::quillonDocument, Prefix::maker, "ql70", "ql70", true},
    {DocumentTypes::quillonTemplate, Prefix::maker, "qp70", "qp70", true},
    {DocumentTypes::quillon6Document, Prefix::maker, "ql60", "ql60", false},
    {DocumentTypes::quillon6Template, Prefix::maker, "qp60", "qp60", false},
    {DocumentTypes::lintelDocument, Prefix::distributor, "ql70", "ql70", true},
    {DocumentTypes::lintelTemplate, Prefix::distributor, "qp70", "qp70", true},
    {DocumentTypes::penwickDocument, Prefix::maker, "pwk", "pwk", false},
};

QList<DocumentType> makeTypes()
{
    QList<DocumentType> types;
    for (const TypeRow& row : kTypeRows) {
        const QLatin1StringView prefix = row.prefix == Prefix::maker
            ? DocumentTypes::makerPrefix
            : DocumentTypes::distributorPrefix;
        const QString word = QString::fromLatin1(row.word);
        types.append({QString(row.name), QString(prefix) + QLatin1Char('.') + word, word,
            QString::fromLatin1(row.extension), row.writable});
    }
    return types;
}

const QList<DocumentType>& documentTypes()
{
    // Built once and not changed afterwards, which keeps the pointers handed out by the lookups
    // valid.
    static const QList<DocumentType> types = makeTypes();
    return types;
}

bool hasPrefix(const QString& identifier, QLatin1StringView prefix)
{
    // Something must follow the dot, and the size test also keeps at() in range. For the prefix
    // "a.b", "a.b.c" passes (5 > 4, dot at index 3), "a.b." is too short, and "a.bc.d" has a "c"
    // where the dot belongs.
    return identifier.size() > prefix.size() + 1 && identifier.startsWith(prefix)
        && identifier.at(prefix.size()) == QLatin1Char('.');
}

} // namespace

const QList<DocumentType>& DocumentTypes::all()
{
    return documentTypes();
}

const DocumentType* DocumentTypes::typeNamed(const QString& name)
{
    // Names must match exactly, including case.
    for (const DocumentType& type : documentTypes()) {
        if (type.name == name)
            return &type;
    }
    return nullptr;
}

const DocumentType* DocumentTypes::typeWithIdentifier(const QString& identifier)
{
    for (const DocumentType& type : documentTypes()) {
        if (type.identifier == identifier)
            return &type;
    }
    return nullptr;
}

const DocumentType* DocumentTypes::typeForExtension(const QString& extension)
{
    if (extension.isEmpty())
        return nullptr;
    // Two rows share "ql70" and two share "qp70". The maker's rows come first, so an extension
    // does not lead to the distributor's kinds.
    for (const DocumentType& type : documentTypes()) {
        if (extension.compare(type.extension, Qt::CaseInsensitive) == 0)
            return &type;
    }
    return nullptr;
}

QString DocumentTypes::typeIdentifierForURL(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    // Only the part after the last dot counts: "plan.v2.QL70" is looked up as "QL70" and matches
    // "ql70". The file itself is not opened.
    const DocumentType* type = typeForExtension(QFileInfo(url.toLocalFile()).suffix());
    return type ? type->identifier : QString();
}

QString DocumentTypes::typeWord(const QString& identifier)
{
    // Everything after the prefix and its dot is returned, further dots included, whether or not
    // the table knows the word.
    if (hasPrefix(identifier, makerPrefix))
        return identifier.mid(makerPrefix.size() + 1);
    if (hasPrefix(identifier, distributorPrefix))
        return identifier.mid(distributorPrefix.size() + 1);
    return {};
}

bool DocumentTypes::hasMakerPrefix(const QString& identifier)
{
    return hasPrefix(identifier, makerPrefix);
}

bool DocumentTypes::hasDistributorPrefix(const QString& identifier)
{
    return hasPrefix(identifier, distributorPrefix);
}

QString DocumentTypes::defaultTypeName()
{
    return quillonDocument;
}

QStringList DocumentTypes::writableTypeNames()
{
    QStringList names;
    for (const DocumentType& type : documentTypes()) {
        if (type.writable)
            names.append(type.name);
    }
    return names;
}

QStringList DocumentTypes::readableTypeNames()
{
    QStringList names;
    // Each row of the table counts as readable, so adding a row makes its kind openable.
    for (const DocumentType& type : documentTypes())
        names.append(type.name);
    return names;
}

QString DocumentTypes::fileNameExtension(const QString& typeName)
{
    // The extension comes without a dot, and an unknown name gives an empty string.
    const DocumentType* type = typeNamed(typeName);
    return type ? type->extension : QString();
}

QString DocumentTypes::fileDialogFilter(const QString& typeName)
{
    const DocumentType* type = typeNamed(typeName);
    if (!type)
        return {};
    // Both values go into one arg() call, so a "%2" inside a translated name would not be
    // replaced.
    return QStringLiteral("%1 (*.%2)")
        .arg(QCoreApplication::translate("DocumentTypes", type->name.toUtf8().constData()),
            type->extension);
}

QString DocumentTypes::openableFilesFilter()
{
    QStringList patterns;
    for (const DocumentType& type : documentTypes()) {
        const QString pattern = QStringLiteral("*.") + type.extension;
        // Extensions repeat across the two prefixes, so the seven rows give five patterns: *.ql70
        // *.qp70 *.ql60 *.qp60 *.pwk.
        if (!patterns.contains(pattern))
            patterns.append(pattern);
    }
    return QStringLiteral("%1 (%2)").arg(
        QCoreApplication::translate("DocumentTypes", "Quillon Documents"),
        patterns.join(QLatin1Char(' ')));
}
