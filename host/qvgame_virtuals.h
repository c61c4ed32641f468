// Every virtual of QvGame and of QvGameDelegate, once, as X-macro lists, so
// that a host standing in for another (ForwardingHost) is made from the list
// and cannot forget one. tests/host/test_qvgame_virtuals.cpp reads
// host/qvgame.h and fails while a virtual there is missing here.
//
//   #define NOTE(Return, Name, Params, Args) Return Name Params override { return inner->Name Args; }
//   ZT_QVGAME_SERVICES(NOTE) ZT_QVGAME_EVENTS(NOTE)
//   static_assert(DeclaredIn<MyTap>(&MyTap::StartGame));   // MyTap overrides it itself
//
// Each entry: the return type, the name, the parameters and the arguments
// that pass them on, in the same order (checked as the header compiles).
#pragma once

#include <string_view>
#include <type_traits>

#include "host/qvgame.h"

// QvGame's services: what the game and the devices ask the host.
#define ZT_QVGAME_SERVICES(X)                                                                          \
    X(void, SetDelegate, (QvGameDelegate * delegate), (delegate))                                      \
    X(QvGameDelegate*, Delegate, (), ())                                                               \
    X(void, SetKeyboardEnabled, (bool enabled), (enabled))                                             \
    X(bool, KeyboardEnabled, (), ())                                                                   \
    X(void, SetUpdateRate, (int rate), (rate))                                                         \
    X(int, UpdateRate, (), ())                                                                         \
    X(bool, Started, (), ())                                                                           \
    X(bool, Suspended, (), ())                                                                         \
    X(int, Millisecs, (), ())                                                                          \
    X(void, GetDate, (int* date, int length), (date, length))                                          \
    X(int, SaveState, (const String& text), (text))                                                    \
    X(String, LoadState, (), ())                                                                       \
    X(String, LoadString, (const String& path), (path))                                                \
    X(bool, PollJoystick, (int unit, float* joyX, float* joyY, float* joyZ, bool* buttons),            \
      (unit, joyX, joyY, joyZ, buttons))                                                               \
    X(void, OpenUrl, (const String& url), (url))                                                       \
    X(void, SetMouseVisible, (bool visible), (visible))                                                \
    X(int, GetDeviceWidth, (), ())                                                                     \
    X(int, GetDeviceHeight, (), ())                                                                    \
    X(void, SetDeviceWindow, (int width, int height, int flags), (width, height, flags))               \
    X(bool, IsWindowFullscreen, (), ())                                                                \
    X(std::vector<QvDisplayMode>, GetDisplayModes, (), ())                                             \
    X(std::optional<QvDisplayMode>, GetDesktopMode, (), ())                                            \
    X(void, SetSwapInterval, (int interval), (interval))                                               \
    X(String, PathToFilePath, (const String& path), (path))                                            \
    X(FILE*, OpenFile, (const String& path, const String& mode), (path, mode))                         \
    X(std::optional<std::vector<unsigned char>>, LoadData, (const String& path), (path))               \
    X(KeptFile, LoadKeptData, (const String& path, std::vector<unsigned char>* bytes), (path, bytes))  \
    X(unsigned char*, DecodeImageData,                                                                 \
      (const String& path, const std::vector<unsigned char>& bytes, int* width, int* height, int* depth), \
      (path, bytes, width, height, depth))                                                             \
    X(bool, LoadAudioInto, (const String& path, SoundSink& sink), (path, sink))                        \
    X(void, Die, (const ThrowableObject& exception), (exception))

// The events: QvGame's (guarded) and the delegate's (what the game receives)
// have the same names and parameters.
#define ZT_QVGAME_EVENTS(X)                                                                            \
    X(void, PrepareGame, (int width, int height), (width, height))                                     \
    X(void, StartGame, (), ())                                                                         \
    X(void, SuspendGame, (), ())                                                                       \
    X(void, ResumeGame, (), ())                                                                        \
    X(void, UpdateGame, (), ())                                                                        \
    X(void, RenderGame, (), ())                                                                        \
    X(void, KeyEvent, (int kind, int data), (kind, data))                                              \
    X(void, MouseEvent, (int kind, int button, float x, float y), (kind, button, x, y))                \
    X(void, TouchEvent, (int kind, int finger, float x, float y), (kind, finger, x, y))                \
    X(void, MotionEvent, (int kind, int data, float x, float y, float z), (kind, data, x, y, z))       \
    X(void, DiscardGraphics, (), ())

namespace qvgame_virtuals {

constexpr bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The name a parameter's declaration ends with: "const String& path" -> "path".
constexpr std::string_view DeclaredName(std::string_view declaration) {
    size_t end = declaration.size();
    while (end > 0 && !IsNameChar(declaration[end - 1])) --end;
    size_t begin = end;
    while (begin > 0 && IsNameChar(declaration[begin - 1])) --begin;
    return declaration.substr(begin, end - begin);
}

// The text up to the next comma outside <> and (), consumed from list.
constexpr std::string_view NextItem(std::string_view& list) {
    int depth = 0;
    size_t i = 0;
    for (; i < list.size() && (depth > 0 || list[i] != ','); ++i) {
        if (list[i] == '<' || list[i] == '(') ++depth;
        if (list[i] == '>' || list[i] == ')') --depth;
    }
    std::string_view item = list.substr(0, i);
    list.remove_prefix(i < list.size() ? i + 1 : i);
    return item;
}

// Whether "(a, b)" passes on the parameters of "(int a, float b)", each in
// its place: a swapped or missing argument of the same type would compile.
constexpr bool ArgumentsFollowParameters(std::string_view parameters, std::string_view arguments) {
    parameters = parameters.substr(1, parameters.size() - 2);
    arguments = arguments.substr(1, arguments.size() - 2);
    while (!parameters.empty() || !arguments.empty()) {
        if (DeclaredName(NextItem(parameters)) != DeclaredName(NextItem(arguments))) return false;
    }
    return true;
}

#define ZT_CHECK_ARGUMENTS(Return, Name, Params, Args)                            \
    static_assert(qvgame_virtuals::ArgumentsFollowParameters(#Params, #Args), \
                  #Name ": the arguments must pass the parameters on in order");
ZT_QVGAME_SERVICES(ZT_CHECK_ARGUMENTS)
ZT_QVGAME_EVENTS(ZT_CHECK_ARGUMENTS)
#undef ZT_CHECK_ARGUMENTS

template <typename Member>
struct MemberClass;
template <typename Class, typename Type>
struct MemberClass<Type Class::*> {
    using type = Class;
};

}  // namespace qvgame_virtuals

// Whether member (&Class::Name) is declared in Class itself rather than
// inherited: DeclaredIn<Tap>(&Tap::StartGame) is false until Tap overrides it.
template <typename Class, typename Member>
constexpr bool DeclaredIn(Member) {
    return std::is_same_v<typename qvgame_virtuals::MemberClass<Member>::type, Class>;
}
