#pragma once

#include "app/view/QLPDocumentWindow.h"
#include "app/view/QLPToolbarItem.h"
#include "engine/core/QLPCocoaNotificationObserver.h"
#include "platform/appkit/PlatformWindowController.h"

#include <QList>
#include <QLocale>
#include <QMenuBar>
#include <QPointer>
#include <QRect>
#include <QToolBar>

#include <memory>
#include <optional>

class QComboBox;
class QMenuBar;
class QLDocument;
class QLDocumentScreenView;
class QLPDocumentViewController;
class QLPObjCNotificationObserver;
class ViewController;

// Formats and reads zoom percentages: one or two fraction digits, no grouping, the locale's
// percent sign.
class ZoomNumberFormatter {
public:
    explicit ZoomNumberFormatter(QLocale locale = QLocale());
    QString stringFromNumber(double percent) const;
    // The number before the percent sign; none when the text is not a percentage.
    std::optional<double> numberFromString(const QString& text) const;

private:
    QLocale m_locale;
};

// The frame moved down and to the right, a step at a time, until no other frame starts at
// about the same place; one that runs out of room is shortened, or starts again at the top
// left of the available part.
QRect CascadeFrame(QRect frame, const QList<QRect>& others, const QRect& available, int step = 22);

// The controller of one drawing's window: the toolbar's ten toggles kept in step with the
// drawing, the zoom field, the title "name | layer | scale", and the window's delegate. Its
// window holds a split view of the left panel container and the document view controller.
class QLPDocumentWindowController : public PlatformWindowController,
                                    public QLPDocumentWindowDelegate,
                                    public QLPCocoaNotificationObserver {
    Q_OBJECT

public:
    static constexpr const char* kZoomItemIdentifier = "DocumentViewZoom";

    QLPDocumentWindowController();
    ~QLPDocumentWindowController() override;

    QLPDocumentWindow* documentWindow() const;
    QToolBar* toolbar() const { return m_toolbar.data(); }
    // The toggles in their refresh order: grid lines, page breaks, guides, snap to objects,
    // snap to guides, smart snap, cross cursor, show size, rulers, library.
    const QList<QPointer<QLPToggleToolbarItem>>& toggleItems() const { return m_toggles; }
    QLPToggleToolbarItem* toggleItem(const QString& outletName) const;
    QLPToolbarItem* zoomItem() const { return m_zoomItem.data(); }
    QComboBox* zoomField() const;
    const ZoomNumberFormatter& zoomNumberFormatter() const { return m_formatter; }

    ViewController* splitViewController() const { return m_split.data(); }
    QLPDocumentViewController* documentViewController() const;
    QLDocumentScreenView* drawingView() const;

    // Puts the window at its stored frame (outer edges, screen coordinates from the top), or
    // without one at its default size, on the available screen and cascaded from the other
    // drawings' windows.
    void placeWindow(std::optional<QRect> storedFrame);

    void setDocument(PlatformDocument* document) override;
    QString windowTitleForDocumentDisplayName(const QString& displayName) override;
    // The title from the drawing's name, active layer and scale.
    QString windowTitle() const;

    void subscribe();
    void dropSubscriptions();
    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override;

    void refreshToggles();
    void refreshZoomField();
    void buildZoomList();
    // Applies the entered or chosen zoom text; an unreadable one puts the current zoom back.
    void onZoom(const QString& text);
    void currentLocaleDidChange(const QLocale& locale);

    std::optional<bool> validateMenuItem(UserInterfaceItem& item) override;

    void windowWillClose();
    void windowDidBecomeMain();
    void windowWillSendEvent(QLPDocumentWindow* window, QEvent* event) override;

    // The library panel's visibility, which the shell answers; none reads as hidden.
    static void setLibraryVisibilityProvider(std::function<bool()> provider);
    // Makes the menu bar each new document window shows (the shell installs the program's);
    // none leaves the window without one.
    static void setMenuBarMaker(std::function<QMenuBar*()> maker);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowDidLoad();
    void buildToolbar();
    // The keyboard goes back to the drawing (or to where it was) when a menu closes.
    void watchMenuBarFocus(QMenuBar* bar);
    void keepFramedWindowOnScreen();
    void awaitFrame(int tries);
    void returnFocusLater();
    void returnFocus();
    void refreshToggle(QLPToggleToolbarItem* item);
    std::optional<bool> toggleState(const QString& outletName) const;

    QPointer<QToolBar> m_toolbar;
    QList<QPointer<QLPToggleToolbarItem>> m_toggles;
    QPointer<QLPToolbarItem> m_zoomItem;
    QPointer<ViewController> m_split;
    QPointer<QLPDocumentViewController> m_viewController;
    ZoomNumberFormatter m_formatter;
    std::unique_ptr<QLPObjCNotificationObserver> m_observer;
    QPointer<QMenuBar> m_menuBar;
    QPointer<QWidget> m_focusBeforeMenu;
    QMetaObject::Connection m_focusWatch;
    bool m_closed = false;
    // Placed from a stored rectangle before its frame was known.
    bool m_keepOnScreen = false;
};
