// A file kept so that its bytes can be read again later -- a picture's, for
// the texture of the next OpenGL context. Where the platform has files, the
// file stays open: it reads the same after it is deleted or replaced by
// another file of its name, and its bytes cost the process no memory (they
// are the system's file cache). Elsewhere (the browser, whose files are in
// memory anyway) the bytes themselves are kept.
//
//   std::vector<unsigned char> bytes;
//   KeptFile kept = game->LoadKeptData(u"tarvik://data/ship.png", &bytes);  // empty() when missing
//   ...
//   std::vector<unsigned char> again = kept.Bytes();  // the same bytes, or none
//
// A file written over in place is the one change an open file cannot hide:
// once its size differs, Bytes gives nothing, as for a file that cannot be
// read (a picture then reads its file again from its path).
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

class KeptFile {
public:
    KeptFile() = default;
    // The bytes themselves.
    explicit KeptFile(std::vector<unsigned char> bytes);
    // An open file (its descriptor is duplicated) whose first size bytes were read.
    static KeptFile OfOpenFile(FILE* file, size_t size);
    KeptFile(KeptFile&& other) noexcept;
    KeptFile& operator=(KeptFile&& other) noexcept;
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;
    ~KeptFile();

    // Nothing kept.
    bool empty() const { return descriptor < 0 && bytes.empty(); }
    // The bytes as they were first read; empty when they cannot be read again.
    std::vector<unsigned char> Bytes() const;

private:
    void Close();

    int descriptor = -1;
    size_t size = 0;
    std::vector<unsigned char> bytes;
};
