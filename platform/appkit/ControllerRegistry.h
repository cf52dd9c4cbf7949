#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Makes controllers by identifier ("Document Window Controller", "Left Panel Controller",
// dialog names), as a lower layer cannot name the classes of a higher one: the program
// registers the factories at start-up, tests register fakes. The caller owns what it makes.
class ControllerRegistry {
public:
    using Factory = std::function<QObject*()>;

    void registerFactory(const QString& identifier, Factory factory);
    void unregisterFactory(const QString& identifier);
    bool contains(const QString& identifier) const { return m_factories.contains(identifier); }

    // None for an unknown identifier or a factory that makes nothing.
    std::unique_ptr<QObject> make(const QString& identifier) const;
    // None as well when what is made is not a T (it is deleted).
    template <typename T> std::unique_ptr<T> make(const QString& identifier) const
    {
        std::unique_ptr<QObject> made = make(identifier);
        T* typed = dynamic_cast<T*>(made.get());
        if (!typed)
            return nullptr;
        made.release();
        return std::unique_ptr<T>(typed);
    }

    // The program's registry; a test may put another in its place (answers the one replaced,
    // none for the default).
    static ControllerRegistry& shared();
    static ControllerRegistry* setShared(ControllerRegistry* replacement);

private:
    QHash<QString, Factory> m_factories;
};
