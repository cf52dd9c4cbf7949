#pragma once

// Where code finds things in the main menu: the positions of the top-level menus, the tags of
// some items and the positions of some submenus.
class QLMainMenuConstants {
public:
    static constexpr int AppMenuNumber = 0;
    static constexpr int FileMenuNumber = 1;
    static constexpr int EditMenuNumber = 2;
    static constexpr int ViewMenuNumber = 4;
    static constexpr int OptionsMenuNumber = 5;
    static constexpr int ArrangeMenuNumber = 6;
    static constexpr int LayoutMenuNumber = 7;
    static constexpr int HelpMenuNumber = 10;

    static constexpr int aboutMenuItemTag = 4001;
    static constexpr int hideApplicationMenuItemTag = 4010;
    static constexpr int quitApplicationMenuItemTag = 4020;
    static constexpr int productManualMenuItemTag = 4102;
    static constexpr int exportMenuItemTag = 4303;
    static constexpr int duplicationMenuItemTag = 44011;
    static constexpr int DeleteViewMenuItemTag = 4602;
    static constexpr int DeleteAllViewsMenuItemTag = 4603;
    static constexpr int SeparatorMenuItemTag = 4604;
    static constexpr int ChangeViewMenuItemTagBase = 4605;

    static constexpr int SetGridLayoutSubmenuIndex = 1;
    static constexpr int AngleSnapLayoutSubmenuIndex = 2;
    static constexpr int SetPenStyleSubmenuIndex = 1;
    static constexpr int SetEditLineStyleSubmenuIndex = 5;

    QLMainMenuConstants() = delete;
};
