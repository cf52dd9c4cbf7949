#pragma once

#include <QString>
#include <memory>
#include <vector>

// A copy of a document that automatic saving keeps in the user data folder ("Autosave")
// because it cannot write the document to a file of its own, as for a drawing never saved.
// The document that writes a copy holds it through a lock on a file beside it ("<copy>.lock")
// for as long as the document lives, so that another running program leaves it alone. A copy
// that no running program holds was left by a program that ended without closing its
// documents: it is offered again at the next start.
class AutosavedCopy {
public:
    ~AutosavedCopy();
    AutosavedCopy(const AutosavedCopy&) = delete;
    AutosavedCopy& operator=(const AutosavedCopy&) = delete;

    // The folder of all copies.
    static QString folder();
    // The place of a new copy for a document of the extension, held; none, with the reason,
    // when the folder cannot be made or the lock cannot be taken.
    static std::unique_ptr<AutosavedCopy> create(
        const QString& extension, QString* reason = nullptr);
    // Holds a copy that no running program holds; none when one does or the copy is gone.
    static std::unique_ptr<AutosavedCopy> claim(const QString& path);
    // The copies in the folder that no running program held, oldest first, each held now.
    static std::vector<std::unique_ptr<AutosavedCopy>> unclaimed();

    QString path() const { return path_; }
    // Removes the copy and its lock; the object then holds nothing.
    void remove();

private:
    AutosavedCopy(QString path, int lock);
    static QString lockPath(const QString& copy);
    // An open descriptor of the copy's lock file, locked; -1 when another holds it.
    static int takeLock(const QString& copy, bool create);

    QString path_;
    int lock_ = -1;
};
