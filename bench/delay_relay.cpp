// A TCP relay that delays every byte by a fixed time in each direction, as a WAN link
// between a branch office and its controller would. The bench runs it inside the test
// domain's own network namespace, on its loopback only.
//   delay_relay LISTEN_PORT TARGET_PORT DELAY_MS
// listens on 127.0.0.1:LISTEN_PORT and relays each connection to 127.0.0.1:TARGET_PORT.
// Bytes keep their order; a closed side is passed on after the same delay.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <list>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Chunk {
    Clock::time_point due;
    std::string bytes; // empty: the sending side closed
};

// One direction of one connection: what was read from `from`, waiting to be written to `to`.
struct Direction {
    int from = -1;
    int to = -1;
    bool readClosed = false;
    bool writeClosed = false;
    std::deque<Chunk> waiting;
};

struct Pair {
    Direction up;   // client to server
    Direction down; // server to client
    bool done() const { return up.writeClosed && down.writeClosed; }
};

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

void NoDelay(int fd)
{
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void Fail(const char* what)
{
    std::perror(what);
    std::exit(1);
}

// Reads what is there; a closed or failed side becomes an empty chunk.
void ReadInto(Direction& d, Clock::duration delay)
{
    char buffer[65536];
    const ssize_t n = read(d.from, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        d.readClosed = true;
        d.waiting.push_back({Clock::now() + delay, {}});
        return;
    }
    d.waiting.push_back({Clock::now() + delay, std::string(buffer, size_t(n))});
}

// Writes every chunk that is due, in order.
void WriteDue(Direction& d)
{
    const auto now = Clock::now();
    while (!d.writeClosed && !d.waiting.empty() && d.waiting.front().due <= now) {
        Chunk& chunk = d.waiting.front();
        if (chunk.bytes.empty()) {
            shutdown(d.to, SHUT_WR);
            d.writeClosed = true;
            d.waiting.clear();
            return;
        }
        const ssize_t n = write(d.to, chunk.bytes.data(), chunk.bytes.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (n < 0) {
            d.writeClosed = true;
            d.waiting.clear();
            return;
        }
        chunk.bytes.erase(0, size_t(n));
        if (!chunk.bytes.empty())
            return;
        d.waiting.pop_front();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: delay_relay LISTEN_PORT TARGET_PORT DELAY_MS\n");
        return 2;
    }
    const int listenPort = std::atoi(argv[1]);
    const int targetPort = std::atoi(argv[2]);
    const auto delay = std::chrono::milliseconds(std::atoi(argv[3]));

    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in here = Loopback(listenPort);
    if (bind(listener, reinterpret_cast<const sockaddr*>(&here), sizeof here) != 0 || listen(listener, 64) != 0)
        Fail("delay_relay: listen");
    std::printf("ready\n");
    std::fflush(stdout);

    std::list<Pair> pairs;
    for (;;) {
        std::vector<pollfd> fds{{listener, POLLIN, 0}};
        std::vector<Direction*> readers;
        auto wakeAt = Clock::time_point::max();
        for (Pair& p : pairs) {
            for (Direction* d : {&p.up, &p.down}) {
                if (!d->readClosed) {
                    fds.push_back({d->from, POLLIN, 0});
                    readers.push_back(d);
                }
                if (!d->waiting.empty())
                    wakeAt = std::min(wakeAt, d->waiting.front().due);
            }
        }
        int timeout = -1;
        if (wakeAt != Clock::time_point::max()) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(wakeAt - Clock::now()).count();
            timeout = left <= 0 ? 0 : int((left + 999) / 1000);
        }
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
            Fail("delay_relay: poll");
        if (fds[0].revents & POLLIN) {
            const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                const sockaddr_in there = Loopback(targetPort);
                if (connect(server, reinterpret_cast<const sockaddr*>(&there), sizeof there) != 0) {
                    close(client);
                    close(server);
                } else {
                    NoDelay(client);
                    NoDelay(server);
                    Pair& p = pairs.emplace_back();
                    p.up.from = client;
                    p.up.to = server;
                    p.down.from = server;
                    p.down.to = client;
                }
            }
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                ReadInto(*readers[i - 1], delay);
        }
        for (auto it = pairs.begin(); it != pairs.end();) {
            WriteDue(it->up);
            WriteDue(it->down);
            if (it->done()) {
                close(it->up.from);
                close(it->down.from);
                it = pairs.erase(it);
            } else {
                ++it;
            }
        }
    }
}
