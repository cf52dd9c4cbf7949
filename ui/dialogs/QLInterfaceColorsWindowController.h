#pragma once

#include "app/view/DocumentDialogs.h"
#include "ui/controls/QLColorWell.h"

#include <QColor>
#include <QComboBox>
#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>

// The sheet that chooses, for each of the drawing area's four colours, the standard colour or
// the drawing's own. Not undoable: the window applies the answer directly.
class QLInterfaceColorsWindowController : public QLInterfaceColorsDialog {
public:
    QLInterfaceColorsWindowController();
    QLInterfaceColorsWindowController(uint16_t mask, const QColor& background, const QColor& grid,
        const QColor& guides, const QColor& smartSnap);
    ~QLInterfaceColorsWindowController() override;

    void initWith(const InterfaceColorsAnswer& current) override;
    InterfaceColorsAnswer answer() const override;
    QWidget* window() override;

    // i: 0 background, 1 grid and page breaks, 2 guides, 3 smart snap.
    void popUpAction(int i);
    void colorWellAction(int i);
    void restoreDefaultsAction();
    void okAction();
    void cancelAction();

    uint16_t colorUsageMask() const { return m_colorUsageMask; }
    QColor colorAt(int i) const { return m_colors[size_t(i)]; }
    QComboBox* popUpAt(int i) const { return m_popUps[size_t(i)]; }
    QLColorWell* wellAt(int i) const { return m_wells[size_t(i)]; }

    static QColor standardColor(int i);

private:
    void fillControls();

    uint16_t m_colorUsageMask = 0;
    std::array<QColor, 4> m_colors;
    std::array<QPointer<QComboBox>, 4> m_popUps;
    std::array<QPointer<QLColorWell>, 4> m_wells;
    std::unique_ptr<QWidget> m_window;
};

void RegisterInterfaceColorsDialog();
