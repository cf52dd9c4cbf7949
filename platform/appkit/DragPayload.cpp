/*
 * Builds the mime data of a drag in three ways: from objects written to a pasteboard, from file
 * URLs, or from raw values.
 */
#include "platform/appkit/DragPayload.h"

#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardTypes.h"

#include <QMimeData>

namespace DragPayload {

std::unique_ptr<QMimeData> withObjects(
    const std::vector<std::shared_ptr<PasteboardWriting>>& objects, DraggingSource* source)
{
    // A pasteboard under its own name leaves the contents of the shared drag pasteboard alone.
    auto pasteboard = Pasteboard::withUniqueName();
    pasteboard->writeObjects(objects);
    return std::unique_ptr<QMimeData>(pasteboard->createMimeData(source));
}

std::unique_ptr<QMimeData> withFileURLs(const QList<QUrl>& urls)
{
    auto mimeData = std::make_unique<QMimeData>();
    mimeData->setUrls(urls);
    return mimeData;
}

std::unique_ptr<QMimeData> withForeignData(const QList<std::pair<QString, QByteArray>>& values)
{
    auto mimeData = std::make_unique<QMimeData>();
    // When two types map to one MIME name, the later value replaces the earlier.
    for (const auto& [type, data] : values)
        mimeData->setData(PasteboardTypes::mimeTypeForType(type), data);
    return mimeData;
}

} // namespace DragPayload
