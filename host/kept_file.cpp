/*
 * Holds a file's content either as bytes in memory or as a duplicated descriptor plus a size,
 * which Bytes reads again on each call. Move-only: the descriptor is closed by the destructor or
 * when a move-assignment replaces it.
 */
#include "host/kept_file.h"

#include <utility>

#include "system/system_files.h"

KeptFile::KeptFile(std::vector<unsigned char> newBytes) : bytes(std::move(newBytes)) { bytes.shrink_to_fit(); }

KeptFile KeptFile::OfOpenFile(FILE* file, size_t size) {
    KeptFile kept;
    kept.descriptor = sysfiles::DuplicateDescriptor(file);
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
    if (descriptor >= 0) sysfiles::CloseDescriptor(descriptor);
    descriptor = -1;
}

std::vector<unsigned char> KeptFile::Bytes() const {
    if (descriptor < 0) return bytes;
    return sysfiles::ReadAgain(descriptor, size);
}
