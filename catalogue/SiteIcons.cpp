#include "catalogue/SiteIcons.h"

#include "formats/InternetShortcut.h"
#include "platform/LocalFiles.h"
#include "store/DefaultPictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QUrl>

#include <cstdlib>

namespace SiteIcons {

namespace {

constexpr int Side = 32;
constexpr int SmallestWidth = 16;
// No page icon is larger; a larger one would take seconds to decode, only to be made 32 wide.
constexpr int LargestSide = 1024;

bool tooLarge(const QImageReader& reader)
{
    const QSize declared = reader.size();
    return declared.width() > LargestSide || declared.height() > LargestSide;
}

// The image of the file to scale: the one nearest to 32 pixels wide of several, a vector
// drawing drawn at 32; none of those larger than any page icon.
QImage bestImage(const QByteArray& iconFile)
{
    QBuffer buffer;
    buffer.setData(iconFile);
    buffer.open(QIODevice::ReadOnly);
    // Most page icons are PNG: naming it spares asking every image reader.
    QImageReader reader(&buffer, iconFile.startsWith("\x89PNG") ? QByteArray("png") : QByteArray());
    reader.setAutoTransform(true);
    if (reader.imageCount() <= 1) {
        if (reader.supportsOption(QImageIOHandler::ScaledSize) && reader.format() == "svg")
            reader.setScaledSize(QSize(Side, Side));
        else if (tooLarge(reader))
            return {};
        return reader.read();
    }
    QImage best;
    for (int image = 0; image < reader.imageCount() && reader.jumpToImage(image); ++image) {
        if (tooLarge(reader))
            continue;
        QImage candidate = reader.read();
        const int width = candidate.width();
        if (candidate.isNull() || width < SmallestWidth)
            continue;
        if (best.isNull() || std::abs(width - Side) < std::abs(best.width() - Side))
            best = std::move(candidate);
    }
    return best;
}

} // namespace

std::optional<QByteArray> picture(const QByteArray& iconFile)
{
    if (iconFile.isEmpty() || iconFile.size() > DefaultPictures::MaxBytes)
        return std::nullopt;
    QImage image = bestImage(iconFile);
    if (image.isNull())
        return std::nullopt;
    // The painter's smooth drawing is bilinear, good for halving at most: a larger picture is
    // first brought down by averaging.
    if (image.width() > 2 * Side || image.height() > 2 * Side)
        image = image.scaled(2 * Side, 2 * Side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Drawn in its own shape in the middle of the square, on white as every stored picture is.
    const QSize fitted = image.size().scaled(Side, Side, Qt::KeepAspectRatio);
    QImage square(Side, Side, QImage::Format_RGB32);
    square.fill(Qt::white);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        QRect(QPoint((Side - fitted.width()) / 2, (Side - fitted.height()) / 2), fitted), image);
    painter.end();
    return DefaultPictures::opaqueToBmp(square);
}

QByteArray ofInternetShortcut(const QString& path)
{
    QString icon = InternetShortcut::readIconFile(path).trimmed();
    if (icon.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        icon = QUrl(icon).toLocalFile();
    if (!icon.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive))
        return {};
    LocalFiles::Contents file = LocalFiles::read(icon, DefaultPictures::MaxBytes);
    return file.refusal == LocalFiles::Refusal::None ? std::move(file.bytes) : QByteArray();
}

} // namespace SiteIcons
