// The program's file calls as free functions over the installed Disk (os/disk.h): each checked
// one throws Failure(code, location), errno becoming the operator's failure code, and the
// composite steps (a whole file read, a file replaced whole) are built here from the Disk's.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "os/disk.h"

namespace qs {

// Thin wrappers; each throws Failure(code, location) on error.
//
// Every name OpenFile opens is a name of the data folder, which anybody who can write
// there can change: a symbolic link under it is refused (the error of that file: write
// protected, code 70), so nothing is read or written through a link and nothing is created where
// a dangling one points; anything but a plain file (a FIFO, a device, a folder) is refused as
// well, without waiting on it. A file created gets the mode the umask gives for 0666, as
// the folder's other programs' files do.
int OpenFile(const std::filesystem::path& path, const OpenMode& mode, int location);
// The same with open(2)'s flags (O_RDONLY, O_RDWR, O_CREAT, O_TRUNC, O_EXCL; O_NOFOLLOW is
// always meant), for the code that still speaks them.
int OpenFile(const std::filesystem::path& path, int flags, int location);
// Creates a scratch file anew (O_CREAT and O_EXCL are added to `flags`): what is left under
// the name (a stale copy, a link) is removed first, and the name must then be free, so no
// scratch file is ever written through what somebody put there.
int OpenFreshFile(const std::filesystem::path& path, Access access, int location);
int OpenFreshFile(const std::filesystem::path& path, int flags, int location);
// Gives the file `to` the owner, group and permissions of `from` (a file it replaces), as
// far as this process may: a shop whose operators share a group keeps its files shared.
void KeepOwnerAndMode(int from, int to);
void CloseFile(int fd);
// Closes a file whose name has gone (renamed over) on a thread of its own: the last close of
// a large file frees its blocks and its cached pages, which costs about as much as writing it
// anew, and nothing waits on it. A failure to close such a file loses nothing.
void CloseReplacedFile(int fd);
// Runs `work` on a thread of its own that takes no signal: a signal for the process must reach
// the main thread, which holds some back while a change is written. False when no thread can
// be started (the work is not done).
bool StartQuietThread(std::function<void()> work);
// Opens a file to read from outside the data folder (a file named on the command line):
// links are followed, as the person who named it meant, but anything other than a plain file
// (a FIFO, a device, a folder) is refused without waiting on it, as a folder is (57).
int OpenInputFile(const std::filesystem::path& path, int location);
// Reads up to n bytes from where the file stands (a pipe as well); 0 at its end.
std::size_t ReadNext(int fd, void* buf, std::size_t n, int location);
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
// Whether the name is taken in the folder (a link counts, dangling or not).
bool FileExists(const std::filesystem::path& path);
// What is under the name: a link is itself (kLink) unless `follow_links`, which only a name
// the user gave may ask.
FileStatus NameStatus(const std::filesystem::path& path, bool follow_links = false);
// Removes a scratch file after a failure, quietly: it is not a step that can fail on its own
// (a full disk still lets a file go), and what is left is cleared at the next start.
void DiscardFile(const std::filesystem::path& path);
void SyncFolder(const std::filesystem::path& folder, int location);
// Flushes every file written on the folder's file system, and the folder itself, in one call
// (syncfs(2)): one flush for a change that wrote several files, where a flush of each would
// cost a wait on the disk each. Counted as one flush.
void SyncFileSystem(const std::filesystem::path& folder, int location);

// Reads a whole file of the data folder (FileNotFound when missing).
std::string ReadWholeFile(const std::filesystem::path& path, int location);
// Replaces a file as a whole: written beside it (a fresh scratch file with the old file's
// owner, group and mode), flushed, renamed over it, folder flushed, so a power cut leaves
// the old file or the new one. A link under the name is replaced, never followed. A caller that
// flushes the folder itself afterwards (a change replacing several) can leave that out.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes, int location,
                 bool flush_folder = true);
// The same without any flush: for a change whose journal is on the disk already and which
// flushes everything once afterwards (SyncFileSystem). A power cut before that flush can
// leave the new name on a file whose bytes never reached the disk; the journal then writes
// it again.
void ReplaceFileUnflushed(const std::filesystem::path& path, std::string_view bytes, int location);

// A file that is no part of the data folder's state, read or written whole through the
// Disk's quiet calls (links followed, as a name the user gave): false when it cannot be.
bool ReadFileQuietly(const std::filesystem::path& path, std::string& bytes);
bool WriteFileQuietly(const std::filesystem::path& path, std::string_view bytes);

// What a name of the folder is, looked at without following a link and without opening it.
struct FileLook {
  bool exists = false;
  bool link = false;   // a symbolic link, dangling or not
  bool plain = false;  // a plain file (never true of a link)
  std::int64_t length = 0;
};
FileLook LookAt(const std::filesystem::path& path);
// Whether the path leads to a folder (the data folder named on the command line may be a link).
bool IsFolder(const std::filesystem::path& path);
// The names in a folder, in no order; none when it cannot be read.
std::vector<std::string> FolderNames(const std::filesystem::path& folder);
// Whether the stream goes to a terminal.
bool IsTerminal(std::FILE* stream);
// Makes the folder the process's working folder (the screen program works in its data
// folder as when started there); false when it cannot.
bool EnterFolder(const std::filesystem::path& folder);

// A scratch folder of the program's own outside the data folder (for a library that writes a
// file where it is told): `pattern` ends in XXXXXX, which is made unique. Empty, with the
// system's words in `why`, when it cannot be made.
std::filesystem::path MakeScratchFolder(const std::string& pattern, std::string& why);
// Removes a scratch folder and all in it, quietly: what is left is only scratch.
void RemoveScratchFolder(const std::filesystem::path& folder);
// Copies a scratch file to the stream, a piece at a time, and flushes the stream.
enum class CopyResult { kCopied, kCannotRead, kCannotWrite };
CopyResult CopyFileTo(const std::filesystem::path& path, std::FILE* out);

}  // namespace qs
