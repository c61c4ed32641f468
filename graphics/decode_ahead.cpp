/*
 * Keeps one process-wide list of pictures whose files were read on the calling thread and whose
 * decoding was handed to a task. DecodeAhead appends an entry, TakeDecodedAhead looks one up by
 * its fixed data path, takes the task's result and removes the entry, and DropDecodedAhead frees
 * whatever results remain and empties the list. The caller and the taker must name the picture by
 * the same data path, since that string is the only key.
 */
#include "graphics/decode_ahead.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "host/data.h"
#include "formats/image_decode.h"
#include "host/qvgame.h"
#include "host/tasks.h"

namespace graphics {

namespace {

struct Decoded {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, depth = 0;
};

struct Pending {
    String dataPath;
    KeptFile file;
    std::vector<unsigned char> bytes;  // read before the thread starts; it reads only these
    tasks::Task<Decoded> decoded;
};

// A function-local static, so the list is built on first use whatever the order of static
// initialisation.
std::vector<Pending>& PendingPictures() {
    static std::vector<Pending> pending;
    return pending;
}

// A null pixels pointer in the result is what TakeDecodedAhead reads as a failed decode.
Decoded Decode(const unsigned char* bytes, size_t size) {
    Decoded out;
    out.pixels = DecodeImageBytes(bytes, size, &out.width, &out.height, &out.depth);
    return out;
}

}  // namespace

void DecodeAhead(const String& path) {
    // Without a game there is nothing to read the file through, so no entry is made.
    if (!QvGame::_game) return;
    Pending picture;
    picture.dataPath = data::FixDataPath(path);
    picture.file = QvGame::_game->LoadKeptData(picture.dataPath, &picture.bytes);
    if (picture.file.empty()) return;  // the usual load will find it missing
    // Moving the vector (as the list grows) keeps its buffer where it is, so
    // the thread may read it there.
    picture.decoded = tasks::Start([bytes = picture.bytes.data(), size = picture.bytes.size()] { return Decode(bytes, size); });
    PendingPictures().push_back(std::move(picture));
}

bool TakeDecodedAhead(const String& dataPath, DecodedPicture* picture) {
    std::vector<Pending>& pending = PendingPictures();
    // Only the first entry with this path is taken; a path asked for twice leaves its second entry
    // for a later take.
    auto found = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.dataPath == dataPath; });
    if (found == pending.end()) return false;
    Decoded decoded = found->decoded.Take();
    // The kept file is moved out before the erase, which destroys the entry.
    KeptFile file = std::move(found->file);
    pending.erase(found);
    // On a failed decode the entry is already gone and the kept file goes with the local, so the
    // caller falls back to the usual load.
    if (!decoded.pixels) return false;
    picture->file = std::move(file);
    picture->pixels = decoded.pixels;
    picture->width = decoded.width;
    picture->height = decoded.height;
    picture->depth = decoded.depth;
    return true;
}

void DropDecodedAhead() {
    for (Pending& picture : PendingPictures()) {
        // Frees the pixels of every result TakeIfStarted yields, before the list drops its tasks.
        if (auto decoded = picture.decoded.TakeIfStarted()) free(decoded->pixels);
    }
    PendingPictures().clear();
}

std::vector<String> PathsDecodingAhead() {
    std::vector<String> paths;
    // Entries are appended and erased in place, so this keeps the order in which they were asked
    // for.
    for (const Pending& picture : PendingPictures()) paths.push_back(picture.dataPath);
    return paths;
}

}  // namespace graphics
