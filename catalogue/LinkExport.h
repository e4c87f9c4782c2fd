#pragma once

#include <QtGlobal>

#include <vector>

class Database;
class QDateTime;
class QIODevice;

// The bookmark file written: the Netscape format every browser imports, or XBEL.
enum class ExportFormat { Netscape, Xbel };

// Writes links to a bookmark file: one folder per group, named by the group's name ("SIN
// GRUPO" for links without one), in the order the groups first appear among the links, each
// folder's links in the order given. Returns how many went out, or -1 when the file did not
// take them all (a full disk).
qint64 exportLinks(Database& database, const std::vector<qint64>& ids, QIODevice& file, const QDateTime& now,
    ExportFormat format = ExportFormat::Netscape);
