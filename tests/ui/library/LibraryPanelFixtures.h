#pragma once

#include "tests/ui/library/LibraryFixtures.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/ScriptedAlertPresenter.h"
#include "platform/appkit/ScriptedFileChooser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/FileSystemWatcher.h"
#include "ui/library/BrookLibrary.h"
#include "ui/library/BrookLibraryItem.h"
#include "ui/library/QLLibrary.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

// Library folders in a temporary place, a manager over them, defaults in memory and the
// beeps, alerts and file panels scripted.
class LibraryPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::setStandardUserDefaults(std::make_unique<UserDefaults>());
        userPath = folder.makeFolder(QStringLiteral("user/Harbrook"));
        computerPath = folder.makeFolder(QStringLiteral("computer/Harbrook"));
    }
    void TearDown() override
    {
        // The manager goes first, while the probe and the standard defaults it was running with
        // are still in place.
        manager.reset();
        BrookLibrary::setLockedProbe(nullptr);
        UserDefaults::setStandardUserDefaults(nullptr);
    }

    // The fixture owns the manager. A second call replaces it, which leaves the reference from the
    // first call dangling.
    QLLibrary& makeManager()
    {
        QLLibrary::Setup setup;
        setup.userPath = userPath;
        setup.computerPath = computerPath;
        setup.defaults = &managerDefaults;
        setup.makeWatcher = [] { return std::make_unique<FakeFileSystemWatcher>(); };
        // Temporary folders read as unlocked.
        BrookLibrary::setLockedProbe([](const QString&) { return std::optional<bool>(false); });
        manager = std::make_unique<QLLibrary>(setup);
        return *manager;
    }

    // A package at the relative path with items named as given; read-only when asked.
    QString makeLibrary(
        const QString& relative, const QStringList& names = {}, bool readOnly = false) const
    {
        const QString path = folder.makeFolder(relative);
        folder.makeFolder(relative + QStringLiteral("/BrookLibrary_Items"));
        // Numbers the items in list order, padded to three digits: {"Oak", "Elm"} gives uuid-000
        // named Oak and uuid-001 named Elm.
        int n = 0;
        for (const QString& name : names)
            folder.addItem(relative, QStringLiteral("uuid-%1").arg(n++, 3, 10, QLatin1Char('0')),
                name.toUtf8());
        // Read-only is a flag in the package's property list, not a file permission, so tests can
        // still write into the folder.
        if (readOnly)
            folder.writeFile(relative + QStringLiteral("/BrookLibrary_PersistantProperties"),
                PropertyList::toXml(QVariantMap {{BrookLibrary::alwaysImmutableKey(), true}}));
        return path;
    }

    QLLibrary::LibraryPtr library(const QString& path) const
    {
        return QLLibrary::library(path, manager->sortedBrookLibraries());
    }

    static QStringList names(const std::vector<std::shared_ptr<BrookLibraryItem>>& items)
    {
        QStringList result;
        for (const auto& item : items)
            result.append(item->name());
        return result;
    }

    LibraryFolder folder;
    QString userPath;
    QString computerPath;
    UserDefaults managerDefaults;
    std::unique_ptr<QLLibrary> manager;
    RecordingBeeper beeper;
    // Each guard is declared after the object it points at. Members are destroyed in reverse
    // order, so the guard is gone before its object.
    ScopedService<Beeper> beeperGuard {&AppKitServices::setBeeper, &beeper};
    ScriptedAlertPresenter alerts;
    ScopedService<AlertPresenter> alertsGuard {&AppKitServices::setAlerts, &alerts};
    ScriptedFileChooser files;
    ScopedService<FileChooser> filesGuard {&AppKitServices::setFileChooser, &files};
};
