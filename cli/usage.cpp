// The usage table and the three texts made from it.
#include "cli/usage.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace qs {

namespace {

using S = UsageSection;

// Keeps the wording of the command-line help in tables and makes three texts from them: the --help
// output, the roff manual page and a Markdown part for the README. UsageRows joins the two tables
// once, Rows picks the rows of one section in table order, and the three public functions lay them
// out, so a changed row shows wherever its section is printed. --help prints the short wording,
// the manual page the full one, and the README some of each. Synopsis builds the usage lines from
// the command rows and each of the three texts indents or marks them up in its own way. The tables
// only describe the options and do not drive their parsing.
const char* kSummary = "menu-driven stock control for a small business";

// Used by ManualPage alone, directly after the program's name in bold, so it begins with a
// lower-case verb and the two read as one sentence: "quillstock keeps a small business's stock".
const char* kDescription =
    "keeps a small business's stock: items, suppliers, purchase orders, receiving, removal "
    "from stock, printed reports and maintenance. It runs full-screen in an 80x25 terminal "
    "and works on the data files of the data folder: the current directory, unless -d or "
    "QUILLSTOCK_DATA names another. Every answer is a single capital "
    "letter or digit, or a typed line ended by Enter. Started in a folder that holds none of "
    "MACHINE.DAT, CHK.DAT and INVENT.DAT, it first asks for the company's name and address "
    "and writes its settings files.";

// The second paragraph of the manual page's description. It is written as plain text, with no roff
// marks, because Roff escapes it on the way out; a mark put in here would be printed as it stands.
const char* kTerminal =
    "The terminal's type is read from TERM and its capabilities from terminfo; a terminal "
    "type that is unset, unknown or cannot move the cursor is refused. The characters follow "
    "the locale (LC_ALL, LC_CTYPE, LANG): in a UTF-8 locale the PC characters are drawn as "
    "their Unicode forms; in another, as the locale's own characters where it has them and "
    "otherwise as plain ASCII (shading #, lines - | +), and typed characters are read in the "
    "locale's character set.";

// The options, the commands and the variable that chooses the data folder.
const UsageRow kCommandLineRows[] = {
    {S::kOption, "-d, --data DIR",
     "the data folder. Without it the folder QUILLSTOCK_DATA names, else the current "
     "directory. A folder that does not exist, or is not a folder, is refused with one line "
     "and exit status 2, and nothing is created.",
     "the data folder (else QUILLSTOCK_DATA, else here)"},
    {S::kOption, "-V, --version", "print the version, one line, and exit."},
    {S::kOption, "-h, --help", "print a short usage text and exit."},
    {S::kOption, "--format csv|json|xlsx",
     "export: the output format; csv unless told. xlsx is a workbook, for a file or a pipe: "
     "never written to a terminal. history and export --as-of: csv or json.",
     "export, history: the output format; csv unless told"},
    {S::kOption, "--as-of DATE",
     "export items: each item's quantity on hand at the end of DATE (2026-12-31, or "
     "12/31/26 as the screens write it), worked back from the files through HISTORY.CSV.",
     "export items: the stock as it stood at the end of DATE"},
    {S::kOption, "--since DATE, --until DATE",
     "history: only the lines of those days (both count), by the date the operator "
     "confirmed at start-up.",
     "history: the lines from, up to a day"},
    {S::kOption, "--all", "export items: deleted item slots as well as present items.",
     "export items: deleted slots too"},
    {S::kOption, "--dry-run", "import: list what would be added and changed; write nothing.",
     "import: say what would change; write nothing"},
    {S::kOption, "--listen HOST:PORT",
     "serve: the address and port to answer on; 127.0.0.1:8731 unless told, port 0 for any "
     "free one. An address other than 127.0.0.x needs --token-file.",
     "serve: where to answer; default 127.0.0.1:8731"},
    {S::kOption, "--token-file FILE",
     "serve: the sign-in token, the file's first line, at least 32 characters (openssl rand "
     "-hex 16 makes one). A browser signs in once at /signin and keeps an HttpOnly, "
     "SameSite=Strict cookie; other programs send Authorization: Bearer TOKEN.",
     "serve: the sign-in token (at least 32 characters)"},

    {S::kCommand, "check",
     "reads every data file, changes none, and lists each problem on one line as \"FILE: "
     "record N: field: what is wrong\" or \"FILE: what is wrong\", then a summary line: "
     "record files that are not whole 128-byte blocks, numbers that do not read as numbers, "
     "status letters the program does not use, two present items with one stock number, "
     "open order lines naming a slot without a present item and items on order that no open "
     "line names, open order lines naming a supplier not in use, an LPO.DAT at or below an "
     "order number already in "
     "OPENPO.DAT, missing or short text files, a CAPACITY or SUPPMAX the program cannot "
     "honour, scratch files left by an interrupted change, with what the next start "
     "does with them, lines of HISTORY.CSV that cannot be read, and items whose quantity "
     "on hand is not the one their last history line leaves (changed outside the program; "
     "reported, not repaired). An item naming a supplier not in use is a notice, listed the same "
     "way "
     "and ending \"(notice)\", not a problem. Exit status 0 when the folder is sound, 1 when "
     "there are problems. Like export it reads a folder that cannot be written (a read-only "
     "disk, a folder the user may only read) without the folder lock, and says so once on "
     "standard error.",
     "list the problems of the data files; changes none"},
    {S::kCommand, "export items|suppliers|orders [--format csv|json|xlsx] [--all]",
     "writes the present items, the suppliers in use or the open order lines to standard "
     "output in UTF-8, as CSV (RFC 4180, with a header row), as a JSON array of objects "
     "with the same keys, or as a workbook (xlsx) of one sheet: the header row frozen, texts "
     "(stock numbers, accounts, zip codes and phone numbers among them) as text cells so "
     "that a spreadsheet keeps their leading zeros, quantities and money as numbers, each "
     "column as wide as its values. The workbook is made in a scratch folder of its own "
     "under TMPDIR, never in the data folder, and removed once written out. Rows are "
     "written as they are read, so a folder of any size takes the same memory. Items: slot, "
     "stock_number, status (active, on_order, "
     "being_ordered, deleted), order_number, description, cost, unit, price, on_hand, "
     "average_quantity, reorder_level, supplier, ytd, value (on hand times cost). "
     "Suppliers: number, name, address, city_state, zip, phone, account. Orders: record, "
     "order_number, date, supplier, slot, stock_number, quantity. Texts lose their trailing "
     "blanks; numbers are the values of the fields as the screens show them, as plain "
     "decimals.",
     "items, suppliers or open order lines as CSV, JSON or a workbook"},
    {S::kCommand, "import items|suppliers FILE [--dry-run]",
     "reads a CSV file (- for standard input) whose header names the export's columns, in "
     "any case; the separator is the header's comma, semicolon or tab, lines may end with CR "
     "LF, LF or CR, and empty rows are skipped. Slot, status, order_number and value are "
     "ignored, so an edited export imports back; a row whose stock number lost the leading "
     "zeros of the one its slot holds is refused. "
     "Items need stock_number, suppliers number. A new stock number takes the slot the item "
     "screen would give it; a present item changes in the columns given, an item on order "
     "keeps its reorder level, and an item on the order being entered is refused. Every "
     "value is checked as the screens check it: its width, a number where a number is "
     "stored, the supplier limit, characters the PC set has. The whole file is checked "
     "first: with any row refused nothing is written and every refusal is listed as "
     "\"FILE:line N: column: why\" (the first 50, then how many more). A file with more rows "
     "or bytes than the folder can take is refused in one line, read no further. An "
     "accepted file is written so that a power cut leaves the folder as it was before or as "
     "it is after; --dry-run writes and removes nothing.",
     "load CSV; nothing is written if a row is refused"},
    {S::kCommand, "history [STOCK_NUMBER] [--since DATE] [--until DATE]",
     "writes the lines of HISTORY.CSV, oldest first, to standard output: those of one stock "
     "number when it is given, of the days from --since to --until when given; as the "
     "file's CSV (with its header) or as a JSON array of objects with the same names, "
     "numbers as numbers. A line that cannot be read is reported on standard error with its "
     "line number (exit status 1) and the others are still written. Like check it reads a "
     "folder that cannot be written without the folder lock.",
     "what each change did to each item, oldest first"},

    {S::kCommand, "serve [-d [NAME=]DIR]... [--listen HOST:PORT] [--token-file FILE]",
     "a read-only web view of the items, the reorder list, the open orders and the "
     "suppliers, live beside the terminal program: a change committed at the terminal "
     "shows on an open page within two seconds. It prints the address it serves at and runs "
     "until Ctrl-C or SIGTERM; it never writes to a data folder and takes no lock of it. "
     "Several folders are -d NAME=DIR each (a chain's shops side by side). Pages: /, "
     "/items/STOCK_NUMBER, /reorder, /orders, /orders/N, /suppliers, /suppliers/N; JSON "
     "under /api/ (items, orders, suppliers, reorder, version and each by its key); "
     "downloads /items.csv, /items.json and the same for orders and suppliers, in the "
     "export's columns, and the printed item reports as PDF (/reports/master.pdf, "
     "/reports/master-without-cost.pdf, /reports/ytd.pdf). Only GET and HEAD are answered.",
     "a read-only web view of the folder, live beside the terminal"},

    {S::kEnvironment, "QUILLSTOCK_DATA",
     "the data folder, when -d does not name one; the current directory when it is unset "
     "or empty.",
     "the data folder when -d does not name one"},
};

// Why the same refusal has two statuses, said under the exit statuses of the page and the
// README.
const char* kExitStatusNote =
    "A program started on a data folder another program uses is refused with one line that "
    "names the folder and the process. The screen program then ends with 1, as when its "
    "terminal goes away: the run could not go on for a reason of the moment, and it may be "
    "started again once the other program has ended. A command ends with 2, as any command "
    "that could not run: its 1 is an answer about the data (problems found, a value that "
    "does not read, rows refused), so a script that reads 1 from check knows the folder has "
    "problems, never that it was busy.";

// The settings, files, keys, exit statuses and examples.
const UsageRow kOtherRows[] = {
    {S::kEnvironment, "QUILLSTOCK_PRINTER",
     "where printed lines go: cups:QUEUE to submit each report to the CUPS queue QUEUE as "
     "the PDF pages of pdf:DIR (cups: alone: the default queue), pdf:DIR to make each report "
     "one PDF file in DIR, a file or device to which the lines are appended, or |command to "
     "pipe each report's bytes unchanged, in the PC character set, to one run of the command "
     "(for example |lp -d shop -o raw for a line printer; for a queue that lays out text, "
     "|iconv -f CP437 -t UTF-8 | lp -d QUEUE -o page-top=25 -o page-bottom=25 gives A4 "
     "sheets of 66 lines). Default: the file PRINTER.TXT in the data folder.",
     "cups:QUEUE, pdf:DIR, a file or device, or |command; default PRINTER.TXT"},
    {S::kEnvironment, "QUILLSTOCK_PAPER",
     "the paper of pdf:DIR and cups:QUEUE pages: letter (the default) or a4. Anything else is "
     "refused at start.",
     "letter or a4, for pdf:DIR and cups:; default letter"},
    {S::kEnvironment, "TMPDIR",
     "where a cups:QUEUE job's pages wait, in a file that has no name, until they are sent, "
     "and where export --format xlsx makes its workbook and serve each printed report's PDF "
     "(in a folder of its own, removed afterwards) before writing it out; /tmp when it is "
     "unset or not an absolute path.",
     "where cups: pages and a workbook export wait; default /tmp"},
    {S::kEnvironment, "QUILLSTOCK_TURN_US",
     "the length of one pause turn in microseconds, at most 1000000 (one second); 0 makes "
     "every pause instant. Default 600: the 2500-turn pause lasts one and a half seconds. "
     "A larger value is refused at start.",
     "microseconds per pause turn, 0 to 1000000; default 600"},
    {S::kEnvironment, "TERM", "the terminal's type, looked up in terminfo.",
     "the terminal's type (terminfo)"},
    {S::kEnvironment, "LC_ALL, LC_CTYPE, LANG",
     "the locale, whose character set the screen is drawn and keys are read in.",
     "the locale: the characters drawn and read"},

    {S::kFile, "INVENT.DAT, INVENT2.DAT", "item records (25 and 74 bytes), one slot per item."},
    {S::kFile, "SUPPLIER.DAT", "supplier records (110 bytes) by supplier number."},
    {S::kFile, "OPENPO.DAT", "open purchase-order lines (31 bytes)."},
    {S::kFile, "MACHINE.DAT, CHK.DAT, LPO.DAT",
     "installation values, the record of the last run, the next purchase-order number."},
    {S::kFile, "MACHINE.TMP, CHK.TMP, LPO.TMP",
     "each text file's new contents, written beside it and renamed over it."},
    {S::kFile, "INVENT.TMP, INVENT2.TMP, SUPPLIER.TMP",
     "a record file's new contents while it is replaced whole: INVENT2.DAT by the "
     "year-to-date reset; the others only when a start finishes a change an import of an "
     "earlier version left cut off (an import now writes its rows through the journal). Every "
     "scratch file (these and the HOLD files) is made anew, whatever was left under its name "
     "removed first, and takes the owner, group and mode of the file it replaces."},
    {S::kFile, "HISTORY.CSV",
     "one line for each item every change touches, added in the same change as the records "
     "(CSV in UTF-8: time, date, change, stock_number, on_hand_before, on_hand_after, "
     "quantity, order_number, supplier, detail). A folder without it starts its history "
     "with the next change; a change that cannot add to it is not made (a disk error). The "
     "old program never reads it."},
    {S::kFile, "CHANGES.SEQ",
     "a counter each change makes odd while it is written and even once it is whole, so that "
     "serve reads the files only between changes."},
    {S::kFile, "JOURNAL.DAT",
     "the last change of several records or files, written over the one before and marked "
     "finished once the change is on the disk: a start after a crash finishes a change it "
     "says is due. One cut off while it was written (its checksum wrong) changed nothing and "
     "is written over by the next change. One that fails its other checks (its layout, its "
     "length, or a step no change of the program makes) is left alone: every start and "
     "every change stop with error 72 until a person moves it out of the folder; check says "
     "why. A JOURNAL.TMP left by an earlier release is removed at start."},
    {S::kFile, "INUSE.LCK",
     "locked while a program uses the folder, so a second one is refused; the lock goes "
     "with the program, the file may stay. On a folder that cannot be written check and "
     "export go without it. It is locked both ways, with fcntl(2) and with "
     "flock(2): a script that holds it with flock(1) keeps the program out, "
     "and flock -n on it fails while the program runs. Files the program makes get the mode "
     "the umask gives, so a folder shared by a group (2775, umask 002) stays shared. No file "
     "of the folder is used through a symbolic link: a data file that is one is the error of "
     "that file, write protected (70)."},
    {S::kFile, "HOLD.DAT", "scratch copy of the open orders while closed lines are removed."},
    {S::kFile, "HOLD1.DAT, HOLD2.DAT",
     "the new item files while the open purchase-order reset writes them."},
    {S::kFile, "RESET.DAT",
     "the mark of a reset under way left by an earlier version: finished when it holds "
     "exactly that mark, otherwise left alone."},
    {S::kFile, "PRINTER.TXT", "printed reports, when QUILLSTOCK_PRINTER is not set."},
    {S::kFile, "DIR/.quillstock-job-XXXXXX",
     "in a pdf:DIR folder, not the data folder: a report's PDF while it is made, renamed to "
     "its dated name when it is whole. A job cut short removes it, as does the end of the "
     "run however it comes (the terminal gone, Ctrl-C, SIGHUP, SIGTERM)."},

    {S::kKey, "Enter", "ends a typed line; the Return the screens ask for."},
    {S::kKey, "Backspace", "corrects a typed line."},
    {S::kKey, "Ctrl-Z",
     "suspends the program with the terminal restored; fg brings it back and redraws."},
    {S::kKey, "Ctrl-C",
     "ends the run with the terminal restored (once a change being written is whole)."},

    {S::kExitStatus, "0",
     "the run ended by choice 7 of the main menu, or --version, --help; a command done "
     "(check: the folder is sound)."},
    {S::kExitStatus, "1",
     "the terminal went away during the run; another program uses the data folder (one line "
     "names the folder and the process); check found problems, export met a value it could "
     "not read, import refused rows and wrote nothing, or history or export --as-of met "
     "a line of HISTORY.CSV it could not read."},
    {S::kExitStatus, "2",
     "a wrong argument; a data folder that does not exist or is not a folder; standard "
     "input or output not a terminal; TERM unset, unknown or without cursor addressing; a "
     "setting refused; a command that could not run, the data folder in use by another "
     "program among them."},

    {S::kExample, "QUILLSTOCK_PRINTER=cups: quillstock",
     "runs the program in the current folder with each report printed on the default print "
     "queue as the pages of a PDF."},
    {S::kExample, "QUILLSTOCK_PRINTER='|lp' quillstock",
     "sends each report's bytes as they are to the default print queue, for a printer that "
     "takes the PC character set."},
    {S::kExample, "QUILLSTOCK_PRINTER=pdf:$HOME/orders QUILLSTOCK_PAPER=a4 quillstock",
     "makes each report and purchase order one PDF file on A4 paper in the folder orders "
     "of the home folder."},
    {S::kExample, "LANG=C.UTF-8 TERM=xterm-256color quillstock",
     "draws in UTF-8 on an xterm whatever the surrounding settings."},
    {S::kExample, "quillstock -d /srv/shop check", "lists the problems of the folder /srv/shop."},
    {S::kExample, "quillstock export items -d /srv/shop > items.csv",
     "puts the present items in a file a spreadsheet opens."},
    {S::kExample, "quillstock -d /srv/shop export items --format xlsx > items.xlsx",
     "puts the present items in a workbook in which a stock number such as 00123 stays as "
     "it is."},
    {S::kExample, "QUILLSTOCK_DATA=/srv/shop quillstock export orders --format json",
     "writes the open order lines as JSON."},
    {S::kExample, "quillstock -d /srv/shop import items prices.csv --dry-run",
     "says which items a price list would add and change, and writes nothing."},
    {S::kExample, "quillstock -d /srv/shop history BOLT-10 --since 2026-12-01",
     "lists every change to the item BOLT-10 since the first of December."},
    {S::kExample, "quillstock -d /srv/shop export items --as-of 2026-12-31",
     "lists each item's quantity on hand as it stood at the end of the year."},
    {S::kExample, "flock /srv/shop/INUSE.LCK tar -czf shop.tar.gz -C /srv shop",
     "backs the folder up while no program can use it: it waits for a running program to "
     "end, and a program started meanwhile is refused; flock -n gives up at once instead."},
};

}  // namespace

