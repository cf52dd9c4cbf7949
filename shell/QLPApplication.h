#pragma once

#include <QApplication>
#include <QIcon>

// The application object: names the program and follows the Fusion style, whose palettes the
// themes set. Quit is validated by the delegate: not while a modal window runs.
class QLPApplication : public QApplication {
    Q_OBJECT

public:
    QLPApplication(int& argc, char** argv);

    // The installed desktop entry, quillon.desktop, by which desktops match the windows.
    static constexpr const char* kDesktopFileName = "quillon";

    // Gives the windows the program's icon and names its desktop entry, so that the window
    // manager and the desktop match them.
    static void showProgramIdentity();
    // The icon theme's "quillon", else the same picture drawn here.
    static QIcon programIcon();
};
