// libFuzzer target for the XBEL reader: any bytes give bookmarks or an AppError.
#include "formats/Bookmarks.h"
#include "platform/AppError.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        readXbelBookmarks(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const AppError&) { }
    return 0;
}
