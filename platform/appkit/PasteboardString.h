/*
 * Declares a QString holder that can be both read from a pasteboard and written to one.
 */
#pragma once

#include "platform/appkit/PasteboardReading.h"
#include "platform/appkit/PasteboardWriting.h"

#include <QString>

// Plain text on a pasteboard.
class PasteboardString : public PasteboardReading, public PasteboardWriting {
public:
    // Needed by PasteboardReadingClass::of, which makes an empty object first and then calls
    // initWithPasteboardPropertyList on it.
    PasteboardString() = default;
    explicit PasteboardString(QString string);

    const QString& string() const { return string_; }

    static PasteboardReadingClass readingClass();
    static QStringList readableTypesForPasteboard(Pasteboard* pasteboard);
    // Found by a requires check in PasteboardReadingClass::of; if the signature stopped matching,
    // the code would still compile and the value would be requested as data.
    static PasteboardReadingOptions readingOptionsForType(
        const QString& type, Pasteboard* pasteboard);
    bool initWithPasteboardPropertyList(const QVariant& propertyList, const QString& ofType);

    QStringList writableTypesForPasteboard(Pasteboard* pasteboard) const override;
    QVariant pasteboardPropertyListForType(const QString& type) const override;

private:
    QString string_;
};
