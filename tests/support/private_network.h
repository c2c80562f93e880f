// A network of the calling thread's own, for tests that need real UDP port 10000: a fresh
// namespace holding only its loopback, brought up. Programs and threads the thread starts
// afterwards share it; nothing outside can reach in or be reached.
#pragma once

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace trelmar::testing {

// False when the system does not allow it (not root, no namespaces); the thread is then where
// it was.
inline bool enter_private_network()
{
    if (::unshare(CLONE_NEWNET) != 0)
        return false;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    ifreq ifr{};
    std::strcpy(ifr.ifr_name, "lo");
    bool up = ::ioctl(fd, SIOCGIFFLAGS, &ifr) == 0;
    if (up) {
        ifr.ifr_flags |= IFF_UP;
        up = ::ioctl(fd, SIOCSIFFLAGS, &ifr) == 0;
    }
    ::close(fd);
    return up;
}

} // namespace trelmar::testing
