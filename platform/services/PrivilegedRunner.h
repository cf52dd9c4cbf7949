#pragma once

#include <QString>
#include <QStringList>

// Starts a program with administrator rights. The program runs on its own and is not waited
// for; nothing comes back from it.
class PrivilegedRunner {
public:
    virtual ~PrivilegedRunner() = default;
    // The program and its arguments are handed over as they are, never through a shell.
    // False when it could not be started.
    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;

    // The shared runner: pkexec unless one was set; the caller keeps ownership of what it
    // sets, and null goes back to pkexec.
    static PrivilegedRunner& Shared();
    static void SetShared(PrivilegedRunner* runner);
};

// The real runner: pkexec, which asks for an administrator's password through polkit.
class PkexecPrivilegedRunner : public PrivilegedRunner {
public:
    static constexpr const char* kPkexecPath = "/usr/bin/pkexec";
    bool StartDetached(const QString& program, const QStringList& arguments) override;
};
