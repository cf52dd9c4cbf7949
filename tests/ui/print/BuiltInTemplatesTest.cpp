/*
 * Checks the shipped templates end to end: it reads their list from the bundle, opens each listed
 * file as a native document and compares units and scale with a table keyed by name. Each file
 * must also yield preview picture data and, where the PDF renderer is available, a thumbnail. Page
 * widths are gathered on the way and compared after the loop.
 */
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/fileio/NativeDocument.h"
#include "engine/stream/QLMemoryStream.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/services/PdfPreviewRenderer.h"
#include "ui/print/QLDocumentPreviewProvider.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>

namespace {

struct Expected {
    bool metric;
    LongRatio scale;
};

// The templates that ship with the program, by name, as their list gives them.
TEST(BuiltInTemplates, EveryListedFileIsADrawingWithItsUnitsScaleAndPicture)
{
    const std::optional<QByteArray> list = Bundle::mainBundle().dataForResource(
        QStringLiteral("Templates"), QStringLiteral("plist"));
    ASSERT_TRUE(list);
    const QVariantMap groups = PropertyList::fromData(*list).toMap();
    // A QVariantMap keeps its keys sorted, so the expected names stand in alphabetical order,
    // whatever their order in the file.
    EXPECT_EQ(groups.keys(),
        QStringList({QStringLiteral("All Templates"), QStringLiteral("Blank Pages"),
            QStringLiteral("Plan Sheets")}));
    const std::map<QString, Expected> expected {
        {QStringLiteral("Letter (inches)"), {false, {1, 1}}},
        {QStringLiteral("Letter (millimetres)"), {true, {1, 1}}},
        {QStringLiteral("A4 (inches)"), {false, {1, 1}}},
        {QStringLiteral("A4 (millimetres)"), {true, {1, 1}}},
        {QStringLiteral("A3 Plan 1:50"), {true, {1, 50}}},
        {QStringLiteral("A3 Plan 1:100"), {true, {1, 100}}},
    };
    // Keyed by the first two letters of the name, so the variants of one paper share an entry and
    // the last one read wins.
    std::map<QString, int> pageWidths;
    int listed = 0;
    for (const QVariant& entry : groups.value(QStringLiteral("All Templates")).toList()) {
        const QVariantMap e = entry.toMap();
        const QString name = e.value(QStringLiteral("name")).toString();
        const QString path = e.value(QStringLiteral("path")).toString();
        // The blank drawing has no file behind it, so it is skipped and not counted in listed.
        if (path.isEmpty()) {
            EXPECT_EQ(name, QStringLiteral("Blank Drawing"));
            continue;
        }
        SCOPED_TRACE(name.toStdString());
        ++listed;
        const auto found = expected.find(name);
        // Must stop the test here, as found is dereferenced below. It also means that a template
        // added to the list needs a row in the table.
        ASSERT_NE(found, expected.end());
        const QString file = QDir(Bundle::mainBundle().resourcePath()).filePath(path);
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        // The stream is given a pointer into this buffer, so bytes is declared first and outlives
        // it.
        QByteArray bytes = in.readAll();
        EXPECT_TRUE(bytes.startsWith("QL70"));
        QLMemoryStream stream(bytes.data(), int(bytes.size()), false);
        short code = 1;
        std::unique_ptr<CDocument> document(ReadNativeDocument(&stream, false, &code));
        ASSERT_TRUE(document) << code;
        EXPECT_EQ(!IsEnglishUnits(document->GetUnits()), found->second.metric);
        ASSERT_TRUE(document->GetActiveLayer());
        const LongRatio scale = document->GetActiveLayer()->GetScaleRatio();
        EXPECT_EQ(scale.fN, found->second.scale.fN);
        EXPECT_EQ(scale.fD, found->second.scale.fD);
        const CRect page = document->GetAdjustedPageRect();
        pageWidths[name.left(2)] = page.right - page.left;
        document->Close();

        EXPECT_TRUE(QLDocumentPreviewProvider::pictureDataForFile(file));
        if (PdfPreviewRenderer::isAvailable()) {
            EXPECT_FALSE(QLDocumentPreviewProvider::thumbnailImageForFileAtURL(
                QUrl::fromLocalFile(file), QSize(432, 432))
                             .isNull());
        }
    }
    // Guards against a list that is empty or cut short, with which the loop would pass having
    // checked little or nothing.
    EXPECT_EQ(listed, 6);
    // Letter is wider than A4; the plan sheets lie on their side.
    EXPECT_GT(pageWidths[QStringLiteral("Le")], pageWidths[QStringLiteral("A4")]);
    // A paper that was never read gives 0 here, because the map creates missing entries, and so
    // fails the comparison.
    EXPECT_GT(pageWidths[QStringLiteral("A3")], 1000);
}

} // namespace
