#pragma once

#include <QByteArray>
#include <QString>

// The version file the maker's web site publishes: its first line begins with the latest
// version, which may be followed by a blank and any words ("1.2.0 estable").
namespace VersionFile {

// The first word of the first line, blanks around and between words folded.
QString firstWord(const QByteArray& bytes);

// Whether a word names a version: whole numbers joined by dots, 32 characters at most.
bool isVersion(const QString& word);

// -1, 0 or 1 as version a is older than, the same as or newer than b, part by part, each part
// a whole number of any length (a missing part counts as 0).
int compare(const QString& a, const QString& b);

} // namespace VersionFile
