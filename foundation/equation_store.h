#pragma once
// Opening, loading, saving and backing up the two equation tables for their
// editors. The table is open only while it is read or written; between these
// the editor works on its rows in memory.
//
// Saving goes through the safe rewrite of foundation/table_rewrite.h: the
// whole table is written beside the live one and renamed over it, so a save
// that fails (table held by another program, full disk) leaves the live table
// byte-identical and the caller keeps its rows and change flag.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/equation_tables.h"
#include "foundation/table_rewrite.h"
#include "foundation/tables.h"

namespace tarvo {

// FRMDBFOPEN: opens the kind's table exclusively into `server`. A missing
// file shows "Warning..." (no owner); a read-only mark is cleared (inside the
// reference folder only); an open that fails shows the "Hata..." box with the
// kind's text and the table layer's error text. False on any failure.
bool FRMDBFOPEN(EquationTableKind kind, std::unique_ptr<DBSERVERR>& server);
// The same open with the texts of another caller (the composition forms
// word their two messages differently).
bool openEquationTable(EquationTableKind kind, const std::string& missingText, const std::string& openFailedText,
                       std::unique_ptr<DBSERVERR>& server);

struct LoadedEquations {
    std::vector<dbf::FieldDef> fields;  // the table's own structure
    TableRows rows;                     // every record not deleted, in file order
    std::vector<std::string> types;     // ingredient-type table: its type list
    std::optional<files::FileIdentity> read;  // the table's version read
};

// The editor's start: creates the table when it is missing (CREATEFORMULDBF,
// whose failure box is owned by `owner`), opens it, reads every record that
// is not deleted and closes it. Nothing when the editor must close.
std::optional<LoadedEquations> loadEquationTable(EquationTableKind kind, ui::Owner owner);

// One equation of either table as others name it: its kind, the feed
// ingredient type (blank for a general equation), the response's short name
// and the equation text, trimmed.
struct StoredEquation {
    EquationTableKind kind = EquationTableKind::General;
    std::string type;
    std::string response;
    std::string text;
};

// Every equation of both tables, general first, each table in record order,
// for a notice that names those a change reaches. The tables are read shared
// and read-only and nothing is shown. A missing table holds no equation (its
// editor creates it empty); nothing comes back when a table that is there
// cannot be read or is damaged, since what it holds cannot be told.
std::optional<std::vector<StoredEquation>> readStoredEquations();

// FRMDATAKAYDI: rewrites the kind's table from `rows` (values by field
// position). True when the table now holds exactly these rows; then the wait
// box is shown for a moment (DKAYMESS). On failure the message has been
// shown and the table is unchanged. `known` is the version the editor read
// or last wrote (LoadedEquations::read), after a save the version written:
// a table saved elsewhere since is written over only on the user's Yes, and
// No gives false with the table as the other saved it (table_rewrite.h).
bool FRMDATAKAYDI(EquationTableKind kind, const TableRows& rows, std::optional<files::FileIdentity>& known);

// DKAYMESS: the "Processing Message..." wait box for 400 ms.
void DKAYMESS();

// VTYEDEKLE of the equation editors: both equation tables, general first,
// into the backup folder; a table that cannot be copied has its own warning
// and the other is still copied. True when both arrived.
bool backupEquationTables(ui::Owner owner);

// YEDEKLENSINMI: asks "Backup changed database files?" and backs up on Yes.
void YEDEKLENSINMI(ui::Owner owner);

}  // namespace tarvo
