/*
 * Declares a holder for one URL that can be read from a pasteboard and written to one. The static
 * methods answer questions about reading before any object exists; the overrides describe what an
 * existing object can write.
 */
#pragma once

#include "platform/appkit/PasteboardReading.h"
#include "platform/appkit/PasteboardWriting.h"

#include <QUrl>

// A file location on a pasteboard.
class PasteboardURL : public PasteboardReading, public PasteboardWriting {
public:
    // Leaves url_ empty, so nothing is offered for writing until a property list has been read in.
    PasteboardURL() = default;
    explicit PasteboardURL(QUrl url);

    const QUrl& url() const { return url_; }

    static PasteboardReadingClass readingClass();
    static QStringList readableTypesForPasteboard(Pasteboard* pasteboard);
    static PasteboardReadingOptions readingOptionsForType(
        const QString& type, Pasteboard* pasteboard);
    bool initWithPasteboardPropertyList(const QVariant& propertyList, const QString& ofType);

    QStringList writableTypesForPasteboard(Pasteboard* pasteboard) const override;
    QVariant pasteboardPropertyListForType(const QString& type) const override;

private:
    QUrl url_;
};
