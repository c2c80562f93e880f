#include "platform/qt_http_client.h"

#include "core/app/text_convert.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QObject>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <string_view>

namespace trelmar {

namespace {

// What one read takes from the socket; the socket itself buffers no more than this either,
// so a fast server cannot fill memory between two reads.
constexpr qint64 kReadChunk = 16 * 1024;
// Limit for a chunk's size line including its extensions; a line that never ends fails once more
// than this is pending.
constexpr std::size_t kChunkLineMax = 1024;

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lower(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// Lines are split at the line feed, so a trailing carriage return is removed here too. The result
// points into the caller's text and must not outlive it.
std::string_view trim_blanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Digits in the given base only; empty when there are none or others follow, limit + 1 past it.
std::optional<std::size_t> parse_size(std::string_view s, int base, std::size_t limit)
{
    const auto value = parse_digits(s, base, limit);
    return value ? std::optional<std::size_t>(static_cast<std::size_t>(*value)) : std::nullopt;
}

// One GET: connect, send, read the head and the body by their framing, answer once.
class Exchange : public QObject
{
public:
    Exchange(QObject* parent, std::size_t max_body, HttpClient::Done done)
        : QObject(parent)
        , m_max_body(max_body)
        , m_done(std::move(done))
    {
    }

    ~Exchange() override
    {
        // Gone before the answer (the client was destroyed): end quietly.
        if (m_socket) {
            // Disconnected first, because abort can emit disconnected and closed() would then run
            // on an object being destroyed.
            m_socket->disconnect(this);
            m_socket->abort();
        }
    }

    void start(const QUrl& url, const HttpClient::Headers& headers, std::chrono::milliseconds timeout)
    {
        const bool tls = url.scheme() == QLatin1String("https");
        if (tls && !QSslSocket::supportsSsl())
            return fail("this system offers no TLS for https addresses");

        // One deadline covers connecting, the TLS handshake, sending and reading; arriving data
        // does not restart it.
        m_deadline = new QTimer(this);
        m_deadline->setSingleShot(true);
        connect(m_deadline, &QTimer::timeout, this, [this] { fail("no answer in time"); });
        m_deadline->start(timeout);

        m_socket = new QSslSocket(this);
        // The check always goes direct, never through a proxy.
        m_socket->setProxy(QNetworkProxy::NoProxy);
        m_socket->setReadBufferSize(kReadChunk);
        connect(m_socket, &QAbstractSocket::readyRead, this, [this] { read_available(); });
        connect(m_socket, &QAbstractSocket::disconnected, this, [this] { closed(); });
        connect(m_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            // A close by the server also arrives as disconnected, where the framing decides.
            if (e != QAbstractSocket::RemoteHostClosedError)
                fail(m_socket->errorString().toStdString());
        });

        m_request = request_text(url, headers);
        const quint16 port = static_cast<quint16>(url.port(tls ? 443 : 80));
        if (tls) {
            // With TLS the request waits for the finished handshake, which comes later than the
            // connected signal.
            connect(m_socket, &QSslSocket::encrypted, this, [this] { send_request(); });
            m_socket->connectToHostEncrypted(url.host(), port);
        } else {
            connect(m_socket, &QAbstractSocket::connected, this, [this] { send_request(); });
            m_socket->connectToHost(url.host(), port);
        }
    }

    // Answers later, on the event loop, as the port promises even for an error found at once.
    void fail(const std::string& why)
    {
        HttpClient::Response r;
        // Still 0 when the failure came before a status code was read.
        r.status = m_status;
        r.error = why;
        deliver(std::move(r));
    }

private:
    enum class Phase { Head, Body };
    // How the end of the body is recognised: by a byte count, by a chunk of size zero, or by the
    // server closing the connection.
    enum class Framing { Length, Chunked, UntilClose };
    // What the chunk parser expects next: a size line, the chunk's bytes, or the line end that
    // follows them.
    enum class Chunk { Size, Data, DataEnd };

    static std::string request_text(const QUrl& url, const HttpClient::Headers& headers)
    {
        QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
        if (target.isEmpty())
            target = "/";
        if (url.hasQuery())
            target += "?" + url.query(QUrl::FullyEncoded).toLatin1();
        std::string host = url.host(QUrl::FullyEncoded).toStdString();
        // QUrl returns an IPv6 host without brackets, but the Host header needs them: ::1 with
        // port 8080 becomes [::1]:8080.
        if (host.find(':') != std::string::npos)
            host = "[" + host + "]";
        if (url.port() != -1)
            host += ":" + std::to_string(url.port());
        // HTTP/1.0, as the check has always asked; a chunked answer is still understood.
        std::string text = "GET " + target.toStdString() + " HTTP/1.0\r\nHost: " + host
            + "\r\nUser-Agent: Mozilla/5.0\r\n";
        for (const auto& [name, value] : headers)
            text += name + ": " + value + "\r\n";
        text += "Connection: close\r\n\r\n";
        return text;
    }

    void send_request() { m_socket->write(m_request.data(), static_cast<qint64>(m_request.size())); }

    // Reads until the socket's buffer is empty, because a full buffer left unread would keep the
    // socket from taking in more. The loop also stops as soon as parsing has delivered an outcome.
    void read_available()
    {
        char buf[kReadChunk];
        while (!m_delivered) {
            const qint64 n = m_socket->read(buf, sizeof buf);
            if (n <= 0)
                break;
            m_pending.append(buf, static_cast<std::size_t>(n));
            take_pending();
        }
    }

    // Bytes still buffered are parsed before the close is judged. For a body without a length the
    // close is the regular end; in any other state something is missing.
    void closed()
    {
        read_available();
        if (m_delivered)
            return;
        if (m_phase == Phase::Body && m_framing == Framing::UntilClose)
            finish();
        else
            fail("the answer was cut short");
    }

    void take_pending()
    {
        if (m_phase == Phase::Head && !take_head())
            return;
        // Bytes that arrived together with the head may already belong to the body, so they are
        // taken now; another read may never come.
        if (m_phase == Phase::Body)
            take_body();
    }

    // False while the head is incomplete or once the exchange has ended.
    bool take_head()
    {
        std::size_t end = m_pending.find("\r\n\r\n");
        std::size_t skip = 4;
        // Bare line feeds are accepted, and the earlier blank line ends the head. npos is the
        // largest value, so "\n\n" also wins when the other form is absent.
        if (const auto lf = m_pending.find("\n\n"); lf != std::string::npos && lf < end) {
            end = lf;
            skip = 2;
        }
        if (end == std::string::npos) {
            // Fails a head without an end as soon as it outgrows the limit instead of collecting
            // it until the deadline.
            if (m_pending.size() > QtHttpClient::Head_Max)
                fail("the answer's head is too large");
            return false;
        }
        if (end > QtHttpClient::Head_Max) {
            fail("the answer's head is too large");
            return false;
        }
        // A copy, because the views taken below must stay valid after m_pending is erased.
        const std::string head = m_pending.substr(0, end);
        m_pending.erase(0, end + skip);

        std::string_view rest(head);
        auto next_line = [&rest] {
            const auto nl = rest.find('\n');
            const auto line = rest.substr(0, nl);
            rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
            return trim_blanks(line);
        };
        const auto status_line = next_line();
        // Twelve characters is the length of "HTTP/1.1 200": the space is at index 8 and the code
        // at 9 to 11. The reason phrase may be absent.
        if (status_line.size() < 12 || !status_line.starts_with("HTTP/1.") || status_line[8] != ' ') {
            fail("not an HTTP answer");
            return false;
        }
        const auto code = parse_size(status_line.substr(9, 3), 10, 999);
        if (!code || (status_line.size() > 12 && status_line[12] != ' ')) {
            fail("not an HTTP answer");
            return false;
        }
        m_status = static_cast<int>(*code);
        // Redirects are not followed; a 301 fails just as a 404 does, with the code kept in the
        // response.
        if (m_status < 200 || m_status > 299) {
            fail("HTTP status " + std::to_string(m_status));
            return false;
        }

        m_framing = Framing::UntilClose;
        while (!rest.empty()) {
            const auto line = next_line();
            const auto colon = line.find(':');
            if (colon == std::string_view::npos)
                continue;
            const auto name = lower(trim_blanks(line.substr(0, colon)));
            const auto value = trim_blanks(line.substr(colon + 1));
            // Chunked replaces a length seen earlier, and lengths after it are ignored. A leftover
            // m_remaining does no harm, since the first chunk size overwrites it.
            if (name == "transfer-encoding" && lower(value).find("chunked") != std::string::npos) {
                m_framing = Framing::Chunked;
            } else if (name == "content-length" && m_framing != Framing::Chunked) {
                const auto length = parse_size(value, 10, m_max_body);
                if (!length) {
                    fail("the answer's length is not a number");
                    return false;
                }
                // Refuses on the announced length, before any of the body is stored.
                if (*length > m_max_body) {
                    fail("answer too large");
                    return false;
                }
                m_framing = Framing::Length;
                m_remaining = *length;
            }
        }
        m_phase = Phase::Body;
        // No body bytes will come, so waiting for them would only end in a timeout or a close.
        // Returning false keeps take_pending out of the body code.
        if (m_status == 204 || (m_framing == Framing::Length && m_remaining == 0)) {
            finish();
            return false;
        }
        return true;
    }

    void take_body()
    {
        if (m_framing == Framing::UntilClose) {
            if (add_to_body(m_pending.size()))
                m_pending.clear();
            return;
        }
        if (m_framing == Framing::Length) {
            // Bytes past the announced length are dropped: with 10 remaining and 14 pending, 10
            // join the body and finish discards the rest.
            const auto n = std::min(m_remaining, m_pending.size());
            // On false, fail has already run and cleared m_pending, so nothing more may be taken
            // from it.
            if (!add_to_body(n))
                return;
            m_pending.erase(0, n);
            m_remaining -= n;
            if (m_remaining == 0)
                finish();
            return;
        }
        // Each pass handles one state, and m_chunk keeps the place between reads.
        // "5\r\nhello\r\n0\r\n" goes through Size, Data and DataEnd, then Size again, where the
        // zero finishes the body.
        while (!m_delivered && !m_pending.empty()) {
            if (m_chunk == Chunk::Size) {
                const auto nl = m_pending.find('\n');
                if (nl == std::string::npos) {
                    if (m_pending.size() > kChunkLineMax)
                        fail("a chunk of the answer is malformed");
                    return;
                }
                auto line = std::string_view(m_pending).substr(0, nl);
                // Extensions after a semicolon are ignored: "1a;x=1" is a chunk of 26 bytes.
                line = trim_blanks(line.substr(0, line.find(';')));
                const auto size = parse_size(line, 16, m_max_body);
                if (!size || nl > kChunkLineMax) {
                    fail("a chunk of the answer is malformed");
                    return;
                }
                m_pending.erase(0, nl + 1);
                if (*size == 0) {
                    // The body is complete; trailers, if any, are of no interest.
                    finish();
                    return;
                }
                // The subtraction cannot wrap, because add_to_body never lets m_body grow past
                // m_max_body.
                if (*size > m_max_body - m_body.size()) {
                    fail("answer too large");
                    return;
                }
                m_remaining = *size;
                m_chunk = Chunk::Data;
            } else if (m_chunk == Chunk::Data) {
                const auto n = std::min(m_remaining, m_pending.size());
                if (!add_to_body(n))
                    return;
                m_pending.erase(0, n);
                m_remaining -= n;
                if (m_remaining == 0)
                    m_chunk = Chunk::DataEnd;
            } else {
                if (m_pending.starts_with("\r\n")) {
                    m_pending.erase(0, 2);
                } else if (m_pending.starts_with("\n")) {
                    m_pending.erase(0, 1);
                } else if (m_pending != "\r") {
                    fail("a chunk of the answer is malformed");
                    return;
                } else {
                    // A lone carriage return may be half of a line end split between two reads, so
                    // wait for the next byte.
                    return;
                }
                m_chunk = Chunk::Size;
            }
        }
    }

    // The first n pending bytes join the body, unless that makes it too large.
    bool add_to_body(std::size_t n)
    {
        if (m_body.size() + n > m_max_body) {
            fail("answer too large");
            return false;
        }
        m_body.append(m_pending, 0, n);
        return true;
    }

    void finish()
    {
        HttpClient::Response r;
        r.ok = true;
        r.status = m_status;
        r.body = std::move(m_body);
        deliver(std::move(r));
    }

    // The deadline, a socket error and the parser can each get here; the first call decides the
    // outcome and later ones are ignored.
    void deliver(HttpClient::Response r)
    {
        if (m_delivered)
            return;
        m_delivered = true;
        if (m_deadline)
            m_deadline->stop();
        if (m_socket) {
            // Without this, abort could emit disconnected and re-enter closed().
            m_socket->disconnect(this);
            m_socket->abort();
        }
        m_pending.clear();
        // Queued, so that done never runs inside get_async or a socket signal. With this as
        // context, the call is dropped if the exchange is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this, r = std::move(r)] {
                auto done = std::move(m_done);
                // Requested before done runs, because done may destroy the client and this
                // exchange with it.
                deleteLater();
                // The exchange may be deleted by the time done returns; nothing of it is used below.
                done(r);
            },
            Qt::QueuedConnection);
    }

