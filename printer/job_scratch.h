// The one scratch file a print job may have in a folder while it is under way (a pdf:DIR
// job's pages before they are filed). The job removes it when it ends; this removes it when
// the program ends first: at exit, and from the fatal-signal handlers, which may call only
// what a signal handler may.
#pragma once

#include <string>

namespace qs::job_scratch {

// The job's scratch file from now on (an empty path: none). The first call also arranges
// its removal at exit.
void Hold(const std::string& path);
// The job has ended and taken its file with it.
void Release();
// Removes the file now, if there is one; safe in a signal handler.
void RemoveNow();

}  // namespace qs::job_scratch
