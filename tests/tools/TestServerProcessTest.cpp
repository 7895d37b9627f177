// The testserver executable: command line, the listening line, signals and the state file.

#include "RawClient.h"
#include "engine/Json.h"
#include "testserver/TestServer.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

using namespace servertest;

namespace {

const char* executable() { return std::getenv("QUENDAL_TESTSERVER"); }

// One run of the executable with its standard output read line by line.
class Process {
public:
    explicit Process(const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv{const_cast<char*>(executable())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        fd_ = out[0];
    }
    ~Process() {
        if (pid_ > 0 && status_ < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }

    // The next line of output, or "" when none comes within the time.
    std::string readLine(std::chrono::milliseconds within = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (buffer_.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return {};
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
            char chunk[256];
            const ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n <= 0) return {};
            buffer_.append(chunk, static_cast<size_t>(n));
        }
        const size_t nl = buffer_.find('\n');
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
    }

    // The exit code after a signal (or of its own accord), -1 if it does not end in time.
    int stop(int signal = SIGTERM) {
        if (signal) kill(pid_, signal);
        return wait();
    }
    int wait() {
        for (int i = 0; i < 2000 && status_ < 0; ++i) {
            int st = 0;
            if (waitpid(pid_, &st, WNOHANG) == pid_) status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            else std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    int status_ = -1;
    std::string buffer_;
};

// The port of exactly "listening on 127.0.0.1:PORT", else 0.
int portOf(const std::string& line) {
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) != 0 || line.size() == prefix.size() || line.size() > prefix.size() + 5) return 0;
    for (size_t i = prefix.size(); i < line.size(); ++i)
        if (line[i] < '0' || line[i] > '9') return 0;
    return std::stoi(line.substr(prefix.size()));
}

std::filesystem::path tempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() /
               ("testserver-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

class TestServerProcess : public ::testing::Test {
protected:
    void SetUp() override {
        if (!executable() || !std::filesystem::exists(executable())) GTEST_SKIP() << "QUENDAL_TESTSERVER not set";
    }
};

TEST_F(TestServerProcess, ServesUntilSigtermAndKeepsItsState) {
    const auto dir = tempDir();
    const std::string state = (dir / "state.json").string();
    {
        Process p({"--state", state});
        const std::string line = p.readLine();
        const int port = portOf(line);
        ASSERT_GT(port, 0) << "first line: " << line;

        RawClient client(port);
        const Answer a = client.postSigned(
            "platform", with(common("register"), {{"name", "kept"}, {"pwd", "p"}, {"email", "k@e.cc"}}),
            "quendaltest");
        EXPECT_EQ(a.ret(), 0) << a.body;
        EXPECT_EQ(p.stop(SIGTERM), 0);
    }
    std::ifstream in(state);
    std::stringstream text;
    text << in.rdbuf();
    const auto saved = engine::parseJson(text.str());
    ASSERT_TRUE(saved) << text.str();
    bool found = false;
    for (const auto& account : engine::jlist(*saved, "accounts")) found |= engine::jstr(account, "name") == "kept";
    EXPECT_TRUE(found);

    // Started again on the same file and stopped by SIGINT, it knows the account.
    Process p({"--state", state, "--port", "0"});
    const int port = portOf(p.readLine());
    ASSERT_GT(port, 0);
    RawClient client(port);
    const Answer a = client.postSigned(
        "platform", with(common("login"), {{"name", "kept"}, {"pwd", "p"}, {"time", "1"}}), "quendaltest");
    EXPECT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(p.stop(SIGINT), 0);
    std::filesystem::remove_all(dir);
}

TEST_F(TestServerProcess, KeyAndFixturesFromTheCommandLine) {
    const auto dir = tempDir();
    std::filesystem::copy_file(std::filesystem::path(testserver::TestServer::defaultFixturesDir()) / "default.json",
                               dir / "default.json");
    Process p({"--key", "otherkeyabc", "--fixtures", dir.string()});
    const int port = portOf(p.readLine());
    ASSERT_GT(port, 0);
    RawClient client(port);
    EXPECT_EQ(client.getSigned("user", common("online"), "otherkeyabc").ret(), 0);
    EXPECT_EQ(client.getSigned("user", common("online"), "quendaltest").msg(), "error_sig");
    EXPECT_EQ(p.stop(), 0);

    // Without --key the fixtures folder must name one.
    Process noKey({"--fixtures", dir.string()});
    EXPECT_EQ(noKey.readLine(std::chrono::seconds(5)), "");
    EXPECT_EQ(noKey.wait(), 1);
    std::filesystem::remove_all(dir);
}

TEST_F(TestServerProcess, RefusesBadArgumentsAndATakenPort) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--port"}, {"--port", "http"}, {"--port", "70000"}, {"--colour", "red"}, {"--key", ""}}) {
        Process p(args);
        EXPECT_EQ(p.wait(), 2) << args[0];
    }
    Process first({});
    const int port = portOf(first.readLine());
    ASSERT_GT(port, 0);
    Process second({"--port", std::to_string(port)});
    EXPECT_EQ(second.wait(), 1);
    EXPECT_EQ(first.stop(), 0);
}
