#include "platform/system/instance_lock.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>

namespace {

using plat::InstanceLock;

// A name of its own for every test, so parallel test processes never meet.
std::string UniqueName() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    return std::string("tintorel-lock-test-") + info->name() + "-" + std::to_string(getpid());
}

// The address the lock uses for name: abstract namespace, name + "-" + uid.
sockaddr_un AbstractAddress(const std::string& name, socklen_t& length) {
    std::string id = name + "-" + std::to_string(getuid());
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path + 1, id.data(), id.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + id.size());
    return a;
}

int ConnectTo(const std::string& name) {
    socklen_t length = 0;
    sockaddr_un a = AbstractAddress(name, length);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Runs body in a child process and returns its exit code (-1 if it did not exit normally).
template <typename Body>
int InChild(Body body) {
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

int ClaimInChild(const std::string& name) {
    return InChild([&] { return InstanceLock().Claim(name) == InstanceLock::Result::First ? 10 : 20; });
}
constexpr int kChildWasFirst = 10;
constexpr int kChildFoundRunning = 20;

int ServiceCount(InstanceLock& lock) {
    int n = 0;
    lock.Service([&] { ++n; });
    return n;
}

// The bytes a later copy sends, captured by standing in for the holder.
std::string CaptureRequest() {
    std::string name = UniqueName() + "-capture";
    socklen_t length = 0;
    sockaddr_un a = AbstractAddress(name, length);
    int holder = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&a), length), 0);
    EXPECT_EQ(listen(holder, 1), 0);
    InstanceLock later;
    EXPECT_EQ(later.Claim(name), InstanceLock::Result::AlreadyRunning);
    EXPECT_FALSE(later.Held());
    std::string request;
    int peer = accept(holder, nullptr, nullptr);
    char buffer[64];
    ssize_t n;
    while (peer >= 0 && (n = read(peer, buffer, sizeof(buffer))) > 0) request.append(buffer, static_cast<size_t>(n));
    if (peer >= 0) close(peer);
    close(holder);
    return request;
}

TEST(InstanceLockTest, SecondProcessFindsTheFirstAndAsksItToFrontOnce) {
    std::string name = UniqueName();
    InstanceLock first;
    ASSERT_EQ(first.Claim(name), InstanceLock::Result::First);
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(ServiceCount(first), 0);

    EXPECT_EQ(ClaimInChild(name), kChildFoundRunning);
    EXPECT_EQ(ServiceCount(first), 1);
    EXPECT_EQ(ServiceCount(first), 0);

    EXPECT_EQ(ClaimInChild(name), kChildFoundRunning);
    EXPECT_EQ(ClaimInChild(name), kChildFoundRunning);
    EXPECT_EQ(ServiceCount(first), 2);
}

TEST(InstanceLockTest, NameIsFreeOnceTheHolderLetsGo) {
    std::string name = UniqueName();
    {
        InstanceLock first;
        ASSERT_EQ(first.Claim(name), InstanceLock::Result::First);
        first.Release();
        EXPECT_FALSE(first.Held());
        EXPECT_EQ(ClaimInChild(name), kChildWasFirst);
        ASSERT_EQ(first.Claim(name), InstanceLock::Result::First);
    }
    // The destructor let go as well.
    EXPECT_EQ(ClaimInChild(name), kChildWasFirst);

    // A holder that ends without releasing loses the name with its process.
    int child = InChild([&] {
        static InstanceLock held;
        return held.Claim(name) == InstanceLock::Result::First ? 0 : 1;
    });
    EXPECT_EQ(child, 0);
    InstanceLock after;
    EXPECT_EQ(after.Claim(name), InstanceLock::Result::First);
}

TEST(InstanceLockTest, OnlyTheExactRequestBringsToFront) {
    const std::string request = CaptureRequest();
    ASSERT_EQ(request.size(), 16u);

    std::string name = UniqueName();
    InstanceLock first;
    ASSERT_EQ(first.Claim(name), InstanceLock::Result::First);

    struct Case {
        const char* what;
        std::string bytes;
        int expected;
    } cases[] = {
        {"the captured request", request, 1},
        {"garbage of the right size", std::string(16, 'x'), 0},
        {"the request one byte short", request.substr(0, 15), 0},
        {"the request with its last byte changed", request.substr(0, 15) + "?", 0},
        {"nothing at all", "", 0},
    };
    for (const Case& c : cases) {
        int fd = ConnectTo(name);
        ASSERT_GE(fd, 0) << c.what;
        ASSERT_EQ(write(fd, c.bytes.data(), c.bytes.size()), static_cast<ssize_t>(c.bytes.size())) << c.what;
        close(fd);
        EXPECT_EQ(ServiceCount(first), c.expected) << c.what;
    }
}

TEST(InstanceLockTest, StalledPeerDoesNotHoldUpService) {
    std::string name = UniqueName();
    InstanceLock first;
    ASSERT_EQ(first.Claim(name), InstanceLock::Result::First);

    int stalled = ConnectTo(name);
    ASSERT_GE(stalled, 0);
    // Half a request, then nothing: the holder must give up on it.
    ASSERT_EQ(write(stalled, "TINT", 4), 4);
    // A well-formed request queued behind it is still served in the same call.
    EXPECT_EQ(ClaimInChild(name), kChildFoundRunning);

    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ServiceCount(first), 1);
    auto elapsed = std::chrono::steady_clock::now() - start;
    // Far above the holder's short read timeout, far below "hangs until the peer goes".
    EXPECT_LT(elapsed, std::chrono::seconds(3));
    close(stalled);
}

TEST(InstanceLockTest, PeerOfAnotherUserIsIgnored) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to start a peer under another user id";
    std::string name = UniqueName();
    InstanceLock first;
    ASSERT_EQ(first.Claim(name), InstanceLock::Result::First);
    const std::string request = CaptureRequest();

    // The other user's own lock would look under its own uid; connect to ours directly.
    int child = InChild([&] {
        socklen_t length = 0;
        sockaddr_un a = AbstractAddress(name, length);
        if (setuid(65534) != 0) return 1;
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&a), length) != 0) return 2;
        if (write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) return 3;
        close(fd);
        return 0;
    });
    ASSERT_EQ(child, 0);
    EXPECT_EQ(ServiceCount(first), 0);
}

}  // namespace
