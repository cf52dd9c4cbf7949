#include "app/view/QLPContextualMenuManager.h"

#include "app/view/QLCDocumentScreenView.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/geometry/GridDivisions.h"
#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/MenuItem.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

QString Localized(const char* title)
{
    return QCoreApplication::translate("QLPContextualMenuManager", title);
}

QString LocalizedText(const QString& title)
{
    return QCoreApplication::translate("QLPContextualMenuManager", title.toUtf8().constData());
}

MenuItem* Item(const char* title, const char* action, qint64 tag = 0)
{
    auto* item = new MenuItem(Localized(title), QString::fromLatin1(action));
    item->setTag(tag);
    return item;
}

MenuItem* Separator()
{
    auto* item = new MenuItem(QString(), QString());
    item->setSeparator(true);
    return item;
}

void Add(QMenu* menu, QAction* item)
{
    item->setParent(menu);
    menu->addAction(item);
}

QMenu* NewMenu()
{
    auto* menu = new QMenu();
    menu->setTitle(Localized("Contextual Menu"));
    return menu;
}

MenuItem* WithSubmenu(const char* title, QMenu* submenu)
{
    auto* item = new MenuItem(Localized(title), QString());
    submenu->setTitle(item->text());
    item->setMenu(submenu);
    // The item owns its submenu.
    QObject::connect(item, &QObject::destroyed, submenu, &QObject::deleteLater);
    return item;
}

QMenu* Submenu(std::initializer_list<MenuItem*> items)
{
    auto* menu = new QMenu();
    for (MenuItem* item : items)
        Add(menu, item);
    return menu;
}

QLPContextualMenuManager::DegreeMenuSource& DegreeMenu()
{
    static QLPContextualMenuManager::DegreeMenuSource source;
    return source;
}

// The value without its trailing decimal zeros.
int64_t StripTens(int64_t v)
{
    while (v != 0 && v % 10 == 0)
        v /= 10;
    return v;
}

bool IsPowerOfTwo(int64_t v)
{
    return v > 0 && (v & (v - 1)) == 0;
}

const QString kFeet = QStringLiteral("'");
const QString kInch = QStringLiteral("\"");

} // namespace

QString GridDivisionTitle(uint16_t units, LongRatio level)
{
    const int32_t b = level.fN;
    const int32_t c = level.fD == 0 ? 1 : level.fD;
    if (units == 0x4002)
        return FormatGridValue(4, true, double(b) / (10.0 * c)) + kFeet;
    if (units & 0x4000) {
        const float d = float(b) / float(c);
        if (std::fabs(double(d) - 0.0025) < 0.000001)
            return FormatGridValue(4, false, d) + kInch;
        if (d < 1)
            return FormatGridValue(3, false, d) + kInch;
        const int f = int(d / 12);
        QString title;
        if (f != 0)
            title += QString::number(f) + kFeet;
        const float r = d - 12.0f * float(f);
        if (r != 0)
            title += FormatGridValue(3, true, r) + kInch;
        return title;
    }
    if (units & 0x400) {
        if (c == 1) {
            QString title;
            if (b >= 12 || b <= -12)
                title += QString::number(b / 12) + kFeet;
            return title + QString::number(b - 12 * (b / 12)) + kInch;
        }
        return QStringLiteral("%1/%2%3").arg(b).arg(c).arg(kInch);
    }
    const float v = 100.0f * float(b) / float(c);
    if (v >= 10000)
        return FormatGridValue(3, true, v / 10000) + Localized(" m");
    return FormatGridValue(3, true, v / 10) + Localized(" mm");
}

QString FormatGridValue(int digits, bool noMinimum, double value)
{
    QLocale locale;
    QString text = locale.toString(value, 'f', digits);
    if (noMinimum && text.contains(locale.decimalPoint())) {
        while (text.endsWith(locale.zeroDigit()))
            text.chop(1);
        if (text.endsWith(locale.decimalPoint()))
            text.chop(locale.decimalPoint().size());
    }
    if (text == QStringLiteral("-") + locale.zeroDigit())
        text = locale.zeroDigit();
    return text;
}

