// The `|command` printer's process plumbing: a shell started on the command with a pipe to
// its standard input, and its end awaited. A pipe between two processes is no file of any
// disk, so these calls stay out of the Disk seam.
#pragma once

#include <sys/types.h>

#include <string>

namespace qs {

// Starts `/bin/sh -c command` with its standard input on a new pipe and its own output sent
// nowhere; `fd` is then the pipe's end to write and `pid` the shell. False when no pipe or
// process could be made (nothing is left open then).
bool StartPrinterCommand(const std::string& command, int& fd, pid_t& pid);
// Closes the pipe's end `fd` (the command then sees the end of its input) and waits for the
// shell: its wait status, or -1 when it cannot be had.
int EndPrinterCommand(int fd, pid_t pid);

}  // namespace qs
