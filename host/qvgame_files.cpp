// QvGame's files: opening a framework path, whole files as bytes or text,
// pictures and sounds decoded, and the saved state written so that a crash
// mid-save never leaves a truncated file.
#include "host/qvgame.h"

#include <cerrno>
#include <cstring>

#include "formats/file_read.h"
#include "formats/image_decode.h"
#include "formats/sound_decode.h"
#include "system/system_files.h"
#include "host/text_codec.h"

FILE* QvGame::OpenFile(const String& path, const String& mode) {
    String filePath = PathToFilePath(path);
    if (filePath.empty()) return nullptr;
    return sysfiles::Open(ToUtf8(filePath), ToUtf8(mode).c_str());
}

namespace {

std::string EncodeState(const String& text) { return ToUtf8(text); }

}  // namespace

std::optional<std::vector<unsigned char>> QvGame::LoadData(const String& path) {
    FILE* file = OpenFile(path, u"rb");
    if (!file) return std::nullopt;
    std::vector<unsigned char> bytes;
    ReadWholeFile(file, &bytes);  // a read error leaves what came before it, for the decoder to judge
    fclose(file);
    return bytes;
}

KeptFile QvGame::LoadKeptData(const String& path, std::vector<unsigned char>* bytes) {
    FILE* file = OpenFile(path, u"rb");
    if (!file) return KeptFile();
    ReadWholeFile(file, bytes);
    KeptFile kept = KeptFile::OfOpenFile(file, bytes->size());
    if (kept.empty()) kept = KeptFile(*bytes);  // no descriptor to spare: the bytes, then
    fclose(file);
    return kept;
}

String QvGame::LoadString(const String& path) {
    auto bytes = LoadData(path);
    if (!bytes) return String();
    return DecodeText(bytes->data(), bytes->size());
}

int QvGame::SaveState(const String& text) {
    String target = PathToFilePath(kStateFilePath);
    if (target.empty()) return -1;
    // Written to a temporary file, flushed and renamed over the old one, so
    // a crash mid-save never leaves a truncated file.
    std::string targetPath = ToUtf8(target);
    int result = sysfiles::WriteAtomically(targetPath, EncodeState(text));
    if (result != 0) ReportSaveFailure(targetPath, errno);
    return result;
}

// A game that cannot save fails the same way on every later save, so one
// line a run says it; the game goes on without saving.
void QvGame::ReportSaveFailure(const std::string& path, int error) {
    if (saveFailureReported) return;
    saveFailureReported = true;
    qvPrint(FromUtf8("Cannot save settings and scores to " + sysfiles::AbsolutePath(path) + ": " + strerror(error)));
}

String QvGame::LoadState() { return LoadString(kStateFilePath); }

unsigned char* QvGame::DecodeImageData(const String& /*path*/, const std::vector<unsigned char>& bytes, int* width,
                                       int* height, int* depth) {
    return DecodeImageBytes(bytes.data(), bytes.size(), width, height, depth);
}

bool QvGame::LoadAudioInto(const String& path, SoundSink& sink) {
    FILE* file = OpenFile(path, u"rb");
    if (!file) return false;
    String lower = path;
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    auto endsWith = [&](std::u16string_view suffix) {
        return lower.size() >= suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    bool decoded = false;
    if (endsWith(u".wav")) {
        decoded = DecodeWAV(file, sink);
    } else if (endsWith(u".ogg")) {
        decoded = DecodeOGG(file, sink);
    }
    fclose(file);
    return decoded;
}

unsigned char* QvGame::LoadAudioData(const String& path, int* length, int* channels, int* bytesPerSample,
                                     int* rate) {
    MallocSoundSink sink;
    if (!LoadAudioInto(path, sink)) return nullptr;
    return sink.Take(length, channels, bytesPerSample, rate);
}
