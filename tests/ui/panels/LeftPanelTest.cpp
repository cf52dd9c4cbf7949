/*
 * Drives the left panel through its public calls and simulated clicks, and checks which sections
 * are open, which palettes get built and what ends up in the closed-palettes list. Stub factories
 * in the fixture's registry stand in for the two palettes and count how often each is made. The
 * panel and the palettes manager share one list in the user defaults, so several tests seed that
 * list, act on a panel and read it back. A test that needs the remembered state calls
 * restoreExpandedSections before looking at the sections.
 */
#include "tests/app/view/WindowTestSupport.h"

#include "platform/appkit/MenuItem.h"
#include "ui/panels/QLLeftPanelViewController.h"
#include "ui/panels/QLPPalettesManager.h"
#include "ui/panels/QLToolsDisclosureRowView.h"

#include <QEnterEvent>
#include <QLayout>
#include <QToolButton>

using namespace view_test;

namespace {

// Keeps its own manager installed as the shared one for the length of a test, so the code under
// test finds a manager although no document window is opened.
class LeftPanelTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        for (const char* id : {"Drafting Tools", "Dimension Tools"}) {
            const QString identifier = QString::fromLatin1(id);
            // The factory captures this to count in fMade, so it must not be called after the
            // fixture is gone.
            fRegistry.registerFactory(identifier, [this, identifier] {
                ++fMade[identifier];
                auto* controller = new ViewController();
                auto* view = new QWidget();
                view->setWindowTitle(identifier);
                // The two heights differ so that a row given the wrong palette's height would show
                // up in a test.
                view->setFixedSize(80, identifier == QLatin1String("Drafting Tools") ? 300 : 120);
                controller->setView(view);
                return controller;
            });
        }
        // setShared hands back the manager it replaces, which TearDown needs to put back.
        fPrevious = DocumentPalettesManager::setShared(&fManager);
    }
    void TearDown() override
    {
        // Undone before the members are destroyed, otherwise the shared pointer would still name
        // fManager after its end.
        DocumentPalettesManager::setShared(fPrevious);
        WindowFixture::TearDown();
    }
    // Replaces the whole stored list rather than adding to it.
    static void SetClosed(const QStringList& ids)
    {
        QVariantList list;
        for (const QString& id : ids)
            list << id;
        UserDefaults::standardUserDefaults().setObject(list, QLPPalettesManager::kClosedPalettesKey);
    }
    static QStringList Closed()
    {
        QStringList list;
        for (const QVariant& v : UserDefaults::standardUserDefaults().arrayForKey(
                 QLPPalettesManager::kClosedPalettesKey))
            list << v.toString();
        // Sorted so that comparisons do not depend on the order of storing; expected lists must
        // therefore be written alphabetically.
        list.sort();
        return list;
    }
    static QWidget* Content(QLLeftPanelViewController& panel, const char* id)
    {
        ViewController* c = panel.paletteController(QString::fromLatin1(id));
        // Null when the panel gives no controller for the identifier.
        return c ? c->view() : nullptr;
    }

    QLPPalettesManager fManager;
    DocumentPalettesManager* fPrevious = nullptr;
    QHash<QString, int> fMade;
};

// With no remembered state both sections open, drafting above dimension, each palette made
// once for its header and its content, and its row as tall as its view.
TEST_F(LeftPanelTest, FirstLaunchOpensBothSectionsInOrder)
{
    QLLeftPanelViewController panel;
    panel.restoreExpandedSections();
    // 800 points leave room for both contents, 300 + 120 = 420, and their headers, so no row has
    // to be squeezed.
    panel.view()->resize(200, 800);
    panel.view()->show();
    // Lets posted layout work run before positions and heights are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.isSectionExpanded(QStringLiteral("Drafting Tools")));
    EXPECT_TRUE(panel.isSectionExpanded(QStringLiteral("Dimension Tools")));
    QLayout* rows = panel.outline()->layout();
    QLToolsDisclosureRowView* drafting = panel.headerRow(QStringLiteral("Drafting Tools"));
    QLToolsDisclosureRowView* dimension = panel.headerRow(QStringLiteral("Dimension Tools"));
    ASSERT_TRUE(drafting && dimension);
    EXPECT_LT(rows->indexOf(drafting), rows->indexOf(Content(panel, "Drafting Tools")));
    EXPECT_LT(rows->indexOf(Content(panel, "Drafting Tools")), rows->indexOf(dimension));
    EXPECT_EQ(drafting->header()->text(), QStringLiteral("Drafting Tools"));
    EXPECT_EQ(Content(panel, "Drafting Tools")->height(), 300);
    EXPECT_EQ(fMade.value(QStringLiteral("Drafting Tools")), 1);
    EXPECT_EQ(fMade.value(QStringLiteral("Dimension Tools")), 1);
    // Opening sections by default must not leave a trace in the stored list.
    EXPECT_TRUE(Closed().isEmpty());
}