    const std::size_t m_max_body;
    HttpClient::Done m_done;
    QSslSocket* m_socket = nullptr;
    QTimer* m_deadline = nullptr;
    std::string m_request;
    // Bytes read from the socket but not yet consumed by the head or body parser.
    std::string m_pending;
    std::string m_body;
    Phase m_phase = Phase::Head;
    Framing m_framing = Framing::UntilClose;
    Chunk m_chunk = Chunk::Size;
    // Bytes still due: of the whole body with Length framing, of the current chunk with Chunked.
    std::size_t m_remaining = 0;
    int m_status = 0;
    bool m_delivered = false;
};

} // namespace

QtHttpClient::QtHttpClient()
    : m_exchanges(std::make_unique<QObject>())
{
}

// Requests still running end silently: their callers are gone too.
QtHttpClient::~QtHttpClient() = default;

void QtHttpClient::get_async(const std::string& url, const Headers& headers, std::chrono::milliseconds timeout,
    std::size_t max_body, Done done)
{
    // Owned by m_exchanges; the exchange deletes itself once its answer is delivered.
    auto* exchange = new Exchange(m_exchanges.get(), max_body, std::move(done));
    const QUrl qurl(QString::fromStdString(url), QUrl::StrictMode);
    const auto scheme = qurl.scheme();
    if (!qurl.isValid() || qurl.isRelative() || qurl.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        exchange->fail("invalid address: " + url);
        return;
    }
    exchange->start(qurl, headers, timeout);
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
    // Timers and network events still run while get waits, so other callbacks may be called before
    // it returns; only user input is held back.
    if (!result)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return *result;
}

} // namespace trelmar