void FillGridMenu(CDocument* document, QMenu* menu)
{
    if (!document || !menu)
        return;
    Layer* layer = document->GetActiveLayer();
    const uint16_t units = document->GetUnits();
    const LongRatio scale = layer ? layer->GetScaleRatio() : LongRatio {1, 1};
    const QList<QAction*> existing = menu->actions();
    if (!existing.isEmpty()) {
        const QVariantMap key = existing.first()->data().toMap();
        if (!key.isEmpty() && uint16_t(key.value(QStringLiteral("DUnits")).toUInt()) == units
            && key.value(QStringLiteral("kSN")).toInt() == scale.fN
            && key.value(QStringLiteral("kSD")).toInt() == scale.fD)
            return;
    }
    for (QAction* action : existing)
        delete action;
    MenuItem* none = Item("None", "setGrid:", -1);
    none->setData(QVariantMap {{QStringLiteral("DUnits"), uint(units)},
        {QStringLiteral("kSN"), scale.fN}, {QStringLiteral("kSD"), scale.fD}});
    Add(menu, none);
    GridDivisions divisions {};
    BuildGridDivisions(divisions, int16_t(units), scale, -2, 1,
        float(CDocument::GetDefResolution(document)), 0.7f,
        float(GetLaunchScreenValues().ScreenResolution * 1.01));
    const int count = std::clamp(int(int16_t(divisions.fCount)), 0, GridDivisions::kMaxDivisions);
    int tag = 0;
    for (int i = 0; i < count; ++i) {
        const LongRatio level = divisions.fLevelRatio[i];
        if (i == 0 && level.fD == 128)
            continue;
        auto* item = new MenuItem(GridDivisionTitle(units, level), QStringLiteral("setGrid:"));
        item->setTag(tag++);
        Add(menu, item);
    }
}

void FillAngleSnapMenu(CDocument* document, QMenu* menu)
{
    if (!document || !menu)
        return;
    const int64_t n = document->GetAngleUnits();
    const int snap = document->GetAngleSnap();
    if (n <= 0) {
        QMenu* standard = DegreeMenu() ? DegreeMenu()() : nullptr;
        if (!standard || standard == menu)
            return;
        for (QAction* action : menu->actions())
            delete action;
        bool matched = false;
        for (QAction* source : standard->actions()) {
            auto* from = dynamic_cast<MenuItem*>(source);
            if (!from) {
                auto* separator = Separator();
                Add(menu, separator);
                continue;
            }
            auto* copy = new MenuItem(from->text(), from->action());
            copy->setTag(from->tag());
            copy->setSeparator(from->isSeparator());
            Add(menu, copy);
            if (!from->isSeparator() && from->tag() == snap)
                matched = true;
        }
        for (QAction* action : menu->actions()) {
            auto* item = dynamic_cast<MenuItem*>(action);
            if (item && item->tag() == -1)
                item->setState(matched ? ControlState::Off : ControlState::On);
        }
        return;
    }
    for (QAction* action : menu->actions())
        delete action;
    std::vector<std::pair<QString, int64_t>> items;
    int64_t k = n;
    for (const int d : {8, 7, 6, 5, 4, 3, 2}) {
        if (n % d == 0) {
            k = n / d;
            break;
        }
    }
    if (IsPowerOfTwo(n)) {
        int64_t m = k;
        bool fractions = false;
        for (int i = 0; i < 9; ++i) {
            if (!fractions) {
                items.emplace_back(QString::number(m), n / m);
                if (m == 1) {
                    fractions = true;
                    m = 2;
                } else {
                    m /= 2;
                }
            } else {
                items.emplace_back(QStringLiteral("1/%1").arg(m), m * n);
                m *= 2;
            }
        }
    } else if (StripTens(n) == 1) {
        int64_t m = k;
        bool fractions = false;
        for (int i = 0; i < 11; ++i) {
            if (!fractions) {
                items.emplace_back(QString::number(m), n / m);
                if (m == 1) {
                    fractions = true;
                    m = 2;
                } else {
                    m = StripTens(m) == 5 ? 2 * m / 5 : m / 2;
                }
            } else {
                items.emplace_back(QStringLiteral("1/%1").arg(m), m * n);
                const int64_t s = StripTens(m);
                m = (s == 5 || s == 1) ? 2 * m : 5 * m / 2;
            }
        }
    } else if (k != 1) {
        int64_t start = k;
        if (k == n) {
            start = 1;
            for (int64_t d = n / 2; d >= 1; --d) {
                if (n % d == 0) {
                    start = d;
                    break;
                }
            }
        }
        for (int64_t m = start; m >= 1 && items.size() < 20; --m) {
            if (n % m != 0)
                continue;
            items.emplace_back(QString::number(m), n / m);
            if (m == 1)
                break;
        }
    }
    Add(menu, Item("None", "setAngleSnap:", 0));
    bool matched = snap == 0;
    for (const auto& [title, tag] : items) {
        auto* item = new MenuItem(LocalizedText(title), QStringLiteral("setAngleSnap:"));
        item->setTag(tag);
        Add(menu, item);
        matched = matched || tag == snap;
    }
    MenuItem* custom = Item("Custom…", "setCustomAngleSnap:", -1);
    custom->setState(matched ? ControlState::Off : ControlState::On);
    Add(menu, custom);
}

