/*
 * The constructor saves the variable's state before changing it and the destructor writes it back,
 * so overrides of one variable must end in the reverse order of their creation, as nested scopes
 * ensure.
 */
#pragma once

// Sets (or unsets) an environment variable for the life of the object, then restores it.

#include <QByteArray>
#include <QtGlobal>

class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const QByteArray& value, bool unset = false)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_previous(qgetenv(name))
    {
        if (unset)
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    static EnvironmentOverride unset(const char* name)
    {
        return EnvironmentOverride(name, {}, true);
    }
    ~EnvironmentOverride()
    {
        if (m_wasSet)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* m_name;
    // Tells an unset variable from an empty one, since qgetenv() returns an empty array for both.
    bool m_wasSet;
    QByteArray m_previous;
};
