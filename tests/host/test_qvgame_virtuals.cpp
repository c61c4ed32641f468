// The X-macro lists of host/qvgame_virtuals.h name every virtual that
// host/qvgame.h declares, no more and no fewer: a host made from them (the
// replay recorder's ForwardingHost) then forwards every one.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "host/qvgame_virtuals.h"

namespace {

// Stringizes the Name argument of each list entry and follows it with a comma, so each list
// expands to a braced set of names. Return, Params and Args are dropped.
#define ZT_NAME(Return, Name, Params, Args) #Name,
const std::set<std::string> kListedServices = {ZT_QVGAME_SERVICES(ZT_NAME)};
const std::set<std::string> kListedEvents = {ZT_QVGAME_EVENTS(ZT_NAME)};
#undef ZT_NAME

std::string ReadHeader() {
    // If the header cannot be opened, the string is empty and the test stops at its first
    // assertion.
    std::ifstream file(std::string(ZT_SOURCE_DIR) + "/host/qvgame.h");
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The names of the virtual functions in the class's body, its destructor
// aside, comments skipped.
std::set<std::string> VirtualsDeclaredIn(const std::string& header, const std::string& className) {
    // The body runs from "class Name {" to the first "\n};" after it. The opening brace must be on
    // the same line as the class name for the class to be found.
    const size_t begin = header.find("class " + className + " {");
    const size_t end = header.find("\n};", begin);
    // When begin is npos, find from npos also gives npos, so a missing class returns an empty set
    // here.
    if (begin == std::string::npos || end == std::string::npos) return {};
    const std::string body =
        std::regex_replace(header.substr(begin, end - begin), std::regex("//[^\n]*"), std::string());
    // Matches "virtual" as a word, then as little as possible with no ; { } ( or ). It then
    // captures the last identifier before "(". "virtual bool PollJoystick(int" gives PollJoystick;
    // "virtual ~QvGame(" gives "~QvGame".
    const std::regex virtualName(R"(\bvirtual\b[^;{}()]*?(~?\w+)\s*\()");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), virtualName); it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[1];
        // \w+ makes the capture non-empty, so name[0] is always valid.
        if (name[0] != '~') names.insert(name);
    }
    return names;
}

}  // namespace

TEST(QvGameVirtuals, TheListsNameEveryVirtualOfTheHostAndTheDelegate) {
    const std::string header = ReadHeader();
    ASSERT_FALSE(header.empty());
    // QvGame declares both the services and the events; the delegate declares only the events.
    std::set<std::string> hostListed = kListedServices;
    hostListed.insert(kListedEvents.begin(), kListedEvents.end());
    const struct {
        const char* className;
        std::set<std::string> listed;
    } kClasses[] = {{"QvGame", hostListed}, {"QvGameDelegate", kListedEvents}};
    for (const auto& c : kClasses) {
        const std::set<std::string> declared = VirtualsDeclaredIn(header, c.className);
        // An empty set means the class was not found or nothing parsed, which would otherwise pass
        // vacuously.
        ASSERT_FALSE(declared.empty()) << c.className;
        for (const std::string& name : declared) {
            EXPECT_TRUE(c.listed.count(name)) << c.className << "::" << name
                                              << " is not in host/qvgame_virtuals.h: a stand-in host would not forward it";
        }
        // The reverse check: a listed name with no virtual behind it fails too.
        for (const std::string& name : c.listed) {
            EXPECT_TRUE(declared.count(name)) << name << " is listed but " << c.className << " has no such virtual";
        }
    }
}
