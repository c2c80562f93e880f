#include "platform/qt_http_client.h"

namespace trelmar {

// Placeholder until the version check lands.
HttpClient::Response QtHttpClient::get(const std::string&, const std::vector<std::pair<std::string, std::string>>&,
    std::chrono::milliseconds, std::size_t)
{
    Response r;
    r.error = "not available";
    return r;
}

} // namespace trelmar
