// quillon-index-text FILE: the text a search index learns of a drawing, as UTF-8 on standard
// output. Exit 0 with text, 1 without, 2 for a wrong command line; --help and --version
// answer on standard output with 0 (a file of such a name is given after "--"). The importer
// is loaded through its factory and interface as an indexer's host would load it.
#include "importer/ImporterContentTypes.h"
#include "importer/MetadataImporterPluginType.h"
#include "importer/QLSpotlightImporter.h"

#include <QFile>
#include <QString>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace {

// Characters that would act on a terminal or reorder what follows rather than show: C0 but
// tab and newline, DEL, C1 (escapes among them), the bidirectional embeddings, overrides and
// isolates, and the two noncharacters U+FFFE and U+FFFF.
bool IsUnprintable(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n') || (c >= 0x7F && c <= 0x9F)
        || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFFFE
        || c == 0xFFFF;
}

// The text as it may reach a terminal: line ends as newlines, the unprintable characters as
// the replacement character.
QString PrintableText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r') {
            out += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (IsUnprintable(c)) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += QChar(c);
        }
    }
    return out;
}

const char kUsage[] = "usage: quillon-index-text FILE\n"
                      "       quillon-index-text --help | --version\n";

} // namespace

int main(int argc, char** argv)
{
    // The file: the one argument, or the one after "--".
    const char* file = nullptr;
    if (argc == 2 && std::strcmp(argv[1], "--") != 0)
        file = argv[1];
    else if (argc == 3 && std::strcmp(argv[1], "--") == 0)
        file = argv[2];
    if (file && argc == 2) {
        if (std::strcmp(file, "--help") == 0 || std::strcmp(file, "-h") == 0) {
            std::fputs(kUsage, stdout);
            std::fputs("Prints the text of a Quillon drawing for a search index: exit 0 with "
                       "text, 1 without, 2 for a wrong command line.\n",
                stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (std::strcmp(file, "--version") == 0) {
            std::printf("quillon-index-text %s\n", QUILLON_VERSION);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        // Any other option is no file name; such a file is named after "--".
        if (file[0] == '-' && file[1] != '\0')
            file = nullptr;
    }
    if (!file) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Text shapes lay out their text as they are read; no display is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The file name is no option of the application object's.
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    const QString path = QFile::decodeName(file);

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
    const QByteArray text
        = PrintableText(attributes.value(kMDItemTextContent).toString()).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