void QLPContextualMenuManager::setDegreeAngleSnapMenuSource(DegreeMenuSource source)
{
    DegreeMenu() = std::move(source);
}

void QLPContextualMenuManager::install()
{
    QLCDocumentScreenView::setContextMenuProvider([](int type, void* document) {
        QMenu* menu = menuForType(type, static_cast<CDocument*>(document));
        // Each menu and submenu is validated along the responder chain as it opens.
        std::function<void(QMenu*)> attach = [&attach](QMenu* m) {
            AppKitServices::actionDispatcher().attachMenu(m);
            for (QAction* action : m->actions())
                if (action->menu())
                    attach(action->menu());
        };
        if (menu)
            attach(menu);
        return menu;
    });
}

QMenu* QLPContextualMenuManager::menuForType(int type, CDocument* document)
{
    switch (type) {
    case 1:
        return noselectionContextualMenu(document);
    case 2:
        return objectContextualMenu();
    case 3:
        return textContextualMenu();
    case 4:
    case 5:
        return imageContextualMenu();
    default:
        return nullptr;
    }
}

MenuItem* QLPContextualMenuManager::pasteMenuItem()
{
    return WithSubmenu(
        "Paste", Submenu({Item("Paste", "paste:"), Item("Paste Unscaled", "pasteUnscaled:")}));
}

MenuItem* QLPContextualMenuManager::duplicationMenuItem()
{
    return Item("Duplicate", "duplicate:");
}

MenuItem* QLPContextualMenuManager::editMenuItem()
{
    return WithSubmenu(
        "Edit", Submenu({Item("Move...", "move:"), Item("Expand/Contract...", "expandContract:")}));
}

MenuItem* QLPContextualMenuManager::arrangeMenuItem()
{
    return WithSubmenu("Arrange",
        Submenu({Item("Bring to Front", "bringToFront:"), Item("Send to Back", "sendToBack:"),
            Item("Move Forward", "moveForwardOne:"), Item("Move Back", "moveBackOne:"), Separator(),
            Item("Rotate", "onRotate:"), Item("Rotate to Zero", "doRotate2Zero:"),
            Item("Rotate Options...", "doRotateOptions:"), Separator(),
            Item("Flip Horizontal", "flip_Horizontal:"), Item("Flip Vertical", "flip_Vertical:")}));
}

MenuItem* QLPContextualMenuManager::objectBorderPositionItem()
{
    return WithSubmenu("Border Position",
        Submenu(
            {Item("Inside", "changeBorderPosition:", 1), Item("Center", "changeBorderPosition:", 2),
                Item("Outside", "changeBorderPosition:", 3)}));
}

MenuItem* QLPContextualMenuManager::noselectionSetGridMenuItem(CDocument* document)
{
    auto* submenu = new QMenu();
    FillGridMenu(document, submenu);
    return WithSubmenu("Set Grid", submenu);
}

