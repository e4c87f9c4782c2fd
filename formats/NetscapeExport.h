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

// Writes folders of links in the Netscape bookmark format that Firefox, Chrome, Edge, Brave
// and Safari import: titles and addresses escaped for HTML, dates as ADD_DATE in Unix
// seconds. The head is written at once, the links as they come, a megabyte at a time.
class NetscapeWriter
{
public:
    // now stamps the folders, which carry no date of their own.
    NetscapeWriter(QIODevice& file, const QDateTime& now);

    void beginFolder(const QString& name);
    void link(const ExportedLink& link);
    void endFolder();
    // Writes what is left; false when the file did not take every byte.
    bool finish();

private:
    void writeWhenLarge();
    void write(const QByteArray& bytes);

    QIODevice& m_file;
    bool m_whole = true;
    QByteArray m_now;
    QByteArray m_out;
};

// The address as a browser opens it: a web address (any with a scheme) as it stands; a
// Windows path, a UNC path or a Linux path as a file:// address, written as browsers write
// them.
QString browserAddress(const QString& address);
