#include "platform/qt_http_client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace trelmar {

QtHttpClient::QtHttpClient() = default;

QtHttpClient::~QtHttpClient()
{
    if (!m_manager)
        return;
    // Requests still running end silently: their callers are gone too.
    for (auto* reply : m_manager->findChildren<QNetworkReply*>()) {
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
        delete reply;
    }
}

QNetworkAccessManager& QtHttpClient::manager()
{
    if (!m_manager) {
        m_manager = std::make_unique<QNetworkAccessManager>();
        // The check always goes direct, never through a proxy.
        m_manager->setProxy(QNetworkProxy::NoProxy);
    }
    return *m_manager;
}

void QtHttpClient::get_async(const std::string& url, const Headers& headers, std::chrono::milliseconds timeout,
    std::size_t max_body, Done done)
{
    const QUrl qurl(QString::fromStdString(url), QUrl::StrictMode);
    if (!qurl.isValid() || qurl.isRelative()) {
        Response r;
        r.error = "invalid address: " + url;
        // Still later, as promised to the caller.
        QTimer::singleShot(0, [done = std::move(done), r] { done(r); });
        return;
    }

    QNetworkRequest request(qurl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    for (const auto& [name, value] : headers)
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));

    QNetworkReply* reply = manager().get(request);

    struct State
    {
        std::string body;
        std::string failure;
        Done done;
    };
    auto state = std::make_shared<State>();
    state->done = std::move(done);

    // One limit for the whole exchange: a server that trickles bytes is stopped as well.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, state] {
        state->failure = "no answer in time";
        reply->abort();
    });
    deadline->start(timeout);

    auto take = [reply, state, max_body] {
        const QByteArray chunk = reply->readAll();
        if (!state->failure.empty())
            return;
        if (state->body.size() + static_cast<std::size_t>(chunk.size()) > max_body) {
            state->failure = "answer too large";
            reply->abort();
            return;
        }
        state->body.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);

    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, state, take] {
        if (state->failure.empty() && reply->error() == QNetworkReply::NoError)
            take();
        Response r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!state->failure.empty())
            r.error = state->failure;
        else if (reply->error() != QNetworkReply::NoError)
            r.error = reply->errorString().toStdString();
        else if (r.status < 200 || r.status > 299)
            r.error = "HTTP status " + std::to_string(r.status);
        r.ok = r.error.empty();
        if (r.ok)
            r.body = std::move(state->body);
        reply->deleteLater();
        // The reply may be deleted by the time done returns; nothing of it is used below.
        auto done = std::move(state->done);
        done(r);
    });
}

HttpClient::Response QtHttpClient::get(const std::string& url, const Headers& headers,
    std::chrono::milliseconds timeout, std::size_t max_body)
{
    std::optional<Response> result;
    QEventLoop loop;
    get_async(url, headers, timeout, max_body, [&](const Response& r) {
        result = r;
        loop.quit();
    });
    if (!result)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return *result;
}

} // namespace trelmar
