// Asks the maker's server whether a newer version of this program exists.
#pragma once

#include "core/ports/http_client.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace trelmar {

inline constexpr const char* kVersionEndpointPath = "/home/download/GetversionSW.asp";
inline constexpr const char* kDownloadPagePath = "/Home/download/download.asp";
inline constexpr const char* kVersionAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

// An unreachable server must not hold anyone up for long; the answer is one short line.
inline constexpr std::chrono::milliseconds kVersionCheckTimeout{10000};
inline constexpr std::size_t kVersionAnswerMax = 4096;

// "1.203" and "VER. 1.203" give 1203; -1 when the text holds no version.
int Conv_Version(std::string_view Ver_str);

// Whether the server's answer names a version above own_version; any unreadable answer is not.
bool is_newer_version(std::string_view answer, std::string_view own_version);

// The build's version endpoint on the maker's server, without the query.
std::string version_endpoint();
// endpoint with the product key added to its query.
std::string version_request_url(const std::string& endpoint);
HttpClient::Headers version_request_headers();
std::string download_page_url();

// Check_Version: true only when the server reports a newer version than this program's;
// every failure (no answer, error status, redirection, time-out, oversized answer) is false.
bool is_newer_answer(const HttpClient::Response& response);
bool Check_Version(HttpClient& http, const std::string& endpoint = version_endpoint(),
    std::chrono::milliseconds timeout = kVersionCheckTimeout);
// The same check without waiting; done receives the result on the caller's event loop.
void check_version_async(HttpClient& http, std::function<void(bool newer)> done,
    const std::string& endpoint = version_endpoint(), std::chrono::milliseconds timeout = kVersionCheckTimeout);

} // namespace trelmar
