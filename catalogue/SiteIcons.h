#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The pictures links keep of their pages' icons, as browsers hand those over.
namespace SiteIcons {

// The picture a link stores of a page's icon file (PNG, ICO, SVG or any form Qt reads), the
// way a user's own icon is stored: 32 by 32, scaled smoothly (of the images of an ICO, the
// one whose width is nearest to 32), as a BMP stream. Nothing when it does not decode or is
// larger than a stored picture may be.
std::optional<QByteArray> picture(const QByteArray& iconFile);

// The icon an Internet shortcut names in IconFile=, when that is a readable local .ico file
// (Windows keeps the site's icon there); empty otherwise.
QByteArray ofInternetShortcut(const QString& path);

} // namespace SiteIcons