MenuItem* QLPContextualMenuManager::noselectionSetAngleSnapMenuItem(CDocument* document)
{
    auto* submenu = new QMenu();
    FillAngleSnapMenu(document, submenu);
    return WithSubmenu("Set Angle Snap", submenu);
}

namespace {

QMenu* Build(std::initializer_list<QAction*> items)
{
    QMenu* menu = NewMenu();
    for (QAction* item : items)
        Add(menu, item);
    return menu;
}

} // namespace

QMenu* QLPContextualMenuManager::objectContextualMenu()
{
    using M = QLPContextualMenuManager;
    return Build({Item("Zoom in", "zoomIn:"), Item("Zoom out", "zoomOut:"), Separator(),
        Item("Cut", "cut:"), Item("Copy", "copy:"), M::pasteMenuItem(), Item("Clear", "delete:"),
        Separator(), Item("Copy Attributes", "doCopyObjectAttributes:"),
        Item("Apply Attributes", "doApplyObjectAttributes:"), Separator(), M::duplicationMenuItem(),
        Item("Select All", "selectAll:"), Item("Select None", "selectNone:"), Separator(),
        M::editMenuItem(), M::arrangeMenuItem(), Item("Group", "group:"),
        Item("Ungroup", "ungroup:"), M::objectBorderPositionItem(), Separator(),
        Item("Show Area", "showArea:"), Item("Hide Area", "hideArea:"), Separator(),
        Item("Show Perimeter", "showPerimeter:"), Item("Hide Perimeter", "hidePerimeter:"),
        Separator(), Item("Lock", "lock:"), Item("Unlock", "unlock:")});
}

QMenu* QLPContextualMenuManager::textContextualMenu()
{
    using M = QLPContextualMenuManager;
    return Build({Item("Zoom in", "zoomIn:"), Item("Zoom out", "zoomOut:"), Separator(),
        Item("Cut", "cut:"), Item("Copy", "copy:"), M::pasteMenuItem(), Item("Clear", "delete:"),
        Separator(), Item("Copy Attributes", "doCopyObjectAttributes:"),
        Item("Apply Attributes", "doApplyObjectAttributes:"), Separator(), M::duplicationMenuItem(),
        Item("Select All Text", "selectAllText:"), Item("Select None", "selectNone:"), Separator(),
        M::editMenuItem(), M::arrangeMenuItem(), Item("Group", "group:"),
        Item("Ungroup", "ungroup:"), Separator(), Item("Create Outlines", "createTextOutlines:"),
        Separator(), Item("Lock", "lock:"), Item("Unlock", "unlock:")});
}

QMenu* QLPContextualMenuManager::imageContextualMenu()
{
    using M = QLPContextualMenuManager;
    return Build({Item("Zoom in", "zoomIn:"), Item("Zoom out", "zoomOut:"), Separator(),
        Item("Cut", "cut:"), Item("Copy", "copy:"), M::pasteMenuItem(), Item("Clear", "delete:"),
        Separator(), M::duplicationMenuItem(), Item("Select All", "selectAll:"),
        Item("Select None", "selectNone:"), Separator(), M::editMenuItem(), M::arrangeMenuItem(),
        Item("Group", "group:"), Item("Ungroup", "ungroup:"), Separator(), Item("Lock", "lock:"),
        Item("Unlock", "unlock:")});
}

QMenu* QLPContextualMenuManager::noselectionContextualMenu(CDocument* document)
{
    using M = QLPContextualMenuManager;
    return Build({Item("Zoom in", "zoomIn:"), Item("Zoom out", "zoomOut:"), Separator(),
        M::pasteMenuItem(), Separator(), Item("Select All", "selectAll:"),
        Item("Select None", "selectNone:"), Separator(), Item("Set Scale/Units...", "onDocConfig:"),
        M::noselectionSetGridMenuItem(document), M::noselectionSetAngleSnapMenuItem(document),
        Separator(), Item("Page Setup...", "runPageLayout:"), Separator(),
        Item("Drawing Size...", "onDrawingSize:")});
}