// The reference is to a vector that lasts until the program ends and is not changed once built, so
// the row pointers that Rows gives out stay valid.
const std::vector<UsageRow>& UsageRows() {
  // A local static is initialised on the first call only, and the language makes that first call
  // proper even when several threads arrive together. Later calls copy nothing.
  static const std::vector<UsageRow> rows = [] {
    std::vector<UsageRow> all(std::begin(kCommandLineRows), std::end(kCommandLineRows));
    // The order of the two tables counts for a section that has rows in both. The environment
    // section does: QUILLSTOCK_DATA stands in the first table, so it is listed ahead of
    // QUILLSTOCK_PRINTER and the others from the second.
    all.insert(all.end(), std::begin(kOtherRows), std::end(kOtherRows));
    return all;
  }();
  return rows;
}

namespace {

// Gives pointers into the vector of UsageRows, not copies, in the order of the tables; that order
// is the one a reader sees. A section without rows gives an empty list, which HelpText and
// ManualPage test for the commands.
std::vector<const UsageRow*> Rows(UsageSection section) {
  std::vector<const UsageRow*> out;
  for (const UsageRow& r : UsageRows()) {
    if (r.section == section) out.push_back(&r);
  }
  return out;
}

// The short wording is optional. "-d, --data DIR" has one of its own, while "-V, --version" has
// none, so its full text is printed, which is short enough to serve as both. A new row with a long
// text therefore needs a brief, or --help shows the whole text.
const char* Brief(const UsageRow& r) {
  return r.brief != nullptr ? r.brief : r.text;
}

// The screen program or a command in a data folder, each command with its operands, and
// the two answers.
std::string Synopsis() {
  // The lines are parted by newlines with none at the end, and callers cut or indent them at those
  // newlines. Each line must begin with the program's name and a blank, because ManualPage splits
  // at the first blank to set the name in bold.
  std::string s = "quillstock [-d DIR] [COMMAND]";
  // A command row's name carries its operands, so it is a whole usage line by itself: the import
  // row gives "quillstock import items|suppliers FILE [--dry-run]". With the five command rows the
  // synopsis has seven lines.
  for (const UsageRow* r : Rows(S::kCommand)) s += "\nquillstock " + std::string(r->name);
  return s + "\nquillstock -V | --version | -h | --help";
}

// Text for roff: a leading dot or quote would be a request, a backslash an escape, a
// hyphen should be a minus in option names.
std::string Roff(const std::string& text) {
  // Works through the text once, character by character, so the backslashes it adds are not
  // escaped a second time. The text should be a single line: only its very first character is
  // guarded, and a dot after a newline would still begin a request.
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      // In roff "\e" prints the escape character itself, so a backslash in a text comes out as a
      // backslash and does not swallow the letter after it.
      out += "\\e";
    } else if (c == '-') {
      // A bare hyphen may be set as a typographic one, and an option copied from the page would
      // then not work when pasted. The escape is put on all hyphens, those in ordinary words
      // included.
      out += "\\-";
    } else {
      out += c;
    }
  }
  // "\&" has no width and prints nothing, but the line no longer begins with a control character.
  // It goes in after the loop, so its own backslash is left alone. The file row
  // "DIR/.quillstock-job-XXXXXX" does not need it, since its dot is not first; a name that began
  // with the dot would.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

