/*
 * Runs one GET transfer to its end by spinning a local event loop, and streams each received block
 * into a QSaveFile that is committed only when the transfer proved complete. While the loop runs,
 * Read keeps the reply in m_reply so that stop, called from an event handled inside the loop, can
 * abort it; m_busy turns away a nested Read. The deadline timer, the transfer timeout and the size
 * bound all end the transfer through abort. Afterwards the status, the announced length and the
 * flags decide between commit and cancel.
 */
#include "components/HttpDownload.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>

#include <optional>

namespace {

// The length the final answer announces. After a redirect Qt may keep the redirect's length
// in front of it ("0, 12"): the last one is the final answer's.
std::optional<qint64> announcedLength(const QNetworkReply& reply)
{
    const QByteArray header = reply.rawHeader("Content-Length");
    bool number = false;
    // An absent or non-numeric header gives no length, and the completeness check is then skipped;
    // "0, 12" splits into "0" and " 12", and the trimmed last part gives 12.
    const qint64 length = header.split(',').last().trimmed().toLongLong(&number);
    return number ? std::optional<qint64>(length) : std::nullopt;
}

} // namespace

THttpDownload::THttpDownload(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    // This setting is application-wide, so from here on every network access in the program uses
    // the system proxy, not only this object's.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}

THttpDownload::~THttpDownload() = default;

bool THttpDownload::Read()
{
    if (m_busy)
        return false;
    m_busy = true;
    m_stopped = false;
    m_status = -1;
    const QString address = URL.contains(QStringLiteral("://")) ? URL : QStringLiteral("http://") + URL;
    QNetworkRequest request {QUrl(address)};
    request.setHeader(QNetworkRequest::UserAgentHeader, Agent);
    request.setRawHeader("Accept", "text/html, */*");
    // Redirects are followed, except one from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(TransferTimeout);

    // Only constructed here; it is opened once a 200 or 206 status is seen, so an error page's
    // body never reaches the disk.
    QSaveFile output(OutputFileName);
    bool writing = false;
    bool oversized = false;
    qint64 received = 0;
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    QEventLoop loop;
    connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray block = reply->readAll();
        received += block.size();
        // Bytes are counted before the status is looked at, so an oversized error body is aborted
        // too; with the bound of 65536, the block that takes the count past it aborts.
        if (received > MaximumSize) {
            oversized = true;
            reply->abort();
            return;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!writing && (status == 200 || status == 206) && !OutputFileName.isEmpty())
            writing = output.open(QIODevice::WriteOnly);
        if (writing)
            output.write(block);
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    // abort makes the reply emit finished, which ends the loop as a normal finish would.
    connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline.start(TotalTimeout);
    // A reply that has already finished will not signal again, so the loop is entered only while
    // it runs.
    if (!reply->isFinished())
        loop.exec();
    // Cleared before the results are read, so a stop() from now on does nothing.
    m_reply = nullptr;
    m_tooLarge = oversized;

    // With no HTTP answer at all, such as a failed connection, the attribute is invalid and the
    // status is -1.
    m_status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()
        ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()
        : -1;
    const std::optional<qint64> announced = announcedLength(*reply);
    // With a length announced, the counted bytes must match it exactly: "Content-Length: 12" with
    // 9 bytes received is a failure.
    const bool whole = !announced || *announced == received;
    // The loop also ends when the program is told to quit: an unfinished reply is no file.
    const bool success = reply->isFinished() && !oversized && !m_stopped
        && reply->error() == QNetworkReply::NoError && (m_status == 200 || m_status == 206) && whole;
    if (!reply->isFinished())
        reply->abort();
    if (success && !writing && !OutputFileName.isEmpty())
        writing = output.open(QIODevice::WriteOnly); // an empty body is a complete file too
    // commit moves the temporary file over OutputFileName; cancelWriting drops it and leaves any
    // earlier file of that name as it was.
    if (writing) {
        if (success)
            output.commit();
        else
            output.cancelWriting();
    }
    // Deleted once control is back in an event loop, as Qt asks for replies.
    reply->deleteLater();
    m_busy = false;
    // True even for a failed transfer: the outcome is read through statusCode, stopped, tooLarge
    // and whether the file exists.
    return true;
}

void THttpDownload::stop()
{
    if (!m_reply)
        return;
    // Makes Read count the transfer as failed even if every byte had already arrived.
    m_stopped = true;
    m_reply->abort();
}
