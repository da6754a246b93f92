// The HTTP client against servers that misbehave below HTTP's surface, served from a raw
// socket on the loopback address: endless header lines, too many of them, one endless line,
// answers that drip a byte at a time. Each read of the remote configuration and each upload
// ends within its deadline, with bounded memory and one clear failure.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/local/event_uploader.h"
#include "platform/local/http_url.h"
#include "platform/local/remote_source.h"
#include "support/test_http_server.h"

using eng::local::EventUploader;
using eng::local::HttpUrl;
using eng::local::RemoteSource;
using eng::local::RemoteSourceLimits;
using eng::local::SourceRead;
using eng::local::UploadOptions;

namespace {

using Clock = std::chrono::steady_clock;

// RawServer accepts loopback connections and runs a test's own function on each, so a test decides
// byte by byte what the client sees. RemoteSource and EventUploader are pointed at its address,
// and the tests check the error text, the time taken and how many bytes the server got rid of. A
// failed fetch is final for the caller, whereas a failed upload is sent again, so the upload tests
// misbehave on connection 0 and answer properly afterwards. The last two tests cover addresses
// instead: IPv6 and the spelling of the scheme.
double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A server on 127.0.0.1 that hands every connection, numbered from 0, to `serve` on a
// thread of its own. `serve` writes what it likes; `stopping` tells it to give up.
class RawServer {
  public:
    using Serve = std::function<void(int fd, int connection, const std::function<bool()>& stopping)>;
    // The port is left at 0, so the system picks a free one, and getsockname reads it back for
    // Url().
    explicit RawServer(Serve serve) : serve_(std::move(serve)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_EQ(::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(listen_, 8), 0);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, since the thread uses the listening socket as soon as it runs.
        acceptor_ = std::thread([this] { Accept(); });
    }
    // The order matters: stop_ makes the loops give up, and the acceptor is joined before the
    // connection threads because it is the one that adds to connections_. After that the vector
    // can be walked without a lock.
    ~RawServer() {
        stop_ = true;
        acceptor_.join();
        for (std::thread& t : connections_) t.join();
        ::close(listen_);
    }
    // The threads hold a pointer to this object, so it must not be copied.
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Bytes the serving functions wrote in all.
    uint64_t written() const { return written_; }

    // Writes all of `text` unless the peer is gone or the server stops; false then.
    bool Send(int fd, const std::string& text) {
        size_t done = 0;
        while (done < text.size()) {
            pollfd p{fd, POLLOUT, 0};
            if (stop_) return false;
            // Waiting at most 50 ms at a time lets the loop notice stop_ even when the client has
            // stopped reading.
            if (::poll(&p, 1, 50) <= 0) continue;
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; the signal
            // would otherwise end the whole test process. A send may also take just part of the
            // text, hence the loop.
            const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
            // Counts what the system accepted, which may still sit in socket buffers unread by the
            // client. The sum runs over all connections.
            written_ += static_cast<uint64_t>(n);
        }
        return true;
    }
    // Reads one request (headers and a Content-Length body); false when the peer went away.
    static bool ReadRequest(int fd) {
        std::string got;
        char buffer[4096];
        size_t headerEnd = std::string::npos;
        size_t want = 0;
        for (;;) {
            if (headerEnd == std::string::npos) {
                headerEnd = got.find("\r\n\r\n");
                if (headerEnd != std::string::npos) {
                    const size_t at = got.find("Content-Length: ");
                    // 16 is the length of "Content-Length: ". With the header's end at 100 and a
                    // length of 20, want becomes 100 + 4 + 20 = 124 bytes; without the header the
                    // body counts as empty.
                    const size_t length = at == std::string::npos ? 0 : std::stoul(got.substr(at + 16));
                    want = headerEnd + 4 + length;
                }
            }
            if (headerEnd != std::string::npos && got.size() >= want) return true;
            pollfd p{fd, POLLIN, 0};
            // Two seconds without a byte count as a peer that went away.
            if (::poll(&p, 1, 2000) <= 0) return false;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            got.append(buffer, static_cast<size_t>(n));
        }
    }
    // Sends `text` a byte every `gap`.
    bool Drip(int fd, const std::string& text, std::chrono::milliseconds gap, const std::function<bool()>& stopping) {
        for (char c : text) {
            // Checked before every byte, so the server's destructor does not have to wait for the
            // whole text.
            if (stopping() || !Send(fd, std::string(1, c))) return false;
            std::this_thread::sleep_for(gap);
        }
        return true;
    }

