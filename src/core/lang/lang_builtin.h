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
inline constexpr int kTextGsdTooManyModules = 62;   // main window, GSD file: in, out, modules
// The EDS file of the family's main window (Build_EDS_File, trelmar-cli eds write).
inline constexpr int kTextEdsNotInteger = 63;    // row, list, document, attribute
inline constexpr int kTextEdsDimension = 64;     // row, list, document, value
inline constexpr int kTextEdsTooManyPdos = 65;   // list, document, rows found, PDOs described
inline constexpr int kTextEdsUnreadable = 66;    // the reader's message
inline constexpr int kTextSettingsUnreadable = 67;  // main window at start, trelmar-cli: why
inline constexpr int kTextYes = 68;                 // every question box's buttons ("&" marks the key)
inline constexpr int kTextNo = 69;
inline constexpr int kTextFamilyTcpMaster = 70;     // main window, family layout: the Modbus TCP master entry
inline constexpr int kTextFamilyNotBuilt = 71;      // main window, family layout: a step without its window yet
inline constexpr int kTextEdsNoRoot = 72;           // EDS file: the document's name
inline constexpr int kTextEdsTableRefused = 73;     // EDS file: document, the table's load issue or refused row
inline constexpr int kTextGsdBadByteCount = 74;     // GSD file: key, document, its text
inline constexpr int kTextAdvanceNotBuilt = 324;    // Options, family layout: Advanced Functions not built yet
inline constexpr int kTextOptionsNoLanguages = 325; // Options: no language file found; the folder
inline constexpr int kTextDamagedParGen = 550;      // Set Communication: ParGen.xml unreadable
inline constexpr int kTextParGenChangedOnDisk = 554; // Set Communication, OK: the file's path
// Advanced Functions and trelmar-cli service; %1, %2 as the comment says.
inline constexpr int kTextServiceNoAnswer = 1251;    // device, seconds
inline constexpr int kTextServiceUnresolved = 1252;  // address as typed, the resolver's reason
inline constexpr int kTextServicePortInUse = 1253;   // port
inline constexpr int kTextServicePortFailed = 1254;  // port, the system's reason
inline constexpr int kTextServiceSendFailed = 1255;  // address, the system's reason
inline constexpr int kTextServiceEmptyAnswer = 1256; // device
inline constexpr int kTextServicePartialStatus = 1257; // last poll covered, polls in all
inline constexpr int kTextFirmwareMissing = 1716;   // Update Device: notice, command-line warning
inline constexpr int kTextUpdaterMissing = 1717;    // Update Device: notice, updater not started
inline constexpr int kTextUpdaterNotStarted = 1718; // Update Device: the system refused to start it
inline constexpr int kTextChecking = 1719;          // Update Device: while the echo check runs
inline constexpr int kTextMissingFiles = 1720;      // Update Device: the notice, its details on a click
// Update Device: the box after the updater's run; %1 the updater's name, then as the comment says.
inline constexpr int kTextUpdaterSucceeded = 1721;
inline constexpr int kTextUpdaterFailed = 1722;       // exit code
inline constexpr int kTextUpdaterStillRunning = 1723; // seconds waited, the log
inline constexpr int kTextUpdaterLogTail = 1724;      // the log (%1 here), its lines below
inline constexpr int kTextUpdaterLogEmpty = 1725;     // the log (%1 here)
inline constexpr int kTextUpdaterLogUnreadable = 1726; // the log and why
inline constexpr int kTextNoOperation = 1727;         // Update Device: Execute with neither operation ticked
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
inline constexpr int kTextTableRowsAfterEnd = 1817; // row, table, key attribute
inline constexpr int kTextTableUnreadable = 1818;    // the parser's message
inline constexpr int kTextTableBoundsDefault = 1819; // the parser's message
inline constexpr int kTextImportIncomplete = 1820;
// Rule tables: OK with rows after the first row without a key (that row, its key attribute,
// the first and last row that would not be saved).
inline constexpr int kTextRowsLeftOut = 1821;
// An editor's OK finds its document changed by another program (the file's path), and the three
// answers every window's such question offers.
inline constexpr int kTextChangedOnDisk = 1840;
inline constexpr int kTextChoiceOverwrite = 1841;
inline constexpr int kTextChoiceReload = 1842;
inline constexpr int kTextChoiceBack = 1843;
// CAN byte maps, loading: the info and frame documents disagree in rows (info file, its rows,
// frame file, frames); the frame document cannot be read (frame file, info file); a Dimension
// that is not one (frame, Cob-ID, text); a position that is not one (frame, Cob-ID, byte, text).
inline constexpr int kTextRecInfoMismatch = 2030;
inline constexpr int kTextRecInfoNoFrames = 2031;
inline constexpr int kTextRecInfoBadDimension = 2032;
inline constexpr int kTextRecInfoBadPosition = 2033;
inline constexpr int kTextRecInfoChangedOnDisk = 2037; // OK: info file, frame file
inline constexpr int kTextSenInfoMismatch = 2225;
inline constexpr int kTextSenInfoNoFrames = 2226;
inline constexpr int kTextSenInfoBadDimension = 2227;
inline constexpr int kTextSenInfoBadPosition = 2228;
// CAN byte maps, CSV import: the frame document holds no frame (frame file).
inline constexpr int kTextRecInfoImportNoFrames = 2034;
inline constexpr int kTextSenInfoImportNoFrames = 2229;
inline constexpr int kTextSenInfoChangedOnDisk = 2232; // OK: info file, frame file

// Check Project and the commissioning report: the main window's actions, the Problems window
// (TFProblems) and the report's texts.
inline constexpr int kTextProblemsHint = 94;
inline constexpr int kTextReportHint = 95;
inline constexpr int kTextProblemsTitle = 96;
inline constexpr int kTextProblemsDescription = 97;
inline constexpr int kTextProblemsNoEditor = 98; // the document
inline constexpr int kTextReportFailed = 99;     // why
inline constexpr int kTextProblemDocument = 1880;
inline constexpr int kTextProblemSection = 1881;
inline constexpr int kTextProblemRow = 1882;
inline constexpr int kTextProblemColumn = 1883;
inline constexpr int kTextProblemMessage = 1884;
inline constexpr int kTextNotUsed = 1885;
inline constexpr int kTextByteCountNotNumber = 1886; // key, its text
inline constexpr int kTextBoundShrunk = 1887;        // bound, key
inline constexpr int kTextProjectClean = 1888;
inline constexpr int kTextReportTitle = 1889;
inline constexpr int kTextReportProject = 1890;
inline constexpr int kTextReportCreated = 1891;
inline constexpr int kTextReportProgram = 1892;
inline constexpr int kTextReportComm = 1893;
inline constexpr int kTextReportImage = 1894;
inline constexpr int kTextReportImageSize = 1895; // bytes, checksum
inline constexpr int kTextReportDescriptors = 1896;
inline constexpr int kTextReportSends = 1897;
inline constexpr int kTextReportNoSends = 1898;
inline constexpr int kTextReportPage = 1899; // page, pages

const std::vector<BuiltinText>& added_texts();

} // namespace trelmar
