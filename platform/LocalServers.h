#pragma once

#include <QString>

// Local sockets between copies of the program, as the system has them: files in a folder on
// Linux, named pipes in one namespace for the whole machine on Windows.
namespace LocalServers {

struct Address
{
    QString serverName; // what QLocalServer listens on and QLocalSocket connects to
    QString lockFile; // taken while a start decides whether to listen
};

// The address of the server called name for folder (the user's runtime folder); nothing
// where sockets are files and there is no folder.
Address addressOf(const QString& folder, const QString& name);

// Whether the process at the other end of a connected local socket runs as this user; true
// where the system does not say (a Windows pipe already carries the user's access rights).
bool peerIsThisUser(qintptr socketDescriptor);

} // namespace LocalServers
