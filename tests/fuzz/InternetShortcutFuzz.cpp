// libFuzzer target for the Internet shortcut (.url) reader: any bytes give an address and an
// icon file, or the empty text.
#include "formats/InternetShortcut.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = InternetShortcut::decode(bytes);
    InternetShortcut::address(text);
    InternetShortcut::iconFile(text);
    return 0;
}
