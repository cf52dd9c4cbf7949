/*
 * Checks the table of document types and the lookups over it: by name, by identifier, by a file's
 * extension, and by the last word of an identifier. The lookups must agree with one another and
 * answer with an empty string for files and identifiers they do not know.
 */
#include "platform/appkit/DocumentTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentTypes, TableGivesNamesIdentifiersAndExtensions)
{
    struct Row {
        const char* name;
        const char* identifier;
        const char* extension;
        bool writable;
    };
    const Row rows[] = {
        {"Quillon Document", "com.harbrook.quillon.ql70", "ql70", true},
        {"Quillon Template", "com.harbrook.quillon.qp70", "qp70", true},
        {"Quillon 6 Document", "com.harbrook.quillon.ql60", "ql60", false},
        {"Quillon 6 Template", "com.harbrook.quillon.qp60", "qp60", false},
        {"Lintel Document", "com.lintel.quillon.ql70", "ql70", true},
        {"Lintel Template", "com.lintel.quillon.qp70", "qp70", true},
        {"Penwick Document", "com.harbrook.quillon.pwk", "pwk", false},
    };
    // The size is compared first, so a type added to the table without a row here fails the test.
    ASSERT_EQ(DocumentTypes::all().size(), qsizetype(std::size(rows)));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DocumentType* type = DocumentTypes::typeNamed(QString::fromLatin1(row.name));
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->identifier, row.identifier);
        EXPECT_EQ(type->extension, row.extension);
        EXPECT_EQ(type->writable, row.writable);
        // Pointers are compared: both lookups have to lead to the same table entry, not to an
        // equal copy.
        EXPECT_EQ(DocumentTypes::typeWithIdentifier(type->identifier), type);
    }
    EXPECT_EQ(DocumentTypes::defaultTypeName(), "Quillon Document");
}

TEST(DocumentTypes, FilesAreToldByExtensionWithTheMakersKindFirst)
{
    // Upper case must not matter. Two rows share "ql70", and the earlier one wins.
    EXPECT_EQ(DocumentTypes::typeIdentifierForURL(QUrl::fromLocalFile("/d/Plan.QL70")),
        "com.harbrook.quillon.ql70");
    // Only the last suffix counts, so the "b" is ignored.
    EXPECT_EQ(DocumentTypes::typeIdentifierForURL(QUrl::fromLocalFile("/d/a.b.qp60")),
        "com.harbrook.quillon.qp60");
    EXPECT_EQ(DocumentTypes::typeIdentifierForURL(QUrl::fromLocalFile("/d/plan")), "");
    EXPECT_EQ(DocumentTypes::typeIdentifierForURL(QUrl::fromLocalFile("/d/plan.txt")), "");
    // The extension is known, but the address is not a local file, so no type is given.
    EXPECT_EQ(DocumentTypes::typeIdentifierForURL(QUrl("https://example.com/a.ql70")), "");
}

TEST(DocumentTypes, TypeWordsUnderEitherPrefixOnly)
{
    EXPECT_EQ(DocumentTypes::typeWord("com.harbrook.quillon.qp70"), "qp70");
    EXPECT_EQ(DocumentTypes::typeWord("com.lintel.quillon.qp70"), "qp70");
    EXPECT_TRUE(DocumentTypes::hasDistributorPrefix("com.lintel.quillon.qp70"));
    EXPECT_FALSE(DocumentTypes::hasMakerPrefix("com.lintel.quillon.qp70"));
    // The prefix has to match up to its dot; "quillonx" merely begins alike.
    EXPECT_EQ(DocumentTypes::typeWord("com.harbrook.quillonx.qp70"), "");
    // A full prefix with no word after it gives an empty word.
    EXPECT_EQ(DocumentTypes::typeWord("com.harbrook.quillon."), "");
    EXPECT_EQ(DocumentTypes::typeWord("public.png"), "");
}

} // namespace
