/*
 * Runs QLCDocument, the wrapper that owns an engine CDocument, through creation, saving, loading,
 * scale naming, print flags and temporary storage. ViewFixture supplies a ready wrapper with its
 * frame, layer and owner, and the tests build further wrappers on the same owner to compare
 * against it. Those are either created with a type name, which gives them a document at once, or
 * with the owner alone and then filled by readFromData. Modifier keys, stored preferences and the
 * umask are state outside the wrapper, so each is set just before the call that depends on it.
 */
#include "tests/app/view/ViewTestSupport.h"

#include "engine/document/CScaleTable.h"
#include "engine/undo/CUndoManager.h"
#include "platform/appkit/ModifierFlags.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sys/stat.h>

using namespace view_test;

namespace {

class DocumentWrapperTest : public ViewFixture { };

TEST_F(DocumentWrapperTest, NewDocumentTiesUndoAndPrintInfoToTheOwner)
{
    CDocument* doc = fDocument->document();
    // Assertions that stop the test come first, because the lines below dereference these
    // pointers.
    ASSERT_TRUE(doc && fFrame && fLayer);
    ASSERT_TRUE(doc->GetUndoManager());
    ASSERT_NE(DocumentUndoManager(doc), nullptr);
    // The engine's undo manager is reached through an adapter, and behind it must sit the very
    // object the owner holds, not a second one.
    EXPECT_EQ(DocumentUndoManager(doc)->GetUndoManager(), fOwner->fUndo.get());
    EXPECT_TRUE(fOwner->fPrintInfo.pageFormat.isValid());
    EXPECT_EQ(fDocument->activeLayerName().isEmpty(), false);
}

TEST_F(DocumentWrapperTest, OptionHeldTakesTheFactorySettings)
{
    // Each stored value is the opposite of what the factory document must show below, so a wrapper
    // that still read the preferences with Option held would fail.
    frame_test::StoreApplicationPreferences({{QStringLiteral("fCrossCursor"), false},
        {QStringLiteral("fShowCursorPos"), true}, {QStringLiteral("fZoomLineWeightsOn"), true}});
    QLCDocument fromPreferences(fOwner, QStringLiteral("Quillon Document"));
    auto* frame = dynamic_cast<DocumentFrame*>(fromPreferences.document()->GetFrame());
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->GetUseCrossCursor());
    EXPECT_TRUE(frame->GetShowCursorPosition());

    // Set between the two constructions, so only the second document is built with the key down.
    fKeys.setModifierFlags(ModifierFlag::Option);
    QLCDocument factory(fOwner, QStringLiteral("Quillon Document"));
    frame = dynamic_cast<DocumentFrame*>(factory.document()->GetFrame());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->GetUseCrossCursor());
    EXPECT_FALSE(frame->GetShowCursorPosition());
    EXPECT_FALSE(frame->GetZoomLineWeights());
    EXPECT_FALSE(frame->GetHideLineStyles());
}

TEST_F(DocumentWrapperTest, WritesAndReadsByTypeName)
{
    AddLine(fLayer, 10, 10, 10, 100);
    PlatformDocumentError error;
    const QByteArray data = fDocument->dataOfType(QStringLiteral("Quillon Document"), &error);
    ASSERT_FALSE(data.isEmpty());
    EXPECT_TRUE(error.isNull());

    QLCDocument read(fOwner);
    // The bytes were written under one type name and are read under another: a template name is
    // accepted for data saved as a plain document.
    EXPECT_TRUE(read.readFromData(data, QStringLiteral("Quillon 6 Template"), &error));
    EXPECT_TRUE(error.isNull());
    ASSERT_TRUE(read.activeLayer());
    EXPECT_TRUE(read.activeLayer()->HasShapes());
    ASSERT_TRUE(read.document()->GetUndoManager());

    // This type is refused for writing. The error object is reused from a successful call, so the
    // checks below also show that a failure fills it in.
    EXPECT_TRUE(fDocument->dataOfType(QStringLiteral("Quillon 6 Document"), &error).isNull());
    EXPECT_EQ(error.domain(), PlatformDocumentError::cocoaDomain);
    EXPECT_EQ(error.code(), 512);
}

TEST_F(DocumentWrapperTest, EveryFailedReadGivesAnError)
{
    QByteArray refused(1200, '\0');
    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray(), QStringLiteral("Quillon Document")},
        {QByteArray("not a drawing"), QStringLiteral("Lintel Template")},
        {refused, QStringLiteral("Quillon Document")},
        {QByteArray("x"), QStringLiteral("Plain Text")},
        {QByteArray("x"), QStringLiteral("Penwick Document")},
    };
    // Wrapper and error are new for each case, so no result can carry over from the one before.
    // The inputs range from no bytes at all to 1200 of them, under differing type names.
    for (const auto& [data, type] : cases) {
        SCOPED_TRACE(type.toStdString() + " of " + std::to_string(data.size()) + " bytes");
        QLCDocument read(fOwner);
        PlatformDocumentError error;
        EXPECT_FALSE(read.readFromData(data, type, &error));
        EXPECT_FALSE(error.isNull());
        // A failed read leaves no half-built document behind.
        EXPECT_FALSE(read.document());
    }
    EXPECT_EQ(QLCDocument::errorWithOSError(-19).code(), 256);
    EXPECT_EQ(QLCDocument::errorWithOSError(-50).domain(), PlatformDocumentError::osStatusDomain);
    // Zero means success, so it converts to a null error instead of one with code 0.
    EXPECT_TRUE(QLCDocument::errorWithOSError(0).isNull());
}

