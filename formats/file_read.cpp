#include "formats/file_read.h"

#include <algorithm>

FileRead ReadWholeFile(FILE* file, std::vector<unsigned char>* bytes, size_t maxBytes) {
    constexpr size_t kBlockBytes = size_t{64} << 10;
    bytes->clear();
    for (;;) {
        const size_t have = bytes->size();
        // One byte past the limit is asked for, to tell a file of exactly the
        // limit from a larger one.
        const size_t room = have < maxBytes ? std::min(kBlockBytes, maxBytes - have) : 1;
        bytes->resize(have + room);
        const size_t got = fread(bytes->data() + have, 1, room, file);
        bytes->resize(have + got);
        if (bytes->size() > maxBytes) return FileRead::tooLarge;
        if (got < room) return ferror(file) ? FileRead::failed : FileRead::whole;
    }
}
