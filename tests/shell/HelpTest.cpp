/*
 * Checks which addresses the delegate's help commands open and which messages they log. The
 * fixture swaps in a URL handler that stores each address and a Qt message handler that stores
 * each line, so a test calls the delegate and then compares the two lists. What the commands find
 * is set up beforehand, by writing files into the resources folder or by naming another documents
 * folder.
 */
#include "tests/shell/ShellTestSupport.h"

#include "ui/controls/QLURLStringConstants.h"
#include "ui/controls/UrlOpener.h"

using namespace shell_test;

namespace {

// Static because Record is a plain function without access to the fixture. The list outlives each
// test, so SetUp has to empty it.
QStringList& Logged()
{
    static QStringList lines;
    return lines;
}

// Keeps messages of every severity and passes none on, so an unrelated warning also breaks the
// exact comparisons.
void Record(QtMsgType, const QMessageLogContext&, const QString& message)
{
    Logged().append(message);
}

class HelpTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The lambda holds the fixture's pointer, so TearDown must remove it before the fixture is
        // destroyed.
        UrlOpener::setHandler([this](const QUrl& url) {
            fOpened.append(url);
            return true;
        });
        // Cleared after the base SetUp, so that lines logged before this point don't count.
        Logged().clear();
        fPrevious = qInstallMessageHandler(Record);
    }
    void TearDown() override
    {
        qInstallMessageHandler(fPrevious);
        UrlOpener::setHandler(nullptr);
        ShellTest::TearDown();
    }
    QList<QUrl> fOpened;
    QtMessageHandler fPrevious = nullptr;
};

TEST_F(HelpTest, MissingDocumentsOpenNothingAndOnlyTheManualLogs)
{
    Shell().delegate()->showManual();
    Shell().delegate()->showKeyboardShortcuts();
    EXPECT_TRUE(fOpened.isEmpty());
    EXPECT_EQ(Logged(), QStringList {QStringLiteral("Failed to load User Guide")});
}

TEST_F(HelpTest, DocumentsAndTheSupportPageOpenInTheDesktopsPrograms)
{
    for (const char* name : {"Quillon Manual.pdf", "Keyboard Shortcuts.pdf"}) {
        // The file closes at the end of each pass, which writes out its contents before the
        // delegate looks for it.
        QFile file(ResourcesFolder() + u'/' + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    Shell().delegate()->showManual();
    Shell().delegate()->showKeyboardShortcuts();
    // No support address in the bundle: the manual at its support section.
    Shell().delegate()->showOnlineSupport();
    QUrl supportSection
        = QUrl::fromLocalFile(ResourcesFolder() + QStringLiteral("/Quillon Manual.pdf"));
    supportSection.setFragment(QStringLiteral("nameddest=support"));
    EXPECT_EQ(fOpened,
        QList<QUrl>({QUrl::fromLocalFile(ResourcesFolder() + QStringLiteral("/Quillon Manual.pdf")),
            QUrl::fromLocalFile(ResourcesFolder() + QStringLiteral("/Keyboard Shortcuts.pdf")),
            supportSection}));
    EXPECT_TRUE(Logged().isEmpty());
}

// The pages' addresses are the bundle's information; a set one is opened as it stands, one
// that makes no address is logged and opens nothing.
TEST_F(HelpTest, TheSupportPageComesFromTheBundlesInformation)
{
    for (const char* address : {"https://support.test/quillon", "not an address"}) {
        SCOPED_TRACE(address);
        QFile info(ResourcesFolder() + QStringLiteral("/Info.plist"));
        ASSERT_TRUE(info.open(QIODevice::WriteOnly | QIODevice::Truncate));
        info.write(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                              "<dict><key>QLSupportURL</key><string>")
            + address + "</string></dict></plist>\n");
        // Closed explicitly because the object lives until the end of the pass, and buffered text
        // could otherwise be missing when the new bundle is made.
        info.close();
        Bundle::setMainBundle(std::make_unique<Bundle>(ResourcesFolder(), QStringLiteral(":/Quillon")));
        fOpened.clear();
        Logged().clear();
        // Even the malformed address comes back unchanged here; it is rejected only in
        // showOnlineSupport.
        EXPECT_EQ(QLURLStringConstants::harbrookHelpAndSupportURLString(), QLatin1String(address));
        Shell().delegate()->showOnlineSupport();
        if (QLatin1String(address).startsWith(QLatin1String("https:"))) {
            EXPECT_EQ(fOpened, QList<QUrl>({QUrl(QString::fromLatin1(address))}));
            EXPECT_TRUE(Logged().isEmpty());
        } else {
            EXPECT_TRUE(fOpened.isEmpty());
            EXPECT_EQ(Logged(),
                QStringList {QStringLiteral("Failed to create URL to Harbrook Support web page")});
        }
    }
}

#ifdef QUILLON_HELP_FOLDER
TEST_F(HelpTest, TheBuildRendersBothDocuments)
{
    Shell().delegate()->setHelpDocumentsFolder(QStringLiteral(QUILLON_HELP_FOLDER));
    Shell().delegate()->showManual();
    Shell().delegate()->showKeyboardShortcuts();
    // Stops the test here if nothing opened, as the loop would pass on an empty list.
    ASSERT_EQ(fOpened.size(), 2);
    for (const QUrl& url : fOpened) {
        QFile file(url.toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << url.toLocalFile().toStdString();
        EXPECT_TRUE(file.read(5) == "%PDF-");
        // The size rules out a mere header, such as the 9-byte stub written in an earlier test.
        EXPECT_GT(file.size(), 1000);
    }
}
#endif

} // namespace
