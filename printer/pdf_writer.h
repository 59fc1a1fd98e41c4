// The PDF writer as the printer port sees it: a job that takes printed bytes and files them
// as one PDF in a folder or hands them to a print queue. The cairo side lives in a module of
// its own, loaded on the first PDF job, and the print queue's in another that also holds
// libcups, so that a run maps only the libraries of the jobs it prints. fontconfig's lookup
// of the face is a third, loaded before either and unloaded once it has answered.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "console/io.h"

namespace qs {

enum class Paper { kLetter, kA4 };

// The paper named by a QUILLSTOCK_PAPER value: null or empty is Letter; false for a value
// that names no paper.
bool PaperSetting(const char* setting, Paper& paper);

// "YYYY-MM-DD-HHMM-": the start of the file names of the jobs begun in that minute.
inline std::string PdfNameStem(const ClockReading& when) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d-%02d%02d-", when.year % 10000, when.month % 100,
                when.day % 100, when.hour % 100, when.minute % 100);
  return buf;
}

// The start of the name of a job's scratch file in a pdf:DIR folder, while its pages are made.
inline constexpr const char* kPdfScratchPrefix = ".quillstock-job-";

class PdfWriter {
 public:
  virtual ~PdfWriter() = default;
  // Printed bytes: lines ended by CR LF (a line feed alone ends a line too).
  virtual void Write(std::string_view bytes) = 0;
  // Finishes the last page and files the PDF under the next free name of its minute, or
  // submits it to the queue; returns the file's name (empty for a queue). A file that cannot
  // be written is printer error 25; a queue's failures are 24 or 25 (pdf_queue.h).
  virtual std::string Finish() = 0;
  // The file the job leaves in a folder should the program end before the job does; empty
  // when there is none.
  virtual std::string ScratchPath() const { return {}; }
};

// Where a PDF job goes: a folder (pdf:DIR) or a print queue (cups:QUEUE; an empty name is
// the default queue).
struct PdfTarget {
  enum class Kind { kFolder, kQueue };
  Kind kind = Kind::kFolder;
  std::string where;
  Paper paper = Paper::kLetter;
  ClockReading when{};         // the moment that names the job
  std::string scratch_folder;  // a queue's: where its pages wait until they are sent
  // The face the pages are drawn with (fontconfig's match: its file and its index in the
  // file), which OpenPdfWriter fills in.
  std::string font_file;
  int font_index = 0;
};

// Begins a job through the PDF module, with the face the font module finds on the run's first
// job. A module that cannot be loaded, a machine without the font, or a folder that cannot be made
// or written, is printer error 25; a queue that cannot be found is 24 or 25.
std::unique_ptr<PdfWriter> OpenPdfWriter(const PdfTarget& target);

// Each module's one entry point, looked up by this name; it throws as OpenPdfWriter does.
using PdfWriterFactory = PdfWriter* (*)(const PdfTarget* target);
inline constexpr const char* kPdfWriterFactoryName = "quillstock_open_pdf_writer";
inline constexpr const char* kPdfModuleName = "quillstock-pdf.so";        // pdf:DIR jobs
inline constexpr const char* kPdfQueueModuleName = "quillstock-cups.so";  // cups:QUEUE jobs

}  // namespace qs
