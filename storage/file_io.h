// Every operating-system file call of the program goes through here, so that a test can
// fail the Nth operation of a flow, and so that errno becomes the operator's failure code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace qs {

enum class FileOp { kOpen, kRead, kWrite, kFlush, kRename, kDelete };

// Thin wrappers; each throws Failure(code, location) on error.
int OpenFile(const std::filesystem::path& path, int flags, int location);
void CloseFile(int fd);
// Closes a file whose name has gone (renamed over) on a thread of its own: the last close of
// a large file frees its blocks and its cached pages, which costs about as much as writing it
// anew, and nothing waits on it. A failure to close such a file loses nothing.
void CloseReplacedFile(int fd);
// Runs `work` on a thread of its own that takes no signal: a signal for the process must reach
// the main thread, which holds some back while a change is written. False when no thread can
// be started (the work is not done).
bool StartQuietThread(std::function<void()> work);
// Reads up to n bytes at offset; returns the number read (short at end of file).
std::size_t ReadAt(int fd, void* buf, std::size_t n, std::int64_t offset, int location);
void WriteAt(int fd, const void* buf, std::size_t n, std::int64_t offset, int location);
void ExtendTo(int fd, std::int64_t length, int location);
// Gives back room reserved by ExtendTo and never used; a failure leaves the zero blocks, which
// mean nothing, so it is not reported.
void ShrinkTo(int fd, std::int64_t length);
void SyncFile(int fd, int location);
std::int64_t FileLength(int fd, int location);
void RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, int location);
// Removes a file; a file that is not there is not an error.
void DeleteFile(const std::filesystem::path& path, int location);
bool FileExists(const std::filesystem::path& path);
// Removes a scratch file after a failure, quietly: it is not a step that can fail on its own
// (a full disk still lets a file go), and what is left is cleared at the next start.
void DiscardFile(const std::filesystem::path& path);
void SyncFolder(const std::filesystem::path& folder, int location);

// Reads a whole file (FileNotFound when missing).
std::string ReadWholeFile(const std::filesystem::path& path, int location);
// Replaces a file as a whole: written beside it, flushed, renamed over it, folder flushed,
// so a power cut leaves the old file or the new one. A caller that flushes the folder itself
// afterwards (a change replacing several) can leave that out.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes, int location,
                 bool flush_folder = true);

}  // namespace qs
