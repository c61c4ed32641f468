// The device's surfaces: pictures loaded from files (decoded ahead, row by
// row straight into the texture, or whole by the host), picture surfaces
// decoded only when first drawn, and blank ones to write pixels into.
#include <utility>
#include <vector>

#include "formats/image_decode.h"
#include "graphics/decode_ahead.h"
#include "graphics/gl_api.h"
#include "graphics/gxtk_graphics.h"
#include "host/qv.h"
#include "host/qvgame.h"

std::unique_ptr<gxtkSurface> gxtkGraphics::LoadSurface(const String& path) {
    auto surface = std::make_unique<gxtkSurface>();
    graphics::DecodedPicture ahead;
    if (graphics::TakeDecodedAhead(path, &ahead)) {
        surface->SetPicture(std::move(ahead.file), ahead.pixels, ahead.width, ahead.height, ahead.depth);
        surface->path = path;
    } else if (!LoadSurface__UNSAFE__(surface.get(), path)) {
        return nullptr;
    }
    surface->Bind();
    qvReturnFreedMemory();  // the decoding's blocks
    return surface;
}

bool gxtkGraphics::LoadSurface__UNSAFE__(gxtkSurface* surface, const String& path) {
    if (!QvGame::_game) return false;
    std::vector<unsigned char> bytes;
    KeptFile file = QvGame::_game->LoadKeptData(path, &bytes);
    if (file.empty()) return false;
    // Straight into the texture when its rows decode; otherwise (damaged
    // rows too) the host's decoding gives its verdict, and may name the file.
    if (!surface->SetPictureFromRows(bytes, file)) {
        int w = 0, h = 0, depth = 0;
        unsigned char* pixels = QvGame::_game->DecodeImageData(path, bytes, &w, &h, &depth);
        if (!pixels) return false;
        surface->SetPicture(std::move(file), pixels, w, h, depth);
    }
    surface->path = path;
    return true;
}

std::unique_ptr<gxtkSurface> gxtkGraphics::LoadSurfaceOnDemand(const String& path) {
    if (!QvGame::_game) return nullptr;
    std::vector<unsigned char> bytes;
    KeptFile file = QvGame::_game->LoadKeptData(path, &bytes);
    if (file.empty()) return nullptr;
    int w = 0, h = 0, depth = 0;
    // A header this decoder refuses: the host's own decoding has its say, and
    // may name the damaged file.
    if (!ReadImageHeader(bytes.data(), bytes.size(), &w, &h, &depth)) return LoadSurface(path);
    auto surface = std::make_unique<gxtkSurface>();
    surface->SetUndecodedPicture(std::move(file), w, h, depth);
    surface->path = path;
    return surface;
}

std::unique_ptr<gxtkSurface> gxtkGraphics::CreateSurface(int w, int h) {
    // The same bound as for decoded pictures: no texture a driver would refuse.
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return nullptr;
    auto surface = std::make_unique<gxtkSurface>();
    surface->width = w;
    surface->height = h;
    surface->depth = 4;
    surface->format = GL_RGBA;
    surface->ScaleToOwnSize();
    // No texture yet: its content is undefined until written or drawn, and
    // drivers that zero new textures (llvmpipe) would make every never-used
    // surface cost its whole size. The first Bind makes it.
    return surface;
}
