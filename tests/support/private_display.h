// An Xvfb server of a test's own, on a free display number, so that parallel tests never
// take the keyboard focus from the windows this test drives; and xdotool on it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/run_process.h"

class PrivateDisplay {
public:
    // `screen` is the size and depth of its one screen, as Xvfb takes it: WxHxD;
    // `serverOptions` go to Xvfb as well (such as {"-extension", "GLX"} for a display
    // without OpenGL).
    explicit PrivateDisplay(const std::string& screen = "1280x1024x24",
                            const std::vector<std::string>& serverOptions = {}) {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                         screen, "-nolisten", "tcp"};
        args.insert(args.end(), serverOptions.begin(), serverOptions.end());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            execvp("Xvfb", argv.data());
            _exit(127);
        }
        close(fds[1]);
        pollfd ready{fds[0], POLLIN, 0};
        std::string number;
        char c;
        while (poll(&ready, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~PrivateDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool ok() const { return !name_.empty(); }
    const std::string& name() const { return name_; }

    // What a program started on this display gets: X11 GTK without an accessibility
    // bus, scripted message boxes, no audio device, no data folder named from outside.
    std::vector<std::pair<std::string, std::string>> environment() const {
        return {{"DISPLAY", name_},           {"WAYLAND_DISPLAY", ""},
                {"GDK_BACKEND", "x11"},       {"NO_AT_BRIDGE", "1"},
                {"VANTLE_MESSAGEBOX", "yes"}, {"SDL_AUDIODRIVER", "dummy"},
                {"LIBGL_ALWAYS_SOFTWARE", "1"}, {"VANTLE_DATA", ""}};
    }

    // Runs xdotool on this display; its output without the trailing newline.
    std::string xdotool(std::vector<std::string> args) const {
        ProcessRequest request;
        args.insert(args.begin(), "/usr/bin/xdotool");
        request.argv = std::move(args);
        request.env = environment();
        request.timeoutSeconds = 10;
        std::string out = runProcess(request).out;
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
        return out;
    }

    // The first visible window of process `pid` or whose name matches `pattern` (either
    // will do: SDL's windows carry no process id), other than `notThis` (a window the
    // caller has seen before); empty when none appears within `seconds`.
    std::string waitForWindow(int pid, const std::string& pattern, double seconds = 60,
                              const std::string& notThis = "") const {
        return waitForSearch({"--pid", std::to_string(pid), "--name", pattern}, seconds, notThis);
    }

    // The same for a window of process `pid` whose name matches `pattern`, both at once
    // (Wine gives its windows the process id).
    std::string waitForProcessWindow(int pid, const std::string& pattern, double seconds = 60,
                                     const std::string& notThis = "") const {
        return waitForSearch({"--all", "--pid", std::to_string(pid), "--name", pattern}, seconds,
                             notThis);
    }

    // Gives `window` the keyboard focus (there is no window manager to do it); false when
    // it has not taken it within ten seconds.
    bool focus(const std::string& window) const {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool focused = false;
        while (!focused && std::chrono::steady_clock::now() < end) {
            xdotool({"windowfocus", window});
            focused = xdotool({"getwindowfocus"}) == window;
            if (!focused) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return focused;
    }

    // Types `keys` (xdotool key names) into the window that has the focus.
    void typeKeys(std::vector<std::string> keys) const {
        keys.insert(keys.begin(), {"key", "--delay", "60"});
        xdotool(std::move(keys));
    }

    // Gives `window` the keyboard focus and types.
    bool typeInto(const std::string& window, std::vector<std::string> keys) const {
        if (!focus(window)) return false;
        typeKeys(std::move(keys));
        return true;
    }

private:
    std::string waitForSearch(const std::vector<std::string>& criteria, double seconds,
                              const std::string& notThis) const {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::vector<std::string> args = {"search", "--onlyvisible"};
        args.insert(args.end(), criteria.begin(), criteria.end());
        while (std::chrono::steady_clock::now() < end) {
            std::string found = xdotool(args);
            std::string window = found.substr(0, found.find('\n'));
            if (!window.empty() && window != notThis) return window;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }

    pid_t pid_ = -1;
    std::string name_;
};
