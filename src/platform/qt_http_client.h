// HttpClient on QNetworkAccessManager.
#pragma once

#include "core/ports/http_client.h"

#include <memory>

class QNetworkAccessManager;

namespace trelmar {

// Needs a running Qt application object; answers arrive on the thread that created the client.
class QtHttpClient : public HttpClient
{
public:
    QtHttpClient();
    ~QtHttpClient() override;

    Response get(const std::string& url, const Headers& headers, std::chrono::milliseconds timeout,
        std::size_t max_body) override;
    void get_async(const std::string& url, const Headers& headers, std::chrono::milliseconds timeout,
        std::size_t max_body, Done done) override;

private:
    QNetworkAccessManager& manager();

    std::unique_ptr<QNetworkAccessManager> m_manager;
};

} // namespace trelmar