  private:
    void Accept() {
        int count = 0;
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            // The short wait lets the loop see stop_ even when nobody connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            // Numbered after a successful accept, so a failed one leaves no gap and the first
            // client is connection 0.
            const int n = count++;
            // fd and n are captured by value because the loop moves on to the next connection. The
            // thread closes the socket itself, so serving functions must not.
            connections_.emplace_back([this, fd, n] {
                serve_(fd, n, [this] { return stop_.load(); });
                ::shutdown(fd, SHUT_RDWR);
                ::close(fd);
            });
        }
    }

    Serve serve_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> written_{0};
    std::thread acceptor_;
    // Grown by the acceptor thread and joined in the destructor; finished threads stay here until
    // then.
    std::vector<std::thread> connections_;
};

constexpr uint64_t kFloodBound = 256ull * 1024 * 1024;  // the flood's own end, should nothing stop it

// Endless header lines after a status line, as fast as the client takes them.
void HeaderFlood(RawServer& s, int fd) {
    if (!RawServer::ReadRequest(fd)) return;
    std::string lines;
    // Each line is 9 + 70 + 2 = 81 bytes, so one send is 8100 bytes and the ninth passes a cap of
    // 65536.
    for (int i = 0; i < 100; ++i) lines += "X-Flood: " + std::string(70, 'a') + "\r\n";
    if (!s.Send(fd, "HTTP/1.1 200 OK\r\n")) return;
    // No blank line is sent, so the headers stay open. The loop ends when the client hangs up, the
    // server stops or the bound is reached.
    while (s.written() < kFloodBound && s.Send(fd, lines)) {
    }
}

// One header line that never ends.
void EndlessLine(RawServer& s, int fd) {
    if (!RawServer::ReadRequest(fd)) return;
    // Without a line break anywhere, a client that counted bytes per finished line would have
    // nothing to count.
    const std::string chunk(8192, 'a');
    if (!s.Send(fd, "HTTP/1.1 200 OK\r\nX-Endless: ")) return;
    while (s.written() < kFloodBound && s.Send(fd, chunk)) {
    }
}

// "Connection: close" matters because RawServer serves a single request per connection. The status
// line is the first 17 bytes, which a test below cuts off to put its own header in between.
const std::string kOkEmpty = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// The default of 15 s is longer than the other timeouts, so a test that expects a cap to end the
// fetch does not meet the deadline first.
RemoteSourceLimits QuickLimits(double overall = 15.0) {
    RemoteSourceLimits l;
    l.connectTimeout = 1.0;
    l.readTimeout = 5.0;
    l.overallTimeout = overall;
    l.maxBytes = 4096;
    return l;
}

// Retries start at 0.02 s, so the second attempt adds next to nothing to a test's time.
UploadOptions QuickUpload(double overall = 15.0) {
    UploadOptions o;
    o.firstRetry = 0.02;
    o.maxRetry = 0.16;
    o.connectTimeout = 1.0;
    o.readTimeout = 5.0;
    o.overallTimeout = overall;
    return o;
}

}  // namespace

