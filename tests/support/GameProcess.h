#pragma once

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace mh::test {

struct GameOutcome {
    bool exited = false;    // false: killed by a signal (a crash), or stopped for taking too long
    bool timedOut = false;  // still running when its time was up: a hang
    int code = -1;
    std::string out;
    std::string err;
    long errLines() const { return std::count(err.begin(), err.end(), '\n'); }
};

// The real binary started with `args`, its output kept in `folder`; `env` entries ("NAME=value")
// come before the test's own environment, so they win.
class GameProcess {
public:
    GameProcess(const std::filesystem::path& folder, std::vector<std::string> args, std::vector<std::string> env = {})
        : out_(folder / "stdout.txt"),
          err_(folder / "stderr.txt")
    {
        args.insert(args.begin(), MURKHOLLOW_BINARY);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        for (char** e = environ; *e; ++e) envp.push_back(*e);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (pid_ < 0) ADD_FAILURE() << "cannot start " << MURKHOLLOW_BINARY;
    }
    ~GameProcess()
    {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    std::string errSoFar() const { return TempDir::read(err_); }

    // Waits until stderr holds `text`, or the program ends, or `seconds` pass.
    bool waitForErr(const std::string& text, int seconds = 20)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (errSoFar().find(text) != std::string::npos) return true;
            if (finishedNow()) return errSoFar().find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Whether it has ended by now, without waiting.
    bool finishedNow()
    {
        if (reaped_ || pid_ < 0) return true;
        if (::waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
        return reaped_;
    }

    // Waits for it to end; after `seconds` it is killed and counted as a hang.
    GameOutcome finish(int seconds = 60)
    {
        GameOutcome outcome;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!finishedNow() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!finishedNow()) {
            outcome.timedOut = true;
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
            reaped_ = true;
        }
        outcome.exited = !outcome.timedOut && pid_ > 0 && WIFEXITED(status_);
        outcome.code = outcome.exited ? WEXITSTATUS(status_) : -1;
        outcome.out = TempDir::read(out_);
        outcome.err = TempDir::read(err_);
        return outcome;
    }

    void kill()
    {
        if (pid_ > 0 && !finishedNow()) ::kill(pid_, SIGKILL);
    }

private:
    std::filesystem::path out_;
    std::filesystem::path err_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
};

// Runs the binary to its end (a hang is stopped after `seconds`) and collects what it printed.
inline GameOutcome runGameIn(const std::filesystem::path& folder, std::vector<std::string> args,
                             std::vector<std::string> env = {}, int seconds = 60)
{
    GameProcess game(folder, std::move(args), std::move(env));
    return game.finish(seconds);
}

}  // namespace mh::test
