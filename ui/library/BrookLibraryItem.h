#pragma once

#include "platform/appkit/PasteboardReading.h"
#include "platform/appkit/PasteboardWriting.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class BrookLibrary;

// One library item: its identifier, name and thumbnail, kept in a folder of its library; also
// the pasteboard reader and writer of the library-item types.
class BrookLibraryItem : public PasteboardReading, public PasteboardWriting {
public:
    // A new identifier is made when none is given.
    explicit BrookLibraryItem(
        const std::shared_ptr<BrookLibrary>& owner = nullptr, QString uuid = {});
    ~BrookLibraryItem() override;

    const QString& uuid() const { return fUuid; }
    std::shared_ptr<BrookLibrary> owner() const { return fOwner.lock(); }
    void setOwner(const std::shared_ptr<BrookLibrary>& owner) { fOwner = owner; }

    // Read from the name file on first use; empty when it cannot be read or is a link.
    const QString& name() const;
    // Changes the name and its file only when the owner is mutable.
    void setName(const QString& name);

    // The first of the tiff, jpg and png thumbnails, else the item's image; remembered.
    const std::optional<QString>& pathToExistingThumbnail() const;

    const std::optional<QVariantMap>& infoCache() const { return fInfoCache; }
    // Writes the pasteboard dictionary into the item's folder; false when a file could not
    // be written.
    bool saveInfoCache();

    // The item's folder; empty without an owner.
    QString folderPath() const;

    static QStringList readableTypesForPasteboard(Pasteboard* pasteboard);
    static PasteboardReadingOptions readingOptionsForType(const QString& type, Pasteboard*);
    static std::shared_ptr<BrookLibraryItem> fromPasteboardPropertyList(
        const QVariant& value, const QString& type);
    static PasteboardReadingClass readingClass();
    // The first item a pasteboard carries as a library item; null when it carries none.
    static std::shared_ptr<BrookLibraryItem> readFromPasteboard(Pasteboard& pasteboard);

    QStringList writableTypesForPasteboard(Pasteboard* pasteboard) const override;
    QVariant pasteboardPropertyListForType(const QString& type) const override;

    static QString dataFileName() { return QStringLiteral("BrookLibraryItem.qll70"); }
    static QString nameFileName() { return QStringLiteral("BrookLibraryItem_Name.txt"); }
    static QString thumbnailBaseName() { return QStringLiteral("BrookLibraryItem_Thumbnail"); }
    static QString imageFileName() { return QStringLiteral("BrookLibraryItem_Image"); }
    static QString legacyPictureFileName() { return QStringLiteral("BrookLibraryItem_PICT.PICT"); }

private:
    QString filePath(const QString& fileName) const;

    QString fUuid;
    std::weak_ptr<BrookLibrary> fOwner;
    std::optional<QVariantMap> fInfoCache;
    mutable std::optional<std::optional<QString>> fPathToExistingThumbnail;
    mutable std::optional<QString> fName;
};

// Decodes a name file: UTF-8, then an encoding told by a byte-order mark, then Mac OS Roman.
QString DecodeLibraryItemName(const QByteArray& bytes);
