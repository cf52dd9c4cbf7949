// Every action that the drawing window's chain of responders answers is sent by something a
// user reaches: a menu item or toolbar item of the program as built (the menu bar, the window's
// toolbar and panels, the drawing's contextual menus), a key, or a control or tool whose code
// sends it. The few that nothing sends are named below with the reason.
//
// Handler tables, validation and comparisons name actions too; none of them counts.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLPContextualMenuManager.h"
#include "platform/appkit/KeyboardMap.h"
#include "platform/appkit/MenuItem.h"
#include "platform/appkit/Responder.h"
#include "platform/appkit/ToolEvent.h"
#include "platform/appkit/UserInterfaceItem.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>

#include <map>
#include <memory>
#include <vector>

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

// The calls through which code sends an action along the chain or to a target.
const QSet<QString> kSendingCalls = {QStringLiteral("sendAction"), QStringLiteral("tryToPerform"),
    QStringLiteral("performAction"), QStringLiteral("sendToolAction"),
    QStringLiteral("sendToFirstResponder"), QStringLiteral("send"),
    QStringLiteral("SendToolButtonAction")};

// Calls that only make a string of a literal.
const QSet<QString> kStringWrappers = {QStringLiteral("QStringLiteral"),
    QStringLiteral("QLatin1String"), QStringLiteral("QLatin1StringView"),
    QStringLiteral("fromLatin1"), QStringLiteral("fromUtf8"), QStringLiteral("QString")};

// Lines that answer, validate or compare with an action rather than send it.
const QRegularExpression kAnswering(QStringLiteral(
    "\\b(add|addAction|forward|command|removeAction|respondsToAction|isPending|is|contains)"
    "\\s*\\(|==|!="));

const QRegularExpression kActionName(QStringLiteral("^[A-Za-z][A-Za-z0-9]*:$"));

struct Literal {
    QString action;
    int line = 0;
    bool directlySent = false; // an argument of a sending call
    qsizetype function = -1; // the body of the function it stands in, by its opening
};

struct FileScan {
    std::vector<Literal> literals;
    // Function bodies that send a selector held in a variable, chosen from their own literals.
    QSet<qsizetype> sendsChosenSelector;
    QStringList lines;
};

// The identifier that ends just before `end` (the last part of a qualified name).
QString IdentifierBefore(const QString& text, qsizetype end)
{
    qsizetype i = end;
    while (i > 0 && text[i - 1].isSpace())
        --i;
    const qsizetype stop = i;
    while (i > 0 && (text[i - 1].isLetterOrNumber() || text[i - 1] == QLatin1Char('_')))
        --i;
    return text.mid(i, stop - i);
}

// Whether the argument list opening after `open` starts with a string literal, however wrapped.
bool StartsWithLiteral(const QString& text, qsizetype open)
{
    qsizetype i = open + 1;
    for (;;) {
        while (i < text.size() && text[i].isSpace())
            ++i;
        if (i < text.size() && text[i] == QLatin1Char('"'))
            return true;
        qsizetype j = i;
        while (j < text.size()
            && (text[j].isLetterOrNumber() || text[j] == QLatin1Char('_')
                || text[j] == QLatin1Char(':')))
            ++j;
        const QString name = text.mid(i, j - i).section(QStringLiteral("::"), -1);
        if (j < text.size() && text[j] == QLatin1Char('(') && kStringWrappers.contains(name)) {
            i = j + 1;
            continue;
        }
        return false;
    }
}

