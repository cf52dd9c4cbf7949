#pragma once

// The folders the program keeps its data in. Each follows an environment variable when it is
// set, so that tests can point it at a temporary folder.

#include <QString>

namespace Locations {

// Per-user application data: QUILLON_USER_DATA, else $XDG_DATA_HOME/Harbrook/Quillon
// (~/.local/share/Harbrook/Quillon when XDG_DATA_HOME is not set).
QString userDataFolder();

// Computer-wide application data: QUILLON_COMPUTER_DATA, else
// /usr/local/share/Harbrook/Quillon.
QString computerDataFolder();

// The temporary folder: TMPDIR, else /tmp.
QString temporaryFolder();

// Makes a new folder inside the temporary folder, named by a new UUID string, and returns
// its path; empty when it cannot be made.
QString createTemporaryFolder();

} // namespace Locations
