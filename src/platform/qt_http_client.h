// HttpClient on a socket of its own (QSslSocket), with every limit checked as the bytes arrive.
#pragma once

#include "core/ports/http_client.h"

#include <memory>

class QObject;

namespace trelmar {

// Needs a running Qt application object; answers arrive on the thread that created the client.
// The exchange runs on that thread alone: no helper thread goes on reading after a limit is hit
// or after the client is gone.
class QtHttpClient : public HttpClient
{
public:
    // The status line and header lines together may not exceed this.
    static constexpr std::size_t Head_Max = 16 * 1024;

    QtHttpClient();
    ~QtHttpClient() override;

    Response get(const std::string& url, const Headers& headers, std::chrono::milliseconds timeout,
        std::size_t max_body) override;
    void get_async(const std::string& url, const Headers& headers, std::chrono::milliseconds timeout,
        std::size_t max_body, Done done) override;

private:
    // Parent of the exchanges under way; deleting it ends them without an answer.
    std::unique_ptr<QObject> m_exchanges;
};

} // namespace trelmar
