#include "formats/png_rows.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formats/byte_order.h"
#include "formats/image_decode.h"

namespace {

constexpr size_t kSignatureSize = 8;
constexpr size_t kChunkOverhead = 12;  // length, type, CRC

bool IsType(const unsigned char* chunk, const char* type) { return memcmp(chunk + 4, type, 4) == 0; }

uint32_t ChunkLength(const unsigned char* chunk) { return ReadBigEndian32(chunk); }

// The chunks, as stb_image reads them up to IEND, are ones whose pixels this
// decoder gives exactly as stb_image does; counts the compressed bytes.
// ReadImageHeader has made sure every chunk up to IEND fits the file and the
// first is IHDR or CgBI.
bool ChunksAreHandled(const unsigned char* file, size_t size, size_t* compressedBytes) {
    *compressedBytes = 0;
    bool first = true;
    for (size_t at = kSignatureSize; size - at >= kChunkOverhead;
         at += kChunkOverhead + ChunkLength(file + at), first = false) {
        const unsigned char* chunk = file + at;
        const uint32_t length = ChunkLength(chunk);
        if (length > size - at - kChunkOverhead) return false;
        if (IsType(chunk, "IEND")) return *compressedBytes > 0;
        if (IsType(chunk, "IHDR")) {
            if (!first) return false;  // stb_image refuses a second one
            const unsigned char* header = chunk + 8;
            const unsigned bitsPerChannel = header[8], colourType = header[9], interlace = header[12];
            if (bitsPerChannel != 8 || interlace != 0) return false;
            if (colourType != 0 && colourType != 2 && colourType != 4 && colourType != 6) return false;
        } else if (first) {
            return false;  // CgBI: Apple's variant, its zlib stream headerless
        } else if (IsType(chunk, "IDAT")) {
            *compressedBytes += length;
        } else if (IsType(chunk, "PLTE")) {
            // Allowed beside true colour, but stb_image checks its size.
            if (length > 256 * 3 || length % 3 != 0) return false;
        } else if (IsType(chunk, "tRNS") || (chunk[4] & 0x20) == 0) {
            return false;  // transparency, CgBI, or a critical chunk stb_image does not know
        }
    }
    return false;
}

// The next data chunk's bytes as zlib's input; false at IEND.
bool FeedNextDataChunk(PngRows* png) {
    while (png->fileSize - png->nextChunk >= kChunkOverhead) {
        const unsigned char* chunk = png->file + png->nextChunk;
        const uint32_t length = ChunkLength(chunk);
        if (IsType(chunk, "IEND") || length > png->fileSize - png->nextChunk - kChunkOverhead) return false;
        png->nextChunk += kChunkOverhead + length;
        if (IsType(chunk, "IDAT")) {
            png->stream.next_in = const_cast<unsigned char*>(chunk + 8);  // zlib never writes its input
            png->stream.avail_in = length;
            return true;
        }
    }
    return false;
}

// The compressed bytes left after zlib's position.
size_t CompressedBytesLeft(PngRows* png) {
    size_t left = png->stream.avail_in;
    png->stream.avail_in = 0;
    while (FeedNextDataChunk(png)) {
        left += png->stream.avail_in;
        png->stream.avail_in = 0;
    }
    return left;
}

bool TakeCompressedByte(PngRows* png, unsigned* byte) {
    while (png->stream.avail_in == 0)
        if (!FeedNextDataChunk(png)) return false;
    *byte = *png->stream.next_in++;
    --png->stream.avail_in;
    return true;
}

// The zlib header, checked as stb_image does (it ignores the window size);
// the deflate data behind it then goes to a raw inflate, which unlike a
// zlib-wrapped one does not check the Adler-32 that stb_image never reads.
bool ReadZlibHeader(PngRows* png) {
    unsigned method = 0, flags = 0;
    if (!TakeCompressedByte(png, &method) || !TakeCompressedByte(png, &flags)) return false;
    if ((method * 256 + flags) % 31 != 0) return false;
    if (flags & 32) return false;  // a preset dictionary
    return (method & 15) == Z_DEFLATED;
}

// `size` bytes of the inflated stream into `out`; false when the stream is
// damaged or ends first.
bool Inflate(PngRows* png, unsigned char* out, size_t size) {
    png->stream.next_out = out;
    png->stream.avail_out = static_cast<uInt>(size);
    while (png->stream.avail_out > 0) {
        if (png->ended) return false;
        // zlib may still owe output from a copy cut short by the last call,
        // so it is called even when the input has run out.
        if (png->stream.avail_in == 0) FeedNextDataChunk(png);
        const uInt inBefore = png->stream.avail_in, outBefore = png->stream.avail_out;
        const int result = inflate(&png->stream, Z_NO_FLUSH);
        png->inflatedBytes += outBefore - png->stream.avail_out;
        if (result == Z_STREAM_END) {
            png->ended = true;
        } else if (result != Z_OK && result != Z_BUF_ERROR) {
            return false;
        } else if (png->stream.avail_in == inBefore && png->stream.avail_out == outBefore) {
            return false;  // no input left
        }
    }
    return true;
}

// stb_image inflates the whole stream and fails on damage anywhere in it,
// after the pixels too. Its decoder also fails when it has fewer than 16 bits
// buffered and none left to read at a Huffman code: two bytes after the end
// (the Adler-32 is four) keep every code clear of that. It keeps what comes
// out past the pixels in memory (and fails past 2 GiB), so a stream that goes
// on far longer is left to it.
bool CheckRestOfStream(PngRows* png) {
    const unsigned long long pixelBytes = png->inflatedBytes;
    const unsigned long long mostAfter = pixelBytes + (1ull << 20);
    unsigned char discard[4096];
    while (!png->ended) {
        if (png->inflatedBytes - pixelBytes > mostAfter) return false;
        if (!Inflate(png, discard, sizeof discard) && !png->ended) return false;
    }
    return CompressedBytesLeft(png) >= 2;
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = abs(p - a), pb = abs(p - b), pc = abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes a row's filter in place; `previous` is the row above, unfiltered.
// The first pixel's neighbours to the left are zeros.
bool Unfilter(unsigned filter, unsigned char* row, const unsigned char* previous, size_t size, size_t pixelSize) {
    auto byte = [](int value) { return static_cast<unsigned char>(value); };
    const size_t first = pixelSize < size ? pixelSize : size;
    switch (filter) {
        case 0: return true;
        case 1:
            for (size_t i = first; i < size; ++i) row[i] = byte(row[i] + row[i - pixelSize]);
            return true;
        case 2:
            for (size_t i = 0; i < size; ++i) row[i] = byte(row[i] + previous[i]);
            return true;
        case 3:
            for (size_t i = 0; i < first; ++i) row[i] = byte(row[i] + (previous[i] >> 1));
            for (size_t i = first; i < size; ++i) row[i] = byte(row[i] + ((row[i - pixelSize] + previous[i]) >> 1));
            return true;
        case 4:
            for (size_t i = 0; i < first; ++i) row[i] = byte(row[i] + previous[i]);  // Paeth(0, up, 0) is up
            for (size_t i = first; i < size; ++i)
                row[i] = byte(row[i] + Paeth(row[i - pixelSize], previous[i], previous[i - pixelSize]));
            return true;
        default: return false;
    }
}

size_t RowSize(const PngRows* png) { return static_cast<size_t>(png->width) * png->depth; }

bool ReadRow(PngRows* png, unsigned char* row) {
    unsigned char filter = 0;
    const size_t size = RowSize(png);
    if (!Inflate(png, &filter, 1) || !Inflate(png, row, size)) return false;
    if (!Unfilter(filter, row, png->previousRow, size, static_cast<size_t>(png->depth))) return false;
    memcpy(png->previousRow, row, size);
    return true;
}

}  // namespace

bool OpenPngRows(PngRows* png, const unsigned char* bytes, size_t size) {
    *png = PngRows{};
    int w = 0, h = 0, depth = 0;
    size_t compressedBytes = 0;
    if (!ReadImageHeader(bytes, size, &w, &h, &depth)) return false;
    // stb_image also wants a byte after the zlib header.
    if (!ChunksAreHandled(bytes, size, &compressedBytes) || compressedBytes < 3) return false;
    png->width = w;
    png->height = h;
    png->depth = depth;
    png->file = bytes;
    png->fileSize = size;
    png->nextChunk = kSignatureSize;
    if (!ReadZlibHeader(png)) return false;
    if (inflateInit2(&png->stream, -MAX_WBITS) != Z_OK) return false;
    png->inflating = true;
    png->previousRow = static_cast<unsigned char*>(calloc(RowSize(png), 1));
    if (!png->previousRow) {
        ClosePngRows(png);
        return false;
    }
    return true;
}

bool ReadPngRows(PngRows* png, unsigned char* rows, int count) {
    if (png->failed || !png->inflating || count < 0 || count > png->height - png->rowsRead) return false;
    for (int i = 0; i < count; ++i) {
        if (!ReadRow(png, rows + static_cast<size_t>(i) * RowSize(png))) {
            png->failed = true;
            return false;
        }
        ++png->rowsRead;
    }
    if (count > 0 && png->rowsRead == png->height && !CheckRestOfStream(png)) png->failed = true;
    return !png->failed;
}

void ClosePngRows(PngRows* png) {
    if (png->inflating) inflateEnd(&png->stream);
    free(png->previousRow);
    *png = PngRows{};
}
