#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// Earlier versions of document files, kept in the user data folder ("Versions") before a file
// is written over in place. Each file has a folder of its own, named by a hash of its canonical
// path; versions are named by the time they were kept and the newest few are kept.
namespace DocumentVersions {

struct Version {
    QString path;
    QDateTime kept;
    // Made as a second name of the file itself (see Keeping), not as a copy.
    bool linked = false;
    // Made by the keep() that answered it, not an earlier version with the same bytes.
    bool made = false;
};

// How a version is made: a copy, or, for a file that is replaced by a new one under its name
// right after (never written in place), a second name of the file where the versions folder
// is on its volume and the file has no other name, and a copy where not.
enum class Keeping { Copy, LinkBeforeReplacing };

// The folder of all kept versions.
QString folder();
// Keeps a copy of the file as it is now; the newest version when it already holds the same
// bytes. None, with the reason, when the copy cannot be made.
std::optional<Version> keep(
    const QString& file, QString* reason = nullptr, Keeping keeping = Keeping::Copy);
// Removes a version that keep() made for a write that then did not happen; nothing for one
// that was there before.
void forget(const Version& version);
// Removes the version at path, one that keep() answered as made; nothing for no path.
void forget(const QString& path);
// The versions of a file that was moved from one path to another go with it, so that they are
// not dropped as those of a file that no longer exists; the paths given that named versions
// of it are changed to where they are now.
void follow(const QString& from, const QString& to, const std::vector<QString*>& versionPaths);
// The newest version kept of the file, if any.
std::optional<Version> newest(const QString& file);
// How many versions of one file are kept.
inline constexpr int keptPerFile = 10;
// The whole folder: versions older than this many days, and the oldest beyond this many
// bytes in all, are dropped (the newest version of the file just kept always stays), and so
// are the versions of files that no longer exist.
inline constexpr int keptDays = 30;
inline constexpr qint64 keptBytes = qint64(256) << 20;
// Applies those limits; `current` names the file whose newest version stays whatever its size.
void prune(const QString& current = {});

} // namespace DocumentVersions
