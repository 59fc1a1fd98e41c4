// Runs the real binary in a pseudo-terminal of 80x25: keys written to it, its output
// drained and kept, and a SIGKILL or a signal at any moment. For the kill and signal tests.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace qs::test {

class PtyProcess {
 public:
  // Starts `binary` in `dir` with the extra environment settings ("NAME=value").
  PtyProcess(const std::string& binary, const std::filesystem::path& dir,
             const std::vector<std::string>& env = {});
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  void Send(const std::string& keys);
  // Reads what the program wrote for up to `ms` milliseconds (returns early once `until`
  // appears in the output, when given).
  bool Drain(int ms, const std::string& until = {});
  void Signal(int sig);
  // Waits for the process to end; returns its wait status, or -1 after the timeout.
  int Wait(int ms);
  bool Running();
  const std::string& output() const { return output_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string output_;
  int status_ = -1;
};

}  // namespace qs::test