TEST_F(DocumentWrapperTest, ScaleNames)
{
    // Scale numbers count from one while fEntries counts from zero: name 13 here belongs to
    // fEntries[12] below, and metric name 17 to fEntries[16].
    EXPECT_EQ(EnglishScaleName(13), "3/16\"= 1'");
    EXPECT_EQ(EnglishScaleName(6), "3\" = 1'");
    EXPECT_EQ(EnglishScaleName(25), "1\" = 5K'");
    EXPECT_EQ(MetricScaleName(17), "1 : 1K");
    // Numbers without a name give an empty string.
    EXPECT_EQ(MetricScaleName(21), "");
    EXPECT_EQ(MetricScaleName(24), "");

    CScaleTable* table = fDocument->document()->GetScaleTable();
    // The table is switched before the layer gets its scale, so the scale is looked up in the list
    // it was taken from.
    table->SetEnglish();
    fLayer->SetScale(CScaleTable::EnglishList().fEntries[12]);
    EXPECT_EQ(fDocument->activeLayerScaleString(), "3/16\"= 1'");
    table->SetMetric();
    fLayer->SetScale(CScaleTable::MetricList().fEntries[16]);
    EXPECT_EQ(fDocument->activeLayerScaleString(), "1 : 1K");

    // A ratio found in neither list is spelled out from its two numbers, once the table holds it
    // as the custom scale.
    table->SetCustomScale(LongRatio {3, 7});
    ASSERT_TRUE(table->HasCustomScale());
    fLayer->SetScale(LongRatio {3, 7});
    EXPECT_EQ(fDocument->activeLayerScaleString(), "3 : 7");

    // With nothing read in there is no scale to look up, and the answer falls back to 1 : 1.
    QLCDocument empty(fOwner);
    EXPECT_EQ(empty.activeLayerScaleString(), "1 : 1");
}

TEST_F(DocumentWrapperTest, PrintFlagsFlipOnlyTheirBit)
{
    // Points at the document's own flag word, so changes made by the setters show through it.
    int16_t* flags = fDocument->printFlags();
    *flags = 0;
    // Horizontal order is on when the word is 0, so its bit is stored inverted and gets set by
    // passing false.
    EXPECT_TRUE(fDocument->horisontalOrder());
    fDocument->setHorisontalOrder(false);
    fDocument->setLastPageFirst(true);
    fDocument->setPrintRegistrationMarks(true);
    // Repeated on purpose: a setter that toggled its bit would clear it again here.
    fDocument->setPrintRegistrationMarks(true);
    EXPECT_EQ(*flags, 7);
    QLPrintSettings s = fDocument->printSettings();
    EXPECT_FALSE(s.horisontalOrder);
    s.lastPageFirst = false;
    s.printBackground = true;
    fDocument->setPrintSettings(s);
    // From 7 to 3 only the bit worth 4 is lost, the one for lastPageFirst. Turning the background
    // on sets no bit in this word.
    EXPECT_EQ(*flags, 3);
    EXPECT_TRUE(fDocument->printSettings().printBackground);
}

TEST_F(DocumentWrapperTest, OriginalDataDirectoryIsPrivateWhateverTheUmask)
{
    // Mask 0 strips nothing, so loose permissions would stay loose; 0277 would cut a requested
    // 0700 down to 0500. The result has to be 0700 under each mask.
    for (const mode_t mask : {mode_t(022), mode_t(0), mode_t(0277)}) {
        // The umask belongs to the whole process, so it is put back right after the call, before
        // an assertion can leave the test.
        const mode_t saved = ::umask(mask);
        const QUrl url = QLCDocument::createOriginalDataDirectory();
        ::umask(saved);
        ASSERT_TRUE(url.isLocalFile()) << mask;
        const QString path = url.toLocalFile();
        const QFileInfo info(path);
        EXPECT_TRUE(info.isDir()) << mask;
        EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath()) << mask;
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask 07777 also takes in the setuid, setgid and sticky bits, which must be clear.
        EXPECT_EQ(st.st_mode & 07777, mode_t(0700)) << mask;
        // A second call must make a new directory, not return the first one.
        const QUrl other = QLCDocument::createOriginalDataDirectory();
        EXPECT_NE(other, url);
        QDir(other.toLocalFile()).removeRecursively();
        QDir(path).removeRecursively();
    }
}

} // namespace
