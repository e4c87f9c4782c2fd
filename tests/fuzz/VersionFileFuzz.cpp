// libFuzzer target for the reader of the maker's version file: any bytes give a first word,
// which is compared with the program's version.
#include "formats/VersionFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString word = VersionFile::firstWord(bytes);
    if (VersionFile::isVersion(word))
        VersionFile::compare(word, QStringLiteral("1.0.0"));
    return 0;
}