// A walk over one source file that knows its comments, strings and brackets.
FileScan ScanFile(const QString& text)
{
    struct Open {
        QChar bracket;
        qsizetype at;
        QString callee; // for '('
        bool body = false; // for '{': a function's (or lambda's) body
    };
    FileScan scan;
    scan.lines = text.split(QLatin1Char('\n'));
    std::vector<Open> stack;
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto outermostBody = [&stack]() -> qsizetype {
        for (const Open& o : stack)
            if (o.body)
                return o.at;
        return -1;
    };
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n')) {
            ++line, ++i;
        } else if (text.mid(i, 2) == QLatin1String("//")) {
            while (i < n && text[i] != QLatin1Char('\n'))
                ++i;
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            line += int(text.mid(i, stop - i).count(QLatin1Char('\n')));
            i = stop;
        } else if (c == QLatin1Char('\'')) {
            // A character literal (not a digit separator, which follows a digit).
            if (i > 0 && text[i - 1].isDigit()) {
                ++i;
                continue;
            }
            ++i;
            while (i < n && text[i] != QLatin1Char('\'')) {
                if (text[i] == QLatin1Char('\\'))
                    ++i;
                ++i;
            }
            ++i;
        } else if (c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            QString value;
            while (j < n && text[j] != QLatin1Char('"')) {
                if (text[j] == QLatin1Char('\\'))
                    ++j;
                if (j < n)
                    value += text[j];
                ++j;
            }
            if (kActionName.match(value).hasMatch()) {
                Literal literal {value, line};
                for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
                    if (it->bracket == QLatin1Char('(') && kStringWrappers.contains(it->callee))
                        continue;
                    literal.directlySent
                        = it->bracket == QLatin1Char('(') && kSendingCalls.contains(it->callee);
                    break;
                }
                literal.function = outermostBody();
                scan.literals.push_back(literal);
            }
            i = j + 1;
        } else if (c == QLatin1Char('(')) {
            const QString callee = IdentifierBefore(text, i);
            if (kSendingCalls.contains(callee) && !StartsWithLiteral(text, i)) {
                const qsizetype body = outermostBody();
                if (body >= 0)
                    scan.sendsChosenSelector.insert(body);
            }
            stack.push_back({c, i, callee});
            ++i;
        } else if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
            bool body = false;
            if (c == QLatin1Char('{')) {
                qsizetype k = i;
                while (k > 0 && text[k - 1].isSpace())
                    --k;
                const QString word = IdentifierBefore(text, i);
                body = (k > 0 && text[k - 1] == QLatin1Char(')')) || word == QLatin1String("const")
                    || word == QLatin1String("override") || word == QLatin1String("noexcept")
                    || word == QLatin1String("mutable") || word == QLatin1String("final");
            }
            stack.push_back({c, i, {}, body});
            ++i;
        } else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']')) {
            if (!stack.empty())
                stack.pop_back();
            ++i;
        } else {
            ++i;
        }
    }
    return scan;
}

// Every quoted action name in the program's window-side sources, and where code sends one: as
// an argument of a sending call, or chosen from a function's own literals for a sending call
// that takes a variable.
struct SourceScan {
    QSet<QString> named;
    std::map<QString, QStringList> sendingPlaces;
};

