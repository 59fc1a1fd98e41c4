// The shop every benchmark works on: 999 items, 20 suppliers and 1000 open purchase-order
// lines, written straight as file bytes.
#pragma once

#include <filesystem>
#include <string>

namespace qs::bench {

inline constexpr int kItems = 999;
inline constexpr int kOpenLines = 1000;
inline constexpr int kSuppliers = 20;
// The day's work needs room for a new item: the slots that fill the last block of 999 items
// are counted as used, so the whole file is full.
inline constexpr int kDayItems = 990;

// The stock number of slot `slot`: scattered, so the sort has work to do.
std::string StockNumberOf(int slot);

// Writes the data files of the shop with `items` items into `dir` (created when missing).
void WriteShop(const std::filesystem::path& dir, int items = kItems);

// A fresh temporary folder.
std::filesystem::path TempFolder(const char* tag);

}  // namespace qs::bench
