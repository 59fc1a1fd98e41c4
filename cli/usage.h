// The program's usage, written once: its options, commands, environment variables, files,
// keys and exit statuses as one table, from which --help, the manual page and the README's
// summary are all made. A new option, command, variable or file is one row.
#pragma once

#include <string>
#include <vector>

namespace qs {

enum class UsageSection { kOption, kCommand, kEnvironment, kFile, kKey, kExitStatus, kExample };

struct UsageRow {
  UsageSection section;
  const char* name;  // "--help", "QUILLSTOCK_PRINTER", "INVENT.DAT", "Ctrl-Z", "2", or an
                     // example's command line
  const char* text;  // one or more sentences, plain text
  // A shorter form for --help and the README, when the text is long (null: the text).
  const char* brief = nullptr;
};

const std::vector<UsageRow>& UsageRows();

// What --help prints.
std::string HelpText();

// The manual page, roff for man(7), dated with the release.
std::string ManualPage(const std::string& version, const std::string& release_date);

// The README's summary (Markdown), between its usage markers.
std::string ReadmeSummary();

}  // namespace qs