SourceScan ScanSources(const QDir& root)
{
    SourceScan scan;
    for (const char* folder : {"app", "ui", "shell", "platform"}) {
        QDirIterator files(root.filePath(QString::fromLatin1(folder)),
            {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
            QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            const FileScan fileScan = ScanFile(QString::fromUtf8(file.readAll()));
            for (const Literal& literal : fileScan.literals) {
                scan.named.insert(literal.action);
                const QString& text = fileScan.lines.value(literal.line - 1);
                const bool chosen = literal.function >= 0
                    && fileScan.sendsChosenSelector.contains(literal.function)
                    && !kAnswering.match(text).hasMatch();
                if (literal.directlySent || chosen)
                    scan.sendingPlaces[literal.action] << root.relativeFilePath(path)
                            + QLatin1Char(':') + QString::number(literal.line);
            }
        }
    }
    return scan;
}

// The actions of the menu items and toolbar items in and under `object`'s menus.
void CollectItems(QObject* object, QSet<QString>& sent, QSet<QObject*>& seen)
{
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    if (auto* item = dynamic_cast<UserInterfaceItem*>(object))
        sent.insert(item->action());
    if (auto* action = qobject_cast<QAction*>(object))
        CollectItems(action->menu(), sent, seen);
    if (auto* widget = qobject_cast<QWidget*>(object))
        for (QAction* action : widget->actions())
            CollectItems(action, sent, seen);
    for (QObject* child : object->children())
        CollectItems(child, sent, seen);
}

// The selectors the keys bind to, with and without Shift or Command, and the text they type.
QSet<QString> KeySelectors()
{
    QSet<QString> selectors;
    for (quint64 flags : {quint64(0), quint64(ModifierFlag::Shift), quint64(ModifierFlag::Command)})
        for (int code = 0; code < 128; ++code) {
            const ToolEvent key
                = ToolEvent::key(EventType::KeyDown, quint16(code), {}, {}, flags, false);
            const QString selector = keyBindingSelector(key);
            if (!selector.isEmpty())
                selectors.insert(selector);
        }
    const ToolEvent typed
        = ToolEvent::key(EventType::KeyDown, 0, QStringLiteral("a"), QStringLiteral("a"), 0, false);
    if (!insertedText(typed).isEmpty())
        selectors.insert(QStringLiteral("insertText:"));
    return selectors;
}

class CommandSendersTest : public WindowJourneyTest {
protected:
    // What the chain from the drawing view answers among `named`: the view, its controllers,
    // the window's, the document and the application's.
    QSet<QString> Answered(const QSet<QString>& named) const
    {
        std::vector<Responder*> chain;
        for (Responder* r = Responder::responderForWidget(fView); r && chain.size() < 64;
             r = r->nextResponder())
            chain.push_back(r);
        EXPECT_GT(chain.size(), 3u);
        QSet<QString> answered;
        for (const QString& action : named)
            for (Responder* r : chain)
                if (r->respondsToAction(action)) {
                    answered.insert(action);
                    break;
                }
        return answered;
    }

    // What the program's menus, toolbar items, contextual menus and keys send.
    QSet<QString> SentByItemsAndKeys() const
    {
        QSet<QString> sent;
        QSet<QObject*> seen;
        for (QWidget* widget : QApplication::allWidgets())
            CollectItems(widget, sent, seen);
        for (int type = 1; type <= 5; ++type) {
            std::unique_ptr<QMenu> menu(
                QLPContextualMenuManager::menuForType(type, fDocument->cDocument()->document()));
            CollectItems(menu.get(), sent, seen);
            seen.clear();
        }
        sent += KeySelectors();
        sent.remove(QString());
        return sent;
    }
};

TEST_F(CommandSendersTest, EveryAnsweredActionHasASender)
{
    const SourceScan scan = ScanSources(QDir(QStringLiteral(QUILLON_SOURCE_DIR)));
    const QSet<QString> answered = Answered(scan.named);
    ASSERT_GT(answered.size(), 100);

    QSet<QString> sent = SentByItemsAndKeys();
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

// The scan tells a send from the rows and checks that only name an action.
TEST(CommandSendersScanTest, CountsSendsNotTablesOrChecks)
{
    const FileScan scan = ScanFile(QStringLiteral(R"(
void Controller::registerHandlers()
{
    static const Row rows[] = {{"tabled:", 1}};
    add("handled:", [this](const ActionSender&) { run(); });
}
bool Controller::validate(const QString& action)
{
    if (is("validated:") || action == QLatin1String("compared:"))
        return true;
    return false; // "commented:"
}
void Panel::changed()
{
    AppKitServices::actionDispatcher().sendAction(
        QStringLiteral("sent:"), nullptr, ActionSender());
    static const char* const kActions[] = {"chosen:", "alsoChosen:"};
    sendToFirstResponder(kActions[index()], 0);
}
void Panel::other()
{
    static const char* const kNames[] = {"notChosen:"};
    label(kNames[0]);
}
)"));
    QStringList sent, named;
    for (const Literal& literal : scan.literals) {
        named << literal.action;
        if (literal.directlySent
            || (scan.sendsChosenSelector.contains(literal.function)
                && !kAnswering.match(scan.lines.value(literal.line - 1)).hasMatch()))
            sent << literal.action;
    }
    EXPECT_EQ(named,
        QStringList({"tabled:", "handled:", "validated:", "compared:", "sent:", "chosen:",
            "alsoChosen:", "notChosen:"}));
    EXPECT_EQ(sent, QStringList({"sent:", "chosen:", "alsoChosen:"}));
}

} // namespace
