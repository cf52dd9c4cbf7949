#pragma once

// A journey in a drawing's window with the templates the program ships copied into its
// resources, and the template chooser found once it shows.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLDocument.h"
#include "shell/TemplateCatalogue.h"
#include "ui/controls/QLCollectionView.h"
#include "ui/controls/QLTableView.h"
#include "ui/dialogs/QLCollectionViewItem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>

namespace shell_test {

// The templates of the source tree's resources.
inline QString ShippedResources()
{
    return QDir::cleanPath(QStringLiteral(QUILLON_SOURCE_DIR "/resources"));
}

class ShippedTemplatesJourneyTest : public WindowJourneyTest {
protected:
    void SetUp() override
    {
        WindowJourneyTest::SetUp();
        // The program's resources hold the templates it ships.
        const QString to = ResourcesFolder();
        QDir().mkpath(to + QStringLiteral("/Templates"));
        QFile::remove(to + QStringLiteral("/Templates.plist"));
        ASSERT_TRUE(QFile::copy(ShippedResources() + QStringLiteral("/Templates.plist"),
            to + QStringLiteral("/Templates.plist")));
        for (const QString& name :
            QDir(ShippedResources() + QStringLiteral("/Templates")).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(ShippedResources() + QStringLiteral("/Templates/") + name,
                to + QStringLiteral("/Templates/") + name));
        ResetTemplateCatalogue();
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowJourneyTest::TearDown();
    }

    static QWidget* ChooserWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("QLTemplateChooserWindowController")
                && w->isVisible())
                return w;
        return nullptr;
    }

    // File > New from Template…, a click on the chooser's group at that row (none when
    // negative), then a double click on the named template's tile: the new drawing, or null.
    QLDocument* NewFromTemplate(const QString& name, int group = -1)
    {
        QAction* item = MenuAction(fWindow, QStringLiteral("showTemplateChooser:"));
        if (!item || !item->isEnabled())
            return nullptr;
        const size_t before = Shell().documents()->documents().size();
        QPointer<QLTableView> groups;
        QPointer<QLCollectionView> tiles;
        QPoint row, tile;
        // Each click's widget and point are found once the step before has run; none when the
        // chooser was not found.
        const auto on
            = [](const auto& view, const QPoint& at, Step (*make)(QWidget*, QPoint)) -> Step {
            return [&view, &at, make] {
                if (view)
                    make(view->viewport(), at)();
            };
        };
        const auto press = [](QWidget* w, QPoint at) { return Press(w, at); };
        const auto release = [](QWidget* w, QPoint at) { return Release(w, at); };
        std::vector<Step> steps {[item] { item->trigger(); },
            [&] {
                QWidget* chooser = ChooserWindow();
                ASSERT_TRUE(chooser);
                groups = chooser->findChild<QLTableView*>(QStringLiteral("tableView"));
                tiles = chooser->findChild<QLCollectionView*>(QStringLiteral("collectionView"));
                ASSERT_TRUE(groups && tiles);
                if (group >= 0)
                    row = groups->visualRect(groups->model()->index(group, 0)).center();
            }};
        if (group >= 0)
            Append(
                steps, {on(groups, row, &Move), on(groups, row, press), on(groups, row, release)});
        steps.push_back([&] {
            ASSERT_TRUE(tiles);
            for (int i = 0; i < tiles->numberOfItems(); ++i) {
                auto* t = qobject_cast<QLCollectionViewItem*>(tiles->itemAtIndexPath(i));
                if (t && t->text() == name)
                    tile = tiles->visualRect(tiles->model()->index(i, 0)).center();
            }
            ASSERT_FALSE(tile.isNull()) << name.toStdString();
        });
        Append(steps,
            {on(tiles, tile, &Move), on(tiles, tile, press), on(tiles, tile, release),
                on(tiles, tile, &DoubleClick), [] {}});
        Play(std::move(steps));
        const auto& documents = Shell().documents()->documents();
        if (documents.size() != before + 1)
            return nullptr;
        return dynamic_cast<QLDocument*>(documents.back().get());
    }
};

} // namespace shell_test
