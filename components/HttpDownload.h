#pragma once

#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches one address into a file with a GET request, the caller waiting while the window
// keeps handling events. The body is written beside the file under a temporary name and
// moved into place only when the transfer is complete (finished, status 200 or 206, within
// the size bound and, when the server announced a length, exactly that many bytes): a
// failed, stopped, oversized or cut transfer leaves no file. Redirections are followed and
// the system's proxy is used.
class THttpDownload : public QObject
{
    Q_OBJECT

public:
    explicit THttpDownload(QObject* parent = nullptr);
    ~THttpDownload() override;

    QString URL;
    QString OutputFileName;
    QString Agent = QStringLiteral("Trevalia");
    // How long the transfer may go without receiving anything, in milliseconds.
    int TransferTimeout = 30000;
    // How long the whole transfer may take, in milliseconds.
    int TotalTimeout = 60000;
    // The largest body taken, in bytes; a larger one is a failed transfer.
    qint64 MaximumSize = 64 * 1024;

    // Runs the transfer and returns when it has ended: true. False at once, doing nothing,
    // when a transfer is still running.
    bool Read();
    // Ends a running transfer as failed, storing nothing.
    void stop();

    bool busy() const { return m_busy; }
    // Whether the last transfer was ended by stop().
    bool stopped() const { return m_stopped; }
    // The status of the last transfer, -1 when none was received.
    int statusCode() const { return m_status; }
    // Whether the last transfer's body was larger than MaximumSize.
    bool tooLarge() const { return m_tooLarge; }

private:
    QNetworkAccessManager* m_network;
    QNetworkReply* m_reply = nullptr;
    bool m_busy = false;
    bool m_stopped = false;
    int m_status = -1;
    bool m_tooLarge = false;
};
