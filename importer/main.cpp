// quillon-index-text FILE: the text a search index learns of a drawing, as UTF-8 on standard
// output. Exit 0 with text, 1 without, 2 for a wrong command line. The importer is loaded
// through its factory and interface as an indexer's host would load it.
#include "importer/ImporterContentTypes.h"
#include "importer/MetadataImporterPluginType.h"
#include "importer/QLSpotlightImporter.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: quillon-index-text FILE\n", stderr);
        return 2;
    }
    // Text shapes lay out their text as they are read; no display is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString path = QFile::decodeName(argv[1]);

    void* plugin = MetadataImporterPluginFactory(
        nullptr, PlugInUUID::FromString(kMetadataImporterTypeID).value_or(PlugInUUID {}));
    if (!plugin)
        return 1;
    const MetadataImporterInterface* table
        = static_cast<MetadataImporterPluginType*>(plugin)->conduitInterface;
    void* importer = nullptr;
    table->QueryInterface(plugin,
        PlugInUUID::FromString(kMetadataImporterInterfaceID).value_or(PlugInUUID {}), &importer);
    table->Release(plugin);
    if (!importer)
        return 1;

    QVariantMap attributes;
    const bool found
        = table->GetMetadataForFile(importer, &attributes, ContentTypeForPath(path), path);
    table->Release(importer);
    if (!found)
        return 1;
    const QByteArray text = attributes.value(kMDItemTextContent).toString().toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