TEST(HttpHostileServer, EndlessHeaderLinesEndTheFetchAtTheHeaderCap) {
    // The function refers to the server being constructed. It runs once a client connects, and the
    // client learns the address from the finished object.
    RawServer server([&server](int fd, int, const std::function<bool()>&) { HeaderFlood(server, fd); });
    RemoteSource source(server.Url("/config.json"), QuickLimits());
    const SourceRead read = source.Read();
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, "the answer's headers exceed 65536 bytes");
    // The client hung up soon after the cap (what sat in the socket buffers aside).
    EXPECT_LT(server.written(), 16u * 1024 * 1024);
}

TEST(HttpHostileServer, OneEndlessHeaderLineEndsTheFetchAtTheHeaderCap) {
    RawServer server([&server](int fd, int, const std::function<bool()>&) { EndlessLine(server, fd); });
    RemoteSource source(server.Url("/config.json"), QuickLimits());
    const SourceRead read = source.Read();
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, "the answer's headers exceed 65536 bytes");
    EXPECT_LT(server.written(), 16u * 1024 * 1024);
}

TEST(HttpHostileServer, TooManyHeaderLinesAreAFailedFetch) {
    RawServer server([&server](int fd, int, const std::function<bool()>&) {
        if (!RawServer::ReadRequest(fd)) return;
        std::string answer = "HTTP/1.1 200 OK\r\n";
        // The 1000 short lines come to under 10 KB, well below the byte cap, so it is the number
        // of lines that fails the fetch.
        for (int i = 0; i < 1000; ++i) answer += "X-" + std::to_string(i) + ": 1\r\n";
        server.Send(fd, answer + "Content-Length: 2\r\nConnection: close\r\n\r\n{}");
    });
    RemoteSource source(server.Url("/config.json"), QuickLimits());
    const SourceRead read = source.Read();
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, "the answer has more than 100 header lines");
}

TEST(HttpHostileServer, HeadersDrippingAByteAtATimeEndAtTheOverallDeadline) {
    // A byte every 50 ms is well within the read timeout; the 300 bytes would take 15 s.
    RawServer server([&server](int fd, int, const std::function<bool()>& stopping) {
        if (!RawServer::ReadRequest(fd)) return;
        server.Drip(fd,
                    "HTTP/1.1 200 OK\r\nX-Pad: " + std::string(240, 'p') +
                        "\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}",
                    std::chrono::milliseconds(50), stopping);
    });
    // The overall limit of 1 s is below the read timeout of 5 s, and the steady bytes keep the
    // latter from running out. About 20 bytes arrive before the cut.
    RemoteSource source(server.Url("/config.json"), QuickLimits(1.0));
    const auto start = Clock::now();
    const SourceRead read = source.Read();
    const double took = SecondsSince(start);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, "no whole answer within 1 s");
    // The lower bound shows that the deadline ended the fetch and not some earlier failure.
    EXPECT_GE(took, 0.9);
    EXPECT_LT(took, 3.0);
}

TEST(HttpHostileServer, ABodyDrippingAByteAtATimeEndsAtTheOverallDeadline) {
    RawServer server([&server](int fd, int, const std::function<bool()>& stopping) {
        if (!RawServer::ReadRequest(fd)) return;
        if (!server.Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 300\r\nConnection: close\r\n\r\n")) return;
        // 9 + 289 + 2 = 300 bytes, as announced and below the maxBytes of 4096, so neither a wrong
        // length nor the size limit can be what ends the fetch.
        server.Drip(fd, "{\"pad\": \"" + std::string(289, 'p') + "\"}", std::chrono::milliseconds(50), stopping);
    });
    RemoteSource source(server.Url("/config.json"), QuickLimits(1.0));
    const auto start = Clock::now();
    const SourceRead read = source.Read();
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, "no whole answer within 1 s");
    EXPECT_LT(SecondsSince(start), 3.0);
}

