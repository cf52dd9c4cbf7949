#include "importer/QL6SpotlightImporter.h"
#include "importer/QL7SpotlightImporter.h"
#include "tests/importer/ImporterTestFiles.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

using namespace importer_test;

#ifdef QUILLON_INDEX_TEXT

namespace {

struct Outcome {
    int exitCode = -1;
    QByteArray out;
};

Outcome IndexText(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUILLON_INDEX_TEXT), arguments);
    Outcome run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = process.readAllStandardOutput();
    return run;
}

} // namespace

TEST(IndexTextCommand, PrintsTheTextOfEachKindAndTellsByExit)
{
    QTemporaryDir dir;
    DrawingFile drawing;
    drawing.Chunk(QL7SpotlightImporter::kLayerSlot, LayerChunk({"Plan", "Caf\xC3\xA9"}));
    DrawingFile old("QL60");
    old.Chunk(QL6SpotlightImporter::kTextSlot, Bytes().Text("Old text").Data());
    DrawingFile bare;

    const Outcome plan = IndexText({WriteFile(dir, QStringLiteral("Plan 1.ql70"), drawing.Data())});
    EXPECT_EQ(plan.exitCode, 0);
    EXPECT_EQ(plan.out, QByteArray(" Plan Caf\xC3\xA9\n"));
    const Outcome oldRun = IndexText({WriteFile(dir, QStringLiteral("old.qp60"), old.Data())});
    EXPECT_EQ(oldRun.exitCode, 0);
    EXPECT_EQ(oldRun.out, QByteArray("Old text\n"));

    // No text, a file of no kind of ours, a missing file: exit 1 and nothing printed.
    for (const QString& path : {WriteFile(dir, QStringLiteral("bare.ql70"), bare.Data()),
             WriteFile(dir, QStringLiteral("plan.txt"), drawing.Data()),
             dir.filePath("gone.ql70")}) {
        const Outcome none = IndexText({path});
        EXPECT_EQ(none.exitCode, 1) << path.toStdString();
        EXPECT_TRUE(none.out.isEmpty()) << path.toStdString();
    }
    EXPECT_EQ(IndexText({}).exitCode, 2);
    EXPECT_EQ(IndexText({QStringLiteral("a.ql70"), QStringLiteral("b.ql70")}).exitCode, 2);
}

#endif
