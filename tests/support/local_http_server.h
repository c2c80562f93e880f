// A tiny HTTP server on 127.0.0.1 with canned answers per path, in a thread of its own,
// so that a client in the test's thread (or in a child process) can wait on it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace trelmar::testing {

// Serves canned HTTP answers on a loopback port from one thread, which takes connections one at a
// time, so an endless answer holds up later clients until its own client leaves. The test's thread
// registers answers and reads the recorded requests under m_mutex; run() copies the matching
// answer under the same lock and sends it after release. The destructor sets m_stop, which the
// accept loop, read_head and send_all check between short polls, then joins the thread.
class LocalHttpServer
{
public:
    // No answer at all: the connection is held open without a word until the server stops.
    using Answer = std::optional<std::string>;

    static std::string response(int status, const std::string& reason, const std::string& body,
        const std::string& extra_headers = {})
    {
        // extra_headers must end each of its lines with \r\n, as in "Location: /b\r\n", because
        // the blank line that ends the head follows it directly.
        return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: text/html\r\nContent-Length: "
            + std::to_string(body.size()) + "\r\nConnection: close\r\n" + extra_headers + "\r\n" + body;
    }

    LocalHttpServer()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname below reads it back for url().
        addr.sin_port = 0;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_listen, 8);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        // Started last, once the socket listens and m_port is set, since run() polls m_listen at
        // once.
        m_thread = std::thread([this] { run(); });
    }
    ~LocalHttpServer()
    {
        m_stop = true;
        // Joined before the descriptors are closed: until then the thread may still accept on
        // m_listen or add to m_held.
        m_thread.join();
        for (int fd : m_held)
            ::close(fd);
        ::close(m_listen);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // path is matched without its query; unknown paths get 404.
    void answer(const std::string& path, Answer raw)
    {
        std::lock_guard lock(m_mutex);
        m_answers[path] = std::move(raw);
    }
    // A hostile answer: head, then repeat again and again (pause between two) for as long as
    // the client reads.
    void answer_endless(const std::string& path, std::string head, std::string repeat,
        std::chrono::milliseconds pause = {})
    {
        std::lock_guard lock(m_mutex);
        m_endless[path] = {std::move(head), std::move(repeat), pause};
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // The request heads received so far, in order.
    std::vector<std::string> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    void run()
    {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            // The 20 ms limit bounds the wait, so that m_stop is looked at again even when no
            // client comes.
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int c = ::accept(m_listen, nullptr, nullptr);
            if (c < 0)
                continue;
            const std::string head = read_head(c);
            Answer answer = response(404, "Not Found", "");
            std::optional<Endless> endless;
            {
                std::lock_guard lock(m_mutex);
                // Recorded before anything is sent, so a client that has its answer finds its
                // request in requests().
                m_requests.push_back(head);
                // For "GET /a?x=1 HTTP/1.1" start is 4 and the search stops at the "?" at 6,
                // giving "/a". With no space in head, npos + 1 wraps to 0, so an empty head gives
                // an empty path.
                const auto start = head.find(' ') + 1;
                const auto path = head.substr(start, head.find_first_of("? ", start) - start);
                if (const auto it = m_answers.find(path); it != m_answers.end())
                    answer = it->second;
                // A path registered both ways gets the endless answer, which is tested first
                // below.
                if (const auto it = m_endless.find(path); it != m_endless.end())
                    endless = it->second;
            }
            if (endless) {
                if (send_all(c, endless->head))
                    while (send_all(c, endless->repeat))
                        std::this_thread::sleep_for(endless->pause);
                ::close(c);
                continue;
            }
            if (!answer) {
                // Kept without a lock: the destructor reads the list only after the join.
                m_held.push_back(c);
                continue;
            }
            for (size_t sent = 0; sent < answer->size();) {
                // send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a
                // vanished client into an error instead of a SIGPIPE that could end the test
                // program.
                const auto n = ::send(c, answer->data() + sent, answer->size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<size_t>(n);
            }
            ::shutdown(c, SHUT_WR);
            ::close(c);
        }
    }

    // False once the client has gone or the server is stopping.
    bool send_all(int c, const std::string& data) const
    {
        for (size_t sent = 0; sent < data.size();) {
            if (m_stop)
                return false;
            pollfd p{c, POLLOUT, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            if (p.revents & (POLLERR | POLLHUP))
                return false;
            // Writable does not mean that all the rest fits; without MSG_DONTWAIT a slow reader
            // could block the thread here, away from the m_stop check.
            const auto n = ::send(c, data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                continue;
            if (n <= 0)
                return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    std::string read_head(int c) const
    {
        std::string head;
        // A client that never finishes its head is given up after five seconds, and what arrived
        // is returned.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The whole head is searched each time, since the blank line may be split between two
        // reads.
        while (!m_stop && head.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char buf[2048];
            const auto n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            head.append(buf, static_cast<size_t>(n));
        }
        return head;
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    // Guards m_answers, m_endless and m_requests; mutable so that the const requests() can lock
    // it.
    mutable std::mutex m_mutex;
    std::map<std::string, Answer> m_answers;
    struct Endless
    {
        std::string head;
        std::string repeat;
        std::chrono::milliseconds pause;
    };
    std::map<std::string, Endless> m_endless;
    std::vector<std::string> m_requests;
    std::vector<int> m_held;
};

} // namespace trelmar::testing
