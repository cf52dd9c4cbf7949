/*
 * Tests the importer's plug-in boundary: parsing of UUID text, the factory with its
 * reference-counted instance and interface table, and the choice of a reader by content type. The
 * factory hands out an instance holding one reference, and the calls made through its table raise
 * and lower that number until the last release frees it. The last test follows a content type to
 * its reader, and then through GetMetadataForFile to the attribute stored for a real file.
 */
#include "importer/MetadataImporterPluginType.h"
#include "importer/ImporterContentTypes.h"
#include "importer/PlugInInstanceRegistry.h"
#include "importer/QL6SpotlightImporter.h"
#include "importer/QL7SpotlightImporter.h"
#include "tests/importer/ImporterTestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace importer_test;

namespace {

PlugInUUID Id(const char* text)
{
    // value() throws on malformed text, so a mistyped constant fails the test instead of comparing
    // as some other ID.
    return PlugInUUID::FromString(text).value();
}

// Tests compare this with a count taken at their start, not with 0, so instances that are alive
// for other reasons do not disturb them.
int64_t Instances()
{
    return PlugInInstanceRegistry::InstanceCountForFactory(Id(kQuillonImporterFactoryID));
}

} // namespace

TEST(PlugInUUID, TextFormsAndMalformedOnes)
{
    const PlugInUUID unknown = Id(kIUnknownInterfaceID);
    // The bytes follow the order of the text: byte 8 opens the fourth group and byte 15 ends the
    // last one. For IUnknown, 00000000-0000-0000-C000-000000000046, these are C0 and 46.
    EXPECT_EQ(unknown.bytes[8], 0xC0);
    EXPECT_EQ(unknown.bytes[15], 0x46);
    EXPECT_EQ(Id("8b08c4bf-415b-11d8-b3f9-0003936726fc"), Id(kMetadataImporterTypeID));
    // In turn: empty, no hyphens, a G that is no hex digit, a plus sign where a hyphen belongs,
    // and one digit too many.
    for (const char* bad :
        {"", "8B08C4BF415B11D8B3F90003936726FC", "8B08C4BF-415B-11D8-B3F9-0003936726FG",
            "8B08C4BF-415B-11D8-B3F9+0003936726FC", "8B08C4BF-415B-11D8-B3F9-0003936726FC0"})
        EXPECT_FALSE(PlugInUUID::FromString(bad).has_value()) << bad;
}

TEST(MetadataImporterPlugin, FactoryInterfaceTableAndCounting)
{
    const int64_t before = Instances();
    // The factory makes instances for the importer type ID only. The interface ID is a valid UUID
    // too, but gives null and leaves the count as it was.
    EXPECT_EQ(MetadataImporterPluginFactory(nullptr, Id(kMetadataImporterInterfaceID)), nullptr);
    EXPECT_EQ(Instances(), before);

    auto* plugin = static_cast<MetadataImporterPluginType*>(
        MetadataImporterPluginFactory(nullptr, Id(kMetadataImporterTypeID)));
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(Instances(), before + 1);
    // This first reference belongs to the caller and is given back by the last Release below.
    EXPECT_EQ(plugin->refCount, 1);
    EXPECT_EQ(plugin->factoryID, Id(kQuillonImporterFactoryID));
    const MetadataImporterInterface* table = plugin->conduitInterface;
    EXPECT_EQ(table->reserved, nullptr);
    EXPECT_EQ(table->QueryInterface, &MetadataImporterQueryInterface);
    EXPECT_EQ(table->AddRef, &MetadataImporterPluginAddRef);
    EXPECT_EQ(table->Release, &MetadataImporterPluginRelease);
    EXPECT_EQ(table->GetMetadataForFile, &GetMetadataForFile);

    // Starts as neither null nor the instance, so the comparison after the first query proves that
    // the query wrote to it.
    void* answer = reinterpret_cast<void*>(1);
    EXPECT_EQ(table->QueryInterface(plugin, Id(kIUnknownInterfaceID), &answer), kPlugInOK);
    EXPECT_EQ(answer, plugin);
    // A successful query adds a reference the caller has to release: 1 to 2 here, then 3 for the
    // importer interface.
    EXPECT_EQ(plugin->refCount, 2);
    EXPECT_EQ(table->QueryInterface(plugin, Id(kMetadataImporterInterfaceID), &answer), kPlugInOK);
    EXPECT_EQ(plugin->refCount, 3);
    EXPECT_EQ(table->QueryInterface(plugin, Id(kQuillonImporterFactoryID), &answer),
        PlugInResult(0x80000004u));
    // A refused query overwrites the earlier pointer with null and adds no reference.
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(plugin->refCount, 3);

    // AddRef and Release return the new count. The four references are the factory's, two from the
    // queries and this one, so four releases are needed.
    EXPECT_EQ(table->AddRef(plugin), 4u);
    EXPECT_EQ(table->Release(plugin), 3u);
    EXPECT_EQ(table->Release(plugin), 2u);
    EXPECT_EQ(table->Release(plugin), 1u);
    EXPECT_EQ(Instances(), before + 1);
    // The last release frees the instance and takes it off the factory's count.
    EXPECT_EQ(table->Release(plugin), 0u);
    // Only the registry may be asked now; plugin points to freed memory after the count reached 0.
    EXPECT_EQ(Instances(), before);
}