// Writes one section of the manual page: the heading, an optional opening paragraph, the rows, and
// an optional closing one. Null leaves a paragraph out. The heading is not escaped, so it must be
// plain words, and it is written even when the section has no rows.
void ManSection(std::string& out, const char* heading, UsageSection section,
                const char* before = nullptr, const char* after = nullptr) {
  out += std::string(".SH ") + heading + "\n";
  if (before != nullptr) out += Roff(before) + "\n";
  for (const UsageRow* r : Rows(section)) {
    // .TP takes the next line as the tag and indents what follows it, so the name and the text
    // each have to stay on a line of their own. A double quote in a name would be read by .B as
    // quoting its argument, so names must do without.
    out += ".TP\n.B " + Roff(r->name) + "\n" + Roff(r->text) + "\n";
  }
  // .PP goes back to the left margin; without it the closing paragraph would look like a part of
  // the last row's indented text.
  if (after != nullptr) out += ".PP\n" + Roff(after) + "\n";
}

// A row's text as a sentence of its own: the table's texts follow a name and a colon, so
// they begin in lower case.
std::string Sentence(const char* text) {
  std::string s = text;
  // Only the letters a to z are moved, by their distance from 'a': "lists" begins with 115, and
  // 115 - 97 + 65 is 83, the letter S. A text that begins with a capital, a digit or a sign, or is
  // empty, stays as it is.
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

}  // namespace

