#include "platform/LocalServers.h"

#include <QCryptographicHash>
#include <QDir>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace LocalServers {

Address addressOf(const QString& folder, const QString& name)
{
#ifdef Q_OS_WIN
    // The folder is folded into the pipe's name, so that copies with folders of their own stay apart.
    const QString pipe = name + u'-'
        + QString::fromLatin1(
            QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
    return {pipe, QDir(QDir::tempPath()).filePath(pipe + QStringLiteral(".lock"))};
#else
    if (folder.isEmpty())
        return {};
    const QString socket = QDir(folder).filePath(name);
    return {socket, socket + QStringLiteral(".lock")};
#endif
}

bool peerIsThisUser(qintptr socketDescriptor)
{
#ifdef Q_OS_LINUX
    struct ucred peer = {};
    socklen_t size = sizeof(peer);
    return ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && peer.uid == ::getuid();
#else
    Q_UNUSED(socketDescriptor);
    return true;
#endif
}

} // namespace LocalServers
