/*
 * Runs the command named by QUILLON_INDEX_TEXT as a child process on drawings built in memory and
 * written to a temporary directory, then compares its exit code and standard output. The tests
 * compile only where that macro is defined. Exit code 0 goes with printed text, 1 with a file that
 * gives none, and 2 with arguments the command does not accept. IndexText is the one way into the
 * process, so each test works from the Outcome it returns.
 */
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
    // Stays -1 when the process could not start or did not finish in time; a crash gives -2.
    // Neither equals an exit code the tests expect, so both show up as failures.
    int exitCode = -1;
    QByteArray out;
};

Outcome IndexText(const QStringList& arguments, const QString& workingDirectory = {})
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    // The arguments go over as a list with no shell between, so a path with a space, such as "Plan
    // 1.ql70", arrives as one argument.
    process.start(QStringLiteral(QUILLON_INDEX_TEXT), arguments);
    Outcome run;
    // False after 60 seconds, and also when the program could not be started. Returning here
    // destroys the QProcess, which kills a child that is still running.
    if (!process.waitForFinished(60000))
        return run;
    // QProcess::exitCode() means something only after a normal exit.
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
    // Each layer name is printed with a space before it, hence the leading one. The text block of
    // the older format below comes out without it.
    EXPECT_EQ(plan.out, QByteArray(" Plan Caf\xC3\xA9\n"));
    const Outcome oldRun = IndexText({WriteFile(dir, QStringLiteral("old.qp60"), old.Data())});
    EXPECT_EQ(oldRun.exitCode, 0);
    EXPECT_EQ(oldRun.out, QByteArray("Old text\n"));

    // No text, a file of no kind of ours, a missing file: exit 1 and nothing printed.
    for (const QString& path : {WriteFile(dir, QStringLiteral("bare.ql70"), bare.Data()),
             WriteFile(dir, QStringLiteral("plan.txt"), drawing.Data()),
             dir.filePath("gone.ql70")}) {
        // plan.txt holds the same bytes as the first drawing, so its exit code 1 comes from the
        // file name alone.
        const Outcome none = IndexText({path});
        EXPECT_EQ(none.exitCode, 1) << path.toStdString();
        EXPECT_TRUE(none.out.isEmpty()) << path.toStdString();
    }
    EXPECT_EQ(IndexText({}).exitCode, 2);
    // Neither file exists, yet the answer is 2 and not 1: a wrong number of arguments counts
    // before a missing file does.
    EXPECT_EQ(IndexText({QStringLiteral("a.ql70"), QStringLiteral("b.ql70")}).exitCode, 2);
}

// Escapes and other controls in a drawing's text never reach the terminal as they are.
TEST(IndexTextCommand, PrintsNoControlCharacters)
{
    QTemporaryDir dir;
    DrawingFile drawing;
    // ESC, BEL, U+009B (C2 9B) and DEL each become U+FFFD, CR LF and a lone CR each become one
    // line feed, and the tab stays. The literal is split after \x07 and \x9B because a hex escape
    // would otherwise swallow the letter that follows, as in \x07e.
    drawing.Chunk(QL7SpotlightImporter::kLayerSlot,
        LayerChunk({"a\x1B[2Jb\r\nc\rd\x07" "e\xC2\x9B" "f\tg\x7Fh"}));
    const Outcome run = IndexText({WriteFile(dir, QStringLiteral("controls.ql70"), drawing.Data())});
    EXPECT_EQ(run.exitCode, 0);
    const QByteArray bad = "\xEF\xBF\xBD"; // U+FFFD
    EXPECT_EQ(run.out, " a" + bad + "[2Jb\nc\nd" + bad + "e" + bad + "f\tg" + bad + "h\n");
}

// Bidirectional embeddings, overrides and isolates and the noncharacters U+FFFE and U+FFFF
// are replaced too, so that no name can reorder or hide what is printed after it; their
// neighbours are printed as they are.
TEST(IndexTextCommand, PrintsNoBidirectionalControlsOrNoncharacters)
{
    struct Case {
        char16_t c;
        bool replaced;
    };
    // Both ends of each replaced range stand next to their neighbours: U+202A to U+202E, U+2066 to
    // U+2069, and U+FFFE with U+FFFF. A bound that is off by one fails here.
    const Case cases[] = {
        {0x2029, false}, {0x202A, true}, {0x202B, true}, {0x202C, true}, {0x202D, true},
        {0x202E, true}, {0x202F, false}, {0x2065, false}, {0x2066, true}, {0x2067, true},
        {0x2068, true}, {0x2069, true}, {0x206A, false}, {0xFFFC, false}, {0xFFFD, false},
        {0xFFFE, true}, {0xFFFF, true},
    };
    std::vector<std::string> names;
    QByteArray expected;
    for (const Case& c : cases) {
        const QByteArray character = QString(QChar(c.c)).toUtf8();
        // The letters keep the character inside the name, where trimming of the name's ends cannot
        // remove it.
        names.push_back("a" + character.toStdString() + "b");
        expected += " a" + (c.replaced ? QByteArray("\xEF\xBF\xBD") : character) + "b";
    }
    QTemporaryDir dir;
    DrawingFile drawing;
    drawing.Chunk(QL7SpotlightImporter::kLayerSlot, LayerChunk(names));
    const Outcome run = IndexText({WriteFile(dir, QStringLiteral("bidi.ql70"), drawing.Data())});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, expected + "\n");
}

// The options answer without taking themselves for files; a drawing whose name starts with
// "-" is named after "--".
TEST(IndexTextCommand, HelpAndVersionAnswerAndOpenNoFile)
{
    QTemporaryDir dir;
    DrawingFile drawing;
    drawing.Chunk(QL7SpotlightImporter::kLayerSlot, LayerChunk({"Named", "Option"}));
    // The file does exist in the working directory, so exit code 2 for the bare "--help.ql70"
    // shows that it was taken for an option and not opened.
    WriteFile(dir, QStringLiteral("--help.ql70"), drawing.Data());
    struct Case {
        QStringList arguments;
        int exitCode;
        // Only the beginning is compared, since a version follows the program's name. An empty
        // value matches any output, so the rows with exit code 2 check the code alone.
        QByteArray starts;
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, 0, "usage: quillon-index-text FILE\n"},
        {{QStringLiteral("-h")}, 0, "usage: quillon-index-text FILE\n"},
        {{QStringLiteral("--version")}, 0, "quillon-index-text "},
        {{QStringLiteral("--verbose")}, 2, ""},
        {{QStringLiteral("--help.ql70")}, 2, ""},
        {{QStringLiteral("--")}, 2, ""},
        {{QStringLiteral("--"), QStringLiteral("--help.ql70")}, 0, " Named Option\n"},
    };
    for (const Case& c : cases) {
        const Outcome run = IndexText(c.arguments, dir.path());
        const std::string named = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(run.exitCode, c.exitCode) << named;
        EXPECT_TRUE(run.out.startsWith(c.starts)) << named << ": " << run.out.toStdString();
    }
}

#endif
