// The calls on files, folders and descriptors that differ between systems,
// for every layer. Declared here; defined by the system's driver folder, the
// one the platform's cmake names (ZT_SYSTEM) joined to this header in the
// library zentrove_system: system/posix/posix_files.cpp (Linux, the browser)
// or system/windows/windows_files.cpp. Paths are UTF-8 everywhere; Windows
// turns them into its wide-character paths.
//
//   FILE* file = sysfiles::Open(path, "rb");
//   int result = sysfiles::WriteAtomically(path, bytes);   // temporary file, flush, rename
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace sysfiles {

// fopen of a UTF-8 path.
FILE* Open(const std::string& path, const char* mode);

// A new file (or one emptied) for writing, readable by all and writable by
// its owner where files have modes; -1 with errno when it cannot be made.
int CreateForWriting(const std::string& path);
// Writes part of bytes: the count written, or <= 0 on failure.
long WriteSome(int descriptor, const void* bytes, size_t size);
void CloseDescriptor(int descriptor);

// A descriptor of its own on an open file, or -1.
int DuplicateDescriptor(FILE* file);
// The file's first size bytes read again, or none when the file no longer
// has that size or cannot be read.
std::vector<unsigned char> ReadAgain(int descriptor, size_t size);

// Writes bytes to a temporary file beside path, flushes it to the disk and
// puts it in path's place in one step: a crash, a kill or a full disk
// mid-write leaves the previous file whole. Temporaries of path that a
// killed write left behind are removed when more than a minute old. 0; -1
// when the file could not be made or replaced, -2 when it could not be
// written; errno tells why.
int WriteAtomically(const std::string& path, const std::string& bytes);

// A relative path joined to the working folder, when that can still be named.
std::string AbsolutePath(const std::string& path);

// The standard output sent nowhere until RestoreStdout(the returned token).
int SilenceStdout();
void RestoreStdout(int token);

// The running program's file, or "" when the system cannot tell.
std::string ExecutablePath();

}  // namespace sysfiles
