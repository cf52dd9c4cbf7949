#pragma once

#include <QString>

class Bundle;
class QMenu;
class QMenuBar;
class MenuItem;

// The program's menu bar, one model shown in every document window: the menus at the
// positions of QLMainMenuConstants, items sending their actions along the responder chain
// (tags in MenuItem::tag() and QAction::data()), validated when a menu is about to show.
class QLMainMenu {
public:
    // Marks the Window menu's entries for the open drawing windows.
    static constexpr const char* kWindowListProperty = "quillonWindowListEntry";

    // A new menu bar with every menu, set up with the bundle's name.
    static QMenuBar* makeMenuBar();
    // Gives the About, Hide, Quit and manual items titles with the bundle's "CFBundleName";
    // nothing changes when the name is missing or not a string, and a missing item is skipped.
    static void setUpMainMenu(QMenuBar* bar, const Bundle& bundle);

    // The menu at a top-level position, or none.
    static QMenu* menuAt(QMenuBar* bar, int position);
    // The item with the tag directly in the menu, or none.
    static MenuItem* itemWithTag(QMenu* menu, qint64 tag);
    // The first item sending the action anywhere in the bar, or none.
    static MenuItem* itemWithAction(QMenuBar* bar, const QString& action);
    // The widest a recent document's title grows in Open Recent, in pixels.
    static constexpr int kLongestRecentTitle = 420;
};
