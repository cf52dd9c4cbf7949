#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// One kind of document file: its name (the type name documents and readers exchange), its
// reverse-domain type identifier and its file name extension.
struct DocumentType {
    QString name;
    QString identifier;
    QString word; // the identifier's last component
    QString extension;
    bool writable; // the program saves documents of this kind
};

// The document kinds the program opens and saves, held in one table.
class DocumentTypes {
public:
    static constexpr QLatin1StringView makerPrefix {"com.harbrook.quillon"};
    static constexpr QLatin1StringView distributorPrefix {"com.lintel.quillon"};

    static constexpr QLatin1StringView quillonDocument {"Quillon Document"};
    static constexpr QLatin1StringView quillonTemplate {"Quillon Template"};
    static constexpr QLatin1StringView quillon6Document {"Quillon 6 Document"};
    static constexpr QLatin1StringView quillon6Template {"Quillon 6 Template"};
    static constexpr QLatin1StringView lintelDocument {"Lintel Document"};
    static constexpr QLatin1StringView lintelTemplate {"Lintel Template"};
    static constexpr QLatin1StringView penwickDocument {"Penwick Document"};

    // Every kind, in the table's order (the order of preference where extensions repeat).
    static const QList<DocumentType>& all();

    static const DocumentType* typeNamed(const QString& name);
    static const DocumentType* typeWithIdentifier(const QString& identifier);
    // The first kind with that extension (compared without regard to case), or none.
    static const DocumentType* typeForExtension(const QString& extension);

    // The type identifier of the file at a location, told by its extension; empty when the
    // file is of no kind of ours.
    static QString typeIdentifierForURL(const QUrl& url);

    // The word after the maker's or the distributor's prefix ("ql70"); empty for an
    // identifier under neither prefix.
    static QString typeWord(const QString& identifier);
    static bool hasMakerPrefix(const QString& identifier);
    static bool hasDistributorPrefix(const QString& identifier);

    static QString defaultTypeName(); // the kind new documents take
    static QStringList writableTypeNames();
    static QStringList readableTypeNames();
    static QString fileNameExtension(const QString& typeName);

    // A file dialog filter for one kind ("Quillon Document (*.ql70)"), and one for every
    // kind that can be opened.
    static QString fileDialogFilter(const QString& typeName);
    static QString openableFilesFilter();
};
