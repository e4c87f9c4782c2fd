#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class QIODevice;

// A link as it goes out to a bookmark file.
struct ExportedLink
{
    QString title;
    QString address;
    QDateTime added;
};

// The links of one folder of the file.
struct ExportedFolder
{
    QString name;
    QList<ExportedLink> links;
};

// Writes folders in the Netscape bookmark format that Firefox, Chrome, Edge, Brave and Safari
// import: titles and addresses escaped for HTML, dates as ADD_DATE in Unix seconds. The head
// is written at once, each folder as it comes, the end by finish().
class NetscapeWriter
{
public:
    explicit NetscapeWriter(QIODevice& file);

    void folder(const ExportedFolder& folder);
    void finish();

private:
    QIODevice& m_file;
    QByteArray m_now;
};

// The address as a browser opens it: a web address (any with a scheme) as it stands; a
// Windows path, a UNC path or a Linux path as a file:// address, written as browsers write
// them.
QString browserAddress(const QString& address);
