#include "graphics/gxtk_surface.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/gl_api.h"
#include "graphics/gxtk_graphics.h"
#include "host/graphics_seq.h"
#include "formats/image_decode.h"
#include "formats/png_rows.h"
#include "host/qvgame.h"

using glapi::gl;

uint32_t FormatForDepth(int depth) {
    switch (depth) {
        case 1: return GL_LUMINANCE;
        case 2: return GL_LUMINANCE_ALPHA;
        case 3: return GL_RGB;
        case 4: return GL_RGBA;
        default: return 0;
    }
}

namespace {

// value * alpha / 255, rounded down, without a division: exact for every
// product of two bytes.
inline unsigned char MultiplyByAlpha(unsigned value, unsigned alpha) {
    const unsigned product = value * alpha;
    return static_cast<unsigned char>((product + 1 + (product >> 8)) >> 8);
}

}  // namespace

void PremultiplyPixels(unsigned char* pixels, int width, int height, int depth) {
    if (!pixels || (depth != 2 && depth != 4)) return;
    size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) {
        unsigned char* p = pixels + i * depth;
        unsigned alpha = p[depth - 1];
        for (int c = 0; c < depth - 1; ++c) p[c] = MultiplyByAlpha(p[c], alpha);
    }
}

namespace {

int PowerOfTwoAtLeast(int size) {
    int power = 1;
    while (power < size) power *= 2;
    return power;
}

struct Texture {
    uint32_t name = 0;
    float uScale = 0;
    float vScale = 0;
};

// A new bound texture of a picture's size, its content undefined.
Texture SpecifyTexture(uint32_t format, int width, int height) {
    Texture texture;
    gl.GenTextures(1, &texture.name);
    gl.BindTexture(GL_TEXTURE_2D, texture.name);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    int textureWidth = width, textureHeight = height;
    gl.TexImage2D(GL_TEXTURE_2D, 0, format, textureWidth, textureHeight, 0, format, GL_UNSIGNED_BYTE, nullptr);
    if (gl.GetError() != GL_NO_ERROR) {
        // Drivers without non-power-of-two textures: a larger texture, of
        // which only the picture's corner is ever sampled.
        textureWidth = PowerOfTwoAtLeast(width);
        textureHeight = PowerOfTwoAtLeast(height);
        gl.TexImage2D(GL_TEXTURE_2D, 0, format, textureWidth, textureHeight, 0, format, GL_UNSIGNED_BYTE, nullptr);
    }
    texture.uScale = 1.0f / static_cast<float>(textureWidth);
    texture.vScale = 1.0f / static_cast<float>(textureHeight);
    return texture;
}

// Room for a few dozen rows of the largest pictures, and at least one row of
// any picture.
constexpr size_t kBandBytes = 256 * 1024;

// The picture's rows, premultiplied, into the bound texture a band at a time.
bool UploadRowsInBands(PngRows* png, uint32_t format) {
    const size_t rowBytes = static_cast<size_t>(png->width) * png->depth;
    const int bandRows = static_cast<int>(std::clamp<size_t>(kBandBytes / rowBytes, 1, png->height));
    unsigned char* band = static_cast<unsigned char*>(malloc(rowBytes * bandRows));
    if (!band) return false;
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool whole = true;
    for (int y = 0; y < png->height; y += bandRows) {
        const int rows = std::min(bandRows, png->height - y);
        whole = ReadPngRows(png, band, rows);
        if (!whole) break;  // the texture goes
        PremultiplyPixels(band, png->width, rows, png->depth);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, y, png->width, rows, format, GL_UNSIGNED_BYTE, band);
    }
    free(band);
    return whole;
}

