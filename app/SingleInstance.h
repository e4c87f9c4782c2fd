#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running copy per catalogue: a later start hands over to the running copy, which
// brings its window forward (or opens the editor for a new link), instead of opening a
// second window on the same file. The socket lives in the user's own runtime folder, which
// no other user can reach, and a copy hands over only to a copy run by the same user.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // What a later start asks of the running copy.
    enum class Request { Show, NewLink };
    Q_ENUM(Request)

    // The name is made from the catalogue's path, so other catalogues open side by side.
    // runtimeFolder is where the socket goes: the user's runtime folder when empty. On Windows
    // the socket is a named pipe, whose name the folder enters.
    explicit SingleInstance(
        const QString& databaseFile, QObject* parent = nullptr, QString runtimeFolder = {});

    // Either hands the request over to a running copy (true: this start ends here) or
    // becomes the running copy and takes later starts' requests (false). Two starts at the
    // same moment take turns, so exactly one of them becomes the running copy.
    bool handOverOrListen(Request request);

    // True when a running copy was reached and took the request.
    bool handOver(Request request) const;
    // Takes the requests of later copies; false when that cannot be done here (the program
    // then runs on its own).
    bool listen();
    // The name later copies reach this one by: a socket's path, or a pipe's name on Windows.
    QString serverName() const { return m_name; }

Q_SIGNALS:
    void requested(SingleInstance::Request request);

private:
    // Connects to the running copy, when there is one of this user.
    bool reach(QLocalSocket& socket) const;
    void read(QLocalSocket* socket);

    QString m_folder;
    QString m_name;
    QString m_lockFile;
    QLocalServer* m_server = nullptr;
    // The connections whose request has not arrived yet, oldest first.
    QList<QLocalSocket*> m_waiting;
};
