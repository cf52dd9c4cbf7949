// Feeds arbitrary bytes to the importer as a file of each content type: every call must end
// with an answer, and text is stored exactly when the answer is true.
#include "importer/ImporterContentTypes.h"
#include "importer/MetadataImporterPluginType.h"
#include "importer/QLSpotlightImporter.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QString gPath;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    static QTemporaryDir dir;
    gPath = dir.filePath(QStringLiteral("input"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile file(gPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    for (const QString* type : {&kQL7DocumentUTI, &kQL7TemplateDocumentUTI, &kLT7DocumentUTI,
             &kLT7TemplateDocumentUTI, &kQL6DocumentUTI, &kQL6TemplateDocumentUTI, &kLT6DocumentUTI,
             &kLT6TemplateDocumentUTI}) {
        QVariantMap attributes;
        const bool found = GetMetadataForFile(nullptr, &attributes, *type, gPath);
        const QString text = attributes.value(kMDItemTextContent).toString();
        if (found != !text.isEmpty() || attributes.size() > 1)
            std::abort();
    }
    return 0;
}