TEST(HttpHostileServer, AnUploadWhoseAnswerDripsIsCutAtItsDeadlineAndSentAgain) {
    // The first connection drips its answer (16 s in all); later ones answer at once.
    RawServer server([&server](int fd, int connection, const std::function<bool()>& stopping) {
        if (!RawServer::ReadRequest(fd)) return;
        // The pad goes between the status line and the rest of kOkEmpty, so the answer would be a
        // valid 200 if the client waited for all of it.
        if (connection == 0)
            server.Drip(fd, "HTTP/1.1 200 OK\r\nX-Pad: " + std::string(240, 'p') + "\r\n" + kOkEmpty.substr(17),
                        std::chrono::milliseconds(50), stopping);
        else
            server.Send(fd, kOkEmpty);
    });
    EventUploader uploader(*HttpUrl::Parse(server.Url("/insert")), QuickUpload(1.0));
    const auto start = Clock::now();
    for (int i = 0; i < 5; ++i) uploader.Append("{\"seq\":" + std::to_string(i) + "}");
    ASSERT_TRUE(uploader.WaitSettled(5, 10.0));
    // One second lost on the first connection and a short back-off, with slack for a slow machine.
    EXPECT_LT(SecondsSince(start), 4.0);
    EXPECT_EQ(uploader.sent(), 5u);
    EXPECT_EQ(uploader.dropped(), 0u);
    // A later success leaves the last failure in place, so it still tells why the first send was
    // cut.
    EXPECT_EQ(uploader.lastFailure(), "no whole answer within 1 s");
}

TEST(HttpHostileServer, AnUploadAnsweredWithEndlessHeadersIsCutAndSentAgain) {
    RawServer server([&server](int fd, int connection, const std::function<bool()>&) {
        if (connection == 0) {
            // HeaderFlood reads the request itself, so it must not be read before the call.
            HeaderFlood(server, fd);
            return;
        }
        if (RawServer::ReadRequest(fd)) server.Send(fd, kOkEmpty);
    });
    EventUploader uploader(*HttpUrl::Parse(server.Url("/insert")), QuickUpload());
    for (int i = 0; i < 5; ++i) uploader.Append("{\"seq\":" + std::to_string(i) + "}");
    // The 10 s here are shorter than the default deadline of 15 s, so it is the header cap that
    // has to cut the first answer.
    ASSERT_TRUE(uploader.WaitSettled(5, 10.0));
    EXPECT_EQ(uploader.sent(), 5u);
    EXPECT_EQ(uploader.lastFailure(), "the answer's headers exceed 65536 bytes");
    EXPECT_LT(server.written(), 16u * 1024 * 1024);
}

TEST(HttpHostileServer, AnIpv6AddressWithAPortIsFetched) {
    // RawServer listens on IPv4, so this test uses the library's server.
    httplib::Server server;
    server.Get("/config.json",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    const int port = server.bind_to_any_port("::1");
    if (port <= 0) GTEST_SKIP() << "no IPv6 loopback address here";
    std::thread serving([&] { server.listen_after_bind(); });
    // Waits up to 200 times 5 ms, one second in all, for the serving thread to get going.
    for (int i = 0; i < 200 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The brackets keep the colons of the address apart from the one before the port.
    RemoteSource source("http://[::1]:" + std::to_string(port) + "/config.json", QuickLimits());
    const SourceRead read = source.Read();
    server.stop();
    // Joined before the checks; a thread destroyed while still joinable would end the process.
    serving.join();
    EXPECT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.body, "{}");
}

TEST(HttpHostileServer, AnAddressWithTheSchemeInCapitalsIsASource) {
    // An empty string means the address is accepted; otherwise the result is the message to show,
    // with the address quoted in it.
    EXPECT_EQ(RemoteSource::Check("HTTP://127.0.0.1:8123/config.json"), "");
    EXPECT_EQ(RemoteSource::Check("Https://example.org/config.json"), "");
    EXPECT_EQ(RemoteSource::Check("ftp://example.org/x"),
              "'ftp://example.org/x': only files and http:// or https:// addresses can be read");
}
