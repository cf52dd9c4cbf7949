/*
 * Writes version 6 files with one text chunk and reads them back through GetMetadataForFile. The
 * chunk is a four-byte length followed by UTF-8 text, and the text is either stored unchanged or
 * not stored at all.
 */
#include "importer/QL6SpotlightImporter.h"
#include "importer/ImporterContentTypes.h"
#include "importer/MetadataImporterPluginType.h"
#include "tests/importer/ImporterTestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace importer_test;

TEST(Version6Import, TextBlockTakenWholeOrNotAtAll)
{
    struct Case {
        const char* what;
        QByteArray block;
        bool found;
        QString text;
    };
    // Nine bytes: two spaces, five letters, two spaces. Length 9 therefore fits exactly, while 10
    // reaches one byte past the end of the chunk.
    const QByteArray hello("  Hello  ");
    const std::vector<Case> cases {
        {"spaces kept", Bytes().I32(9).Data() + hello, true, QStringLiteral("  Hello  ")},
        {"lines and letters", Bytes().Text("Caf\xC3\xA9\nPlan").Data(), true,
            QStringLiteral("Caf\u00E9\nPlan")},
        {"length 0", Bytes().I32(0).Data(), false, {}},
        {"length past the end", Bytes().I32(10).Data() + hello, false, {}},
        {"huge length", Bytes().I32(-1).Data() + hello, false, {}},
        {"not UTF-8", Bytes().I32(2).U8(0xFF).U8(0xFE).Data(), false, {}},
        {"cut inside the length", QByteArray("\0\0", 2), false, {}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        DrawingFile file("QL60");
        file.Chunk(QL6SpotlightImporter::kTextSlot, c.block);
        const QString path = WriteFile(dir, QStringLiteral("old.ql60"), file.Data());
        // A new map for each case, so text from an earlier case cannot pass for this one's.
        QVariantMap attributes;
        EXPECT_EQ(GetMetadataForFile(nullptr, &attributes, kQL6DocumentUTI, path), c.found)
            << c.what;
        EXPECT_EQ(attributes.value(kMDItemTextContent).toString(), c.text) << c.what;
        // A missing attribute also reads as an empty string, so the text alone could not tell "not
        // stored" from "stored empty".
        EXPECT_EQ(attributes.contains(kMDItemTextContent), c.found) << c.what;
    }
    // Without the chunk, or a file shorter than the directory.
    for (const QByteArray& bytes : {DrawingFile("QL60").Data(), QByteArray(1059, '\0')}) {
        const QString path = WriteFile(dir, QStringLiteral("bare.ql60"), bytes);
        QVariantMap attributes;
        EXPECT_FALSE(GetMetadataForFile(nullptr, &attributes, kQL6DocumentUTI, path));
        EXPECT_TRUE(attributes.isEmpty());
    }
}
