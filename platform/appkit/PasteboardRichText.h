#pragma once

#include "platform/appkit/PasteboardReading.h"
#include "platform/appkit/PasteboardWriting.h"

#include <QByteArray>
#include <QString>

// Styled text on a pasteboard, as the bytes of one of its forms (RTF, HTML or plain text);
// the text layer turns them into an attributed string. Written, it offers its form and, when
// given, the plain text beside it.
class PasteboardRichText : public PasteboardReading, public PasteboardWriting {
public:
    PasteboardRichText() = default;
    PasteboardRichText(QByteArray data, QString type, QString plainText = {});

    const QByteArray& data() const { return data_; }
    const QString& type() const { return type_; } // the pasteboard type of data()
    const QString& plainText() const { return plainText_; }

    static PasteboardReadingClass readingClass();
    static QStringList readableTypesForPasteboard(Pasteboard* pasteboard);
    bool initWithPasteboardPropertyList(const QVariant& propertyList, const QString& ofType);

    QStringList writableTypesForPasteboard(Pasteboard* pasteboard) const override;
    QVariant pasteboardPropertyListForType(const QString& type) const override;

private:
    QByteArray data_;
    QString type_;
    QString plainText_;
};