// A texture made straight from the file's rows, or false (and no texture)
// when its rows are not decoded here or turn out damaged. Never the whole
// picture in memory: llvmpipe keeps textures in system memory, and a decoded
// copy beside it, with the decoder's inflated rows, would double the
// largest picture's cost at loading.
bool TextureFromRows(const std::vector<unsigned char>& file, int width, int height, int depth, Texture* texture) {
    PngRows png;
    bool made = false;
    if (OpenPngRows(&png, file.data(), file.size()) && png.width == width && png.height == height &&
        png.depth == depth) {
        *texture = SpecifyTexture(FormatForDepth(depth), width, height);
        made = UploadRowsInBands(&png, FormatForDepth(depth));
        if (!made) gl.DeleteTextures(1, &texture->name);
    }
    ClosePngRows(&png);
    return made;
}

void UseTexture(gxtkSurface* surface, const Texture& made) {
    surface->textureSeq = glfwGraphicsSeq;
    surface->texture = made.name;
    surface->uScale = made.uScale;
    surface->vScale = made.vScale;
}

}  // namespace

gxtkSurface::~gxtkSurface() { Discard(); }

void gxtkSurface::Discard() {
    // The device may still hold undrawn vertices that use this texture.
    gxtkGraphics::ForgetSurface(this);
    if (textureSeq == glfwGraphicsSeq && glfwGraphicsSeq != 0) {
        gl.DeleteTextures(1, &texture);
        textureSeq = -1;
    }
    free(pixels);
    pixels = nullptr;
    file = KeptFile();
    path = String();
}

void gxtkSurface::SetData(unsigned char* newPixels, int newWidth, int newHeight, int newDepth) {
    free(pixels);
    pixels = newPixels;
    width = newWidth;
    height = newHeight;
    depth = newDepth;
    format = FormatForDepth(newDepth);
    PremultiplyPixels(pixels, width, height, depth);
    file = KeptFile();
    path = String();
    ScaleToOwnSize();
}

void gxtkSurface::ScaleToOwnSize() {
    uScale = width > 0 ? 1.0f / static_cast<float>(width) : 0;
    vScale = height > 0 ? 1.0f / static_cast<float>(height) : 0;
}

void gxtkSurface::SetPicture(KeptFile newFile, unsigned char* newPixels, int newWidth, int newHeight,
                             int newDepth) {
    SetData(newPixels, newWidth, newHeight, newDepth);
    file = std::move(newFile);
}

void gxtkSurface::SetUndecodedPicture(KeptFile newFile, int newWidth, int newHeight, int newDepth) {
    SetData(nullptr, newWidth, newHeight, newDepth);
    file = std::move(newFile);
}

// The kept file's bytes; once they no longer read (the file was written over
// in place with another size), the file read again from its path, as a load
// reads it, and kept from now on. Nothing when that fails too, or when the
// picture there has another width and height: the frames cut from this one
// would not fit it.
std::vector<unsigned char> gxtkSurface::FileBytes() {
    std::vector<unsigned char> bytes = file.Bytes();
    if (!bytes.empty() || path.empty() || !QvGame::_game) return bytes;
    KeptFile again = QvGame::_game->LoadKeptData(path, &bytes);
    int w = 0, h = 0, d = 0;
    if (again.empty() || !ReadImageHeader(bytes.data(), bytes.size(), &w, &h, &d) || w != width || h != height) {
        return {};
    }
    file = std::move(again);
    depth = d;
    format = FormatForDepth(d);
    return bytes;
}

// The pixel copy again, decoded from the kept file's bytes.
bool gxtkSurface::RestorePixels() {
    if (pixels) return true;
    if (file.empty()) return false;
    const std::vector<unsigned char> bytes = FileBytes();
    int w = 0, h = 0, d = 0;
    unsigned char* decoded = DecodeImageBytes(bytes.data(), bytes.size(), &w, &h, &d);
    if (!decoded) return false;
    if (w != width || h != height || d != depth) {  // cannot happen to bytes that decoded once
        free(decoded);
        return false;
    }
    PremultiplyPixels(decoded, w, h, d);
    pixels = decoded;
    return true;
}

