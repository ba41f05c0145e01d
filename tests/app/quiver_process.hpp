#pragma once
// Runs the real quiver executable of this build tree (it sits next to the test executables) as a
// child process, its output to a file; and an X server of our own for the windowed runs.
#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/data_root.hpp"
#include "support/programs.hpp"

namespace quiver_test {

inline std::filesystem::path BuildDir() { return engine::ExecutableDir(); }
inline std::filesystem::path QuiverBinary() { return BuildDir() / "quiver"; }

class Process {
 public:
  // Starts `exe` with `args`; standard output and error both go to `output`. `display` (":N") is
  // given to the child as DISPLAY when set.
  Process(const std::filesystem::path& exe, const std::vector<std::string>& args, std::filesystem::path output,
          const std::string& display = "")
      : output_(std::move(output)) {
    // Everything the child needs is made before the fork: it only opens, duplicates and executes.
    std::vector<std::string> argv{exe.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env;
    // The child is the game as a player runs it: not told it runs under the tests (QUIVER_TEST
    // quiets its log and changes its services).
    for (char** e = environ; *e; ++e) {
      const std::string_view v(*e);
      if (v.substr(0, 11) == "QUIVER_TEST") continue;
      if (!display.empty() && v.substr(0, 8) == "DISPLAY=") continue;
      env.emplace_back(v);
    }
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    env.push_back("QUIVER_OFFLINE=1");  // nothing of the game reaches outside the machine
    std::vector<char*> cargv, cenv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    const std::string out = output_.string();
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
      }
      ::execve(cargv[0], cargv.data(), cenv.data());
      ::_exit(127);
    }
  }
  ~Process() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  void Signal(int sig) const { ::kill(pid_, sig); }

  // The exit code (128 + n after signal n), or nothing when it did not end within `seconds`.
  std::optional<int> Wait(double seconds) {
    if (status_) return status_;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      int st = 0;
      if (::waitpid(pid_, &st, WNOHANG) == pid_) {
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return status_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  std::string Output() const {
    std::ifstream in(output_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Waits until the output holds `text` (or the process ended, or time ran out).
  bool WaitForOutput(const std::string& text, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (Output().find(text) != std::string::npos) return true;
      int st = 0;
      if (!status_ && ::waitpid(pid_, &st, WNOHANG) == pid_) status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      if (status_) return Output().find(text) != std::string::npos;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  pid_t pid_ = -1;
  std::filesystem::path output_;
  std::optional<int> status_;
};

// An Xvfb server on a free display, for the windowed runs; display() is "" when there is no Xvfb.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    const std::string xvfb = test_programs::FindProgram("Xvfb");
    if (xvfb.empty()) return;
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
      ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    char buf[16] = {};
    std::string number;
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) {
      number.append(buf, static_cast<size_t>(n));
      if (number.find('\n') != std::string::npos) break;
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (!number.empty()) display_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A PNG file as 0xAARRGGBB pixels, row by row from the top.
inline bool ReadPng(const std::filesystem::path& file, std::vector<uint32_t>* px, int* w, int* h) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
  const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    cairo_surface_flush(s);
    *w = cairo_image_surface_get_width(s);
    *h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    px->resize(static_cast<size_t>(*w) * static_cast<size_t>(*h));
    for (int y = 0; y < *h; ++y)
      std::memcpy(px->data() + static_cast<size_t>(y) * static_cast<size_t>(*w), data + static_cast<size_t>(y) * stride,
                  static_cast<size_t>(*w) * 4);
  }
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace quiver_test
