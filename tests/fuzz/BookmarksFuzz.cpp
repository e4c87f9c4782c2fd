// libFuzzer target for the bookmark readers: any bytes, read as a Chromium Bookmarks file, as
// an exported HTML file (with its icons), as a Firefox places.sqlite and as the page icons of
// Firefox's favicons.sqlite and Chromium's Favicons, give bookmarks or an AppError.
#include "formats/Bookmarks.h"
#include "platform/AppError.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        readChromiumBookmarks(bytes);
    } catch (const AppError&) { }
    readNetscapeBookmarks(bytes);
    static const QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("browser.sqlite"));
    QFile file(database);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(bytes);
    file.close();
    try {
        readFirefoxBookmarks(database);
    } catch (const AppError&) { }
    // Pages the seeds' icon databases name, so that their icons are chosen and kept.
    QList<Bookmark> pages {{QString(), QStringLiteral("https://www.mozilla.org/"), {}},
        {QString(), QStringLiteral("https://www.debian.org/"), {}}};
    for (const auto read : {addFirefoxIcons, addChromiumIcons}) {
        try {
            read(pages, database, {});
        } catch (const AppError&) { }
    }
    return 0;
}
