#pragma once

// The user-defaults store: named property-list values that outlive the program.
//
// A store is kept in memory (tests) or in an XML property list file (the program's standard
// store, at $XDG_CONFIG_HOME/Quillon/defaults.plist or wherever QUILLON_DEFAULTS points).
// A file store writes the whole file after every change, atomically: a write that fails or is
// cut short leaves the previous file whole. Main thread only.
//
// Typed reads convert between numbers and Booleans: a Boolean reads as the integer 0 or 1, a
// number reads as true when it is not zero, and the strings "YES" and "true" (in any case) or
// a non-zero integer read as true. A missing value reads as false, 0, an empty string and so on.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class UserDefaults {
public:
    // An empty store in memory.
    UserDefaults();
    // A store kept in the XML property list at `filePath`, read now. A file that does not
    // exist gives an empty store; a damaged one gives an empty store too, and is moved aside
    // to `filePath` + ".damaged" before the first write, so nothing in it is lost.
    explicit UserDefaults(const QString& filePath);
    ~UserDefaults();

    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The program's store: made on first use as a file store at standardFilePath(), unless
    // one was installed with setStandardUserDefaults (tests install one in memory).
    static UserDefaults& standardUserDefaults();
    static void setStandardUserDefaults(std::unique_ptr<UserDefaults> defaults);
    // QUILLON_DEFAULTS when set, else $XDG_CONFIG_HOME/Quillon/defaults.plist.
    static QString standardFilePath();

    QVariant objectForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    // A string, or the text of a number; a null string otherwise.
    QString stringForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    QVariantList arrayForKey(const QString& key) const;
    // An array whose elements are all strings; empty when missing or of another shape.
    QStringList stringArrayForKey(const QString& key) const;
    QVariantMap dictionaryForKey(const QString& key) const;

    // Stores a property-list value (see PropertyList.h); an invalid QVariant removes the key.
    // False, with nothing changed, when the value cannot be stored in a property list.
    bool setObject(const QVariant& value, const QString& forKey);
    void setBool(bool value, const QString& forKey);
    void setInteger(qint64 value, const QString& forKey);
    void setDouble(double value, const QString& forKey);
    void removeObjectForKey(const QString& key);

    QVariantMap dictionaryRepresentation() const { return m_values; }

    // Writes the file when an earlier write failed. True when the file holds every value
    // (always true in memory).
    bool synchronize();

    // Empty for a store in memory.
    QString filePath() const { return m_filePath; }
    // What went wrong in the last read or write; empty when it succeeded.
    QString lastError() const { return m_lastError; }

private:
    void changed();
    bool write();

    QString m_filePath;
    QVariantMap m_values;
    QString m_lastError;
    bool m_dirty = false;
    bool m_damagedFileToKeep = false;
};
