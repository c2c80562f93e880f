/*
 * Asks the server for a version text and compares it, as a whole number, with this program's own.
 * The waiting and the asynchronous check build the same request and both judge the response
 * through is_newer_answer, so they cannot come to different results for the same response. Doubt
 * at any step, be it a failed request or unreadable text, ends in "not newer".
 */
#include "core/webcheck/version_check.h"

#include "core/app/product.h"
#include "core/app/text_convert.h"
#include "core/app/text_util.h"

#include <vector>

namespace trelmar {

namespace {

// Splits s into characters: a UTF-8 sequence counts as one, so "whatever it is" in the
// skipped position may be any character, not just a one-byte one.
std::vector<std::string_view> characters(std::string_view s)
{
    std::vector<std::string_view> chars;
    size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        size_t n = 1;
        if (lead >= 0xF0 && lead <= 0xF4)
            n = 4;
        else if (lead >= 0xE0)
            n = 3;
        else if (lead >= 0xC2 && lead <= 0xDF)
            n = 2;
        // A sequence cut off by the end of the text, or broken by a wrong byte below, counts as a
        // single one-byte character. n is thus at least 1 and the loop moves on.
        if (i + n > s.size())
            n = 1;
        for (size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                n = 1;
                break;
            }
        }
        chars.push_back(s.substr(i, n));
        i += n;
    }
    return chars;
}

} // namespace

// What follows the first blank is read, or the whole text without one. "VER. 1.203" leaves
// "1.203", whose characters 0, 2, 3 and 4 make "1203"; anything after the fifth is ignored.
int Conv_Version(std::string_view Ver_str)
{
    const auto space = Ver_str.find(' ');
    const std::string_view t = trim(space == std::string_view::npos ? Ver_str : Ver_str.substr(space + 1));
    const auto chars = characters(t);
    if (chars.size() < 5)
        return -1;
    // The second character, normally the point, is skipped whatever it is.
    std::string digits;
    for (const size_t i : {size_t{0}, size_t{2}, size_t{3}, size_t{4}})
        digits += chars[i];
    return decimal_or(digits, -1);
}

bool is_newer_version(std::string_view answer, std::string_view own_version)
{
    const std::string r = ascii_upper(trim(answer));
    if (r.empty() || r == "VER. 0.000")
        return false;
    const int local = Conv_Version(own_version);
    // Trimmed beforehand, because Conv_Version cuts at the first blank: a leading one would leave
    // "VER." in front of the number.
    const int remote = Conv_Version(trim(answer));
    // -1 must be ruled out on both sides: an unreadable own version would otherwise be below every
    // readable answer.
    return local != -1 && remote != -1 && remote > local;
}

std::string version_endpoint()
{
    return std::string(product::kMakerServer) + kVersionEndpointPath;
}

std::string version_request_url(const std::string& endpoint)
{
    // An endpoint that already ends in "?x=1" gets "&nomesw=", one without a query "?nomesw=".
    const char joiner = endpoint.find('?') == std::string::npos ? '?' : '&';
    return endpoint + joiner + "nomesw=" + product::SW_Update_Code;
}

HttpClient::Headers version_request_headers()
{
    return {{"Accept", kVersionAccept}};
}

std::string download_page_url()
{
    // A browser keeps the part after # to itself; the server does not receive it.
    return std::string(product::kMakerServer) + kDownloadPagePath + "#" + product::kDeviceCode;
}

bool is_newer_answer(const HttpClient::Response& response)
{
    // A failed request leaves the answer empty, whatever the server sent along.
    return response.ok && is_newer_version(response.body, product::SW_Version);
}

bool Check_Version(HttpClient& http, const std::string& endpoint, std::chrono::milliseconds timeout)
{
    return is_newer_answer(
        http.get(version_request_url(endpoint), version_request_headers(), timeout, kVersionAnswerMax));
}

void check_version_async(HttpClient& http, std::function<void(bool newer)> done, const std::string& endpoint,
    std::chrono::milliseconds timeout)
{
    // done moves into the callback and so outlives this call; whatever it refers to must live
    // until the answer arrives. It is called with false for a failed response.
    http.get_async(version_request_url(endpoint), version_request_headers(), timeout, kVersionAnswerMax,
        [done = std::move(done)](const HttpClient::Response& r) { done(is_newer_answer(r)); });
}

} // namespace trelmar
