// Pictures decoded on a thread of their own before the game asks for them:
// the loading screen's, while the first window opens, so that the first
// frames need not wait for them.
//
//   graphics::DecodeAhead(u"common/ObloLogo-hd2.png");  // returns at once
//   ...
//   graphics::LoadImage2(u"common/ObloLogo-hd2.png", ...);  // takes those pixels, waiting if need be
//   graphics::DropDecodedAhead();                       // frees what nobody asked for
//
// The file is read at once on the calling thread; only the decoding runs on
// the other (or, when no thread may start, on the thread that takes the
// picture: host/tasks.h). A picture that does not decode ahead is loaded as
// usual, so the host still has its say about a damaged file. Without threads
// (the browser build) DecodeAhead does nothing.
#pragma once

#include <vector>

#include "host/kept_file.h"
#include "host/qvstring.h"

namespace graphics {

// A picture's file, kept, and its decoded, not yet premultiplied pixels
// (malloc family: whoever takes them frees them).
struct DecodedPicture {
    KeptFile file;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, depth = 0;
};

// path as LoadImage2 takes it ("ship.png" is the data folder's).
void DecodeAhead(const String& path);
// The picture decoded ahead for this data path (as the device gets it), if
// one was asked for and decoded; false otherwise.
bool TakeDecodedAhead(const String& dataPath, DecodedPicture* picture);
void DropDecodedAhead();
// The data paths decoded ahead and not yet taken, in the order asked.
std::vector<String> PathsDecodingAhead();

}  // namespace graphics
