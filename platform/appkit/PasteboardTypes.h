#pragma once

#include <QString>

// Pasteboard types are type identifiers; on their way through QMimeData (clipboard, drag and
// drop) each travels under a MIME name. The program's private types have MIME names of our own.
class PasteboardTypes {
public:
    static QString string(); // plain text in UTF-8
    static QString html();
    static QString rtf();
    static QString png();
    static QString tiff();
    static QString jpeg();
    static QString gif();
    static QString bmp();
    static QString pict();
    static QString fileURL();
    // The list of file paths that every pasteboard holding file locations also answers.
    static QString filenames();

    static QString shapes(); // encoded shapes of one layer's selection
    static QString libraryItem(); // a library item
    static QString legacyLibraryItem(); // a library item of version 6

    // The MIME name a type travels under; a type we do not know travels under its own name.
    static QString mimeTypeForType(const QString& type);
    // The type a MIME name carries; the name itself when it is none of ours.
    static QString typeForMimeType(const QString& mimeType);

    static bool isImageType(const QString& type);
};