namespace {

// One row of --help: the name and its brief text side by side, or the brief on the next
// line when the name is long.
std::string HelpRow(const UsageRow& r) {
  // The brief text begins after 24 characters in both forms. "-V, --version" has 13, so two
  // blanks, the name and 9 more blanks make 24. The text is not wrapped.
  std::string name = r.name;
  // A name of 20 characters still leaves two blanks before the text. "--format csv|json|xlsx" has
  // 22 and goes on a line of its own. The test also protects the subtraction below, which is
  // unsigned and would wrap round to a huge count of blanks for a name longer than 22.
  if (name.size() > 20) return "  " + name + "\n" + std::string(24, ' ') + Brief(r) + "\n";
  return "  " + name + std::string(22 - name.size(), ' ') + Brief(r) + "\n";
}

}  // namespace

// Lists only the options, commands and environment variables, in their short wording. Files, keys,
// exit statuses and examples are left to the manual page that the last line points to.
std::string HelpText() {
  std::string synopsis = Synopsis();
  // The step of 8 passes over the newline and the seven blanks just put in, so the search goes on
  // at the first character of the next line. Stepping by less is harmless but by 0 would find the
  // same newline for ever. The loop ends when find gives npos, before the step is added to it.
  for (std::size_t at = 0; (at = synopsis.find('\n', at)) != std::string::npos; at += 8) {
    // Seven blanks are as wide as "Usage: ", which is put before the first line only, so the
    // program's name stands in one column on all lines.
    synopsis.insert(at + 1, "       ");
  }
  std::string out = "Usage: " + synopsis + "\n";
  out +=
      "Menu-driven stock control in an 80x25 terminal, on the data files of one folder.\n"
      "Options may stand before or after a command.\n";
  for (const UsageRow* r : Rows(S::kOption)) out += HelpRow(*r);
  // The heading is written only when there are command rows, so that it never stands over an empty
  // list.
  if (!Rows(S::kCommand).empty()) {
    out += "Commands (no terminal; results on stdout, complaints on stderr):\n";
    for (const UsageRow* r : Rows(S::kCommand)) out += HelpRow(*r);
  }
  out += "Environment:\n";
  for (const UsageRow* r : Rows(S::kEnvironment)) out += HelpRow(*r);
  out += "See quillstock(1).\n";
  return out;
}

