/*
 * Gives each test its own small world and takes it down again. SetUp puts the sandbox into
 * process-wide places (environment, main bundle, standard defaults, controller registry, print
 * maker), and TearDown clears them, so nothing a test stored reaches the next one. The shell
 * itself is not made in SetUp but on the first call of Shell(), which leaves a test room to store
 * its preferences, templates and files before launching. The modal runs, prints and windows met on
 * the way are recorded in the fixture's fields for the test to check.
 */
#pragma once

// A shell in a sandbox: in-memory defaults holding the preferences given, scripted modal
// runs, alerts and file panels, a private user data folder and bundle, and the document kinds
// read from real drawings written by the program.

#include "shell/QLDocumentController.h"
#include "shell/QLPAppDelegate.h"
#include "shell/QuillonShell.h"
#include "shell/TemplateCatalogue.h"
#include "app/view/DocumentFrame.h"
#include "app/view/QLDocument.h"
#include "app/view/ScreenResolution.h"
#include "engine/fileio/PreferencesStorage.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/PlatformDocumentPrintOperation.h"
#include "platform/appkit/PlatformWindowController.h"
#include "platform/appkit/ScriptedAlertPresenter.h"
#include "platform/appkit/ScriptedFileChooser.h"
#include "platform/appkit/ScriptedModalRunner.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/SharedFollowers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

namespace shell_test {

// Prints succeed and are counted, or fail when told.
class CountingPrint : public PlatformDocumentPrintOperation {
public:
    explicit CountingPrint(int* count, bool succeeds)
        : m_count(count)
        , m_succeeds(succeeds)
    {
    }
    bool run() override
    {
        // Counted before the outcome is returned, so a print told to fail adds to the count too.
        // The counter is borrowed and has to outlive the operation.
        ++*m_count;
        return m_succeeds;
    }

private:
    int* m_count;
    bool m_succeeds;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs, so it
        // has to cope with a half-made sandbox.
        ASSERT_TRUE(fData.isValid());
        qputenv("QUILLON_USER_DATA", QFile::encodeName(fData.path() + QStringLiteral("/user")));
        QDir().mkpath(fData.path() + QStringLiteral("/resources"));
        Bundle::setMainBundle(std::make_unique<Bundle>(
            fData.path() + QStringLiteral("/resources"), QStringLiteral(":/Quillon")));
        // Needs the resources folder made above, since opening a file for writing does not create
        // its folder.
        WriteBundledTemplates(QStringLiteral("<dict/>"));
        StorePreferences({}, {});
        InitScreenResolutionUnits(72);
        ControllerRegistry::setShared(&fRegistry);
        // Ends each modal run with code 1 as soon as it starts, so no test waits on a dialog; the
        // window's object name is kept in the order the runs came.
        fModal.setHandler([this](QWidget* window, ScriptedModalRunner& runner) {
            fModalWindows.append(window->objectName());
            runner.stopModal(1);
        });
        PlatformDocument::resetUntitledNumbering();
        QuillonShell::installServices();
        // The flag is read when an operation is made, so a test can change fPrintsSucceed between
        // two prints. The lambda holds this fixture, which is why TearDown removes the maker.
        QLDocument::setPrintOperationMaker([this](QLDocument*, bool) {
            return std::make_unique<CountingPrint>(&fPrints, fPrintsSucceed);
        });
        ResetTemplateCatalogue();
    }

    void TearDown() override
    {
        ResetSharedFollowers();
        // Tests the field instead of calling Shell(), which would build a shell just to destroy
        // it.
        if (fShell) {
            // A copy of the list, so that the loop stays valid if closing a document takes it out
            // of the shell's own list.
            const auto documents = fShell->documents()->documents();
            for (const auto& document : documents)
                document->close();
        }
        // The shell goes while the registry, defaults and bundle are still set; they are cleared
        // below.
        fShell.reset();
        QLDocument::setPrintOperationMaker(nullptr);
        ControllerRegistry::setShared(nullptr);
        UserDefaults::setStandardUserDefaults(nullptr);
        ResetPreferences();
        Bundle::setMainBundle(nullptr);
        ResetTemplateCatalogue();
        qunsetenv("QUILLON_USER_DATA");
        PlatformDocument::resetUntitledNumbering();
    }

