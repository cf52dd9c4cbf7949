#pragma once

#include "engine/geometry/LongRatio.h"

#include <QString>

#include <cstdint>

#include <functional>

class CDocument;
class MenuItem;
class QMenu;

// Builds the drawing view's contextual menus afresh each time, and fills the grid and
// angle-snap choice lists that the main menu shares.
class QLPContextualMenuManager {
public:
    // 1 nothing selected, 2 objects, 3 texts, 4 bitmaps, 5 mixed kinds; none for any other.
    static QMenu* menuForType(int type, CDocument* document);
    static QMenu* objectContextualMenu();
    static QMenu* textContextualMenu();
    static QMenu* imageContextualMenu();
    static QMenu* noselectionContextualMenu(CDocument* document);

    static MenuItem* pasteMenuItem();
    static MenuItem* duplicationMenuItem();
    static MenuItem* editMenuItem();
    static MenuItem* arrangeMenuItem();
    static MenuItem* objectBorderPositionItem();
    static MenuItem* noselectionSetGridMenuItem(CDocument* document);
    static MenuItem* noselectionSetAngleSnapMenuItem(CDocument* document);

    // The application's menu of the standard angle-snap values (the shell's); none leaves
    // standard-unit angle-snap menus as they are.
    using DegreeMenuSource = std::function<QMenu*()>;
    static void setDegreeAngleSnapMenuSource(DegreeMenuSource source);
    // Makes the provider of the engine screen view build its menus here.
    static void install();
};

void FillGridMenu(CDocument* document, QMenu* menu);
void FillAngleSnapMenu(CDocument* document, QMenu* menu);
// The value in the current locale with at most `digits` fraction digits, and at least as many
// unless noMinimum.
QString FormatGridValue(int digits, bool noMinimum, double value);
// The grid menu's title of one division (a ratio of document units) in the unit system.
QString GridDivisionTitle(uint16_t units, LongRatio division);
