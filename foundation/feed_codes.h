#pragma once
// The formula-code catalogue KRVFEEDKOD.DBF (FEED_KOD C20, DATA_FNAME C256)
// with its unique index FEEDKODX.CDX on FEED_KOD, in the reference folder.
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

// The example rows {FEED_KOD, DATA_FNAME} a new catalogue starts with.
const std::vector<std::pair<std::string, std::string>>& feedCodeExamples();

// Creates the catalogue at `path` with the example rows.
bool CREAFKODDBF(const std::string& path);
// Start-up check: the catalogue and its index exist afterwards (true).
bool FKODDFKONTROL();
// Removes the rows and problem files of the older example set (codes
// beginning with "ORNEK" that name ORNEK1.VQD to ORNEK5.VQD); a user's own
// code that begins with "ORNEK" stays, and so does every other row.
void CHKFORORNEK();
// Rebuilds FEEDKODX.CDX for the open GOFKODSERVER.
bool QOREINDEX();

}  // namespace tarvo
