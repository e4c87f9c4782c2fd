#include "formats/NetscapeExport.h"

#include <QIODevice>
#include <QUrl>

namespace {

// Escaped for HTML, without the control characters it cannot hold (a tab stays).
QByteArray escaped(const QString& text)
{
    QString printable(text);
    printable.removeIf([](QChar c) { return c.category() == QChar::Other_Control && c != u'\t'; });
    return printable.toHtmlEscaped().toUtf8();
}

QByteArray dateOf(const QDateTime& added)
{
    return QByteArray::number(added.isValid() ? added.toSecsSinceEpoch() : 0);
}

} // namespace

QString browserAddress(const QString& address)
{
    if (address.startsWith(QStringLiteral("\\\\"))) {
        // \\server\share\file: the server is the address's host.
        const QString path = address.mid(2).replace(u'\\', u'/');
        const qsizetype slash = path.indexOf(u'/');
        QUrl url;
        url.setScheme(QStringLiteral("file"));
        url.setHost(path.left(slash));
        url.setPath(slash < 0 ? QStringLiteral("/") : path.mid(slash));
        return url.toString(QUrl::FullyEncoded);
    }
    const bool drive = address.size() >= 3 && address.at(0).isLetter() && address.at(0).unicode() < 128
        && address.at(1) == u':' && (address.at(2) == u'\\' || address.at(2) == u'/');
    if (drive) {
        QUrl url;
        url.setScheme(QStringLiteral("file"));
        url.setPath(u'/' + QString(address).replace(u'\\', u'/'));
        return url.toString(QUrl::FullyEncoded);
    }
    if (address.startsWith(u'/'))
        return QUrl::fromLocalFile(address).toString(QUrl::FullyEncoded);
    return address;
}

NetscapeWriter::NetscapeWriter(QIODevice& file, const QDateTime& now)
    : m_file(file)
    , m_now(dateOf(now))
{
    write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
          "<!-- This is an automatically generated file.\n"
          "     It will be read and overwritten.\n"
          "     DO NOT EDIT! -->\n"
          "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
          "<TITLE>Bookmarks</TITLE>\n"
          "<H1>Bookmarks</H1>\n"
          "<DL><p>\n");
}

// A full disk takes part of a large write and says nothing: what is left is written again,
// which fails and says why.
void NetscapeWriter::write(const QByteArray& bytes)
{
    for (qint64 done = 0; done < bytes.size() && m_whole;) {
        const qint64 written = m_file.write(bytes.constData() + done, bytes.size() - done);
        m_whole = written > 0;
        done += written;
    }
}

void NetscapeWriter::beginFolder(const QString& name)
{
    m_out += "    <DT><H3 ADD_DATE=\"" + m_now + "\" LAST_MODIFIED=\"" + m_now + "\">" + escaped(name)
        + "</H3>\n    <DL><p>\n";
}

void NetscapeWriter::link(const ExportedLink& link)
{
    m_out += "        <DT><A HREF=\"" + escaped(browserAddress(link.address)) + "\" ADD_DATE=\""
        + dateOf(link.added) + "\">" + escaped(link.title) + "</A>\n";
    writeWhenLarge();
}

void NetscapeWriter::endFolder()
{
    m_out += "    </DL><p>\n";
}

bool NetscapeWriter::finish()
{
    write(m_out + "</DL><p>\n");
    m_out.clear();
    return m_whole;
}

void NetscapeWriter::writeWhenLarge()
{
    if (m_out.size() > 1024 * 1024) {
        write(m_out);
        m_out.clear();
    }
}
