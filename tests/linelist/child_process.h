#pragma once

// Code run in a forked child, for what a test cannot show in its own process:
// another user's permissions, a process ended by a signal.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <optional>

namespace nelvo::testing {

// The unprivileged user the permission tests run as.
inline constexpr uid_t kNobody = 65534;

class ChildProcess {
 public:
  // Forks and runs body in the child; its result is the child's exit status (an
  // escaping exception is status 99). body may call ready() to let the parent's
  // waitUntilReady() return.
  explicit ChildProcess(const std::function<int(ChildProcess&)>& body) {
    if (::pipe(pipe_) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(pipe_[0]);
      int status = 99;
      try {
        status = body(*this);
      } catch (...) {
      }
      ::_exit(status);
    }
    ::close(pipe_[1]);
  }
  ~ChildProcess() {
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      wait();
    }
    ::close(pipe_[0]);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // In the child: tells the parent it has got where it should be signalled.
  void ready() {
    const char byte = 1;
    if (::write(pipe_[1], &byte, 1) != 1) ::_exit(98);
  }

  // In the parent: false when the child ended without calling ready().
  bool waitUntilReady() {
    char byte = 0;
    return ::read(pipe_[0], &byte, 1) == 1;
  }

  void signal(int number) { ::kill(pid_, number); }

  // The raw wait status.
  int wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    waited_ = true;
    return status;
  }

  // In the child: drops to user uid (and group uid); false when that is not allowed.
  static bool becomeUser(uid_t uid) { return ::setgid(uid) == 0 && ::setuid(uid) == 0; }

 private:
  int pipe_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool waited_ = false;
};

// Runs body in a child as user uid and returns the child's exit status, or
// nothing when the child could not become that user (not the superuser, or
// setuid refused): the test cannot show what it wanted to and skips.
inline std::optional<int> runAsUser(uid_t uid, const std::function<int()>& body) {
  constexpr int kCannotChangeUser = 77;
  if (::geteuid() != 0) return std::nullopt;
  ChildProcess child(
      [&](ChildProcess&) { return ChildProcess::becomeUser(uid) ? body() : kCannotChangeUser; });
  const int status = child.wait();
  if (!WIFEXITED(status)) return 128 + WTERMSIG(status);
  if (WEXITSTATUS(status) == kCannotChangeUser) return std::nullopt;
  return WEXITSTATUS(status);
}

}  // namespace nelvo::testing
