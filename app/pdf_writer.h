// The PDF writer as the printer port sees it: a job that takes printed bytes and files them
// as one PDF. The cairo implementation lives in a module of its own, loaded on the first PDF
// job, so that a run that never prints to PDF maps none of cairo's libraries.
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

class PdfWriter {
 public:
  virtual ~PdfWriter() = default;
  // Printed bytes: lines ended by CR LF (a line feed alone ends a line too).
  virtual void Write(std::string_view bytes) = 0;
  // Finishes the last page and files the PDF under the next free name of its minute;
  // returns that name. A file that cannot be written is printer error 25.
  virtual std::string Finish() = 0;
};

// Begins a job in `dir` (created when missing) at `when`, the moment that names its file,
// through the PDF module. A module that cannot be loaded, or a folder that cannot be made or
// written, is printer error 25.
std::unique_ptr<PdfWriter> OpenPdfWriter(const std::string& dir, Paper paper,
                                         const ClockReading& when);

// The module's one entry point, looked up by this name; it throws as OpenPdfWriter does.
using PdfWriterFactory = PdfWriter* (*)(const char* dir, Paper paper, const ClockReading* when);
inline constexpr const char* kPdfWriterFactoryName = "quillstock_open_pdf_writer";
inline constexpr const char* kPdfModuleName = "quillstock-pdf.so";

}  // namespace qs
