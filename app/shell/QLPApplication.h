#pragma once

#include <QApplication>

// The application object: names the program and follows the Fusion style, whose palettes the
// themes set. Quit is validated by the delegate: not while a modal window runs.
class QLPApplication : public QApplication {
    Q_OBJECT

public:
    QLPApplication(int& argc, char** argv);
};