TEST(MetadataImporterPlugin, ContentTypeChoosesTheReader)
{
    struct Case {
        QString type;
        int reader; // 7, 6 or 0 for none
    };
    const std::vector<Case> cases {
        {kQL7DocumentUTI, 7},
        {kQL7TemplateDocumentUTI, 7},
        {kLT7DocumentUTI, 7},
        {kLT7TemplateDocumentUTI, 7},
        {kQL6DocumentUTI, 6},
        {kQL6TemplateDocumentUTI, 6},
        {kLT6DocumentUTI, 6},
        {kLT6TemplateDocumentUTI, 6},
        {QStringLiteral("com.harbrook.quillon.pwk"), 0},
        {QStringLiteral("public.data"), 0},
        {QString(), 0},
    };
    for (const Case& c : cases) {
        QVariantMap attributes;
        // No file exists at this path, so the reader is chosen by the content type alone.
        std::unique_ptr<QLSpotlightImporter> importer
            = QLSpotlightImporter::spotlightImporterWithContentTypeUTI(
                c.type, QStringLiteral("/nowhere"), &attributes);
        // dynamic_cast of a null pointer gives null, so a missing importer falls through to 0. An
        // importer of neither class gives -1, which matches no row.
        const int reader = dynamic_cast<QL7SpotlightImporter*>(importer.get()) ? 7
            : dynamic_cast<QL6SpotlightImporter*>(importer.get())              ? 6
            : importer                                                         ? -1
                                                                               : 0;
        EXPECT_EQ(reader, c.reader) << c.type.toStdString();
    }
    // Conformance runs one way: the LT7 template type conforms to the QL7 one but not the reverse,
    // and version 7 does not conform to version 6.
    EXPECT_TRUE(ContentTypeConformsTo(kLT7TemplateDocumentUTI, kQL7TemplateDocumentUTI));
    EXPECT_FALSE(ContentTypeConformsTo(kQL7TemplateDocumentUTI, kLT7TemplateDocumentUTI));
    EXPECT_FALSE(ContentTypeConformsTo(kQL7DocumentUTI, kQL6DocumentUTI));

    // A type of none of the eight reads nothing, even from a drawing with text.
    QTemporaryDir dir;
    DrawingFile file;
    file.Chunk(QL7SpotlightImporter::kLayerSlot, LayerChunk({"Plan"}));
    const QString path = WriteFile(dir, QStringLiteral("plan.ql70"), file.Data());
    // The unrelated entry shows that a refused type leaves the map equal to what it was, and that
    // a successful read adds its text beside what is there.
    QVariantMap attributes {{QStringLiteral("other"), 2}};
    EXPECT_FALSE(GetMetadataForFile(nullptr, &attributes, QStringLiteral("public.data"), path));
    EXPECT_EQ(attributes, (QVariantMap {{QStringLiteral("other"), 2}}));
    EXPECT_TRUE(GetMetadataForFile(nullptr, &attributes, kQL7TemplateDocumentUTI, path));
    EXPECT_EQ(attributes.value(kMDItemTextContent), QStringLiteral(" Plan"));
    EXPECT_EQ(attributes.value(QStringLiteral("other")), 2);

    // The extension is matched without regard to case. An unknown one gives an empty type, which
    // has no reader in the table above.
    EXPECT_EQ(ContentTypeForPath(QStringLiteral("/a/Plan.QP70")), kQL7TemplateDocumentUTI);
    EXPECT_EQ(ContentTypeForPath(QStringLiteral("/a/old.ql60")), kQL6DocumentUTI);
    EXPECT_EQ(ContentTypeForPath(QStringLiteral("/a/old.pwk")), QString());
}
