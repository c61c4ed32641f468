#include "host/kept_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

KeptFile::KeptFile(std::vector<unsigned char> newBytes) : bytes(std::move(newBytes)) { bytes.shrink_to_fit(); }

KeptFile KeptFile::OfOpenFile(FILE* file, size_t size) {
    KeptFile kept;
    kept.descriptor = dup(fileno(file));
    kept.size = size;
    return kept;
}

KeptFile::KeptFile(KeptFile&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)), size(other.size), bytes(std::move(other.bytes)) {}

KeptFile& KeptFile::operator=(KeptFile&& other) noexcept {
    if (this != &other) {
        Close();
        descriptor = std::exchange(other.descriptor, -1);
        size = other.size;
        bytes = std::move(other.bytes);
    }
    return *this;
}

KeptFile::~KeptFile() { Close(); }

void KeptFile::Close() {
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
}

std::vector<unsigned char> KeptFile::Bytes() const {
    if (descriptor < 0) return bytes;
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || static_cast<size_t>(status.st_size) != size) return {};
    std::vector<unsigned char> read(size);
    size_t filled = 0;
    while (filled < size) {
        const ssize_t got = pread(descriptor, read.data() + filled, size - filled, static_cast<off_t>(filled));
        if (got <= 0) return {};
        filled += static_cast<size_t>(got);
    }
    return read;
}
