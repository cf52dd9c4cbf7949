#pragma once

#include <QString>

// Runs the folder helper with administrator rights on one folder. Nothing in the program
// calls it yet.
class QL_SMJobBlessHelperManager {
public:
    QL_SMJobBlessHelperManager() = delete;

    // Where the helper is installed, found from the program's own folder (bin/quillon beside
    // libexec/quillon/accesswarden); the installed polkit action names the same path.
    static QString helperPath();

    // Starts the helper on the folder through the shared privileged runner and returns at
    // once; every failure is silent.
    static void runFixFilePermissionHelperForPath(const QString& path);
};
