#pragma once

#include <QByteArray>

#include <lz4.h>

// A Firefox bookmark backup made as Firefox makes it: the "mozLz40" magic, the size of the
// JSON (4 bytes, little endian), one LZ4 block.
inline QByteArray mozLz4(const QByteArray& json)
{
    QByteArray block(LZ4_compressBound(int(json.size())), Qt::Uninitialized);
    block.resize(LZ4_compress_default(json.constData(), block.data(), int(json.size()), int(block.size())));
    const auto size = quint32(json.size());
    QByteArray file("mozLz40\0", 8);
    for (int shift = 0; shift < 32; shift += 8)
        file += char((size >> shift) & 0xFF);
    return file + block;
}
