#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Internet shortcut (.url) files: INI text whose [InternetShortcut] section holds the
// address on its "URL=" line. Read by hand: a generic INI reader mangles addresses.
namespace InternetShortcut {

// The largest file read as an Internet shortcut: real ones take a few hundred bytes.
constexpr qint64 LargestFile = 1024 * 1024;

// The address of the first "URL=" line of the [InternetShortcut] section: the whole rest of
// the line; empty when there is none.
QString address(const QString& text);

// The IconFile= of the [InternetShortcut] section: where Windows keeps the page's icon.
QString iconFile(const QString& text);

// The file's text: UTF-8 when it is valid UTF-8, Windows-1252 otherwise.
QString decode(const QByteArray& bytes);

// The address of the shortcut file at path, or empty.
QString readFile(const QString& path);
// The icon file named by the shortcut file at path, or empty.
QString readIconFile(const QString& path);

// The address by the intake's looser rule: the last line holding "URL=" anywhere (a
// "BASEURL=" line too), everything after its first "=". Empty when no line holds it;
// nothing when the file cannot be read.
std::optional<QString> lastUrlLine(const QString& path);

// The addresses of the file at path, as the favourites import reads it: every line holding
// "BASEURL=" in any letter case, everything after its first "="; in a file without one (only
// Internet Explorer writes it), the address of its "URL=" line. Nothing when the file cannot
// be read.
std::optional<QStringList> favouriteAddresses(const QString& path);

} // namespace InternetShortcut
