// The built-in English texts, fixed at build time.
#pragma once

#include <string_view>
#include <vector>

namespace trelmar {

struct BuiltinText
{
    int index;
    std::string_view text;
};

// Only the slots that carry a text, in index order.
const std::vector<BuiltinText>& builtin_texts();

// Messages this system adds, each in a free slot after the last built-in text of the block of
// the window that shows it, so that language files translate them like the rest (the list is
// in HACKING.md). "%1", "%2" stand for the values filled in.
inline constexpr int kTextUpdaterRunning = 61;      // main window: while the updater runs
inline constexpr int kTextDamagedParGen = 550;      // Set Communication: ParGen.xml unreadable
// Advanced Functions and trelmar-cli service; %1, %2 as the comment says.
inline constexpr int kTextServiceNoAnswer = 1251;    // device, seconds
inline constexpr int kTextServiceUnresolved = 1252;  // address as typed, the resolver's reason
inline constexpr int kTextServicePortInUse = 1253;   // port
inline constexpr int kTextServicePortFailed = 1254;  // port, the system's reason
inline constexpr int kTextServiceSendFailed = 1255;  // address, the system's reason
inline constexpr int kTextFirmwareMissing = 1716;   // Update Device: notice, command-line warning
inline constexpr int kTextUpdaterMissing = 1717;    // Update Device: notice, updater not started
inline constexpr int kTextUpdaterNotStarted = 1718; // Update Device: the system refused to start it
// Rule tables: loading and CSV import (the free slots after the row clipboard's texts); the
// comment names what %1, %2, %3 take.
inline constexpr int kTextTableLoadStopped = 1803;  // row, table, attribute
inline constexpr int kTextTableTooManyRows = 1804;  // table, rows found, capacity
inline constexpr int kTextTableNoRoot = 1805;
inline constexpr int kTextCsvOpenQuote = 1806;  // line
inline constexpr int kTextCsvStrayQuote = 1807;  // line
inline constexpr int kTextCsvNotUtf8 = 1808;  // line
inline constexpr int kTextCsvControl = 1809;  // line, column
inline constexpr int kTextCsvEmpty = 1810;
inline constexpr int kTextCsvUnknown = 1811;  // line, column, table
inline constexpr int kTextCsvTwice = 1812;  // line, column
inline constexpr int kTextCsvMissing = 1813;  // line, column
inline constexpr int kTextCsvFieldCount = 1814;  // line, fields, columns
inline constexpr int kTextCsvTooMany = 1815;  // line, capacity
inline constexpr int kTextCsvEmptyKey = 1816;  // line, column

const std::vector<BuiltinText>& added_texts();

} // namespace trelmar
