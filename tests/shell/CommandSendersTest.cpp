// Every action that the drawing window's chain of responders answers is sent by something a
// user reaches: an item of the menu bar, or a menu item, key, control or tool that names it
// where it sends it in the program's sources. The few that nothing sends are named below with
// the reason.

#include "tests/shell/JourneySupport.h"

#include "platform/appkit/MenuItem.h"
#include "platform/appkit/Responder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <map>

namespace {

using shell_test::WindowJourneyTest;

struct Unsent {
    const char* action;
    const char* reason;
};

// clang-format off
const Unsent kUnsent[] = {
    {"showHideGuideLines:", "the drawing view's own answer: the Guides button and the View "
        "menu send onShowHideGuideLines:, which also rebuilds the guide views"},
};
// clang-format on

// Every quoted action name in the program's sources, and the places where one stands less
// those that only answer or validate it: the lines that add it to a table of handlers,
// compare with it or remove it.
struct SourceScan {
    QSet<QString> named;
    std::map<QString, QStringList> sendingPlaces;
};

SourceScan ScanSources()
{
    SourceScan scan;
    static const QRegularExpression literal(QStringLiteral("\"([A-Za-z][A-Za-z0-9]*:)\""));
    static const QRegularExpression answering(QStringLiteral(
        "\\b(add|addAction|forward|removeAction|respondsToAction|isPending)\\s*\\(\\s*"
        "(QStringLiteral\\(|QString::fromLatin1\\(|QLatin1String\\()?\"[A-Za-z0-9]+:\"|=="));
    // The fixtures lie in tests/fixtures of the source tree.
    const QDir root(QDir::cleanPath(QStringLiteral(QUILLON_FIXTURES "/../..")));
    for (const char* folder : {"app", "ui", "shell", "platform"}) {
        QDirIterator files(root.filePath(QString::fromLatin1(folder)),
            {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
            QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            int number = 0;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine());
                ++number;
                if (line.trimmed().startsWith(QStringLiteral("//")))
                    continue;
                const bool answers = answering.match(line).hasMatch();
                for (auto it = literal.globalMatch(line); it.hasNext();) {
                    const QString action = it.next().captured(1);
                    scan.named.insert(action);
                    if (!answers)
                        scan.sendingPlaces[action] << root.relativeFilePath(path)
                                + QLatin1Char(':') + QString::number(number);
                }
            }
        }
    }
    return scan;
}

class CommandSendersTest : public WindowJourneyTest { };

TEST_F(CommandSendersTest, EveryAnsweredActionHasASender)
{
    // What the chain from the drawing view answers: the view, its controllers, the window's,
    // the document and the application's.
    const SourceScan scan = ScanSources();
    std::vector<Responder*> chain;
    for (Responder* r = Responder::responderForWidget(fView); r && chain.size() < 64;
         r = r->nextResponder())
        chain.push_back(r);
    ASSERT_GT(chain.size(), 3u);
    QSet<QString> answered;
    for (const QString& action : scan.named) {
        for (Responder* r : chain) {
            if (r->respondsToAction(action)) {
                answered.insert(action);
                break;
            }
        }
    }
    ASSERT_GT(answered.size(), 100);

    QSet<QString> sent;
    for (MenuItem* item : fWindow->menuBar()->findChildren<MenuItem*>())
        sent.insert(item->action());
    for (const auto& [action, where] : scan.sendingPlaces)
        sent.insert(action);

    QSet<QString> excused;
    for (const Unsent& u : kUnsent)
        excused.insert(QString::fromLatin1(u.action));

    QStringList unsent;
    for (const QString& action : answered)
        if (!sent.contains(action) && !excused.contains(action))
            unsent << action;
    unsent.sort();
    EXPECT_TRUE(unsent.isEmpty()) << "answered, sent by nothing: "
                                  << unsent.join(QStringLiteral(", ")).toStdString();

    // An excuse for an action that something now sends, or that nothing answers, is stale.
    for (const Unsent& u : kUnsent) {
        const QString action = QString::fromLatin1(u.action);
        EXPECT_TRUE(answered.contains(action)) << u.action << " is no longer answered";
        EXPECT_FALSE(sent.contains(action)) << u.action << " is sent now: drop its excuse";
    }
}

} // namespace