// The pixel copy for a new texture; false when there is none to upload (a
// blank surface nothing has written).
bool gxtkSurface::FillPixels() {
    if (!RestorePixels() && !file.empty()) {
        // Bytes that do not decode (a picture loaded on demand from a damaged
        // file, or one whose file changed past reading again): it draws
        // nothing, now and in every later context. Zeros are transparent only
        // with an alpha channel: grey and RGB get one.
        file = KeptFile();
        path = String();
        if (depth == 1 || depth == 3) depth += 1;
        format = FormatForDepth(depth);
        pixels = static_cast<unsigned char*>(calloc(static_cast<size_t>(width) * height, depth));
    }
    return pixels != nullptr;
}

void gxtkSurface::Bind() {
    if (glfwGraphicsSeq == 0) return;
    if (textureSeq == glfwGraphicsSeq) {
        gl.BindTexture(GL_TEXTURE_2D, texture);
        return;
    }
    MakeTexture();
}

bool gxtkSurface::SetPictureFromRows(const std::vector<unsigned char>& bytes, KeptFile& newFile) {
    if (glfwGraphicsSeq == 0) return false;
    int w = 0, h = 0, d = 0;
    if (!ReadImageHeader(bytes.data(), bytes.size(), &w, &h, &d)) return false;
    Texture made;
    if (!TextureFromRows(bytes, w, h, d, &made)) return false;
    Discard();
    SetUndecodedPicture(std::move(newFile), w, h, d);
    UseTexture(this, made);
    return true;
}

void gxtkSurface::MakeTexture() {
    Texture made;
    const auto madeFromRows = [&] {
        const std::vector<unsigned char> bytes = FileBytes();  // first: a file read again may have another depth
        return TextureFromRows(bytes, width, height, depth, &made);
    };
    if (!pixels && !file.empty() && madeFromRows()) {
        UseTexture(this, made);
        return;
    }
    // Decoded before the texture is specified: drivers that keep textures in
    // system memory (llvmpipe) make a new one resident at once, and a
    // decoder's working memory on top of it would raise the peak.
    const bool filled = FillPixels();
    UseTexture(this, SpecifyTexture(format, width, height));
    if (filled) {
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
    }
    if (!file.empty()) {
        // The texture has the pixels now; the file's bytes make them again.
        free(pixels);
        pixels = nullptr;
    }
}

void gxtkSurface::SetSubData(int x, int y, int w, int h, std::span<const int> src, int pitch) {
    if (format != GL_RGBA) return;
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || w > width - x || h > height - y || pitch < 0) return;
    if (static_cast<long long>(h - 1) * pitch + w > static_cast<long long>(src.size())) return;
    // Written pixels are no longer the file's: the surface keeps its own copy from now on.
    RestorePixels();
    file = KeptFile();
    path = String();
    if (!pixels) {
        pixels = static_cast<unsigned char*>(calloc(static_cast<size_t>(width) * height, 4));
        if (!pixels) return;
    }
    for (int row = 0; row < h; ++row) {
        const int* in = src.data() + static_cast<size_t>(row) * pitch;
        unsigned char* out = pixels + (static_cast<size_t>(y + row) * width + x) * 4;
        for (int column = 0; column < w; ++column, out += 4) {
            uint32_t argb = static_cast<uint32_t>(in[column]);
            unsigned alpha = argb >> 24;
            out[0] = MultiplyByAlpha((argb >> 16) & 255, alpha);
            out[1] = MultiplyByAlpha((argb >> 8) & 255, alpha);
            out[2] = MultiplyByAlpha(argb & 255, alpha);
            out[3] = static_cast<unsigned char>(alpha);
        }
    }
    if (textureSeq == glfwGraphicsSeq && glfwGraphicsSeq != 0) UploadRect(x, y, w, h);
}

void gxtkSurface::UploadRect(int x, int y, int w, int h) {
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (w == width) {
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, format, GL_UNSIGNED_BYTE,
                         pixels + static_cast<size_t>(y) * width * 4);
        return;
    }
    for (int row = 0; row < h; ++row) {
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, x, y + row, w, 1, format, GL_UNSIGNED_BYTE,
                         pixels + (static_cast<size_t>(y + row) * width + x) * 4);
    }
}
