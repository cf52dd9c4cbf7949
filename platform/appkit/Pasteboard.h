#pragma once

#include "platform/appkit/PasteboardItem.h"
#include "platform/appkit/PasteboardReading.h"
#include "platform/appkit/PasteboardWriting.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class DraggingSource;
class QMimeData;

// A pasteboard: an ordered list of items, each offering its values under several types. The
// general pasteboard is the system clipboard (QClipboard); other pasteboards are named and live
// in the program (the drag pasteboard among them). Main thread only.
class Pasteboard : public std::enable_shared_from_this<Pasteboard> {
    struct Private { };

public:
    Pasteboard(Private, QString name, bool clipboard);
    ~Pasteboard();

    static QString generalName();
    static QString dragName();

    static std::shared_ptr<Pasteboard> general();
    // The pasteboard of that name, made on first use; the general name gives the general one.
    static std::shared_ptr<Pasteboard> withName(const QString& name);
    // A pasteboard of its own, not named, holding what a QMimeData carries (a drop): the items
    // themselves when it was made by a pasteboard of this program, else items read from it.
    static std::shared_ptr<Pasteboard> withMimeData(const QMimeData* mimeData);

    // A new pasteboard of its own, which no name finds.
    static std::shared_ptr<Pasteboard> withUniqueName();

    // Forgets a named pasteboard, so that the name next gives a new, empty one.
    void releaseGlobally();

    QString name() const;
    // Grows whenever the pasteboard's owner changes: on clearing, and on the clipboard when
    // another program writes to it.
    int changeCount();

    // Empties the pasteboard; answers the new change count.
    int clearContents();
    // Adds one item per object: an item written as it is, any other writer as a new item with
    // its values taken now. False when nothing could be written.
    bool writeObjects(const std::vector<std::shared_ptr<PasteboardWriting>>& objects);

    // One object per item, of the first class (in the given order) that reads one of the
    // item's types and accepts its value.
    std::vector<std::shared_ptr<PasteboardReading>> readObjectsForClasses(
        const std::vector<PasteboardReadingClass>& classes);
    bool canReadObjectForClasses(const std::vector<PasteboardReadingClass>& classes);
    bool canReadItemWithDataConformingToTypes(const QStringList& types);

    std::vector<std::shared_ptr<PasteboardItem>> pasteboardItems();
    QStringList types();
    QString availableTypeFromArray(const QStringList& types);

    // The value of a type in the first item that has it. The file-name list type answers the
    // paths of all the file locations on the pasteboard.
    QByteArray dataForType(const QString& type);
    QString stringForType(const QString& type);
    QVariant propertyListForType(const QString& type);

    // Sets a value on the first item (made when there is none).
    bool setData(const QByteArray& data, const QString& type);
    bool setString(const QString& string, const QString& type);
    bool setPropertyList(const QVariant& propertyList, const QString& type);

    // A new QMimeData over the current items (their values are made when read), for the
    // clipboard or a drag; the caller owns it.
    QMimeData* createMimeData(DraggingSource* source = nullptr);

private:
    void refreshFromClipboard();
    void publish();
    PasteboardItem& firstItemForSetting();
    void adopt(const std::shared_ptr<PasteboardItem>& item);

    QString name_;
    bool clipboard_;
    bool clipboardChanged_ = false;
    std::vector<std::shared_ptr<PasteboardItem>> items_;
    int changeCount_ = 0;
    QPointer<const QMimeData> imported_;
};
