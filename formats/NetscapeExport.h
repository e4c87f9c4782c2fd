#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QIODevice;

// A link as it goes out to a bookmark file.
struct ExportedLink
{
    QString title;
    QString address;
    QDateTime added;
};

// Writes folders of links to a bookmark file: the head at once, the links as they come, a
// megabyte at a time. Texts go out without the control characters the formats cannot hold.
class BookmarkWriter
{
public:
    virtual ~BookmarkWriter() = default;
    BookmarkWriter(const BookmarkWriter&) = delete;
    BookmarkWriter& operator=(const BookmarkWriter&) = delete;

    virtual void beginFolder(const QString& name) = 0;
    virtual void link(const ExportedLink& link) = 0;
    virtual void endFolder() = 0;
    // Writes what is left; false when the file did not take every byte.
    bool finish();

protected:
    BookmarkWriter(QIODevice& file, const QByteArray& head, const QByteArray& tail);
    // Adds text to what goes out, written once a megabyte is held.
    void add(const QByteArray& text);
    // The text escaped for HTML and XML, which escape alike.
    static QByteArray escaped(const QString& text);

private:
    void write(const QByteArray& bytes);

    QIODevice& m_file;
    bool m_whole = true;
    QByteArray m_tail;
    QByteArray m_out;
};

// The Netscape bookmark format that Firefox, Chrome, Edge, Brave and Safari import: dates as
// ADD_DATE in Unix seconds.
class NetscapeWriter : public BookmarkWriter
{
public:
    // now stamps the folders, which carry no date of their own.
    NetscapeWriter(QIODevice& file, const QDateTime& now);

    void beginFolder(const QString& name) override;
    void link(const ExportedLink& link) override;
    void endFolder() override;

private:
    QByteArray m_now;
};

// XBEL 1.0, the XML bookmark exchange format of KDE, Floccus and other sync tools: each folder
// with its <title>, each <bookmark href> with its <title>, dates in "added" as ISO 8601.
class XbelWriter : public BookmarkWriter
{
public:
    explicit XbelWriter(QIODevice& file);

    void beginFolder(const QString& name) override;
    void link(const ExportedLink& link) override;
    void endFolder() override;
};

// The address as a browser opens it: a web address (any with a scheme) as it stands; a
// Windows path, a UNC path or a Linux path as a file:// address, written as browsers write
// them.
QString browserAddress(const QString& address);
