/*
 * Passes file paths from a newly started run to the one already running, over a local socket in
 * the user's runtime folder. The sending side's handOver encodes the paths into one message,
 * writes it and waits for a one-byte answer. The receiving side calls listen, after which accept
 * takes in connections and read gathers their bytes until decode can turn a full message into
 * paths for pathsReceived. Both sides take the address from socketPath, and an empty one makes
 * handOver and listen return false.
 */
#include "shell/QLPLaunchChannel.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMagic[] = "QLN1";
constexpr int kMagicSize = 4;
// A message is the four magic bytes, a four-byte big-endian payload length, then the UTF-8 paths
// with a zero byte between them. The single path /a/b gives length 4 and a message of 12 bytes.
constexpr int kHeaderSize = kMagicSize + 4;
constexpr char kAcknowledgement = 'A';
constexpr int kReadTimeoutMilliseconds = 5000;

// The folder belongs to this user and nobody else may enter it.
bool IsPrivateFolder(const QString& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // The mask covers all group and other bits: mode 0700 passes, while 0750 leaves 050 and fails.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

bool PeerIsThisUser(QLocalSocket* socket)
{
    // The kernel supplies these credentials for the connection, so the check needs nothing from
    // the bytes the peer sends.
    struct ucred credentials { };
    socklen_t size = sizeof(credentials);
    const int descriptor = int(socket->socketDescriptor());
    if (descriptor < 0
        || ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

} // namespace

QLPLaunchChannel::QLPLaunchChannel(QObject* parent)
    : QObject(parent)
{
}

QLPLaunchChannel::~QLPLaunchChannel()
{
    if (m_server)
        m_server->close();
}

QString QLPLaunchChannel::socketPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime) || !IsPrivateFolder(runtime))
        return {};
    return QDir(runtime).filePath(QStringLiteral("quillon.socket"));
}

// An empty result means the list can't be sent. An empty list is still a valid message, the bare
// eight-byte header, so callers can tell the two apart.
QByteArray QLPLaunchChannel::encode(const QStringList& paths)
{
    if (paths.size() > maximumPathCount)
        return {};
    QByteArray payload;
    for (const QString& path : paths) {
        if (!QDir::isAbsolutePath(path) || path.contains(QChar(0)))
            return {};
        if (!payload.isEmpty())
            payload.append('\0');
        payload.append(path.toUtf8());
    }
    if (payload.size() > maximumMessageBytes)
        return {};
    QByteArray message(kMagic, kMagicSize);
    char length[4];
    qToBigEndian(quint32(payload.size()), length);
    message.append(length, 4);
    message.append(payload);
    return message;
}

std::optional<QStringList> QLPLaunchChannel::decode(const QByteArray& message)
{
    if (message.size() < kHeaderSize || !message.startsWith(QByteArrayView(kMagic, kMagicSize)))
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(message.constData() + kMagicSize);
    // The length must match exactly, so both a cut-off message and one with extra bytes are
    // refused.
    if (length > quint32(maximumMessageBytes) || qsizetype(length) != message.size() - kHeaderSize)
        return std::nullopt;
    QStringList paths;
    // Splitting an empty payload would yield one empty part, which the absolute path test below
    // would refuse.
    if (length == 0)
        return paths;
    const QByteArray payload = message.mid(kHeaderSize);
    const QList<QByteArray> parts = payload.split('\0');
    if (parts.size() > maximumPathCount)
        return std::nullopt;
    for (const QByteArray& part : parts) {
        const QString path = QString::fromUtf8(part);
        // Only paths that read back as they were sent, absolute, naming files.
        if (path.toUtf8() != part || !QDir::isAbsolutePath(path))
            return std::nullopt;
        paths.append(QDir::cleanPath(path));
    }
    return paths;
}

// Blocks without needing an event loop. The timeout applies to each wait separately: with 1000,
// connecting, writing and waiting for the answer can take about three seconds together.
bool QLPLaunchChannel::handOver(const QStringList& paths, int timeoutMilliseconds)
{
    const QString path = socketPath();
    const QByteArray message = encode(paths);
    if (path.isEmpty() || message.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMilliseconds))
        return false;
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMilliseconds))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMilliseconds))
            return false;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kAcknowledgement;
}

bool QLPLaunchChannel::listen()
{
    const QString path = socketPath();
    if (path.isEmpty())
        return false;
    // One that answers there is the program running already; a socket nobody answers is
    // left from an ended run. (Listening with access options replaces whatever is there.)
    {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(500)) {
            probe.abort();
            return false;
        }
    }
    // Must come after the probe: removing the socket of a running program would cut it off from
    // later launches.
    QLocalServer::removeServer(path);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->setMaxPendingConnections(8);
    if (!server->listen(path)) {
        delete server;
        return false;
    }
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, &QLPLaunchChannel::accept);
    return true;
}

bool QLPLaunchChannel::isListening() const
{
    return m_server && m_server->isListening();
}

void QLPLaunchChannel::accept()
{
    while (QLocalSocket* socket = m_server ? m_server->nextPendingConnection() : nullptr) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The timer belongs to the socket and goes with it. Arriving bytes don't restart it, so a
        // slow sender has five seconds in all.
        auto* timeout = new QTimer(socket);
        timeout->setSingleShot(true);
        connect(timeout, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        timeout->start(kReadTimeoutMilliseconds);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // Bytes that came before readyRead was connected may raise no further signal, so they are
        // read here.
        if (socket->bytesAvailable() > 0)
            read(socket);
    }
}

void QLPLaunchChannel::read(QLocalSocket* socket)
{
    QByteArray buffer = socket->property("quillonBuffer").toByteArray();
    // Reads at most one byte beyond the largest message, enough to detect an oversized one without
    // buffering more. Kept buffers never exceed that maximum, so the count stays at least 1.
    buffer.append(socket->read(kHeaderSize + maximumMessageBytes + 1 - buffer.size()));
    const auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    if (buffer.size() > kHeaderSize + maximumMessageBytes) {
        drop();
        return;
    }
    if (buffer.size() >= kHeaderSize) {
        if (!buffer.startsWith(QByteArrayView(kMagic, kMagicSize))) {
            drop();
            return;
        }
        const quint32 length = qFromBigEndian<quint32>(buffer.constData() + kMagicSize);
        if (length > quint32(maximumMessageBytes)) {
            drop();
            return;
        }
        // With an announced length of 4, ten bytes wait for more, twelve are decoded and thirteen
        // are dropped.
        if (buffer.size() >= kHeaderSize + qsizetype(length)) {
            const std::optional<QStringList> paths = decode(buffer.left(kHeaderSize + length));
            if (!paths || buffer.size() != kHeaderSize + qsizetype(length)) {
                drop();
                return;
            }
            socket->setProperty("quillonBuffer", QVariant());
            // The answer goes out before the signal, so the sender doesn't wait while the paths
            // are handled. It confirms a well-formed message, not that the files opened.
            socket->write(&kAcknowledgement, 1);
            socket->flush();
            socket->disconnectFromServer();
            emit pathsReceived(*paths);
            return;
        }
    }
    // An incomplete message stays on the socket itself until the next readyRead, which keeps
    // simultaneous connections apart.
    socket->setProperty("quillonBuffer", buffer);
}
