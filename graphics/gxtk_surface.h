// A picture held for the graphics device: an OpenGL texture, and what it takes
// to make the texture again whenever the host opens a new window (a new
// OpenGL context; `glfwGraphicsSeq` tells which context a texture belongs to).
// A picture loaded from a file keeps the file (host/kept_file.h: open, so it
// costs no memory of the process): the decoded pixel copy goes as soon as the
// texture has them, and comes back from the file's bytes for the next texture
// -- even when the file has been deleted or replaced by then. A file written
// over in place with another size no longer reads that way: the picture is
// read again from its path, as a load reads it, and draws nothing when that
// fails or gives another width and height. Any other surface keeps its pixel
// copy. A picture loaded on demand
// (LoadSurfaceOnDemand) has only its file until its first draw: a picture
// nothing draws costs no pixels and no texture. Where it can,
// a texture is made from the file's rows, decoded a band at a time straight
// into it (formats/png_rows.h): then the decoded pixels are never all in memory.
//
//   std::unique_ptr<gxtkSurface> s = device->LoadSurface(u"tarvik://data/ship.png");  // or null
//   s->Width();  s->Height();
//   s->Bind();     // current texture; made first if this context has none yet
//   s->Discard();  // texture, pixel copy and kept file go (also done on destruction)
//
// Surfaces are made by gxtkGraphics (LoadSurface, CreateSurface); images
// (graphics/image.h) cut them into frames. Nothing is bound while no context
// exists (glfwGraphicsSeq 0): the texture is made at the first draw after.
// OpenGL's names and enums are held as the plain integers they are, so that
// OpenGL's headers stay inside graphics/.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/kept_file.h"
#include "host/qvstring.h"

class gxtkSurface {
public:
    gxtkSurface() = default;
    gxtkSurface(const gxtkSurface&) = delete;
    gxtkSurface& operator=(const gxtkSurface&) = delete;
    virtual ~gxtkSurface();

    virtual void Discard();
    virtual int Width() { return width; }
    virtual int Height() { return height; }
    // Always true: a surface is whole once it is made. It stays for callers of
    // LoadSurface__UNSAFE__, which fills a surface without binding it and
    // leaves the finish to OnUnsafeLoadComplete.
    virtual bool Loaded() { return true; }
    virtual void OnUnsafeLoadComplete() { Bind(); }

    // Takes ownership of a malloc'd buffer of width x height x depth bytes
    // (rows top to bottom) and premultiplies it in place.
    void SetData(unsigned char* newPixels, int newWidth, int newHeight, int newDepth);
    // SetData with the pixels decoded from `file`'s bytes; the surface keeps
    // the file in place of its pixel copy once it has a texture.
    void SetPicture(KeptFile file, unsigned char* newPixels, int newWidth, int newHeight, int newDepth);
    // A picture of the given size whose pixels are decoded from `file` when
    // its first texture is made. Should they fail to decode then, the surface
    // is transparent.
    void SetUndecodedPicture(KeptFile file, int newWidth, int newHeight, int newDepth);
    // The picture in `bytes` (read from `file`) with its texture made at
    // once, its rows decoded straight into the texture a band at a time: the
    // pixels are never all in memory. Takes the file and gives true only when
    // the whole picture decoded; otherwise the surface and the file are as
    // they were. Needs a context, and a file whose rows formats/png_rows.h decodes.
    bool SetPictureFromRows(const std::vector<unsigned char>& bytes, KeptFile& file);
    // RGBA surfaces only: writes ints A<<24|R<<16|G<<8|B (row i at src[i * pitch])
    // into the rectangle at (x, y), premultiplied. A rectangle reaching outside
    // the surface, or a source too short for it, writes nothing.
    void SetSubData(int x, int y, int w, int h, std::span<const int> src, int pitch);
    void Bind();
    // Texture coordinates for a texture of the surface's own size, until one
    // is made (a refused size then makes them smaller).
    void ScaleToOwnSize();

    unsigned char* pixels = nullptr;  // premultiplied, rows of width * depth bytes; malloc'd; may be null
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;  // bytes per pixel, 1 to 4
    uint32_t format = 0;  // OpenGL enum: GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA by depth
    int32_t textureSeq = -1;  // glfwGraphicsSeq when the texture was made; -1 none
    uint32_t texture = 0;  // OpenGL texture name
    float uScale = 0;  // 1 / texture width (the texture may be larger than the picture)
    float vScale = 0;
    KeptFile file;  // the picture's file; empty when the pixels are the surface's own
    String path;    // where the file was read (as the host takes it), to read it again; empty with no file

private:
    std::vector<unsigned char> FileBytes();
    bool RestorePixels();
    bool FillPixels();
    void MakeTexture();
    void UploadRect(int x, int y, int w, int h);
};

// The OpenGL format for a number of bytes per pixel (0 when there is none).
uint32_t FormatForDepth(int depth);
// Multiplies colour by alpha in place: depth 2 (grey, alpha) and 4 (RGBA);
// depths 1 and 3 have no alpha and stay as they are.
void PremultiplyPixels(unsigned char* pixels, int width, int height, int depth);
