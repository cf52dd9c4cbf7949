#include "tests/shell/ShellTestSupport.h"

#include "ui/controls/QLURLStringConstants.h"
#include "ui/controls/UrlOpener.h"

using namespace shell_test;

namespace {

QStringList& Logged()
{
    static QStringList lines;
    return lines;
}

void Record(QtMsgType, const QMessageLogContext&, const QString& message)
{
    Logged().append(message);
}

class HelpTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        UrlOpener::setHandler([this](const QUrl& url) {
            fOpened.append(url);
            return true;
        });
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
        QFile file(ResourcesFolder() + u'/' + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    Shell().delegate()->showManual();
    Shell().delegate()->showKeyboardShortcuts();
    Shell().delegate()->showOnlineSupport();
    EXPECT_EQ(fOpened,
        QList<QUrl>({QUrl::fromLocalFile(ResourcesFolder() + QStringLiteral("/Quillon Manual.pdf")),
            QUrl::fromLocalFile(ResourcesFolder() + QStringLiteral("/Keyboard Shortcuts.pdf")),
            QUrl(QLURLStringConstants::harbrookHelpAndSupportURLString())}));
    EXPECT_TRUE(Logged().isEmpty());
}

#ifdef QUILLON_HELP_FOLDER
TEST_F(HelpTest, TheBuildRendersBothDocuments)
{
    Shell().delegate()->setHelpDocumentsFolder(QStringLiteral(QUILLON_HELP_FOLDER));
    Shell().delegate()->showManual();
    Shell().delegate()->showKeyboardShortcuts();
    ASSERT_EQ(fOpened.size(), 2);
    for (const QUrl& url : fOpened) {
        QFile file(url.toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << url.toLocalFile().toStdString();
        EXPECT_TRUE(file.read(5) == "%PDF-");
        EXPECT_GT(file.size(), 1000);
    }
}
#endif

} // namespace
