/*
 * Builds throwaway library packages on disk for tests. Relative names go through path() into one
 * temporary directory, which is deleted together with the struct. makeFolder(), writeFile() and
 * addItem() create the parent folders they need, so they can be called in any order.
 */
#pragma once

#include "platform/foundation/PropertyList.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A temporary folder to build library packages in.
struct LibraryFolder {
    QTemporaryDir dir;

    QString path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }

    QString makeFolder(const QString& relative) const
    {
        QDir().mkpath(path(relative));
        return path(relative);
    }

    QString writeFile(const QString& relative, const QByteArray& bytes) const
    {
        const QString full = path(relative);
        QDir().mkpath(full.left(full.lastIndexOf(QLatin1Char('/'))));
        QFile file(full);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return full;
    }

    // A file that can't be opened gives an empty array, just as an empty file does.
    static QByteArray readFile(const QString& full)
    {
        QFile file(full);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // An item folder with a name file.
    void addItem(const QString& package, const QString& uuid, const QByteArray& name) const
    {
        writeFile(package + QStringLiteral("/BrookLibrary_Items/") + uuid
                + QStringLiteral("/BrookLibraryItem_Name.txt"),
            name);
    }
};
