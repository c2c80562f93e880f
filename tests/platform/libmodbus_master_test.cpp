/*
 * Opens a Modbus master on one end of a pseudo-terminal pair and on a loopback TCP port that is
 * expected to refuse, then checks the outcome from outside the master. For the serial line, the
 * settings are read back from the system through a second descriptor on the same device. For
 * failures, the error text must carry the system's own reason.
 */
#include "platform/libmodbus_master.h"

#include "support/modbus_slave_process.h"
#include "support/private_network.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>

namespace trelmar {
namespace {

using namespace std::chrono_literals;

// The serial line as the system holds it while the link is open. A pseudo-terminal keeps the
// speed and the stop bits; it always reads as 8 data bits without parity, whatever is asked.
TEST(LibModbusMaster, SerialLineTakesTheSpeedAndStopBitsAsked)
{
    if (std::system("command -v socat >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "socat is not installed";
    testing::TempHome home;
    const auto pty = testing::start_pty_pair(home.path());
    ASSERT_TRUE(pty);
    struct Case
    {
        int baud;
        speed_t speed;
        int stop_bits;
    };
    for (const Case& c : {Case{9600, B9600, 1}, Case{19200, B19200, 2}, Case{115200, B115200, 1}}) {
        LibModbusMaster master;
        std::string error;
        const auto link = master.open_serial({pty->master_end.string(), c.baud, 'E', 8, c.stop_bits}, 500ms, error);
        ASSERT_TRUE(link) << error;
        // Line settings belong to the device and not to a descriptor, so this one sees what the
        // link has set. O_NOCTTY keeps the device from becoming the test's controlling terminal.
        const int fd = ::open(pty->master_end.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        termios t{};
        ASSERT_EQ(::tcgetattr(fd, &t), 0);
        ::close(fd);
        EXPECT_EQ(::cfgetospeed(&t), c.speed) << c.baud;
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.stop_bits == 2) << c.baud;
    }

    LibModbusMaster master;
    std::string error;
    EXPECT_FALSE(master.open_serial({(home.path() / "none").string(), 9600, 'N', 8, 1}, 500ms, error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST(LibModbusMaster, ARefusedConnectionIsNotATimeOut)
{
    testing::enter_private_network();
    LibModbusMaster master;
    std::string error;
    // Starts as true, so the check below passes only if open_tcp clears it.
    bool timed_out = true;
    EXPECT_FALSE(master.open_tcp("127.0.0.1", testing::free_loopback_port(), 500ms, error, timed_out));
    EXPECT_EQ(error, "Connection refused");
    EXPECT_FALSE(timed_out);
}

} // namespace
} // namespace trelmar
