#include "core/update/updater_log.h"

#include "core/app/plain_file.h"
#include "core/app/utf8_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trelmar {

namespace {

// Takes a decoded character and does not check its range. U+20AC falls in the three-byte case and
// gives E2 82 AC.
void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool is_control(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// One raw line of the log as it can be shown; empty when nothing in it can.
std::string shown_line(std::string_view raw)
{
    // The line end of a CR LF file goes first; otherwise the search below would find it and leave
    // nothing. "10%\r55%\r" becomes "55%".
    if (!raw.empty() && raw.back() == '\r')
        raw.remove_suffix(1);
    if (const auto cr = raw.rfind('\r'); cr != std::string_view::npos)
        raw.remove_prefix(cr + 1);

    std::string out;
    std::size_t chars = 0;
    while (!raw.empty()) {
        if (raw[0] == '\x1b' && raw.size() > 1 && raw[1] == '[') {
            // A colour or cursor sequence: its parameters up to the final byte go with it.
            std::size_t end = 2;
            // For ESC [ 3 1 m the loop stops at m, index 4, and five bytes go. A sequence without
            // a final byte takes the rest of the line with it.
            while (end < raw.size() && !(raw[end] >= 0x40 && raw[end] <= 0x7E))
                ++end;
            raw.remove_prefix(std::min(end + 1, raw.size()));
            continue;
        }
        char32_t c = 0;
        std::size_t n = utf8_sequence_at(raw, c);
        // Only one byte is given up for a bad sequence, so decoding picks up again at the very
        // next one.
        if (n == 0) {
            c = 0xFFFD;
            n = 1;
        }
        raw.remove_prefix(n);
        if (c == '\t')
            c = ' ';
        else if (is_control(c))
            continue;
        // Tested before adding, so a line of exactly 200 characters stays whole and the mark
        // appears only when a further one follows.
        if (chars == kLogLineChars) {
            out += "\u2026";
            break;
        }
        append_utf8(out, c);
        ++chars;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out.find_first_not_of(' ') == std::string::npos ? std::string() : out;
}

} // namespace

LogTailRead read_log_tail(const std::filesystem::path& file, std::size_t max_lines, std::vector<std::string>& lines,
    std::string& error)
{
    lines.clear();
    error.clear();
    auto refuse = [&](const std::string& why) {
        error = file.string() + ": " + why;
        return LogTailRead::Refused;
    };
    struct stat st = {};
    if (::lstat(file.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? LogTailRead::Missing : refuse(std::strerror(errno));
    if (auto why = not_a_plain_file(file); !why.empty())
        return refuse(why);
    // Something else may be swapped in after the look above: the open refuses a link, does not
    // wait on a pipe, and what was opened is checked again.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(errno == ELOOP ? "is a link, not a file" : std::strerror(errno));
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0)
        return refuse(std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return refuse("is not a plain file");

    const off_t from = std::max<off_t>(0, st.st_size - static_cast<off_t>(kLogTailBytes));
    std::string data(kLogTailBytes, '\0');
    std::size_t got = 0;
    while (got < data.size()) {
        const auto n = ::pread(fd, data.data() + got, data.size() - got, from + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refuse(std::strerror(errno));
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    data.resize(got);

    std::string_view text(data);
    if (from > 0) {
        // Read from the middle of a line: it starts at the next line, unless there is none.
        if (const auto nl = text.find('\n'); nl != std::string_view::npos && nl + 1 < text.size())
            text.remove_prefix(nl + 1);
        else
            while (!text.empty() && (static_cast<unsigned char>(text[0]) & 0xC0) == 0x80)
                text.remove_prefix(1);
    }
    std::vector<std::string> found;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        auto line = shown_line(text.substr(0, nl));
        if (!line.empty())
            found.push_back(std::move(line));
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    }
    const auto keep = std::min(found.size(), max_lines);
    lines.assign(std::make_move_iterator(found.end() - static_cast<std::ptrdiff_t>(keep)),
        std::make_move_iterator(found.end()));
    return LogTailRead::Read;
}

} // namespace trelmar
