// Reading open files: the rest of one into memory, or an exact count of bytes.
//
//   std::vector<unsigned char> bytes;
//   switch (ReadWholeFile(file, &bytes, kReplayMaxFileBytes)) { ... }  // from the file's position on
//   if (!ReadExactly(file, header, sizeof header)) ...;               // the file ended or failed
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

enum class FileRead {
    whole,     // every byte up to the end
    tooLarge,  // more than the limit: bytes holds the first limit + 1 at most
    failed,    // a read error: bytes holds what came before it
};

// The bytes from the file's current position to its end, at most maxBytes of
// them. Reads until the end rather than trusting a size, so pipes and files
// that grow or shrink meanwhile are read as they are.
FileRead ReadWholeFile(FILE* file, std::vector<unsigned char>* bytes, size_t maxBytes = SIZE_MAX);

inline bool ReadExactly(FILE* file, void* out, size_t count) { return fread(out, 1, count, file) == count; }
