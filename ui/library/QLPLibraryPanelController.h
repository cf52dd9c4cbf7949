#pragma once

#include "ui/library/QLPLibraryPanelNavigator.h"

#include "platform/appkit/Responder.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QSlider>
#include <QSplitter>
#include <QWidget>

#include <memory>
#include <optional>

class QLLibrary;
class QLPLibraryPanelBrowser;

// The navigator's pane of the panel's splitter: it never collapses, whatever is asked.
class QLLibrarySidebarSplitViewItem {
public:
    explicit QLLibrarySidebarSplitViewItem(QWidget* viewController = nullptr)
        : m_view(viewController)
    {
    }
    bool canCollapse() const { return false; }
    void setCanCollapse(bool) { }
    QWidget* view() const { return m_view; }
    // Puts the pane into the splitter at the index, not collapsible.
    void addTo(QSplitter* splitter, int index);

private:
    QWidget* m_view;
};

// The library panel: a floating window with the navigator and the browser side by side, a
// search field and a tile-size slider. It saves its frame and divider, passes search, size
// and Rename to the browser, and posts "QLLibraryVisibilityDidChange" when it closes (later)
// or is minimised or restored (at once).
class QLPLibraryPanelController : public QObject,
                                  public Responder,
                                  public QLPLibraryPanelNavigatorDelegate {
    Q_OBJECT

public:
    static constexpr const char* kIdentifier = "Library Panel Controller";
    static constexpr const char* kAutosaveName = "Library Panel";
    static constexpr const char* kVisibilityDidChange = "QLLibraryVisibilityDidChange";
    static QString frameKey();
    static QString dividerKey();

    // The controller the registry makes under its identifier; none when it makes none.
    static std::unique_ptr<QLPLibraryPanelController> makeLibraryPanelController();

    explicit QLPLibraryPanelController(QLLibrary* manager = nullptr);
    ~QLPLibraryPanelController() override;

    // Made on first use.
    QWidget* window();
    bool isWindowLoaded() const { return m_window != nullptr; }
    bool isWindowVisible() const { return m_window && m_window->isVisible(); }
    bool isMiniaturized() const { return m_window && m_window->isMinimized(); }

    bool isOpened() const { return m_isOpened; }
    void setIsOpened(bool opened) { m_isOpened = opened; }

    QLPLibraryPanelBrowser* browser() override;
    QLPLibraryPanelNavigator* navigator() const { return m_navigator.get(); }
    QSplitter* splitView() const { return m_splitView.data(); }
    QLineEdit* searchField() const { return m_searchField.data(); }
    QSlider* zoomSlider() const { return m_zoomSlider.data(); }
    const QLLibrarySidebarSplitViewItem& sidebarItem() const { return m_sidebar; }

    void showWindow();
    void orderOut();
    void close();

    void windowWillClose();
    void windowDidMiniaturize();
    void windowDidDeminiaturize();
    void searchTextDidChange(const QString& text);
    // The slider's value, 0 to 1.
    void onChangeZoom(float value);
    void onRename();
    bool canRename();
    // Paste makes the copied shapes an item of the library shown.
    void paste();
    bool canPaste();
    std::optional<bool> validateMenuItem(UserInterfaceItem& item) override;
    void saveFrame() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowDidLoad();
    void postVisibilityDidChange();
    void showContextMenu(const QPoint& at);

    std::unique_ptr<QLPLibraryPanelNavigator> m_navigator;
    std::unique_ptr<QLPLibraryPanelBrowser> m_browser;
    std::unique_ptr<QWidget> m_window;
    QPointer<QSplitter> m_splitView;
    QPointer<QLineEdit> m_searchField;
    QPointer<QSlider> m_zoomSlider;
    QLLibrarySidebarSplitViewItem m_sidebar;
    bool m_isOpened = false;
    bool m_appeared = false;
};

// Makes the library panel under its identifier.
void RegisterLibraryPanelController();
