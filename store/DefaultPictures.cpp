/*
 * Loads the bundled default pictures and turns any picture into the BMP bytes that are stored.
 * load lists the resource folder's PNG files sorted by name, so a picture's position in the list
 * is its number. toBmp flattens transparency onto white before opaqueToBmp encodes the result.
 */
#include "store/DefaultPictures.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>

namespace DefaultPictures {

QList<QImage> load()
{
    QList<QImage> pictures;
    const QDir folder(QStringLiteral(":/pictures"));
    const QStringList files = folder.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        pictures.append(QImage(folder.filePath(file)).convertToFormat(QImage::Format_ARGB32));
    return pictures;
}

QByteArray toBmp(const QImage& picture)
{
    // BMP keeps no transparency: flatten the picture onto white.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    // The painter is ended before the image is encoded, so its drawing is finished by the time
    // opaqueToBmp reads it.
    painter.end();
    return opaqueToBmp(flat);
}

QByteArray opaqueToBmp(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

} // namespace DefaultPictures
