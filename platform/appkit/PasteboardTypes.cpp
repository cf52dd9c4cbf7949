/*
 * Names the pasteboard types and translates them to and from MIME names with two tables. The way
 * out uses the main table alone; the way in tries the main table, then the extra names. A name
 * found in neither passes through unchanged.
 */
#include "platform/appkit/PasteboardTypes.h"

#include "platform/appkit/DocumentTypes.h"

#include <QLatin1StringView>

namespace {

// Puts a private type under the maker's prefix, so the word "qll70" becomes the prefix, a dot and
// "qll70".
QString makerType(const char* word)
{
    return QString(DocumentTypes::makerPrefix) + QLatin1Char('.') + QLatin1StringView(word);
}

struct MimeRow {
    QString type;
    // A view, not a copy: the text must outlive the table, which the string literals in the rows
    // do.
    QLatin1StringView mime;
};

// Type to MIME name, one row each; a type may also arrive under the extra names below.
const QList<MimeRow>& mimeRows()
{
    // Built on the first call, not at program start, so the rows can safely call functions that
    // depend on other static data. Each type has one row here, which fixes the name it goes out
    // under.
    static const QList<MimeRow> rows = {
        {PasteboardTypes::string(), QLatin1StringView("text/plain")},
        {PasteboardTypes::html(), QLatin1StringView("text/html")},
        {PasteboardTypes::rtf(), QLatin1StringView("text/rtf")},
        {PasteboardTypes::png(), QLatin1StringView("image/png")},
        {PasteboardTypes::tiff(), QLatin1StringView("image/tiff")},
        {PasteboardTypes::jpeg(), QLatin1StringView("image/jpeg")},
        {PasteboardTypes::gif(), QLatin1StringView("image/gif")},
        {PasteboardTypes::bmp(), QLatin1StringView("image/bmp")},
        {PasteboardTypes::pict(), QLatin1StringView("image/x-pict")},
        {PasteboardTypes::fileURL(), QLatin1StringView("text/uri-list")},
        {PasteboardTypes::shapes(), QLatin1StringView("application/x-quillon-shapes")},
        {PasteboardTypes::libraryItem(), QLatin1StringView("application/x-quillon-library-item")},
        {PasteboardTypes::legacyLibraryItem(),
            QLatin1StringView("application/x-quillon-library-item-6")},
    };
    return rows;
}

const QList<MimeRow>& extraMimeRows()
{
    // Read only on the way in: image/jpg arrives as the JPEG type, which goes out again as
    // image/jpeg. Names are compared whole, parameters included, so the charset form of text/plain
    // needs a row of its own.
    static const QList<MimeRow> rows = {
        {PasteboardTypes::string(), QLatin1StringView("text/plain;charset=utf-8")},
        {PasteboardTypes::string(), QLatin1StringView("UTF8_STRING")},
        {PasteboardTypes::rtf(), QLatin1StringView("application/rtf")},
        {PasteboardTypes::rtf(), QLatin1StringView("text/richtext")},
        {PasteboardTypes::jpeg(), QLatin1StringView("image/jpg")},
    };
    return rows;
}

} // namespace

QString PasteboardTypes::string()
{
    return QStringLiteral("public.utf8-plain-text");
}

QString PasteboardTypes::html()
{
    return QStringLiteral("public.html");
}

QString PasteboardTypes::rtf()
{
    return QStringLiteral("public.rtf");
}

QString PasteboardTypes::png()
{
    return QStringLiteral("public.png");
}

QString PasteboardTypes::tiff()
{
    return QStringLiteral("public.tiff");
}

QString PasteboardTypes::jpeg()
{
    return QStringLiteral("public.jpeg");
}

QString PasteboardTypes::gif()
{
    return QStringLiteral("com.compuserve.gif");
}

QString PasteboardTypes::bmp()
{
    return QStringLiteral("com.microsoft.bmp");
}

QString PasteboardTypes::pict()
{
    return QStringLiteral("com.apple.pict");
}

QString PasteboardTypes::fileURL()
{
    return QStringLiteral("public.file-url");
}

QString PasteboardTypes::filenames()
{
    // The older AppKit name, not a reverse-domain identifier like the others. It has no row in the
    // tables, so mimeTypeForType returns it as it is.
    return QStringLiteral("NSFilenamesPboardType");
}

QString PasteboardTypes::shapes()
{
    return makerType("ql7shapesData");
}

QString PasteboardTypes::libraryItem()
{
    return makerType("qll70");
}

QString PasteboardTypes::legacyLibraryItem()
{
    return makerType("qll60");
}

QString PasteboardTypes::mimeTypeForType(const QString& type)
{
    for (const MimeRow& row : mimeRows()) {
        // Types are compared exactly, case included, while MIME names below are not.
        if (row.type == type)
            return row.mime;
    }
    return type;
}

QString PasteboardTypes::typeForMimeType(const QString& mimeType)
{
    for (const MimeRow& row : mimeRows()) {
        // MIME names ignore case, so IMAGE/PNG finds the PNG row.
        if (mimeType.compare(row.mime, Qt::CaseInsensitive) == 0)
            return row.type;
    }
    for (const MimeRow& row : extraMimeRows()) {
        if (mimeType.compare(row.mime, Qt::CaseInsensitive) == 0)
            return row.type;
    }
    // Pairs with the fallback of mimeTypeForType: an unknown type listed under its own name comes
    // back as that same type, so it can still be found on the items.
    return mimeType;
}

bool PasteboardTypes::isImageType(const QString& type)
{
    // The same five types that PasteboardImage lists as readable; a type added to only one of the
    // two places would be either refused or not tried. PICT has a MIME row but does not count as
    // an image here.
    return type == png() || type == tiff() || type == jpeg() || type == gif() || type == bmp();
}
