#include "app/SingleInstance.h"

#include "platform/LocalServers.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int ConnectWaitMs = 500;
constexpr int PollMs = 10;
constexpr int LockWaitMs = 5000;
// The longest request a copy sends; more is no copy of this program.
constexpr qint64 LongestRequest = 64;
// A copy sends its request as soon as it connects: a connection silent this long is dropped,
// and past this many waiting at once the oldest is dropped for the newest.
constexpr int SilenceMs = 3000;
constexpr int MostConnections = 16;

QByteArray textOf(SingleInstance::Request request)
{
    return request == SingleInstance::Request::NewLink ? QByteArrayLiteral("nuevo-enlace\n")
                                                       : QByteArrayLiteral("mostrar\n");
}

void drop(QLocalSocket* socket)
{
    socket->abort();
    socket->deleteLater();
}

// The user's runtime folder. Where there is none, or another user made the one Qt would use in
// the temporary folder, a folder in the user's cache, which only the user can reach; empty
// (the check is off, and said so) when neither can be had.
QString socketFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime;
    const QString own = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                            .filePath(QStringLiteral("trevalia-runtime"));
    if (QDir().mkpath(own) && Paths::ownedByUser(own)
        && QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return own;
    std::fprintf(stderr, "%s\n",
        qUtf8Printable(
            QStringLiteral("Trevalia: no hay una carpeta propia del usuario para comunicarse con otra "
                           "copia en marcha; cada arranque abrirá su propia ventana.")));
    return {};
}

} // namespace

SingleInstance::SingleInstance(const QString& databaseFile, QObject* parent, QString runtimeFolder)
    : QObject(parent)
    , m_folder(runtimeFolder.isEmpty() ? socketFolder() : std::move(runtimeFolder))
{
    const QByteArray key = (QDir::homePath() + u'|' + QDir::cleanPath(databaseFile)).toUtf8();
    const QString name = QStringLiteral("trevalia-")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(20));
    const LocalServers::Address address = LocalServers::addressOf(m_folder, name);
    m_name = address.serverName;
    m_lockFile = address.lockFile;
}

bool SingleInstance::handOverOrListen(Request request)
{
    if (m_name.isEmpty())
        return false;
    QLockFile turn(m_lockFile);
    turn.tryLock(LockWaitMs);
    if (handOver(request))
        return true;
    listen();
    return false;
}

bool SingleInstance::handOver(Request request) const
{
    QLocalSocket socket;
    if (!reach(socket))
        return false;
    socket.write(textOf(request));
    // A named pipe's write ends only when the other end reads it, which may be this very
    // process: its events are served while waiting.
    const QDeadlineTimer deadline(ConnectWaitMs);
    while (socket.bytesToWrite() > 0 && socket.state() == QLocalSocket::ConnectedState
        && !deadline.hasExpired()) {
        socket.waitForBytesWritten(PollMs);
        QCoreApplication::processEvents();
    }
    const bool written = socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    return written;
}

bool SingleInstance::listen()
{
    // Listening would take the name from a running copy: it is asked first. A name no copy
    // answers at was left behind by a copy that ended without closing its server.
    QLocalSocket running;
    if (m_name.isEmpty() || reach(running))
        return false;
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!LocalServers::peerIsThisUser(socket->socketDescriptor())) {
                socket->abort();
                continue;
            }
            if (m_waiting.size() >= MostConnections)
                drop(m_waiting.takeFirst());
            m_waiting << socket;
            connect(socket, &QObject::destroyed, this, [this, socket] { m_waiting.removeOne(socket); });
            QTimer::singleShot(SilenceMs, socket, [socket] { drop(socket); });
            socket->setReadBufferSize(LongestRequest);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
            read(socket);
        }
    });
    return true;
}

bool SingleInstance::reach(QLocalSocket& socket) const
{
    if (m_name.isEmpty())
        return false;
    socket.connectToServer(m_name);
    return socket.waitForConnected(ConnectWaitMs) && LocalServers::peerIsThisUser(socket.socketDescriptor());
}

void SingleInstance::read(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() >= LongestRequest)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(LongestRequest).trimmed();
    socket->disconnectFromServer();
    if (line == "mostrar")
        Q_EMIT requested(Request::Show);
    else if (line == "nuevo-enlace")
        Q_EMIT requested(Request::NewLink);
}
