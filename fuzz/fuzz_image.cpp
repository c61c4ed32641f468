// libFuzzer harness for picture decoding: any bytes, as a file's, through the
// decoder the game loads every picture with. A decoded picture must be as
// large as it says (every byte is read) and nothing may be asked of the heap
// that the file cannot justify: the harness lowers libFuzzer's limit for one
// allocation to 512 MB, twice the largest picture the decoder accepts. The
// header read alone must promise the size and channels that decoding gives,
// and must accept every file that decodes.
//
// fuzz-sources: formats/image_decode.cpp fuzz/stb_image_impl.cpp
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formats/image_decode.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i)
        if (strncmp((*argv)[i], "-malloc_limit_mb=", 17) == 0) return 0;
    // libFuzzer reads its flags after this returns: add the limit to them.
    static char limit[] = "-malloc_limit_mb=512";
    static char** args = new char*[*argc + 2];
    for (int i = 0; i < *argc; ++i) args[i] = (*argv)[i];
    args[*argc] = limit;
    args[*argc + 1] = nullptr;
    *argc += 1;
    *argv = args;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    int headerWidth = 0, headerHeight = 0, headerDepth = 0;
    const bool headerRead = ReadImageHeader(data, size, &headerWidth, &headerHeight, &headerDepth);
    int width = 0, height = 0, depth = 0;
    unsigned char* pixels = DecodeImageBytes(data, size, &width, &height, &depth);
    if (!pixels) return 0;
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide || depth < 1 || depth > 4)
        abort();
    if (!headerRead || headerWidth != width || headerHeight != height || headerDepth != depth) abort();
    volatile unsigned sum = 0;
    const size_t bytes = static_cast<size_t>(width) * height * depth;
    for (size_t i = 0; i < bytes; ++i) sum = sum + pixels[i];
    free(pixels);
    return 0;
}
