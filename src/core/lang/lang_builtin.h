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
// in src/core/lang/README.md). "%1", "%2" stand for the values filled in.
inline constexpr int kTextUpdaterRunning = 61;    // main window: while the updater runs
inline constexpr int kTextGsdTooManyModules = 62; // main window, GSD file: in, out, modules
// The EDS file of the family's main window (Build_EDS_File, trelmar-cli eds write).
inline constexpr int kTextEdsNotInteger = 63;      // row, list, document, attribute
inline constexpr int kTextEdsDimension = 64;       // row, list, document, value
inline constexpr int kTextEdsTooManyPdos = 65;     // list, document, rows found, PDOs described
inline constexpr int kTextEdsUnreadable = 66;      // the reader's message
inline constexpr int kTextSettingsUnreadable = 67; // main window at start, trelmar-cli: why
inline constexpr int kTextYes = 68;                // every question box's buttons ("&" marks the key)
inline constexpr int kTextNo = 69;
inline constexpr int kTextFamilyTcpMaster = 70; // main window, family layout: the Modbus TCP master entry
inline constexpr int kTextFamilyNotBuilt = 71;  // main window, family layout: a step without its window yet
inline constexpr int kTextEdsNoRoot = 72;       // EDS file: the document's name
inline constexpr int kTextEdsTableRefused = 73; // EDS file: document, the table's load issue or refused row
inline constexpr int kTextGsdBadByteCount = 74; // GSD file: key, document, its text
inline constexpr int kTextHistoryTitle = 80;    // History window: its title (the project)
inline constexpr int kTextHistoryTime = 81;     // History window: the list's columns
inline constexpr int kTextHistoryAddress = 82;
inline constexpr int kTextHistoryOperations = 83;
inline constexpr int kTextHistoryOutcome = 84;
inline constexpr int kTextHistoryExitCode = 85;     // History: an outcome, the exit code
inline constexpr int kTextHistoryStillRunning = 86; // History: an outcome
inline constexpr int kTextHistoryNotStarted = 87;   // History: an outcome
inline constexpr int kTextHistoryNoDifference = 88; // History, project diff: the entry
inline constexpr int kTextHistoryClose = 89;        // History window: its button
inline constexpr int kTextImportButton = 111;       // Open dialog: its buttons
inline constexpr int kTextExportButton = 112;
inline constexpr int kTextExported = 113;            // project export: project, archive
inline constexpr int kTextImported = 114;            // project import: project, archive
inline constexpr int kTextImportRefused = 115;       // project import: archive, one of 116-125
inline constexpr int kTextArchiveOutside = 116;      // entry
inline constexpr int kTextArchiveNotPlain = 117;     // entry
inline constexpr int kTextArchiveNotProject = 118;   // entry
inline constexpr int kTextArchiveTooMany = 119;      // entries at most
inline constexpr int kTextArchiveTooLarge = 120;     // MiB at most
inline constexpr int kTextArchiveChecksum = 121;     // entry
inline constexpr int kTextArchiveUnlisted = 122;     // entry
inline constexpr int kTextArchiveManifest = 123;     // why
inline constexpr int kTextArchiveUnreadable = 124;   // the library's reason
inline constexpr int kTextArchiveTwice = 125;        // entry
inline constexpr int kTextExportFailed = 126;        // project, why
inline constexpr int kTextImportAs = 127;            // Open dialog: the name question
inline constexpr int kTextArchiveFilter = 128;       // Open dialog: the file dialogs' filter
inline constexpr int kTextImportNotCreated = 129;    // project import: project, why
inline constexpr int kTextArchiveReplace = 130;      // Open dialog, Export: the archive chosen exists
inline constexpr int kTextGsdOverwrite = 90;         // GSD file: the chosen file exists (Yes replaces it)
inline constexpr int kTextAdvanceNotBuilt = 324;     // Options, family layout: Advanced Functions not built yet
inline constexpr int kTextOptionsNoLanguages = 325;  // Options: no language file found; the folder
inline constexpr int kTextDamagedParGen = 550;       // Set Communication: ParGen.xml unreadable
inline constexpr int kTextParGenChangedOnDisk = 554; // Set Communication, OK: the file's path
// Advanced Functions and trelmar-cli service; %1, %2 as the comment says.
inline constexpr int kTextServiceNoAnswer = 1251;      // device, seconds
inline constexpr int kTextServiceUnresolved = 1252;    // address as typed, the resolver's reason
inline constexpr int kTextServicePortInUse = 1253;     // port
inline constexpr int kTextServicePortFailed = 1254;    // port, the system's reason
inline constexpr int kTextServiceSendFailed = 1255;    // address, the system's reason
inline constexpr int kTextServiceEmptyAnswer = 1256;   // device
inline constexpr int kTextServicePartialStatus = 1257; // last poll covered, polls in all
// Advanced Functions: the row of switches below Exit.
inline constexpr int kTextServiceProjectPolls = 1261;
inline constexpr int kTextServiceProjectPollsHint = 1262;
inline constexpr int kTextServiceRefresh = 1263;
inline constexpr int kTextServiceRefreshUnit = 1264;
inline constexpr int kTextServiceRefreshHint = 1265;
inline constexpr int kTextServiceRefreshCount = 1266; // repeats sent, repeats answered
inline constexpr int kTextServiceReadStatusHint = 1267;
inline constexpr int kTextServiceWriteStatusHint = 1268;
inline constexpr int kTextServiceCopyHint = 1269;
inline constexpr int kTextServiceReadErrorsHint = 1270;
inline constexpr int kTextServiceReadModeHint = 1271;
inline constexpr int kTextServiceWriteModeHint = 1272;
inline constexpr int kTextServiceSlaveHint = 1273;
inline constexpr int kTextServicePollHint = 1274;
inline constexpr int kTextServiceExitHint = 1275;
inline constexpr int kTextServiceFind = 1276;
inline constexpr int kTextFirmwareMissing = 1716;   // Update Device: notice, command-line warning
inline constexpr int kTextUpdaterMissing = 1717;    // Update Device: notice, updater not started
inline constexpr int kTextUpdaterNotStarted = 1718; // Update Device: the system refused to start it
inline constexpr int kTextChecking = 1719;          // Update Device: while the echo check runs
inline constexpr int kTextMissingFiles = 1720;      // Update Device: the notice, its details on a click
// Update Device: the box after the updater's run; %1 the updater's name, then as the comment says.
inline constexpr int kTextUpdaterSucceeded = 1721;
inline constexpr int kTextUpdaterFailed = 1722;        // exit code
inline constexpr int kTextUpdaterStillRunning = 1723;  // seconds waited, the log
inline constexpr int kTextUpdaterLogTail = 1724;       // the log (%1 here), its lines below
inline constexpr int kTextUpdaterLogEmpty = 1725;      // the log (%1 here)
inline constexpr int kTextUpdaterLogUnreadable = 1726; // the log and why
inline constexpr int kTextNoOperation = 1727;          // Update Device: Execute with neither operation ticked
// Update Device's Find… and its device list; trelmar-cli discover prints 1739, 1741 to 1743.
inline constexpr int kTextFind = 1730;           // the button beside the address boxes
inline constexpr int kTextFindTitle = 1731;      // the device list's caption
inline constexpr int kTextFindColAddress = 1732; // the list's columns, 1732 to 1736
inline constexpr int kTextFindColName = 1733;
inline constexpr int kTextFindColSerial = 1734;
inline constexpr int kTextFindColIds = 1735;
inline constexpr int kTextFindColRevision = 1736;
inline constexpr int kTextFindSearching = 1737; // seconds so far
inline constexpr int kTextFindDone = 1738;      // devices found
inline constexpr int kTextFindNobody = 1739;    // seconds waited
inline constexpr int kTextFindOutside = 1740;   // the chosen device's address
inline constexpr int kTextFindNoBroadcast = 1741;
inline constexpr int kTextFindPortFailed = 1742; // the system's reason
inline constexpr int kTextFindSendFailed = 1743; // address, the system's reason
inline constexpr int kTextFindUse = 1744;        // the list's button that takes the address
// Rule tables: loading and CSV import (the free slots after the row clipboard's texts); the
// comment names what %1, %2, %3 take.
inline constexpr int kTextHistoryButton = 1750;      // Update Device: the History button's hint
inline constexpr int kTextHistoryNotRecorded = 1751; // Update Device, trelmar-cli update: why
inline constexpr int kTextDiffRowAdded = 1752;       // project diff: row, its cells
inline constexpr int kTextDiffRowRemoved = 1753;     // row, its cells
inline constexpr int kTextDiffRowChanged = 1754;     // row, the changed cells
inline constexpr int kTextDiffNoBaseline = 1755;     // project diff: no entry ended with 0
inline constexpr int kTextDiffNoEntry = 1756;        // project diff: the entry asked for
inline constexpr int kTextHistoryEmpty = 1757;       // History window: no entry yet
inline constexpr int kTextTableLoadStopped = 1803;   // row, table, attribute
inline constexpr int kTextTableTooManyRows = 1804;   // table, rows found, capacity
inline constexpr int kTextTableNoRoot = 1805;
inline constexpr int kTextCsvOpenQuote = 1806;  // line
inline constexpr int kTextCsvStrayQuote = 1807; // line
inline constexpr int kTextCsvNotUtf8 = 1808;    // line
inline constexpr int kTextCsvControl = 1809;    // line, column
inline constexpr int kTextCsvEmpty = 1810;
inline constexpr int kTextCsvUnknown = 1811;         // line, column, table
inline constexpr int kTextCsvTwice = 1812;           // line, column
inline constexpr int kTextCsvMissing = 1813;         // line, column
inline constexpr int kTextCsvFieldCount = 1814;      // line, fields, columns
inline constexpr int kTextCsvTooMany = 1815;         // line, capacity
inline constexpr int kTextCsvEmptyKey = 1816;        // line, column
inline constexpr int kTextTableRowsAfterEnd = 1817;  // row, table, key attribute
inline constexpr int kTextTableUnreadable = 1818;    // the parser's message
inline constexpr int kTextTableBoundsDefault = 1819; // the parser's message
inline constexpr int kTextImportIncomplete = 1820;
// Rule tables: OK with rows after the first row without a key (that row, its key attribute,
// the first and last row that would not be saved).
inline constexpr int kTextRowsLeftOut = 1821;
// Rule tables: the cell clipboard's paste refused (the list of reasons follows), its reasons
// (block rows, columns, first row, first column, table rows, last column; row, column and the
// value where one is named), and the grid's menu entries (& marks the key).
inline constexpr int kTextPasteRefused = 1828;
inline constexpr int kTextPasteOutside = 1829;
inline constexpr int kTextPasteNotListed = 1830;
inline constexpr int kTextPasteNotTick = 1831;
inline constexpr int kTextPasteControl = 1832;
inline constexpr int kTextPasteDerived = 1833;
inline constexpr int kTextMenuUndo = 1834;
inline constexpr int kTextMenuRedo = 1835;
inline constexpr int kTextMenuCut = 1836;
inline constexpr int kTextMenuCopy = 1837;
inline constexpr int kTextMenuPaste = 1838;
inline constexpr int kTextMenuClearCells = 1839;
// Rule tables: the line under the grid (the active table's rows in use, of all; the problems
// the check finds as the user edits, with the first one's error text) and its hint.
inline constexpr int kTextRowsUsed = 1822; // used, rows
inline constexpr int kTextNoProblems = 1823;
inline constexpr int kTextOneProblem = 1824; // the error text
inline constexpr int kTextProblems = 1825;   // count, the first's error text
inline constexpr int kTextProblemKeys = 1826;
// An editor's OK finds its document changed by another program (the file's path), and the three
// answers every window's such question offers.
inline constexpr int kTextChangedOnDisk = 1840;
inline constexpr int kTextChoiceOverwrite = 1841;
inline constexpr int kTextChoiceReload = 1842;
inline constexpr int kTextChoiceBack = 1843;
inline constexpr int kTextMoreProblems = 1847; // how many problems were not listed
// Every rule-table editor: the find line's hint and its used-rows switch, the CSV buttons and
// their hints, the file dialogs' filter, and an import refused (the file; the problems follow).
inline constexpr int kTextFindRows = 1844;
inline constexpr int kTextUsedRowsOnly = 1845;
inline constexpr int kTextImportCsv = 1846;
inline constexpr int kTextImportCsvHint = 1848;
inline constexpr int kTextExportCsv = 1849;
inline constexpr int kTextExportCsvHint = 1850;
inline constexpr int kTextCsvFilter = 1851;
inline constexpr int kTextCsvNotImported = 1852;
// The Modbus master editors' dry run: the button and its hint, the serial port question and its
// two-stop-bit box, the progress (done, all), the summary's parts (a count each), each row's
// detail (values; code, name; seconds; reason; reason; check text; read function), and the names
// of the standard exception codes 1-6, 8, 10 and 11.
inline constexpr int kTextTestPolls = 1853;
inline constexpr int kTextTestPollsHint = 1854;
inline constexpr int kTextTestPollsPort = 1855;
inline constexpr int kTextTestPollsStopBits = 1856;
inline constexpr int kTextTestPollsProgress = 1857;
inline constexpr int kTextPollsAnswered = 1858;
inline constexpr int kTextPollsExceptions = 1859;
inline constexpr int kTextPollsNoAnswer = 1860;
inline constexpr int kTextPollsNotReached = 1861;
inline constexpr int kTextPollsBadAnswers = 1862;
inline constexpr int kTextPollsNotTested = 1863;
inline constexpr int kTextPollAnswered = 1864;
inline constexpr int kTextPollException = 1865;
inline constexpr int kTextPollNoAnswer = 1866;
inline constexpr int kTextPollNotReached = 1867;
inline constexpr int kTextPollBadAnswer = 1868;
inline constexpr int kTextPollNotTested = 1869;
inline constexpr int kTextPollProbe = 1870;
inline constexpr int kTextModbusException1 = 1871; // 1871-1879: codes 1-6, 8, 10, 11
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
// CAN byte maps without a frame: the hint where the byte boxes stand, the button that opens the
// frame table, its tooltip.
inline constexpr int kTextRecInfoDefineFramesFirst = 2040;
inline constexpr int kTextRecInfoDefineFrames = 2041;
inline constexpr int kTextRecInfoDefineFramesHint = 2042;
inline constexpr int kTextSenInfoDefineFramesFirst = 2235;
inline constexpr int kTextSenInfoDefineFrames = 2236;
inline constexpr int kTextSenInfoDefineFramesHint = 2237;
inline constexpr int kTextRecInfoOkHint = 2043;
inline constexpr int kTextRecInfoCancelHint = 2044;
inline constexpr int kTextRecInfoByteHint = 2045;
inline constexpr int kTextSenInfoOkHint = 2238;
inline constexpr int kTextSenInfoCancelHint = 2239;
inline constexpr int kTextSenInfoByteHint = 2240;
inline constexpr int kTextRecInfoImportHint = 2046;
inline constexpr int kTextRecInfoExportHint = 2047;
inline constexpr int kTextRecInfoFindHint = 2048;
inline constexpr int kTextSenInfoImportHint = 2241;
inline constexpr int kTextSenInfoExportHint = 2242;
inline constexpr int kTextSenInfoFindHint = 2243;
inline constexpr int kTextRecInfoPasteOutside = 2049;
inline constexpr int kTextRecInfoPasteNotPosition = 2050;
inline constexpr int kTextRecInfoPasteNotInUse = 2051;
inline constexpr int kTextSenInfoPasteOutside = 2244;
inline constexpr int kTextSenInfoPasteNotPosition = 2245;
inline constexpr int kTextSenInfoPasteNotInUse = 2246;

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
