#include "platform/system/instance_lock.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>

namespace plat {

namespace {

// The one request a later copy sends. Fixed size, so the holder reads exactly
// this many bytes and anything shorter or different is not a request.
constexpr char kFrontRequest[16] = {'T', 'I', 'N', 'T', 'O', 'R', 'E', 'L', '5', ' ', 'F', 'R', 'O', 'N', 'T', '\n'};

// How long the holder waits for a connected peer to send its request. A peer
// that connects and then stalls costs the user-interface thread at most this.
constexpr int kRequestTimeoutMs = 100;

// Peers handled per Service call; the rest wait in the backlog for the next
// call, so that a flood of connections cannot hold up the event pump.
constexpr int kPeersPerService = 4;

struct SocketAddress {
    sockaddr_un addr{};
    socklen_t length = 0;
};

// The abstract-namespace address: a leading NUL, then name + "-" + uid. The
// name is not NUL-terminated; its length is part of the address.
std::string& TestScope() {
    static std::string scope;
    return scope;
}

SocketAddress AddressFor(const std::string& name) {
    std::string id = name + "-" + std::to_string(getuid()) + TestScope();
    SocketAddress a;
    a.addr.sun_family = AF_UNIX;
    size_t n = std::min(id.size(), sizeof(a.addr.sun_path) - 1);
    std::memcpy(a.addr.sun_path + 1, id.data(), n);
    a.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
    return a;
}

const sockaddr* AsSockaddr(const SocketAddress& a) { return reinterpret_cast<const sockaddr*>(&a.addr); }

void AskHolderToFront(const SocketAddress& a) {
    // Non-blocking, so a holder whose backlog is full cannot stall this start.
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (connect(fd, AsSockaddr(a), a.length) == 0)
        (void)send(fd, kFrontRequest, sizeof(kFrontRequest), MSG_NOSIGNAL);
    close(fd);
}

bool PeerIsSameUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof(cred);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred)) return false;
    return cred.uid == getuid();
}

// Reads exactly one request from the non-blocking fd, waiting at most
// kRequestTimeoutMs in all.
bool ReadRequest(int fd) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kRequestTimeoutMs);
    char buffer[sizeof(kFrontRequest)];
    size_t have = 0;
    while (have < sizeof(buffer)) {
        ssize_t n = recv(fd, buffer + have, sizeof(buffer) - have, 0);
        if (n > 0) {
            have += static_cast<size_t>(n);
            continue;
        }
        if (n == 0) return false;  // the peer closed before the request was whole
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        int r = poll(&p, 1, static_cast<int>(left));
        if (r == 0) return false;
        if (r < 0 && errno != EINTR) return false;
    }
    return std::memcmp(buffer, kFrontRequest, sizeof(buffer)) == 0;
}

}  // namespace

InstanceLock::~InstanceLock() { Release(); }

void InstanceLock::SetTestScope(const std::string& scope) { TestScope() = scope.empty() ? "" : "-" + scope; }

InstanceLock::Result InstanceLock::Claim(const std::string& name) {
    Release();
    SocketAddress a = AddressFor(name);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Result::First;
    if (bind(fd, AsSockaddr(a), a.length) == 0) {
        if (listen(fd, 8) == 0)
            fd_ = fd;
        else
            close(fd);
        return Result::First;
    }
    int error = errno;
    close(fd);
    if (error != EADDRINUSE) return Result::First;
    AskHolderToFront(a);
    return Result::AlreadyRunning;
}

void InstanceLock::Service(const std::function<void()>& onFront) {
    for (int i = 0; fd_ >= 0 && i < kPeersPerService; ++i) {
        int peer = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // EAGAIN: nobody is waiting
        }
        bool valid = PeerIsSameUser(peer) && ReadRequest(peer);
        close(peer);
        if (valid && onFront) onFront();
    }
}

void InstanceLock::Release() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

}  // namespace plat
