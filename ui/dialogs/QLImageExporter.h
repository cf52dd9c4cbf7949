#pragma once

#include <QByteArray>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSpinBox>
#include <QString>

class QLDocument;

// The image options asked before the save panel: the format (every one the image writer
// offers, JPEG preselected) and the quality.
class QLImageExportOptions : public QObject {
    Q_OBJECT

public:
    explicit QLImageExportOptions(QObject* parent = nullptr);
    ~QLImageExportOptions() override;

    // Made on first use: "formatPopUp", "qualityField", "cancelButton", "saveButton".
    QDialog* window();
    QByteArray format() const;
    int quality() const;

private:
    QPointer<QDialog> m_window;
    QPointer<QComboBox> m_formatPopUp;
    QPointer<QSpinBox> m_qualityField;
};

// Exports a document as an image: the content picture over the background colour, in the
// format the user chooses.
class QLImageExporter {
public:
    // Schedules the export on the main loop and returns at once.
    static void doExportDocumentImage(QLDocument* document);
    // Options, save panel, writing; an alert when the image cannot be made or written.
    static void runExport(QLDocument* document);
    static QImage documentNSImage(QLDocument* document);

    // The formats the image writer offers, JPEG first when it is there.
    static QList<QByteArray> exportFormats();
    // Whether the quality setting applies to the format.
    static bool isLossyFormat(const QByteArray& format);
    // The file extension of a format.
    static QString extensionForFormat(const QByteArray& format);
    // Writes the image in the format, at the quality when the format is lossy; false, with no
    // file left, when that fails.
    static bool writeImage(
        const QImage& image, const QString& path, const QByteArray& format, int quality);
};
