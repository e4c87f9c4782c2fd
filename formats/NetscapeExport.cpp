#include "formats/NetscapeExport.h"

#include <QIODevice>
#include <QUrl>

namespace {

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

BookmarkWriter::BookmarkWriter(QIODevice& file, const QByteArray& head, const QByteArray& tail)
    : m_file(file)
    , m_tail(tail)
{
    write(head);
}

// Escaped for HTML and XML, without the control characters they cannot hold (a tab stays).
QByteArray BookmarkWriter::escaped(const QString& text)
{
    QString printable(text);
    printable.removeIf([](QChar c) { return c.category() == QChar::Other_Control && c != u'\t'; });
    return printable.toHtmlEscaped().toUtf8();
}

// A full disk takes part of a large write and says nothing: what is left is written again,
// which fails and says why.
void BookmarkWriter::write(const QByteArray& bytes)
{
    for (qint64 done = 0; done < bytes.size() && m_whole;) {
        const qint64 written = m_file.write(bytes.constData() + done, bytes.size() - done);
        m_whole = written > 0;
        done += written;
    }
}

void BookmarkWriter::add(const QByteArray& text)
{
    m_out += text;
    if (m_out.size() > 1024 * 1024) {
        write(m_out);
        m_out.clear();
    }
}

bool BookmarkWriter::finish()
{
    write(m_out + m_tail);
    m_out.clear();
    return m_whole;
}

NetscapeWriter::NetscapeWriter(QIODevice& file, const QDateTime& now)
    : BookmarkWriter(file,
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
        "<!-- This is an automatically generated file.\n"
        "     It will be read and overwritten.\n"
        "     DO NOT EDIT! -->\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
        "<TITLE>Bookmarks</TITLE>\n"
        "<H1>Bookmarks</H1>\n"
        "<DL><p>\n",
        "</DL><p>\n")
    , m_now(dateOf(now))
{ }

void NetscapeWriter::beginFolder(const QString& name)
{
    add("    <DT><H3 ADD_DATE=\"" + m_now + "\" LAST_MODIFIED=\"" + m_now + "\">" + escaped(name)
        + "</H3>\n    <DL><p>\n");
}

void NetscapeWriter::link(const ExportedLink& link)
{
    add("        <DT><A HREF=\"" + escaped(browserAddress(link.address)) + "\" ADD_DATE=\""
        + dateOf(link.added) + "\">" + escaped(link.title) + "</A>\n");
}

void NetscapeWriter::endFolder()
{
    add("    </DL><p>\n");
}

XbelWriter::XbelWriter(QIODevice& file)
    : BookmarkWriter(file,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE xbel PUBLIC \"+//IDN python.org//DTD XML Bookmark Exchange Language 1.0//EN//XML\" "
        "\"http://pyxml.sourceforge.net/topics/dtds/xbel.dtd\">\n"
        "<xbel version=\"1.0\">\n",
        "</xbel>\n")
{ }

void XbelWriter::beginFolder(const QString& name)
{
    add("  <folder>\n    <title>" + escaped(name) + "</title>\n");
}

void XbelWriter::link(const ExportedLink& link)
{
    const QByteArray added = link.added.isValid()
        ? " added=\"" + link.added.toUTC().toString(Qt::ISODate).toUtf8() + "\""
        : QByteArray();
    add("    <bookmark href=\"" + escaped(browserAddress(link.address)) + "\"" + added + ">\n      <title>"
        + escaped(link.title) + "</title>\n    </bookmark>\n");
}

void XbelWriter::endFolder()
{
    add("  </folder>\n");
}
