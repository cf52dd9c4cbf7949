#pragma once

#include "platform/appkit/PasteboardWriting.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

class Pasteboard;
class PasteboardItem;
class QMimeData;

// Makes the data of an item's type when a reader first asks for it, by setting it on the item
// (`item.setData(…, type)`); what it does not set, the type does not have.
class PasteboardItemDataProvider {
public:
    virtual ~PasteboardItemDataProvider();
    virtual void provideDataForType(
        Pasteboard* pasteboard, PasteboardItem& item, const QString& type)
        = 0;
};

// One item of a pasteboard: a value per type, set at once or made on demand by a provider.
// Each type is asked of its provider once, and only when its value is read.
class PasteboardItem : public PasteboardWriting {
public:
    PasteboardItem();
    ~PasteboardItem() override;

    // The types, in the order they were first set or promised.
    QStringList types() const;
    bool hasType(const QString& type) const;
    QString availableTypeFromArray(const QStringList& types) const;

    bool setData(const QByteArray& data, const QString& type);
    bool setString(const QString& string, const QString& type);
    bool setPropertyList(const QVariant& propertyList, const QString& type);
    // Promises the types; the provider is asked for each on its first read.
    bool setDataProvider(
        std::shared_ptr<PasteboardItemDataProvider> provider, const QStringList& types);

    QByteArray dataForType(const QString& type);
    QString stringForType(const QString& type);
    QVariant propertyListForType(const QString& type);

    // The pasteboard the item was written to, if it is still there.
    Pasteboard* pasteboard() const;

    QStringList writableTypesForPasteboard(Pasteboard* pasteboard) const override;
    QVariant pasteboardPropertyListForType(const QString& type) const override;

    // An item whose values come, when read, from formats of a QMimeData written elsewhere
    // (type and MIME format, pairwise); they are gone once the QMimeData is.
    static std::shared_ptr<PasteboardItem> withForeignFormats(
        const QMimeData* mimeData, const QList<std::pair<QString, QString>>& typesAndFormats);

private:
    friend class Pasteboard;

    struct Entry {
        QString type;
        QVariant value;
        std::shared_ptr<PasteboardItemDataProvider> provider;
        QString foreignFormat;
        bool asked = false;
    };

    Entry* entry(const QString& type);
    const Entry* entry(const QString& type) const;
    Entry& entryForSetting(const QString& type);
    const QVariant& value(const QString& type);

    std::vector<Entry> entries_;
    std::weak_ptr<Pasteboard> pasteboard_;
    QPointer<QMimeData> foreign_;
};
