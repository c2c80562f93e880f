// The gateway's UDP service protocol: the requests B0 to B6 and the answers to B0, B2 and B4.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace trelmar::service {

inline constexpr std::uint16_t kPort = 10000;
inline constexpr int kPolls = 1024;
inline constexpr int kBitmapBytes = kPolls / 8;
// How long a read waits for its answer before saying that none came.
inline constexpr std::chrono::seconds kAnswerWait{3};

// The grid's cell texts: fixed English whatever the language.
inline constexpr std::string_view kEnable = "Enable";
inline constexpr std::string_view kDisable = "Disable";

enum Code : std::uint8_t {
    ReadStatus = 0xB0,
    WriteStatus = 0xB1,
    ReadErrors = 0xB2,
    WriteMode = 0xB3,
    ReadMode = 0xB4,
    SlavePolls = 0xB5,
    OnePoll = 0xB6,
};

// Last_CMD: the request whose answer is awaited.
inline constexpr int kNoCommand = -1;
inline constexpr int kUnchanged = -2;

using Bytes = std::vector<std::uint8_t>;

struct Request
{
    Bytes bytes;
    int last_cmd = kUnchanged; // what Last_CMD becomes when it is sent
    // Whether an answer is examined at all (B0, B2, B4).
    bool awaits_answer() const { return last_cmd == 0 || last_cmd == 2 || last_cmd == 4; }
};

// One flag per poll, poll 1 first: true where the poll is disabled.
using PollFlags = std::vector<bool>;

Request read_status_request();
// 0xB1 and 129 bitmap bytes: polls 1 to 1024, then a zero byte.
Request write_status_request(const PollFlags& disabled);
Request read_errors_request();
Request write_mode_request(bool enable);
Request read_mode_request();

// B5 and B6 from the number as typed and the list index of the action (0 Enable, 1 Disable).
// A number that is not an integer, or out of range, gives no request but the text to show.
struct CheckedRequest
{
    std::optional<Request> request;
    int error_text = 0;
};
CheckedRequest slave_request(std::string_view slave_id, int action);
CheckedRequest poll_request(std::string_view poll_number, int action);

struct StatusAnswer
{
    PollFlags disabled; // as far as the answer reaches, at most kPolls
    friend bool operator==(const StatusAnswer&, const StatusAnswer&) = default;
};
struct ErrorsAnswer
{
    std::vector<std::uint32_t> counters; // poll 1 first, at most kPolls
    friend bool operator==(const ErrorsAnswer&, const ErrorsAnswer&) = default;
};
struct ModeAnswer
{
    bool enabled = false;
    friend bool operator==(const ModeAnswer&, const ModeAnswer&) = default;
};
// The awaited code with nothing after it that the code needs (a B0 bitmap byte, a whole B2
// counter, the B4 mode byte).
struct EmptyAnswer
{
    std::uint8_t code = 0;
    friend bool operator==(const EmptyAnswer&, const EmptyAnswer&) = default;
};
using Answer = std::variant<StatusAnswer, ErrorsAnswer, ModeAnswer, EmptyAnswer>;

// What a datagram answers while Last_CMD is last_cmd; none for another kind.
std::optional<Answer> parse_answer(int last_cmd, std::span<const std::uint8_t> datagram);

// The gateway's side: a bitmap of polls (bit set: disabled), and counters least significant
// byte first.
void put_bitmap(const PollFlags& disabled, Bytes& out, int bytes);
PollFlags read_bitmap(std::span<const std::uint8_t> bitmap);
void put_counter(std::uint32_t value, Bytes& out);

} // namespace trelmar::service