// A collapsed section is remembered beside what other writers closed, the next panel opens
// with it collapsed, and expanding it forgets it again.
TEST_F(LeftPanelTest, ClosedPalettesKeepOtherWritersAndFollowTheSections)
{
    // Layers is not one of this panel's sections, so its entry plays the part of something another
    // writer stored.
    SetClosed({QStringLiteral("Layers")});
    {
        // The inner scope destroys this panel before the next one is built, so the collapsed state
        // can reach it through the defaults and not through a live object.
        QLLeftPanelViewController panel;
        panel.restoreExpandedSections();
        panel.headerRow(QStringLiteral("Dimension Tools"))->disclosureButton()->click();
        EXPECT_FALSE(panel.isSectionExpanded(QStringLiteral("Dimension Tools")));
        EXPECT_TRUE(Content(panel, "Dimension Tools")->isHidden());
    }
    EXPECT_EQ(Closed(), (QStringList {"Dimension Tools", "Layers"}));
    QLLeftPanelViewController next;
    next.restoreExpandedSections();
    EXPECT_FALSE(next.isSectionExpanded(QStringLiteral("Dimension Tools")));
    EXPECT_TRUE(next.isSectionExpanded(QStringLiteral("Drafting Tools")));
    // The list is updated at once, without a save call, and only this section's entry goes.
    next.setSectionExpanded(QStringLiteral("Dimension Tools"), true);
    EXPECT_EQ(Closed(), (QStringList {"Layers"}));
    // Saving writes every section's state again.
    next.collapseSection(QStringLiteral("Drafting Tools"));
    // Wipes the entry that collapsing just stored. The save then has to add Drafting Tools from
    // the panel's own state, while Dimension Tools, open again, stays out.
    SetClosed({QStringLiteral("Layers")});
    next.saveExpandedSections();
    EXPECT_EQ(Closed(), (QStringList {"Drafting Tools", "Layers"}));
}

// Palette menu items: only left identifiers are enabled, on while their section is open.
TEST_F(LeftPanelTest, MenuItemsOfLeftPalettesOnly)
{
    QLLeftPanelViewController panel;
    panel.restoreExpandedSections();
    struct Case {
        const char* identifier;
        bool collapse;
        bool enabled;
        int state;
    };
    // The cases share one panel and run in order. Layers and the empty identifier belong to no
    // section, so both come back disabled and off.
    for (const Case& c : {Case {"Drafting Tools", false, true, ControlState::On},
             Case {"Dimension Tools", true, true, ControlState::Off},
             Case {"Layers", false, false, ControlState::Off}, Case {"", false, false, ControlState::Off}}) {
        if (c.collapse)
            panel.collapseSection(QString::fromLatin1(c.identifier));
        MenuItem item(QStringLiteral("item"), QStringLiteral("onTogglePalette:"));
        item.setIdentifier(QString::fromLatin1(c.identifier));
        // Starts on, so an off result proves that validation wrote the state and did not just
        // leave it.
        item.setState(ControlState::On);
        EXPECT_EQ(panel.validateMenuItem(item), c.enabled) << c.identifier;
        EXPECT_EQ(item.state(), c.state) << c.identifier;
    }
}

// The disclosure button shows only while the pointer is over the header.
TEST_F(LeftPanelTest, DisclosureShowsOnHover)
{
    QLLeftPanelViewController panel;
    panel.view()->show();
    QLToolsDisclosureRowView* row = panel.headerRow(QStringLiteral("Drafting Tools"));
    ASSERT_NE(row, nullptr);
    // isHidden tells whether the button itself was hidden, whatever the visibility of its parents.
    EXPECT_TRUE(row->disclosureButton()->isHidden());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent delivers synchronously, so the result can be checked on the next line and no real
    // pointer is involved.
    QCoreApplication::sendEvent(row, &enter);
    EXPECT_FALSE(row->disclosureButton()->isHidden());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(row, &leave);
    EXPECT_TRUE(row->disclosureButton()->isHidden());
}

} // namespace