// Makes the whole page as one string, in the usual order of manual sections. What comes from the
// tables and constants goes through Roff; the literal pieces here hold roff requests and must not.
// The version and the date are put in as they are, so they must hold nothing that roff would read
// as its own.
std::string ManualPage(const std::string& version, const std::string& release_date) {
  std::string out;
  // .TH has to be the first macro of a manual page. Its arguments are parted by blanks: the date
  // stands without quotes and must be a single word, while the version sits inside a quoted
  // argument and must not contain a double quote.
  out += ".TH QUILLSTOCK 1 " + release_date + " \"quillstock " + version + "\" \"User Commands\"\n";
  // No hyphenation: a name broken at the end of a line (MA-CHINE.DAT, being_or-dered) would
  // be copied wrong.
  out += ".nh\n";
  // The form "name \- summary" on one line is what the man-page index behind whatis and apropos
  // reads, so the line should keep this shape.
  out += ".SH NAME\nquillstock \\- " + Roff(kSummary) + "\n";
  out += ".SH SYNOPSIS\n";
  std::string synopsis = Synopsis();
  // Walks the synopsis line by line. After the last line at becomes size + 1, which ends the loop;
  // this is why the test is "at or below the size" and why the for has no step of its own. For
  // "ab\ncd", of size 5, at is 0, then 3, then 6.
  for (std::size_t at = 0; at <= synopsis.size();) {
    std::size_t end = synopsis.find('\n', at);
    // The last line has no newline after it, so it runs to the end of the string.
    if (end == std::string::npos) end = synopsis.size();
    std::string line = synopsis.substr(at, end - at);
    // The first word goes in bold and the rest in plain type. This needs a blank in the line:
    // without one, find gives npos, npos + 1 wraps to 0, and the whole line would be printed
    // twice. .br ends the output line, as roff would otherwise fill all the usage lines into one
    // paragraph.
    out += ".B " + Roff(line.substr(0, line.find(' '))) + "\n" +
           Roff(line.substr(line.find(' ') + 1)) + "\n.br\n";
    at = end + 1;
  }
  // The name in bold and the description stand on two source lines, but roff fills them into one
  // running sentence. .PP then sets the text about the terminal apart.
  out +=
      ".SH DESCRIPTION\n.B quillstock\n" + Roff(kDescription) + "\n.PP\n" + Roff(kTerminal) + "\n";
  // The opening paragraph holds what is true of the options together and so belongs to no single
  // row. It has to agree with TakeArgument and HandleArguments, which do what it describes.
  ManSection(out, "OPTIONS", S::kOption,
             "Options may stand before or after a command. Without a command the program takes "
             "over the terminal; --version and --help answer on standard output without "
             "touching it. Any other argument is refused with a one-line message on standard "
             "error and exit status 2.");
  // The wording follows the table: as long as it has command rows, the second text is used, and if
  // they were all taken out, the page would say that there are no commands without a line here
  // being changed.
  ManSection(out, "COMMANDS", S::kCommand,
             Rows(S::kCommand).empty() ? "Without a command the program runs its screens; no "
                                         "command runs without them in this version."
                                       : "Without a command the program runs its screens. The "
                                         "commands need no terminal: they read no keys, write "
                                         "their results on standard output and their "
                                         "complaints on standard error.");
  ManSection(out, "ENVIRONMENT", S::kEnvironment);
  // "All but the last" counts on the row for the job file in a pdf:DIR folder being the last file
  // row of the tables. A new file of the data folder has to be added above that row, or this
  // sentence becomes wrong.
  ManSection(out, "FILES", S::kFile,
             "All in the data folder but the last; the program may create each of them.");
  // Rules that hold for the screens as a whole; the rows below it are the single keys.
  ManSection(out, "KEYS", S::kKey,
             "Menu choices and yes/no answers are single keys, taken without Enter; only "
             "capital letters are commands. Typed characters are taken as their PC (code page "
             "437) character; one with no PC form is ignored. Arrow and function keys are read "
             "whole and accepted by no prompt. The terminal must be at least 80x25; smaller, "
             "the program shows a short message until it is large enough.");
  // The null stands for the opening paragraph, which this section does not have; it is needed
  // because the closing note is the parameter after it. The same note ends the README part, so the
  // two explain the statuses alike.
  ManSection(out, "EXIT STATUS", S::kExitStatus, nullptr, kExitStatusNote);
  // Each command as it is typed, then what it does.
  out += ".SH EXAMPLES\n";
  // Examples are laid out by hand and not by ManSection, because a typed command is too long for a
  // tag beside its text.
  for (const UsageRow* r : Rows(S::kExample)) {
    // .nf and .fi switch line filling off and on again around the command, so roff does not join
    // it to the text next to it. .RS and .RE indent the explanation and must stay paired, or the
    // indent would carry on into the sections below. Sentence gives the text a capital, since here
    // it stands alone and does not follow a name and a colon.
    out += ".PP\n.nf\n.B " + Roff(r->name) + "\n.fi\n.RS\n" + Roff(Sentence(r->text)) + "\n.RE\n";
  }
  // .BR sets its arguments in bold and roman by turns, so "lp" is bold and "(1)," is not. The
  // blank between the two parts them as arguments and is not printed.
  out += ".SH SEE ALSO\n.BR lp (1),\n.BR terminfo (5),\n.BR locale (7)\n";
  out += ".PP\n/usr/share/doc/quillstock/guide.md, the user's guide.\n";
  return out;
}

