#pragma once

#include "platform/appkit/PasteboardWriting.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <utility>
#include <vector>

class DraggingSource;
class QMimeData;

// Builders of what a drag carries, as QMimeData (the caller owns it).
namespace DragPayload {

// A drag from this program: the objects as pasteboard items, with their source.
std::unique_ptr<QMimeData> withObjects(
    const std::vector<std::shared_ptr<PasteboardWriting>>& objects,
    DraggingSource* source = nullptr);

// A drag of files from the file manager.
std::unique_ptr<QMimeData> withFileURLs(const QList<QUrl>& urls);

// A drag from another program: values by pasteboard type, under their MIME names.
std::unique_ptr<QMimeData> withForeignData(const QList<std::pair<QString, QByteArray>>& values);

} // namespace DragPayload
