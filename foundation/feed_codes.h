#pragma once
// The formula-code catalogue KRVFEEDKOD.DBF (FEED_KOD C20, DATA_FNAME C256)
// with its unique index FEEDKODX.CDX on FEED_KOD, in the reference folder.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/paths/paths.h"

namespace tarvo {

// The example rows {FEED_KOD, DATA_FNAME} a new catalogue starts with.
const std::vector<std::pair<std::string, std::string>>& feedCodeExamples();

// Creates the catalogue at `path` with the example rows.
bool CREAFKODDBF(const paths::Path& path);
// Start-up check: the catalogue and its index exist afterwards (true). A
// catalogue this check makes keeps only the example rows whose problems are
// in the data folder: the others are the program's own rows of this same
// start and name files no installation writes.
bool FKODDFKONTROL();
// Looks once per reference folder, the first start that sees it, for an
// older installation's example set: rows whose code begins with "ORNEK" and
// that name ORNEK1.VQD to ORNEK5.VQD, with those files in the data folder.
// A name cannot tell an example from the user's work, so the user is asked,
// the files and the folder they would go to named, No by default: a Yes
// moves the files into a new folder inside the data folder ("Older
// examples") and removes their rows, each written to the log; a No leaves
// every file and code as it is. Nothing is deleted, a row whose file is not
// there stays, and so does a file another row names. The folder keeps the
// record that it was looked at, and the answer, in its marker file
// (kExampleCheckMarker), written before the look, whatever program folder
// or home starts over it. A folder the settings store names
// (kExampleCheckKey, as earlier starts recorded it) has been looked at. A
// marker that cannot be written means no look.
void CHKFORORNEK();
// The marker file in a reference folder that says its older example set
// has been looked for.
inline constexpr const char* kExampleCheckMarker = "OLDEXAMPLES.TXT";
// Rebuilds FEEDKODX.CDX for the open GOFKODSERVER.
bool QOREINDEX();

// ---- look-ups
// Codes are kept as typed and compared case-insensitively, Turkish
// upper-case on both sides and without surrounding blanks: "abc" and "ABC"
// are one code. (The code index orders the codes as typed, so a seek of
// the upper-cased code would miss one typed in lower case; the catalogue
// is small and is read through.)

// True when the open catalogue holds `code`; the catalogue's position moves.
bool feedCodeIn(dbf::Table& catalogue, std::string_view code);
// True when the open catalogue names the problem file `fileName` (the
// name without folder, compared the same way).
bool feedFileIn(dbf::Table& catalogue, std::string_view fileName);
// The same through FKDATAFOPEN, closing the catalogue again; a catalogue
// that cannot be opened (the opener has said why) holds nothing.
bool feedCodeRegistered(std::string_view code);
bool feedFileRegistered(std::string_view fileName);

// The problem file a typed name stands for: a trailing ".VQD" (any case) is
// dropped, the rest trimmed with each of | : . \ * / < > made "_", ".VQD"
// appended and the whole upper-cased with the Turkish rules:
// "my feed.vqd" -> "MY FEED.VQD", "Feed.VQD" -> "FEED.VQD", "a:b" -> "A_B.VQD".
std::string problemFileName(std::string_view typed);

}  // namespace tarvo
