// A network of the calling thread's own, for tests that need real UDP port 10000: a fresh
// namespace holding only its loopback, brought up. Programs and threads the thread starts
// afterwards share it; nothing outside can reach in or be reached.
#pragma once

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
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

// A network beside the loopback, inside the private one: a veth pair, tlan0 with 10.77.0.1/24
// and tlan1 with 10.77.0.2/24 to 10.77.0.4/24, broadcast address 10.77.0.255, both up. False
// when the system cannot make one (no veth, no ip command).
inline bool add_private_lan()
{
    return std::system("(ip link add tlan0 type veth peer name tlan1"
                       " && ip addr add 10.77.0.1/24 brd + dev tlan0"
                       " && ip addr add 10.77.0.2/24 brd + dev tlan1"
                       " && ip addr add 10.77.0.3/24 brd + dev tlan1"
                       " && ip addr add 10.77.0.4/24 brd + dev tlan1"
                       " && ip link set tlan0 up && ip link set tlan1 up) >/dev/null 2>&1")
        == 0;
}

} // namespace trelmar::testing
