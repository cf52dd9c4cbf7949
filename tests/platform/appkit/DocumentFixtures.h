#pragma once

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Clock.h"
#include "platform/appkit/DocumentTypes.h"
#include "platform/appkit/ManualDelayedCalls.h"
#include "platform/appkit/PlatformDocument.h"
#include "platform/appkit/PlatformDocumentController.h"
#include "platform/appkit/ScriptedAlertPresenter.h"
#include "platform/appkit/ScriptedFileChooser.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <ostream>

inline void PrintTo(const QString& string, std::ostream* os)
{
    *os << '"' << string.toStdString() << '"';
}

inline void PrintTo(const QUrl& url, std::ostream* os)
{
    *os << url.toString().toStdString();
}

// A document whose contents are its bytes: bytes starting with "bad" fail to read, and only the
// writable kinds are written.
class BytesDocument : public PlatformDocument {
public:
    bool readFromData(const QByteArray& data, const QString&, PlatformDocumentError* error) override
    {
        if (data.startsWith("bad")) {
            if (error)
                *error = PlatformDocumentError(PlatformDocumentError::cocoaDomain, 256,
                    {{QString(PlatformDocumentError::localizedFailureReasonKey), "damaged"}});
            return false;
        }
        contents = data;
        return true;
    }
    QByteArray dataOfType(const QString& typeName, PlatformDocumentError* error) override
    {
        if (!DocumentTypes::writableTypeNames().contains(typeName)) {
            if (error)
                *error = PlatformDocumentError(PlatformDocumentError::cocoaDomain, 512);
            return {};
        }
        return contents;
    }
    bool autosavesInPlace() const override { return autosaves; }

    QByteArray contents;
    bool autosaves = false;
};

inline QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A folder of its own, scripted alerts and file panels, a manual clock for delayed calls and
// a document controller: what a test of documents that save, close and ask runs with.
struct ScriptedDocumentServices {
    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    QTemporaryDir folder;
    ScriptedAlertPresenter alerts;
    ScriptedFileChooser chooser;
    FakeClock clock;
    ManualDelayedCalls calls {clock};
    ScopedService<AlertPresenter> alertsGuard {&AppKitServices::setAlerts, &alerts};
    ScopedService<FileChooser> chooserGuard {&AppKitServices::setFileChooser, &chooser};
    ScopedService<DelayedCalls> callsGuard {&AppKitServices::setDelayedCalls, &calls};
    PlatformDocumentController controller;
};
