#pragma once

#include <QHash>
#include <QSet>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

// A small HTTP server on a loopback address for the tests: each path answers with the raw
// response given for it (a HEAD request with the one given for HEAD, when there is one, or
// with the connection closed, for the paths that close on HEAD); a path answered with the
// empty response never answers at all; a path of trickles sends its
// response a byte every 20 ms, over and over, never ending; a held path answers and keeps
// the connection open. Given a TLS configuration it speaks HTTPS. It counts the connections
// open at once.
class LocalHttpServer : public QObject
{
public:
    explicit LocalHttpServer(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost),
        const QSslConfiguration* tls = nullptr)
    {
        if (tls) {
            auto* secure = new QSslServer(this);
            secure->setSslConfiguration(*tls);
            m_server = secure;
            QObject::connect(secure, &QSslServer::startedEncryptionHandshake, this,
                [this](QSslSocket* socket) { track(socket); });
        } else {
            m_server = new QTcpServer(this);
            QObject::connect(m_server, &QTcpServer::newConnection, this, [this] {
                while (QTcpSocket* socket = m_server->nextPendingConnection())
                    track(socket);
            });
        }
        m_server->listen(address);
        m_scheme = tls ? QStringLiteral("https") : QStringLiteral("http");
    }

    // The server and its connections go first, while the counts they keep still stand.
    ~LocalHttpServer() override { delete m_server; }

    QString address(const QString& path = {}) const
    {
        return QStringLiteral("%1://%2:%3%4")
            .arg(m_scheme, m_server->serverAddress().toString())
            .arg(m_server->serverPort())
            .arg(path);
    }

    // A complete response with the status line, a Location when given, and the body.
    static QByteArray answer(
        const QByteArray& status, const QByteArray& body = {}, const QString& location = {})
    {
        return "HTTP/1.1 " + status
            + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n"
            + (location.isEmpty() ? QByteArray() : "Location: " + location.toUtf8() + "\r\n")
            + "Connection: close\r\n\r\n" + body;
    }

    // A complete 200 response with the body and its length.
    static QByteArray ok(const QByteArray& body) { return answer("200 OK", body); }

    QHash<QString, QByteArray> responses;
    QHash<QString, QByteArray> headResponses;
    QHash<QString, QByteArray> trickles;
    QSet<QString> held;
    QSet<QString> closedOnHead;
    int requests = 0;
    int open = 0;
    int mostOpen = 0;

private:
    void track(QTcpSocket* socket)
    {
        mostOpen = std::max(mostOpen, ++open);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            --open;
            socket->deleteLater();
        });
    }

    void answer(QTcpSocket* socket)
    {
        QByteArray& request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        ++requests;
        const QList<QByteArray> words = request.split(' ');
        const QString path = QString::fromLatin1(words.value(1));
        const bool head = words.value(0) == "HEAD";
        m_pending.remove(socket);
        if (head && closedOnHead.contains(path)) {
            socket->disconnectFromHost();
            return;
        }
        if (trickles.contains(path)) {
            auto* timer = new QTimer(socket);
            QObject::connect(
                timer, &QTimer::timeout, socket, [socket, bytes = trickles.value(path), next = 0]() mutable {
                    socket->write(bytes.mid(next++ % bytes.size(), 1));
                });
            timer->start(20);
            return;
        }
        const QByteArray response = head && headResponses.contains(path)
            ? headResponses.value(path)
            : responses.value(path, answer("404 Not Found", "No existe"));
        if (response.isEmpty())
            return;
        socket->write(response);
        if (!held.contains(path))
            socket->disconnectFromHost();
    }

    QTcpServer* m_server;
    QString m_scheme;
    QHash<QTcpSocket*, QByteArray> m_pending;
};