    // In-memory defaults with the two preference dictionaries and other keys.
    void StorePreferences(
        const QVariantMap& application, const QVariantMap& document, const QVariantMap& others = {})
    {
        // A fresh store replaces the old one whole: keys from an earlier call are gone, not
        // merged.
        auto defaults = std::make_unique<UserDefaults>();
        defaults->setObject(QVariantMap {{QStringLiteral("Application Preferences"), application},
                                {QStringLiteral("Document Preferences"), document}},
            QStringLiteral("Preferences"));
        for (auto it = others.begin(); it != others.end(); ++it)
            defaults->setObject(it.value(), it.key());
        UserDefaults::setStandardUserDefaults(std::move(defaults));
        ResetPreferences();
    }

    // Later launches: the first-run choosers have run.
    void StoreLaterLaunch(int windowAtStartup, const QVariantMap& document = {})
    {
        // FirstLaunch being true says that the first launch is over, not that this is one.
        StorePreferences({{QStringLiteral("fWindowAtStartup"), windowAtStartup}}, document,
            {{QStringLiteral("FirstLaunch"), true}});
    }

    // The dictionary is property list markup put in as it stands, without escaping; <dict/> gives
    // an empty one. A second call overwrites the file but leaves the catalogue alone, so
    // ResetTemplateCatalogue has to follow, as it does in SetUp.
    void WriteBundledTemplates(const QString& dictionary)
    {
        QFile file(fData.path() + QStringLiteral("/resources/Templates.plist"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n");
        file.write(dictionary.toUtf8());
        file.write("\n</plist>\n");
    }

    QString ResourcesFolder() const { return fData.path() + QStringLiteral("/resources"); }
    QString UserTemplates() const { return GetUserTemplatesFolderURL().toLocalFile(); }

    // A real drawing written by the program, saved under the path.
    QString WriteDrawing(const QString& path)
    {
        // Made once and shared by later tests in the process, so each file written has the same
        // content.
        static QByteArray bytes;
        if (bytes.isEmpty()) {
            auto document = QLDocument::make();
            document->initWithType(QStringLiteral("Quillon Document"), nullptr);
            bytes = document->dataOfType(QStringLiteral("Quillon Document"), nullptr);
            document->close();
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The file is flushed and closed as the function returns, so the caller can open the path
        // at once.
        return path;
    }
    QString Temp(const QString& name) const { return fData.path() + u'/' + name; }

    // After fShell.reset() the next call makes a new shell, which lets one test launch several
    // times.
    QuillonShell& Shell()
    {
        if (!fShell)
            fShell = std::make_unique<QuillonShell>();
        return *fShell;
    }

    // Names in the order of the shell's documents: the document's own file, else the file it
    // views, else "untitled". A drawing at /a/b/plan.ql70 gives "plan.ql70".
    QStringList OpenedFiles()
    {
        QStringList files;
        for (const auto& document : Shell().documents()->documents()) {
            auto* ql = dynamic_cast<QLDocument*>(document.get());
            const QUrl url = !ql->fileURL().isEmpty() ? ql->fileURL() : ql->viewedFileURL();
            files.append(url.isEmpty() ? QStringLiteral("untitled")
                                       : QFileInfo(url.toLocalFile()).fileName());
        }
        return files;
    }

    // The shell registers its controllers once a process, into the registry shared then: every
    // test uses that one, so that each gets the program's panels and dialogs.
    static ControllerRegistry& ProcessRegistry()
    {
        static ControllerRegistry registry;
        return registry;
    }

    // Members are destroyed in reverse order, so the order here matters: the shell goes first,
    // each guard before the scripted object it points to, and the folder last.
    QTemporaryDir fData;
    ControllerRegistry& fRegistry = ProcessRegistry();
    ScriptedModalRunner fModal;
    ScopedService<ModalRunner> fModalGuard {&AppKitServices::setModalRunner, &fModal};
    ScriptedAlertPresenter fAlerts;
    ScopedService<AlertPresenter> fAlertsGuard {&AppKitServices::setAlerts, &fAlerts};
    ScriptedFileChooser fFiles;
    ScopedService<FileChooser> fFilesGuard {&AppKitServices::setFileChooser, &fFiles};
    QStringList fModalWindows;
    int fPrints = 0;
    bool fPrintsSucceed = true;
    std::unique_ptr<QuillonShell> fShell;
};

} // namespace shell_test
