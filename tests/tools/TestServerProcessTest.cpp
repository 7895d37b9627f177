// The testserver executable: command line, the listening line, signals and the state file.

#include "RawClient.h"
#include "engine/Json.h"
#include "testserver/TestServer.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

using namespace servertest;
using engine::Json;

namespace {

// Null when the variable is not set. SetUp checks that before a test body runs, so the constructor
// below can use the path unchecked.
const char* executable() { return std::getenv("QUENDAL_TESTSERVER"); }

// One run of the executable with its standard output read line by line.
class Process {
public:
    // Forks and turns the child into the server, with its standard output going into a pipe that
    // this object reads. Standard error is left alone, so the server's complaints appear among the
    // test's own output.
    explicit Process(const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // The child's standard output becomes the write end of the pipe. After that both
            // original descriptors are surplus and are closed before the server takes over.
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv{const_cast<char*>(executable())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            // execv finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stream buffers
            // copied from the test process, which must not run twice; 127 cannot be mistaken for
            // the 0, 1 and 2 the tests expect.
            _exit(127);
        }
        // The parent has to give up its copy of the write end. While it stayed open, read would
        // never report end of file, and readLine on a server that has already exited would wait
        // out its whole time.
        close(out[1]);
        fd_ = out[0];
    }
    ~Process() {
        // A test that returns early on a failed ASSERT still leaves no server running. Once
        // status_ is set the child has been reaped and its process id may belong to someone else,
        // so no signal is sent then.
        if (pid_ > 0 && status_ < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }

    // The next line of output, or "" when none comes within the time.
    std::string readLine(std::chrono::milliseconds within = std::chrono::seconds(20)) {
        // One deadline for the whole line: output that arrives in pieces does not start the time
        // again.
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (buffer_.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return {};
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
            char chunk[256];
            const ssize_t n = read(fd_, chunk, sizeof chunk);
            // Zero is end of file, so a server that exits without a full line gives "" at once. An
            // unfinished line stays in buffer_ and is not returned.
            if (n <= 0) return {};
            buffer_.append(chunk, static_cast<size_t>(n));
        }
        const size_t nl = buffer_.find('\n');
        std::string line = buffer_.substr(0, nl);
        // A read may bring several lines; what follows the newline is kept for the next call.
        buffer_.erase(0, nl + 1);
        return line;
    }

    // The exit code after a signal (or of its own accord), -1 if it does not end in time.
    int stop(int signal = SIGTERM) {
        // With signal 0 nothing is sent and this is the same as wait().
        if (signal) kill(pid_, signal);
        return wait();
    }
    // Polls up to 2000 times with 10 ms pauses, about 20 seconds, so a server that hangs fails the
    // test instead of blocking it. The result is kept in status_, because a child can be reaped
    // once; later calls return the same value.
    int wait() {
        for (int i = 0; i < 2000 && status_ < 0; ++i) {
            int st = 0;
            // A death by signal is reported as 128 plus its number, as shells do: SIGKILL, 9,
            // gives 137.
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

// The test's name and the process id keep tests that run side by side out of each other's folders.
// Leftovers under the same name are cleared first.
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
    // A skip in SetUp also keeps the test body from running.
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
    // Read after the exit code has been collected, so the server can no longer be writing the
    // file.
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
    // Port 0 lets the system choose a free port, so the real one has to come from the line.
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
    // The folder gets the default world and nothing else, so no key can come from it.
    std::filesystem::copy_file(std::filesystem::path(testserver::TestServer::defaultFixturesDir()) / "default.json",
                               dir / "default.json");
    Process p({"--key", "otherkeyabc", "--fixtures", dir.string()});
    const int port = portOf(p.readLine());
    ASSERT_GT(port, 0);
    RawClient client(port);
    EXPECT_EQ(client.getSigned("user", common("online"), "otherkeyabc").ret(), 0);
    // The usual key is refused, so the one from the command line replaces it and is not merely
    // accepted beside it.
    EXPECT_EQ(client.getSigned("user", common("online"), "quendaltest").msg(), "error_sig");
    EXPECT_EQ(p.stop(), 0);

    // Without --key the fixtures folder must name one.
    Process noKey({"--fixtures", dir.string()});
    // No listening line may appear; end of file normally ends this long before the five seconds.
    EXPECT_EQ(noKey.readLine(std::chrono::seconds(5)), "");
    EXPECT_EQ(noKey.wait(), 1);
    std::filesystem::remove_all(dir);
}

TEST_F(TestServerProcess, RefusesBadArgumentsAndATakenPort) {
    // A command line that cannot be understood exits with 2, a server that cannot start with 1.
    // 70000 is a number but above 65535, the highest port.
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

TEST_F(TestServerProcess, AKilledServerLeavesAWholeWorldWithEveryAnsweredChange) {
    const auto dir = tempDir();
    const std::string state = (dir / "state.json").string();
    // Never cleared between runs, so each run also checks that the names of earlier runs survived
    // the restarts.
    std::vector<std::string> answered;  // names whose registration was answered, over every run
    std::mutex answeredMutex;
    const auto readState = [&]() -> std::optional<Json> {
        std::ifstream in(state);
        std::stringstream text;
        text << in.rdbuf();
        return engine::parseJson(text.str());
    };
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Process p({"--state", state});
        const int port = portOf(p.readLine());
        ASSERT_GT(port, 0);
        // A burst from four clients at once; the kill comes after a different number of answers
        // each run, while the others' requests are on their way.
        std::atomic<bool> killed{false};
        std::atomic<int> answers{0};
        std::vector<std::thread> clients;
        for (int t = 0; t < 4; ++t) {
            clients.emplace_back([&, t] {
                RawClient client(port, std::chrono::seconds(20));
                for (int i = 0; i < 500 && !killed; ++i) {
                    // Run, thread and counter make each name unique, as in "k2_0_17", so no
                    // registration fails as a duplicate.
                    const std::string name = "k" + std::to_string(run) + "_" + std::to_string(t) + "_" + std::to_string(i);
                    const Answer a = client.postSigned(
                        "platform", with(common("register"), {{"name", name}, {"pwd", "p"}, {"email", "k@e.cc"}}),
                        "quendaltest");
                    // After the kill a request gets no good answer and the thread ends. Its name
                    // is not recorded, since an unanswered change may or may not have reached the
                    // file.
                    if (a.ret() != 0) break;
                    std::lock_guard lock(answeredMutex);
                    answered.push_back(name);
                    ++answers;
                }
            });
        }
        // From 3 answers in run 0 to 52 in run 7, well below the 2000 requests the four clients
        // can send, so they are still busy when the kill comes.
        const int killAfter = 3 + run * 7;
        for (int i = 0; i < 20000 && answers < killAfter; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // EXPECT and not ASSERT until the threads are joined: returning early would destroy
        // running std::thread objects, which terminates the test program.
        EXPECT_GE(answers.load(), killAfter);
        EXPECT_EQ(p.stop(SIGKILL), 128 + SIGKILL);
        killed = true;
        for (std::thread& c : clients) c.join();

        const auto saved = readState();
        ASSERT_TRUE(saved) << "the state file is not whole";
        std::set<std::string> names;
        for (const Json& account : engine::jlist(*saved, "accounts")) names.insert(engine::jstr(account, "name"));
        std::lock_guard lock(answeredMutex);
        // Checked one way only: the file may hold names whose answer never arrived.
        for (const std::string& name : answered) EXPECT_TRUE(names.count(name)) << name << " was answered and lost";
    }

    // The temporary files of writes the kills cut short are gone once it starts again.
    Process again({"--state", state});
    // The folder is listed after the listening line, by which time the cleaning must be done.
    ASSERT_GT(portOf(again.readLine()), 0);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"state.json"});
    EXPECT_EQ(again.stop(), 0);
    std::filesystem::remove_all(dir);
}
