// HttpClient on QNetworkAccessManager.
#pragma once

#include "core/ports/http_client.h"

namespace trelmar {

class QtHttpClient : public HttpClient
{
public:
    Response get(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers,
        std::chrono::milliseconds timeout, std::size_t max_body) override;
};

} // namespace trelmar
