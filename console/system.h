// The one state of a run, passed by reference to every screen: the stock (data folder,
// record files, text-file values, item index), the console model, the printer and the values
// kept for the whole run.
#pragma once

#include <filesystem>
#include <string>

#include "console/io.h"
#include "console/printer.h"
#include "console/screen.h"
#include "model/history.h"
#include "model/stock.h"

namespace qs {

struct System : Stock {
  explicit System(Io* io_in, std::filesystem::path dir_in = ".")
      : Stock(std::move(dir_in)), io(io_in), printer(io_in) {
    // A change's writes, and the messages and pauses between them, finish before a signal
    // ends the program.
    journal.set_signal_hold([this](bool hold) { io->HoldSignals(hold); });
    history_time = [this] {
      const ClockReading now = io->Now();
      return IsoMoment(now.year, now.month, now.day, now.hour, now.minute, now.second,
                       now.utc_offset_seconds);
    };
  }

  Io* io;
  Screen screen;
  Printer printer;

  long CurrentSlot = 0;
  int MenuChoice = 0;

  bool exit_requested = false;  // the exit sequence has run
};

}  // namespace qs
