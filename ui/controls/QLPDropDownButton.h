#pragma once

#include "ui/controls/QLPDropDownContainerView.h"
#include "ui/controls/QLPToggleButton.h"

#include <QPixmap>
#include <QPointer>

#include <functional>
#include <memory>

class QLToolsDataSource;

// A tools-palette button that stands for a family of tools. A short click sends the action
// (on press and again on release); holding it half a second opens the family's list under
// the button, where dragging onto a row and releasing, or clicking a row, picks that tool. The
// button then shows the picked tool's image and carries its id as `tag`. The family of the
// current tool is marked by the toggled look of the selected-colour button (the accent
// background). The press handling is its own: no pressed tint and no toggling by a click.
class QLPDropDownButton : public QLPToggleSelectedColorButton,
                          public QLPDropDownContainerViewDelegate {
    Q_OBJECT

public:
    explicit QLPDropDownButton(QWidget* parent = nullptr);
    ~QLPDropDownButton() override;

    // The tool type of the family.
    int iD() const { return m_iD; }
    void setID(int iD) { m_iD = iD; }

    // The tool id the button stands for.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // The tool's image, kept and painted by the base button.
    QPixmap image() const { return QPixmap::fromImage(QLPLayerButton::image()); }
    void setImage(const QPixmap& image) { QLPLayerButton::setImage(image.toImage()); }
    using QLPLayerButton::setImage;
    // The selected image, shown instead while on by a button that shows one.
    QPixmap alternateImage() const { return m_alternateImage; }
    void setAlternateImage(const QPixmap& image);

    // On or off (the checked state).
    void setState(bool on) { setChecked(on); }

    virtual bool showsSelectedImage() const { return false; }

    // Where the family's tools come from (the shared drafting data source unless set before
    // the list is first built).
    void setDataSource(QLToolsDataSource* dataSource) { m_dataSource = dataSource; }

    // Sent with the button on a click, a hold and a choice.
    void setAction(std::function<void(QLPDropDownButton*)> action) { m_action = std::move(action); }

    bool isDropDownVisible() const { return m_isDropDownVisible; }
    QWidget* dropDownWindow() const { return m_dropDownWindow.get(); }
    QLPDropDownContainerView* dropDownContainerView();
    static QLPDropDownButton* currentDropDownButton();

    // Opens the list under the button, checking the current tool, and follows the pointer
    // until the button goes up.
    void dropDownMenu();
    void closeDropDown();
    // Whether the event may pass without closing the open list: keys close it, and so does a
    // left press outside the list.
    bool eventKeepsDropDownOpen(QEvent* event);
    void updateForSelectedTool(int type, int toolID);

    void didSelectDropDownItem(QLPDropDownItemView* item) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The selected image, untinted, while on and showing one; else the base's.
    QImage paintedImage() const override;

private:
    void buildDropDown();
    bool hasItems();
    void sendAction();
    void dropDownWindowDidHide();
    QVariantMap resourcesForTool(int type, int toolID);

    QLToolsDataSource* m_dataSource = nullptr;
    std::function<void(QLPDropDownButton*)> m_action;
    std::unique_ptr<QWidget> m_dropDownWindow;
    QLPDropDownContainerView* m_container = nullptr;
    QPixmap m_alternateImage;
    int m_iD = 0;
    int m_tag = 0;
    bool m_isDropDownVisible = false;
};
