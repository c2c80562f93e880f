// The server's version answer: any bytes give a yes or no, never a crash.
#include "core/webcheck/version_check.h"
#include "fuzz_file.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    const int v = trelmar::Conv_Version(answer);
    trelmar::fuzz::require(v >= -9999 && v <= 9999, "a version has four digits at most");
    std::string_view trimmed = answer;
    while (!trimmed.empty() && static_cast<unsigned char>(trimmed.front()) <= ' ')
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && static_cast<unsigned char>(trimmed.back()) <= ' ')
        trimmed.remove_suffix(1);
    const bool newer = trelmar::is_newer_version(answer, "1.203");
    trelmar::fuzz::require(!newer || trelmar::Conv_Version(trimmed) > 1203, "newer means a higher number");
    // What the program sees: a complete answer, within the size the client accepts.
    trelmar::HttpClient::Response response;
    response.ok = true;
    response.status = 200;
    response.body.assign(answer.substr(0, trelmar::kVersionAnswerMax));
    (void)trelmar::is_newer_answer(response);
    return 0;
}
