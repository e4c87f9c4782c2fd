// libFuzzer target for the reader of address lists and Pocket's CSV export: any bytes give
// bookmarks.
#include "formats/Bookmarks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readAddressList(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
