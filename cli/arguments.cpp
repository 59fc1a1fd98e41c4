// The command line.
#include "cli/arguments.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/report_pdf.h"
#include "cli/serve_loader.h"
#include "cli/usage.h"
#include "commands/commands.h"
#include "os/file_io.h"
#include "os/folder_lock.h"
#include "os/module_loader.h"

namespace qs {

namespace {

// Turns the argument vector into one plain record, checks it, and then prints an answer, runs a
// command or hands back the data folder for the screen program. HandleArguments has Parse feed the
// arguments to TakeArgument one after another, then lets OperandError judge which options and
// operands go together. The first error in the command line ends the work with one line and status
// 2, before a folder is looked at. The serve command resolves a list of folders and takes no lock;
// check, export, import and history go through DataFolder and then RunCommand, which takes the
// folder's lock.
enum class Command { kNone, kHelp, kVersion, kCheck, kExport, kImport, kHistory, kServe };

// The arguments taken apart; `error` is the one line of a wrong command line.
struct CommandLine {
  // kNone means that no command word has been read so far; if it is still there at the end, the
  // screen program is to run.
  Command command = Command::kNone;
  // Kept apart from the text because -d may be given an empty value: DataFolder then looks up that
  // empty name instead of turning to QUILLSTOCK_DATA.
  bool data_given = false;
  // The last -d given, which is the one check, export, import, history and the screen program use.
  std::string data;
  std::vector<std::string> all_data;  // every -d given: serve shows several folders
  std::vector<std::string> operands;  // after the command's name
  std::string format;
  bool format_given = false;
  bool all = false;
  bool dry_run = false;
  std::string since, until, as_of;  // empty when not given
  // An option with an empty value, such as "--since=", still counts as given, so OperandError can
  // refuse it outside history.
  bool since_given = false, until_given = false, as_of_given = false;
  std::string listen;
  std::string token_file;
  bool serve_option = false;  // --listen or --token-file given
  // Doubles as the stop signal of Parse's loop.
  std::string error;
};

std::string Unknown(std::string_view arg) {
  return "unknown argument '" + std::string(arg) + "' (try --help)";
}

// The value of an option given as "--name VALUE" or "--name=VALUE".
bool OptionValue(int argc, const char* const argv[], int& i, std::string_view name,
                 std::string& value, std::string& error) {
  // The value is what follows the equals sign, or else the next argument, with i moved onto it so
  // that Parse's own step passes over it. For the name "--format", "--format=json" has its equals
  // sign at position 8 and gives "json"; "--format=" gives an empty value. The next argument is
  // taken whatever it looks like, so "-d --all" names a folder "--all".
  std::string_view arg = argv[i];
  if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
    value = std::string(arg.substr(name.size() + 1));
    return true;
  }
  if (i + 1 >= argc) {
    error = "option '" + std::string(arg) + "' needs a value (try --help)";
    return false;
  }
  value = argv[++i];
  return true;
}

// Needs the whole name, or the name with an equals sign after it: "--data" and "--data=x" match,
// "--database" does not.
bool Starts(std::string_view arg, std::string_view name) {
  return arg == name ||
         (arg.size() > name.size() && arg.substr(0, name.size() + 1) == std::string(name) + "=");
}

// Takes argument i (and the value of an option that has one) into the command line; false
// for an argument the program does not know where it stands.
bool TakeArgument(int argc, const char* const argv[], int& i, CommandLine& cl) {
  std::string_view arg = argv[i];
  // Comes before the test for --help and --version, so a data folder may follow either of them.
  // "-d=x" and "-dx" do not match here and end as unknown arguments.
  if (arg == "-d" || Starts(arg, "--data")) {
    // The result is not looked at: a missing value has already put its line in cl.error, and
    // returning true keeps Parse from replacing that line with the unknown-argument one.
    OptionValue(argc, argv, i, arg == "-d" ? "-d" : "--data", cl.data, cl.error);
    cl.data_given = true;
    cl.all_data.push_back(cl.data);
    return true;
  }
  // --help and --version stand alone.
  if (cl.command == Command::kHelp || cl.command == Command::kVersion) return false;
  if (arg == "-h" || arg == "--help" || arg == "-V" || arg == "--version") {
    // After a command word these are refused, so "check --help" is an unknown argument.
    if (cl.command != Command::kNone) return false;
    cl.command = (arg == "-h" || arg == "--help") ? Command::kHelp : Command::kVersion;
    return true;
  }
  if (Starts(arg, "--format")) {
    OptionValue(argc, argv, i, "--format", cl.format, cl.error);
    cl.format_given = true;
    return true;
  }
  static constexpr std::string_view kDateOptions[] = {"--since", "--until", "--as-of"};
  for (std::string_view name : kDateOptions) {
    if (!Starts(arg, name)) continue;
    std::string& value = name == "--since" ? cl.since : name == "--until" ? cl.until : cl.as_of;
    (name == "--since"   ? cl.since_given
     : name == "--until" ? cl.until_given
                         : cl.as_of_given) = true;
    OptionValue(argc, argv, i, name, value, cl.error);
    return true;
  }
  if (Starts(arg, "--listen") || Starts(arg, "--token-file")) {
    const bool listen = Starts(arg, "--listen");
    OptionValue(argc, argv, i, listen ? "--listen" : "--token-file",
                listen ? cl.listen : cl.token_file, cl.error);
    cl.serve_option = true;
    return true;
  }
  if (arg == "--all" || arg == "--dry-run") {
    (arg == "--all" ? cl.all : cl.dry_run) = true;
    return true;
  }
  // A lone "-" passes, as import's name for standard input. "--" is refused like an unknown
  // option, so a file name that begins with a hyphen has to be written with a path, such as ./-x.
  if (arg.size() > 1 && arg[0] == '-') return false;
  // Once a command is set, later words are its operands even if they spell a command: "export
  // import" reaches OperandError with the operand "import".
  if (cl.command != Command::kNone) {
    cl.operands.emplace_back(arg);
    return true;
  }
  static constexpr std::pair<std::string_view, Command> kCommands[] = {
      {"check", Command::kCheck},
      {"export", Command::kExport},
      {"import", Command::kImport},
      {"history", Command::kHistory},
      {"serve", Command::kServe}};
  for (const auto& [name, command] : kCommands) {
    if (arg != name) continue;
    cl.command = command;
    return true;
  }
  return false;
}

CommandLine Parse(int argc, const char* const argv[]) {
  CommandLine cl;
  for (int i = 1; i < argc && cl.error.empty(); ++i) {
    // TakeArgument returns false only where it has not moved i, so argv[i] is still the refused
    // argument.
    if (!TakeArgument(argc, argv, i, cl)) cl.error = Unknown(argv[i]);
  }
  return cl;
}

// The data folder: the option, else QUILLSTOCK_DATA, else the current directory; one
// line in `error` when it is not there or not a folder.
bool DataFolder(const CommandLine& cl, const char* data_env, std::filesystem::path& dir,
                std::string& error) {
  // An empty QUILLSTOCK_DATA counts as unset. dir is written only once the name is known to be a
  // folder, so on failure the caller's value stays as it was.
  std::string chosen = ".";
  if (cl.data_given) {
    chosen = cl.data;
  } else if (data_env != nullptr && *data_env != '\0') {
    chosen = data_env;
  }
  const FileStatus st = NameStatus(chosen, true);
  if (!st.exists()) {
    error = "data folder '" + chosen + "' does not exist";
    return false;
  }
  if (st.kind != FileStatus::Kind::kFolder) {
    error = "data folder '" + chosen + "' is not a folder";
    return false;
  }
  dir = chosen;
  return true;
}

// A -d value of the form NAME=DIR, NAME letters, digits, - and _.
bool NamedFolder(const std::string& value) {
  // Only the first equals sign splits, so "north=/srv/a=b" is the folder "/srv/a=b" named north.
  // The plain path "/srv/a=b" is not a named folder, since the part before the sign holds slashes.
  const std::size_t eq = value.find('=');
  if (eq == std::string::npos || eq == 0 || eq + 1 == value.size()) return false;
  return value.substr(0, eq).find_first_not_of(
             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
         std::string::npos;
}

// serve: the folders with their names, each checked as the data folder is.
int RunServeCommand(const CommandLine& cl, const CommandSettings& settings, std::FILE* out,
                    std::FILE* err) {
  web::ServeOptions options;
  if (!cl.listen.empty()) options.listen = cl.listen;
  options.token_file = cl.token_file;
  // The callable holds its own copy of the settings, so it does not depend on the caller's object.
  options.make_report = [settings](const std::map<std::string, std::string>& files,
                                   const std::string& report, std::string& pdf) {
    return ReportPdf(files, report, ReportSettings{settings.paper, settings.scratch_folder}, pdf);
  };
  std::vector<std::string> given = cl.all_data;
  // One empty entry stands for no -d at all: one.data_given stays false and DataFolder falls back
  // to QUILLSTOCK_DATA or the current directory.
  if (given.empty()) given.emplace_back();
  for (const std::string& value : given) {
    CommandLine one;
    std::string name;
    if (!value.empty()) {
      one.data_given = true;
      one.data = value;
      // With several folders OperandError has already made sure that each value is NAME=DIR. A
      // single value is split only if it has that form; otherwise the whole of it is the path and
      // the name stays empty.
      if (given.size() > 1 || NamedFolder(value)) {
        name = value.substr(0, value.find('='));
        one.data = value.substr(value.find('=') + 1);
      }
    }
    std::filesystem::path dir;
    std::string error;
    if (!DataFolder(one, settings.data, dir, error)) {
      std::fprintf(err, "quillstock: %s\n", error.c_str());
      return 2;
    }
    options.folders.emplace_back(name, dir);
  }
  // The view reads beside the terminal program and takes no lock of the folder.
  return RunServeModule(options, out, err);
}

// The command's operands checked; the error line when they are wrong.
std::string OperandError(const CommandLine& cl) {
  // Misplaced options are reported before wrong operands. An empty result means the line is
  // acceptable, and RunCommand relies on it: it indexes ops and picks formats without checking
  // them again.
  const std::vector<std::string>& ops = cl.operands;
  if (cl.all && cl.command != Command::kExport) return "--all is for export only (try --help)";
  if (cl.format_given && cl.command != Command::kExport && cl.command != Command::kHistory) {
    return "--format is for export and history only (try --help)";
  }
  if ((cl.since_given || cl.until_given) && cl.command != Command::kHistory) {
    return std::string(cl.since_given ? "--since" : "--until") +
           " is for history only (try --help)";
  }
  if (cl.as_of_given && cl.command != Command::kExport) {
    return "--as-of is for export items only (try --help)";
  }
  if (cl.dry_run && cl.command != Command::kImport) {
    return "--dry-run is for import only (try --help)";
  }
  if (cl.serve_option && cl.command != Command::kServe) {
    return "--listen and --token-file are for serve only (try --help)";
  }
  if (cl.all_data.size() > 1 && cl.command == Command::kServe) {
    for (const std::string& d : cl.all_data) {
      if (!NamedFolder(d)) return "serve: with several folders each is -d NAME=DIR";
    }
  }
  switch (cl.command) {
    case Command::kCheck:
    case Command::kServe:
      if (!ops.empty()) return Unknown(ops[0]);
      return "";
    case Command::kExport:
      if (ops.empty()) return "export needs items, suppliers or orders (try --help)";
      if (ops[0] != "items" && ops[0] != "suppliers" && ops[0] != "orders") {
        return "export: '" + ops[0] + "' is not items, suppliers or orders";
      }
      if (ops.size() > 1) return Unknown(ops[1]);
      if (cl.format_given && cl.format != "csv" && cl.format != "json" && cl.format != "xlsx") {
        return "export: format '" + cl.format + "' is not csv, json or xlsx";
      }
      if (cl.all && ops[0] != "items") return "export: --all is for items only";
      if (cl.as_of_given && ops[0] != "items") return "export: --as-of is for items only";
      if (cl.as_of_given && cl.all) return "export: --as-of and --all do not go together";
      if (cl.as_of_given && cl.format == "xlsx") return "export: --as-of gives csv or json";
      return "";
    case Command::kHistory:
      if (ops.size() > 1) return Unknown(ops[1]);
      if (cl.format_given && cl.format != "csv" && cl.format != "json") {
        return "history: format '" + cl.format + "' is not csv or json";
      }
      return "";
    case Command::kImport:
      if (ops.empty()) return "import needs items or suppliers and a file (try --help)";
      if (ops[0] != "items" && ops[0] != "suppliers") {
        return "import: '" + ops[0] + "' is not items or suppliers";
      }
      if (ops.size() < 2) return "import " + ops[0] + " needs the file to read (try --help)";
      if (ops.size() > 2) return Unknown(ops[2]);
      return "";
    // No command, --help and --version have no operands to check: TakeArgument collects words only
    // after a command and refuses them after those two.
    default:
      return "";
  }
}

// Whether this process could create or change a file in the folder.
bool Writable(const std::filesystem::path& dir) {
  return TheDisk().Writable(dir);
}

int RunCommand(const CommandLine& cl, const CommandSettings& settings,
               const std::filesystem::path& dir, std::FILE* out, std::FILE* err) {
  // A command uses the folder as the screen program does, and never while another program
  // does: a check would read a change half made, an import would be undone by the other's
  // copy of the data. A folder nothing can write (a read-only mount, a folder the user may
  // only read) has no change to guard against: check, export and history read it without the
  // lock.
  FolderLock lock = FolderLock::Acquire(dir);
  if (!lock.held()) {
    const bool reads_only = cl.command == Command::kCheck || cl.command == Command::kExport ||
                            cl.command == Command::kHistory;
    // Going on without the lock needs all three: a command that only reads, no holder reported,
    // and a folder this process cannot write. If one fails, the command is refused.
    if (!reads_only || lock.holder() != 0 || Writable(dir)) {
      std::fprintf(err, "%s\n", lock.RefusalText().c_str());
      return kStatusCannotRun;
    }
    std::fprintf(
        err, "quillstock: the data folder %s cannot be written, so it is read without its lock\n",
        lock.folder().c_str());
  }
  const std::vector<std::string>& ops = cl.operands;
  switch (cl.command) {
    case Command::kCheck:
      return RunCheck(dir, out, err);
    case Command::kHistory: {
      HistoryQuery query;
      if (!ops.empty()) query.stock_number = ops[0];
      query.since = cl.since;
      query.until = cl.until;
      query.format = cl.format == "json" ? ExportFormat::kJson : ExportFormat::kCsv;
      return RunHistory(dir, query, out, err);
    }
    case Command::kExport: {
      // OperandError has seen to it that the operand is "items" and that --all and xlsx are
      // absent, so none of them is passed on or tested here.
      if (cl.as_of_given) {
        return RunExportAsOf(dir, cl.as_of,
                             cl.format == "json" ? ExportFormat::kJson : ExportFormat::kCsv, out,
                             err);
      }
      ExportWhat what = ops[0] == "items"       ? ExportWhat::kItems
                        : ops[0] == "suppliers" ? ExportWhat::kSuppliers
                                                : ExportWhat::kOrders;
      ExportFormat format = cl.format == "json"   ? ExportFormat::kJson
                            : cl.format == "xlsx" ? ExportFormat::kXlsx
                                                  : ExportFormat::kCsv;
      WorkbookMaker workbook;
      workbook.scratch_folder = settings.scratch_folder;
      // Only an xlsx export loads the workbook module, so CSV and JSON do not depend on it. The
      // result is not tested here but handed to RunExport as it is.
      if (format == ExportFormat::kXlsx) {
        // POSIX guarantees a function's address survives the trip through void*.
        workbook.open = reinterpret_cast<WorkbookFactory>(
            LoadModuleSymbol(kWorkbookModuleName, kWorkbookFactoryName));
      }
      return RunExport(dir, what, format, cl.all, out, err, workbook);
    }
    // Only import is left: the other commands that reach this function have their own cases, and
    // serve, --help and --version are answered in HandleArguments.
    default:
      return RunImport(dir, ops[0] == "items" ? ImportWhat::kItems : ImportWhat::kSuppliers, ops[1],
                       cl.dry_run, out, err);
  }
}

}  // namespace

std::string VersionText() {
  return std::string("quillstock ") + QS_VERSION + "\n";
}

ArgumentAction HandleArguments(int argc, const char* const argv[], const CommandSettings& settings,
                               std::FILE* out, std::FILE* err, int& status,
                               std::filesystem::path& dir) {
  status = 0;
  CommandLine cl = Parse(argc, argv);
  // A line that failed to parse is only half read, so its operands are not judged and the first
  // error is kept.
  if (cl.error.empty()) cl.error = OperandError(cl);
  if (!cl.error.empty()) {
    std::fprintf(err, "quillstock: %s\n", cl.error.c_str());
    status = 2;
    return ArgumentAction::kExit;
  }
  if (cl.command == Command::kVersion) {
    std::fputs(VersionText().c_str(), out);
    return ArgumentAction::kExit;
  }
  if (cl.command == Command::kHelp) {
    std::fputs(HelpText().c_str(), out);
    return ArgumentAction::kExit;
  }
  // Must come before DataFolder, which would take a NAME=DIR value for a path.
  if (cl.command == Command::kServe) {
    status = RunServeCommand(cl, settings, out, err);
    return ArgumentAction::kExit;
  }
  std::string error;
  if (!DataFolder(cl, settings.data, dir, error)) {
    std::fprintf(err, "quillstock: %s\n", error.c_str());
    status = 2;
    return ArgumentAction::kExit;
  }
  if (cl.command == Command::kNone) return ArgumentAction::kRun;
  status = RunCommand(cl, settings, dir, out, err);
  return ArgumentAction::kExit;
}

}  // namespace qs
