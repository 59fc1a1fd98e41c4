// What a journal may ask of the data folder: the one table of the files the program's changes
// write, with the steps each may take, and the check of a whole journal against it (and
// against the folder as it stands) before any step is done. The data folder is not trusted:
// a journal with a right checksum can still have been written by someone else.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/journal.h"
#include "storage/record_file.h"
#include "storage/records.h"

namespace qs {

// One file a change may name, and what it may do to it.
struct JournalFileRule {
  const char* name;
  // Records of this many bytes, every write a whole number of them at a record boundary; 0
  // for a text file, written only at or before its end (appended, or its tail written again).
  int record_length;
  // The record numbers a change writes never pass this (0: no such bound) ...
  std::int64_t max_records;
  // ... and never reach further than this many records past the file's end (record files
  // that grow at their end: the first line of an order goes 11 records past the last one).
  std::int64_t growth_records;
  // The most bytes one step brings: a whole file replaced, or a text file's write.
  std::int64_t max_step_bytes;
  bool write;
  bool replace;
  bool remove;
  // The one name it may be renamed to (a scratch copy put in place); nullptr: never renamed.
  const char* renamed_to;
};

// Every file a journal may name. The lock file, the journal's own names, the .TMP scratch
// names (written by the replacement itself, never named in a step) and anything else are
// not in it.
const std::vector<JournalFileRule>& JournalFileRules();
const JournalFileRule* FindJournalFileRule(const std::string& name);

// No journal the program writes is longer than this, and one that is is refused before it is
// read. The largest change replaces whole files: an import replaces SUPPLIER.DAT, or
// INVENT.DAT and INVENT2.DAT, each at most as many records as a record number reaches
// (32767) in whole blocks, with a HISTORY.CSV line for each item it changes; setup's save
// replaces its three text files. A journal that held the largest step of every row of the
// table at once, and 4096 record writes of the longest record besides (the verification pass,
// the largest of the record changes, writes at most 1010 item records), is 11,833,769 bytes
// (about 11.3 MiB): that sum is the bound.
std::int64_t MaxJournalLength();

// Why the journal's steps are not ones the program's own changes make, in the folder as it
// stands (every file named is a plain file or missing, never a link); empty when they are.
// Each step is checked against the folder as the steps before it leave it.
std::string JournalRefusal(const std::filesystem::path& dir, const std::vector<JournalStep>& steps);

}  // namespace qs
