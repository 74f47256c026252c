// Runs a program for a test: its exit code and what it printed, with a time limit so
// that a program waiting on a person can never hang the test.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

struct ProcessResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;   // -1 when it did not exit normally
    std::string out;
    std::string err;
};

struct ProcessRequest {
    std::vector<std::string> argv;
    std::string workingDirectory;                            // empty: the test's own
    std::vector<std::pair<std::string, std::string>> env;    // set (empty value: unset)
    double timeoutSeconds = 60;
};

// A running program; poll it while doing something else (driving it with xdotool),
// then finish() collects the result. Killed on timeout: the request's, counted from the
// start, or the one given to finish(seconds), counted from that call.
class ChildProcess {
public:
    explicit ChildProcess(const ProcessRequest& request) : timeout_(request.timeoutSeconds) {
        int outPipe[2], errPipe[2];
        if (pipe(outPipe) != 0) return;
        if (pipe(errPipe) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(outPipe[1], 1);
            dup2(errPipe[1], 2);
            close(outPipe[0]);
            close(errPipe[0]);
            setpgid(0, 0);
            if (!request.workingDirectory.empty() && chdir(request.workingDirectory.c_str()) != 0)
                _exit(126);
            for (const auto& [name, value] : request.env) {
                if (value.empty())
                    unsetenv(name.c_str());
                else
                    setenv(name.c_str(), value.c_str(), 1);
            }
            std::vector<char*> args;
            for (const std::string& arg : request.argv) args.push_back(const_cast<char*>(arg.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(outPipe[1]);
        close(errPipe[1]);
        out_ = outPipe[0];
        err_ = errPipe[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
        fcntl(err_, F_SETFL, O_NONBLOCK);
        start_ = std::chrono::steady_clock::now();
        result_.started = pid_ > 0;
    }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    ~ChildProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        if (err_ >= 0) close(err_);
    }

    // Reads what is waiting; true while the program runs.
    bool running() {
        drain(100);
        if (reaped_ || pid_ <= 0) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            reap(status);
            return false;
        }
        return true;
    }

    const std::string& errSoFar() const { return result_.err; }
    bool started() const { return result_.started; }
    int pid() const { return pid_; }

    ProcessResult finish() {
        return finishBy(start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(timeout_)));
    }

    // Waits at most `seconds` from now for the program to end.
    ProcessResult finish(double seconds) {
        return finishBy(std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds)));
    }

private:
    ProcessResult finishBy(std::chrono::steady_clock::time_point deadline) {
        while (running()) {
            if (std::chrono::steady_clock::now() > deadline) {
                result_.timedOut = true;
                kill(-pid_, SIGKILL);
                int status = 0;
                waitpid(pid_, &status, 0);
                reaped_ = true;
                break;
            }
        }
        drain(0);
        return result_;
    }

    void reap(int status) {
        reaped_ = true;
        if (WIFEXITED(status)) result_.exitCode = WEXITSTATUS(status);
    }

    void drain(int waitMs) {
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        if (out_ < 0 || poll(fds, 2, waitMs) <= 0) return;
        char buffer[4096];
        for (;;) {
            ssize_t n = read(out_, buffer, sizeof buffer);
            if (n <= 0) break;
            result_.out.append(buffer, static_cast<std::size_t>(n));
        }
        for (;;) {
            ssize_t n = read(err_, buffer, sizeof buffer);
            if (n <= 0) break;
            result_.err.append(buffer, static_cast<std::size_t>(n));
        }
    }

    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    bool reaped_ = false;
    double timeout_;
    std::chrono::steady_clock::time_point start_;
    ProcessResult result_;
};

inline ProcessResult runProcess(const ProcessRequest& request) {
    ChildProcess child(request);
    return child.finish();
}
