#pragma once
// Typed ingredient prices into the reference matrix (KRVREFMAT.DBF): the one
// writer of its FIATI field, used by every window that edits ingredient
// prices.
//
// What is written: only the prices the user typed in the window since its
// last write-back (PendingPrices), never a blank one. A row finds its
// record by the code (the record number) when that record's trimmed YM_ADI
// is the row's name, else by the first record of that name; a name the
// table does not hold is skipped. FIATI is written only where its value
// differs ("5.000" against "5" is left alone), so reference prices changed
// elsewhere are never put back.
//
// No version check as the editors' saves have: the write changes nothing
// but the typed prices, on the table as it stands when the write holds it
// (a byte copy of it), so what another computer saved since the problem
// was read (other prices, other fields, new records) stays. Only a price
// typed here replaces the other's price of that ingredient, which is what
// the user asked for at "Save to base matrix?".
//
// All or nothing: under the table's save lock the table is opened
// exclusively (RMDATAFOPEN) and held so while a byte copy is made beside
// it; the changes go into the copy, which is committed and renamed over
// the table only after every write succeeded (saveHeldTable of
// table_rewrite.h). Another save of the matrix, on this computer or
// another, never puts its version in place between the copy and the
// rename, where the rename would undo it. Any failure removes the copy and leaves the table byte for
// byte as it was; the user is told why in the table layer's words and the
// prices stay pending.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "foundation/problem_model.h"
#include "platform/dbf/table.h"
#include "platform/files/atomic_write.h"
#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

// One typed price offered to the reference matrix.
struct TypedPrice {
    long code = 0;      // YMKOD: the record number it came from
    std::string name;   // trimmed YMNAME
    std::string price;  // the cell's text as typed (normalised)
};

// The file steps of the write; a test makes one of them fail.
class PriceWriteSteps {
public:
    virtual ~PriceWriteSteps() = default;
    // Copies every byte of `from` into the open descriptor `toFd`.
    virtual bool copyFile(const paths::Path& from, int toFd, std::string* error);
    virtual bool writePrice(dbf::Table& copy, std::uint32_t recNo, const std::string& price);
    virtual bool commit(dbf::Table& copy);
    // Puts the staged copy in the table's place (StagedFile::commit).
    virtual bool replace(files::StagedFile& staged, std::string* error);
};

PriceWriteSteps& realPriceWriteSteps();

struct PriceWriteResult {
    bool ok = false;
    bool opened = false;  // false: the opener refused and has said why
    int written = 0;      // records whose FIATI changed
    dbf::Status status;   // what failed, when it was not the opener
};

// The matching and the all-or-nothing write on a table the caller holds
// exclusively (it stays open; after success it names the replaced file's
// old contents, so the caller closes it).
PriceWriteResult writePricesInto(dbf::Table& live, const std::vector<TypedPrice>& prices,
                                 PriceWriteSteps& steps = realPriceWriteSteps());

// The save lock and RMDATAFOPEN, the write under the wait box
// "Transactions are being carried out..!", the table closed again; a
// failure is shown (the opener's own message, another save that never
// ended, or the table layer's status in an error box).
PriceWriteResult WRITEREFPRICES(const std::vector<TypedPrice>& prices,
                                PriceWriteSteps& steps = realPriceWriteSteps());

// The prices one window has had typed since its last write-back.
class PendingPrices {
public:
    // A non-empty price was typed in the row of this trimmed name (an
    // emptied price is no change to offer).
    void typed(const std::string& trimmedName);
    bool changed() const { return changed_; }
    void clear();
    // The rows to offer: typed since the last write-back and not blank.
    // `nameCell`/`priceCell` are the row's cells of YMNAME and YMPRICE.
    std::vector<TypedPrice> offer(const std::vector<ModelRow>& rows, int nameCell = 2, int priceCell = 3) const;

private:
    std::set<std::string> names_;
    bool changed_ = false;
};

// The save flow every ingredient window shares.
enum class PriceSave {
    NotOffered,  // nothing typed, or prices belong to the problem file
    Declined,    // No: nothing written, nothing pending any more
    Written,
    Failed,      // said why; still pending
};

// YMFIAKAYDISOR: only with typed prices and GLRMSOURCE, YMFIAKAYDET.
PriceSave YMFIAKAYDISOR(ui::Owner owner, PendingPrices& pending, const std::vector<ModelRow>& rows,
                        PriceWriteSteps& steps = realPriceWriteSteps());
// YMFIAKAYDET: asks "Save to base matrix?"; Yes writes (WRITEREFPRICES).
PriceSave YMFIAKAYDET(ui::Owner owner, PendingPrices& pending, const std::vector<ModelRow>& rows,
                      PriceWriteSteps& steps = realPriceWriteSteps());

}  // namespace tarvo