// Makes Markdown, so nothing goes through Roff: its escapes would show up in the text. Options and
// commands get their short wording, while variables, files, keys and exit statuses get the full
// one. The description and the examples are not part of it.
std::string ReadmeSummary() {
  // Every line of the synopsis indented, so that all of it is one code block.
  std::string out;
  std::string synopsis = Synopsis();
  // The same walk as in ManualPage: at ends one past the size once the last line is done.
  for (std::size_t at = 0; at <= synopsis.size();) {
    // npos is the largest value of its type, so the smaller of the two is the size when no newline
    // is left.
    std::size_t end = std::min(synopsis.find('\n', at), synopsis.size());
    // Four blanks at the start make a line part of a Markdown code block, in which brackets, bars
    // and dots are shown as typed.
    out += "    " + synopsis.substr(at, end - at) + "\n";
    at = end + 1;
  }
  // The empty line closes the code block, so that the list below starts as a block of its own.
  out += "\n";
  // The name goes between backticks, which keeps Markdown from reading signs in it, such as the
  // bars of "csv|json|xlsx", as markup. A name must therefore not contain a backtick itself.
  for (const UsageRow* r : Rows(S::kOption))
    out += "- `" + std::string(r->name) + "`: " + Brief(*r) + "\n";
  // No heading or empty line comes before these, so the commands carry on the list of options.
  for (const UsageRow* r : Rows(S::kCommand))
    out += "- `" + std::string(r->name) + "`: " + Brief(*r) + "\n";
  // The newline in front ends the list above, and the empty line after the word keeps it a
  // paragraph of its own, apart from the list. The headings further down are built the same way.
  out += "\nEnvironment:\n\n";
  // The full text is taken here, not the brief, so the README explains the values a variable may
  // have.
  for (const UsageRow* r : Rows(S::kEnvironment))
    out += "- `" + std::string(r->name) + "`: " + r->text + "\n";
  out += "\nFiles, all in the data folder:\n\n";
  // Names stand without backticks from here on. That works because the names of the file, key and
  // exit status rows hold no signs that Markdown would act on; a new one with an asterisk or a
  // pair of underscores would need them.
  for (const UsageRow* r : Rows(S::kFile))
    out += "- " + std::string(r->name) + ": " + r->text + "\n";
  out += "\nKeys:\n\n";
  for (const UsageRow* r : Rows(S::kKey))
    out += "- " + std::string(r->name) + ": " + r->text + "\n";
  out += "\nExit status:\n\n";
  // The statuses are text in the table, not numbers tied to the code, so a change to what a
  // command returns has to be carried into these rows by hand.
  for (const UsageRow* r : Rows(S::kExitStatus))
    out += "- " + std::string(r->name) + ": " + r->text + "\n";
  // The empty line in front makes the note a paragraph after the list and not a continuation of
  // its last item.
  out += "\n" + std::string(kExitStatusNote) + "\n";
  return out;
}

}  // namespace qs
