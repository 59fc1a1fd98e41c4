// The printed reports (the item reports, the reorder list, the supplier master listing) as
// PDF for the web view: the report code runs as it runs at the printer, on a private copy of
// a whole state of the folder, its printed bytes made into a PDF through the PDF module. The
// data folder itself is never opened.
#pragma once

#include <map>
#include <string>

#include "printer/pdf_writer.h"

namespace qs {

// What the reports are made with, from the settings main read: the paper of the pages and
// the folder in which each report's private copy of the files is made.
struct ReportSettings {
  Paper paper = Paper::kLetter;
  std::string scratch_folder;
};

// `report` "master", "master-without-cost", "ytd", "reorder" or "suppliers"; `files` the record
// files and MACHINE.DAT by name. False with nothing in `pdf` when the report cannot be made.
bool ReportPdf(const std::map<std::string, std::string>& files, const std::string& report,
               const ReportSettings& settings, std::string& pdf);

}  // namespace qs
