#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QLocalServer;
class QLocalSocket;

// How a second launch hands its files to the program already running for the same user: a
// local socket in $XDG_RUNTIME_DIR (which must belong to the user alone), accepting only
// peers of the same user, carrying only a bounded list of absolute paths. An empty list is
// the reopen request.
class QLPLaunchChannel : public QObject {
    Q_OBJECT

public:
    static constexpr int maximumMessageBytes = 64 * 1024;
    static constexpr int maximumPathCount = 256;

    explicit QLPLaunchChannel(QObject* parent = nullptr);
    ~QLPLaunchChannel() override;

    // The socket's path; empty when there is no private runtime folder.
    static QString socketPath();

    // The message for a list of paths; empty when the list is too long or a path is not
    // absolute.
    static QByteArray encode(const QStringList& paths);
    // The paths of a whole message; none for anything malformed.
    static std::optional<QStringList> decode(const QByteArray& message);

    // Hands the paths to a running program (blocking, bounded by the timeout); false when
    // none answered.
    static bool handOver(const QStringList& paths, int timeoutMilliseconds = 3000);

    // Starts answering at socketPath(); false when there is no private runtime folder or the
    // socket cannot be made.
    bool listen();
    bool isListening() const;

signals:
    void pathsReceived(const QStringList& paths);

private:
    void accept();
    void read(QLocalSocket* socket);

    QPointer<QLocalServer> m_server;
};
