// The fuzz targets, shared by the libFuzzer binaries and by the replay test that runs
// the saved corpus in every test run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qs::fuzz {

// An arbitrary key stream to the whole program, in a data folder seeded with a few items,
// suppliers and open lines.
void RunKeys(const std::uint8_t* data, std::size_t size);

// Arbitrary bytes as each data file, then start-up and a short walk through the menus.
// Layout: for each of INVENT.DAT, INVENT2.DAT, SUPPLIER.DAT, OPENPO.DAT, CHK.DAT,
// MACHINE.DAT and LPO.DAT a two-byte length (little-endian, at most 4095) and that many
// bytes; whatever is left is the key stream.
void RunFiles(const std::uint8_t* data, std::size_t size);

// Arbitrary bytes as an import file. The CSV reader must read them alike whole and in pieces
// of every size (the first byte picks the size); then a dry run of the import (items or
// suppliers by the second byte) into a small shop must end with a status, write nothing.
void RunCsv(const std::uint8_t* data, std::size_t size);

// Arbitrary bytes as JOURNAL.DAT in a folder seeded as RunKeys's is, once as they are and
// once with their checksum made right (a version-2 header's, marked due over all the bytes
// after it; else the last four bytes, as version 1 has it), so that the steps are read: a
// journal that reads whole encodes back to the same bytes, and finishing it either does its
// steps, leaving only files the journal may name, or refuses it, or finds nothing due, with
// every file as it was.
void RunJournal(const std::uint8_t* data, std::size_t size);

}  // namespace qs::fuzz
