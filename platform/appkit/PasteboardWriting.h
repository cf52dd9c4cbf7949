#pragma once

#include <QStringList>
#include <QVariant>

class Pasteboard;

// An object that can put itself on a pasteboard: the types it offers, and for each its value
// (data as a QByteArray, text as a QString, or another property-list value).
class PasteboardWriting {
public:
    virtual ~PasteboardWriting();

    virtual QStringList writableTypesForPasteboard(Pasteboard* pasteboard) const = 0;
    virtual QVariant pasteboardPropertyListForType(const QString& type) const = 0;
};
