/*
 * Chooses the importer subclass by content type and gives the subclasses what they share: loading
 * the file, gathering text and storing it. A subclass's doImport() calls readFileData(), fills the
 * text and ends in the base doImport(), which writes the attribute.
 */
#include "importer/QLSpotlightImporter.h"

#include "importer/ImporterContentTypes.h"
#include "importer/QL6SpotlightImporter.h"
#include "importer/QL7SpotlightImporter.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

std::unique_ptr<QLSpotlightImporter> QLSpotlightImporter::spotlightImporterWithContentTypeUTI(
    const QString& contentTypeUTI, const QString& importFileAtPath, QVariantMap* attributes)
{
    // The version-7 types are tried first, so a type that conforms to both groups gets the
    // version-7 importer.
    for (const QString* type :
        {&kQL7DocumentUTI, &kQL7TemplateDocumentUTI, &kLT7DocumentUTI, &kLT7TemplateDocumentUTI}) {
        if (ContentTypeConformsTo(contentTypeUTI, *type))
            return std::make_unique<QL7SpotlightImporter>(importFileAtPath, attributes);
    }
    for (const QString* type :
        {&kQL6DocumentUTI, &kQL6TemplateDocumentUTI, &kLT6DocumentUTI, &kLT6TemplateDocumentUTI}) {
        if (ContentTypeConformsTo(contentTypeUTI, *type))
            return std::make_unique<QL6SpotlightImporter>(importFileAtPath, attributes);
    }
    return nullptr;
}

// The attributes stay the caller's: only the pointer is kept, so the map must live until
// doImport() has returned.
QLSpotlightImporter::QLSpotlightImporter(const QString& filePath, QVariantMap* attributes)
    : fFilePath(filePath)
    , fInfo(attributes)
    , fTextContent(QLatin1String(""))
{
}

QLSpotlightImporter::~QLSpotlightImporter() = default;

bool QLSpotlightImporter::doImport()
{
    // Without an attribute map there is nowhere to store the text, which also answers false.
    if (fTextContent.isEmpty() || !fInfo)
        return false;
    fInfo->insert(kMDItemTextContent, fTextContent);
    return true;
}

QByteArray QLSpotlightImporter::readFileData() const
{
    const QFileInfo about(fFilePath);
    // Only a regular file: a device or a pipe could be endless.
    if (!about.isFile() || about.size() > kMaxFileSize)
        return {};
    QFile file(fFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One byte more than the size told tells a file that grew past the limit meanwhile.
    QByteArray data = file.read(std::min(file.size(), kMaxFileSize) + 1);
    // At a told size of exactly 2^30 bytes the read asks for 2^30 + 1; getting that extra byte
    // shows the file is now over the limit.
    if (data.size() > kMaxFileSize)
        return {};
    return data;
}

void QLSpotlightImporter::appendTextPiece(const QString& piece)
{
    // The space comes first, so the pieces "A" and "B" give " A B".
    fTextContent += QLatin1Char(' ');
    fTextContent += piece;
}
