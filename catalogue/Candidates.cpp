#include "catalogue/Candidates.h"

#include "formats/InternetShortcut.h"
#include "store/TextUtils.h"

#include <QUrl>

namespace Candidates {

namespace {

QString withoutSchemes(QString title)
{
    title = title.toUpper();
    title.remove(QStringLiteral("HTTP://"));
    title.remove(QStringLiteral("HTTPS://"));
    title.remove(QStringLiteral("//"));
    return title;
}

// A "|" would split the line where it does not end the title; a line break would make two,
// and other control characters (a NUL, reachable through a Chromium file) have no place in a
// title.
QString clean(const QString& text)
{
    QString cleaned(text);
    for (QChar& c : cleaned) {
        if (c == u'|')
            c = u'¦';
        else if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return cleaned.simplified();
}

// In an address a "|" is written as its escape, which names the same page.
QString cleanAddress(const QString& address)
{
    return QString(address).replace(QStringLiteral("|"), QStringLiteral("%7C")).trimmed();
}

// The path a "file:" address names, written as the program writes paths: a Windows drive or
// share with backslashes, a path of this system as it is.
QString localPath(const QString& address)
{
    const QUrl url(address);
    if (!url.host().isEmpty() && url.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("\\\\") + url.host() + url.path().replace(u'/', u'\\');
    const QString path = url.path();
    if (path.size() >= 3 && path[0] == u'/' && path[1].isLetter() && path[2] == u':')
        return path.mid(1).replace(u'/', u'\\');
    return path;
}

// A bookmark's line: titled by its name, or its address when it has none, raised; the
// schemes are taken out of the title where the browser's rule says so.
std::optional<QString> bookmarkLine(const Bookmark& bookmark, bool removeSchemes)
{
    QString address = cleanAddress(bookmark.address);
    if (address.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        address = localPath(address);
        const QString name = clean(bookmark.title);
        return (name.isEmpty() ? NombreFichero(address) : name).toUpper() + QStringLiteral(" | ") + address;
    }
    if (!address.contains(QStringLiteral("http")))
        return std::nullopt;
    const QString name = clean(bookmark.title);
    const QString title = name.isEmpty() ? address : name;
    return (removeSchemes ? withoutSchemes(title) : title.toUpper()) + QStringLiteral(" | ") + address;
}

} // namespace

QStringList fromInternetShortcut(const QString& path)
{
    const std::optional<QStringList> addresses = InternetShortcut::favouriteAddresses(path);
    QStringList lines;
    for (const QString& found : addresses.value_or(QStringList())) {
        const QString address = cleanAddress(found);
        QString title = clean(readableName(NombreFichero(path))).toUpper();
        if (title.isEmpty())
            title = address;
        lines << withoutSchemes(title) + u'|' + address;
    }
    return lines;
}

std::optional<QString> fromBookmark(const Bookmark& bookmark)
{
    return bookmarkLine(bookmark, true);
}

std::optional<QString> fromEdgeBookmark(const Bookmark& bookmark)
{
    return bookmarkLine(bookmark, false);
}

QString titleOf(const QString& line)
{
    return QuitarBlancos(ExtraerToken(line, QStringLiteral("|"), 1, 1)).toUpper();
}

QString addressOf(const QString& line)
{
    return QuitarBlancos(ExtraerToken(line, QStringLiteral("|"), 2, 1));
}

} // namespace Candidates
