#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <memory>

// The attribute under which the collected text is stored.
inline const QString kMDItemTextContent = QStringLiteral("kMDItemTextContent");

// The importer of one file: chooses the reader for the file's content type and stores the
// text it collects in the attributes it was given.
class QLSpotlightImporter {
public:
    // A version-7 or version-6 importer for a content type that conforms to one of the
    // eight types, else null.
    static std::unique_ptr<QLSpotlightImporter> spotlightImporterWithContentTypeUTI(
        const QString& contentTypeUTI, const QString& importFileAtPath, QVariantMap* attributes);

    QLSpotlightImporter() = delete;
    QLSpotlightImporter(const QString& filePath, QVariantMap* attributes);
    virtual ~QLSpotlightImporter();

    // Stores the text under kMDItemTextContent and answers true; an empty text changes
    // nothing and answers false. The readers run first in the subclasses.
    virtual bool doImport();

    const QString& filePath() const { return fFilePath; }
    QVariantMap* info() const { return fInfo; }
    const QString& textContent() const { return fTextContent; }
    void setTextContent(const QString& text) { fTextContent = text; }

    // Files larger than this are not read.
    static constexpr qint64 kMaxFileSize = qint64(1) << 30;

protected:
    // The whole file; empty when it is not a regular file, cannot be read or is too large.
    QByteArray readFileData() const;
    // Appends one space and the piece.
    void appendTextPiece(const QString& piece);

private:
    QString fFilePath;
    QVariantMap* fInfo;
    QString fTextContent;
};
