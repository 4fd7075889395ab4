/*
 * Checks a web address and hands it to the desktop's opener as a separate process, which a
 * detached thread then waits for.
 */
#include "platform/os/web.h"

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace os {

static bool startsWithIgnoringCase(const std::string& s, const char* prefix, size_t n) {
    // strncasecmp compares n characters only, so anything may follow the prefix.
    return s.size() >= n && ::strncasecmp(s.c_str(), prefix, n) == 0;
}

bool isOpenableWebAddress(const std::string& address) {
    size_t schemeLength = 0;
    if (startsWithIgnoringCase(address, "http://", 7))
        schemeLength = 7;
    else if (startsWithIgnoringCase(address, "https://", 8))
        schemeLength = 8;
    else
        return false;
    if (address.size() == schemeLength || address[schemeLength] == '/') return false; // no host
    // Read as unsigned, bytes above 127 do not look negative, so UTF-8 text passes this test.
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool openWebAddress(const std::string& address) {
    if (!isOpenableWebAddress(address)) return false;
    char program[] = "xdg-open";
    // argv needs writable strings, hence the copy.
    std::string argument = address;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t pid;
    // posix_spawnp returns an error number rather than -1, so anything but zero is a failure.
    if (::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    // Reaped in the background so that the game goes on at once.
    std::thread([pid] {
        // Without this wait the finished child would stay behind as a zombie.
        int status;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace os
