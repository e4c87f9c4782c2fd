// libFuzzer target for Firefox's bookmark backups: any bytes, as a jsonlz4 file and as the
// JSON it holds, give bookmarks or an AppError.
#include "formats/Bookmarks.h"
#include "platform/AppError.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        readFirefoxBackup(decompressMozLz4(bytes));
    } catch (const AppError&) { }
    try {
        readFirefoxBackup(bytes);
    } catch (const AppError&) { }
    return 0;
}
