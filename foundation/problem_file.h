#pragma once
// The problem data file (.VQD): one dBASE table of 35 fields (a file another
// tool laid out keeps them wider, see keptProblemLayout). Record i holds
// the i-th entry of each of the five section lists side by side; the wide
// column YMBMAT carries, one line per record, the nutrient matrix, the group
// matrix, the combination matrix and the report parameters, separated by
// marker lines.
//
// APRODIZOLUSTUR reads a problem file into the program-wide problem model;
// PROBDBFUPDATE writes parts of the model into a problem file, and
// writeWholeProblem, the one way the program makes a problem file, writes
// every part through it into a new one.
#include <functional>
#include <string>
#include <vector>

#include "foundation/problem_model.h"
#include "foundation/reference_changes.h"
#include "platform/dbf/table.h"
#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

// Marker lines of the matrix column.
inline constexpr const char* kGroupMarker = "Grup_Bilgileri_Kaydi";
inline constexpr const char* kCombMarker = "Komb_Bilgileri_Kaydi";
inline constexpr const char* kParamMarker = "Prm_Bilgileri_Kaydi";
// Width of the matrix column.
inline constexpr int kMatrixLineWidth = 1020;

// The 35 fields of a problem file, in table order.
std::vector<dbf::FieldDef> DATAFILESTRUCT();
// The 26 fields of the shorter .NQF variant.
std::vector<dbf::FieldDef> DATAFILESTRUCT_NQF();

// The fields a problem file is written with: the layout the problem was
// read in (`read`: model().layoutRead, the fields of the file it came from
// as they were read; none: the program's 35 fields), whichever file it is
// written to. An xBase tool or a script may have widened a field (a
// 40-letter name, a price as N(14,4)) or added columns: every writer keeps
// the layout, so that it never cuts a value or a name: each of the
// program's fields as the file has it (its place, its type, its width when
// wider; a number kept in a numeric field stays there), of the program's
// own kind where the file's cannot keep it (the text read from it, as
// wide), and the program's own for those the file lacks. A column the
// program does not know (a note, a date, a memo) it cannot carry through,
// for the model holds nothing of it: a new file is written without it (the
// file read keeps it), but a file written over that has one (`over`: the
// fields of the file the write replaces as they stand, the file read
// itself at a save; none: a new file) would lose it: `refusal` then names
// those columns, in the program's words, and nothing may be written over
// the file.
struct ProblemLayout {
    std::vector<dbf::FieldDef> fields;
    std::string refusal;
};
ProblemLayout keptProblemLayout(const std::vector<dbf::FieldDef>& read, const std::vector<dbf::FieldDef>& over = {});
// The box of a write refused for its layout: the file named, the refusal,
// the file left as it was and `closing`, what keeps the user's work (none:
// a save's words, Save As offered for the changes).
std::string layoutRefusalText(const paths::Path& file, const std::string& refusal,
                              const std::string& closing = {});
// The fields of the problem file at `path` as they stand; none when there
// is no table there to read (no file, or not a table).
std::vector<dbf::FieldDef> problemFileFields(const paths::Path& path);

// Creates a new, empty problem file. On failure shows the file's name
// followed by " file could not be created..." and returns false.
bool DATAFILECREATE(const paths::Path& path, ui::Owner owner = nullptr);

// The report parameters of a new, empty problem file (setting values or
// their defaults), with GLPRMCHANGED set.
void setNewProblemParameters(const std::string& mixCapacity, const std::string& currency,
                             const std::string& weightUnit);

// Splits one matrix-column line into cells: the line is trimmed as a whole,
// every text before a "," is a cell, text after the last "," is dropped.
std::vector<std::string> splitMatrixLine(const std::string& stored);
// Joins cells into a matrix-column line, each cell followed by ",".
std::string joinMatrixLine(const std::vector<std::string>& cells);

// Appends a record to the problem file; the program passes the table
// server's append with its retry and Retry/Cancel box.
using AppendRecord = std::function<bool(dbf::Table&)>;

// Reads the open problem file into the problem model. The reference matrix
// and the nutrient definitions are needed when GLRMSOURCE is set and for
// the nutrient codes of older files; the program opens them through their
// openers, tests pass them in.
class APRODIZOLUSTUR {
public:
    // Reads the open problem file (GOPROBSERVER), opening the reference
    // matrix and the nutrient definitions through their openers and closing
    // them again; RESULT 0 when one of them fails to open.
    explicit APRODIZOLUSTUR(ui::Owner owner);
    APRODIZOLUSTUR(ui::Owner owner, dbf::Table& problem, dbf::Table& refMatrix,
                   dbf::Table& nutrientDefs);
    // Reads a problem file just written back as it stands, to see that it
    // holds the model it was written from: no reference data, none of the
    // changes made to older files (units, names), and no box: RESULT 0 when
    // its matrix does not match its lists.
    struct AsWritten {};
    APRODIZOLUSTUR(dbf::Table& problem, AsWritten);

    int RESULT = 0;

    // Look-ups, usable after construction.
    long BMKODBUL(const std::string& name);
    long YMKODBUL(const std::string& name) const;
    void ORANIDASIL(const std::string& name);
    int CHCKBMNAMES(const std::string& name, int i);
    int CHCKYMNAMES(const std::string& name, int i);

    std::vector<std::string> _ARMFIELDS;
    std::vector<long> _ARMFIELDNOS;
    std::vector<long> _ARMRECNOS;
    std::vector<std::string> _ARMNAMES;
    std::vector<std::string> _ACONVERTED;
    // What the reference data replaced of the file's values; the parts they
    // belong to are marked changed, so that closing asks to save.
    std::vector<ReferenceChange> _ACHANGES;

private:
    void load();
    void PREINIT();
    void GETFLDARROFRM();
    void GETYMARROFRM();
    void YMOKU();
    void BMOKU();
    void BMOOKU();
    void GRPOKU();
    void YMKOKU();
    void GRPMATOKU();
    void KOMMATOKU();
    bool AKTMATOKU();
    bool RMATRISDENOKU();
    std::vector<TextRow> savedMatrix();
    // The trimmed unit the nutrient definitions give the nutrient; empty
    // when none defines it.
    std::string definedUnit(const std::string& name);
    void PRMBILOKU();
    void WEIGHTCONTROL();
    void KMOCONTROL();
    void GRPSDIMCONT();
    bool shapeIsSound();

    ui::Owner _OOWNER = nullptr;
    bool asWritten_ = false;
    dbf::Table& prob_;
    dbf::Table* rm_ = nullptr;
    dbf::Table* bmdesc_ = nullptr;
};

// The nutrients older files kept in thousandths of today's unit.
const std::vector<std::string>& nutrientsKeptInThousandths();

// A nutrient row rescaled for the units that older files kept in
// thousandths (ME_PO, ME_RU, CHOLINE, IRON); other names unchanged.
std::vector<std::string> MATDUZELT(const std::string& name, std::vector<std::string> row);

// Writes the parts of the problem model whose changed flags are set into
// the open problem file and commits. A part whose writing fails keeps its
// changed flags, so that closing still asks to save. A model whose lists are
// out of step (listsOutOfStep) is refused with a message before anything is
// written. A failed write says which file and the first step that failed
// (a later step that succeeds would clear the table's status). A row's
// saved solution is its current one once a solve since the opening gave its
// section results, and otherwise the saved one it was read with, so that a
// section the solve never reached keeps what the file held.
class PROBDBFUPDATE {
public:
    // Writes into the open problem file (GOPROBSERVER), appending through
    // the table server's append with its retry.
    explicit PROBDBFUPDATE(ui::Owner owner = nullptr);
    // `file` is the problem file the user knows, when `problem` is a copy
    // written for it (empty: `problem` itself); the message names it. With
    // `told` the message goes there instead of into a box.
    explicit PROBDBFUPDATE(dbf::Table& problem, AppendRecord append = {}, ui::Owner owner = nullptr,
                           const paths::Path& file = {}, std::string* told = nullptr);

    // True when every part that had to be written was written and committed.
    bool RESULT = false;
    // The table's status at the first step that failed (ok when the model
    // itself was refused, or nothing failed).
    const dbf::Status& failure() const { return failure_; }

    bool YMKAYDI();
    bool BMKAYDI();
    bool BMOKAYDI();
    bool GRUPKAYDI();
    bool YMKKAYDI();
    bool MATRIXKAYDI();

private:
    bool appendRecord();
    bool skipAppending();
    bool put(const char* field, const std::string& value);
    // Passes `ok` on; the first false keeps the table's status as failure_.
    bool noteFailure(bool ok);
    void run();
    // The user's message of a failure: a box, or kept in told_ (the first).
    void tell(const std::string& text);

    dbf::Table& prob_;
    AppendRecord append_;
    ui::Owner owner_;
    paths::Path file_;
    dbf::Status failure_;  // the first step that failed
    std::string* told_ = nullptr;
};

// How writing a whole problem file ended: Done, or the step that failed,
// with the table layer's reason naming the file the user knows (none when
// the writer refused the model itself). A failed Write also carries the
// writer's own message (`told`: which file and step, or why the model was
// refused), for the caller to show once it holds nothing another program
// waits for.
struct WholeProblemWrite {
    enum class Step { Done, Create, Open, Write, Close };
    Step failed = Step::Done;
    std::string cause;
    std::string told;
    bool ok() const { return failed == Step::Done; }
};

// The one way a problem file is written: a new table made at `temp` (a
// temporary beside `file`, the file the user knows, which the caller puts in
// place), laid out by keptProblemLayout(model().layoutRead, over) (`over`:
// the fields of the file it replaces as they stand; none: a new file), and
// filled from the model alone: every section with its saved
// solution, the stock flags, the three matrices and the report parameters.
// Nothing is taken from another file, so what is written is the problem as
// the program holds it, never a blend with a version it did not read. The
// changed flags are left as they were: they speak of the open file, and only
// the caller knows whether this file replaces it.
// The new file is then read back by the program's own reader and compared
// with the model, value by value (a number as a number: 8.6000 is 8.6): a
// file that would not read back as the model (a name or a number cut, two
// names alike) fails as a Write, with what differs in `told`, and must
// never replace the old one. A layout that cannot be kept fails the same
// way before anything is written. `closing` ends such a `told` with what
// keeps the user's work (none: a save's words, the changes open in the
// program). Nothing is shown to the user here.
WholeProblemWrite writeWholeProblem(const paths::Path& temp, const paths::Path& file,
                                    const std::vector<dbf::FieldDef>& over = {}, const std::string& closing = {});

// Brings the report parameters to 8 items (empty: {"K", "1000.00", "Krş",
// "Kg"}; 4 items: three 40-blank texts and 11 blanks added; 7: 11 blanks).
void QOPARMARRANGE();

// Converts a problem file of the older format (fewer than 35 fields) in
// place: reads it into the problem model, writes it beside itself in the
// layout it was read in with the program's missing fields added (its wider
// fields kept; a column this program does not know refuses it), and renames
// that over it only when it is complete, so the old file survives any
// failure. The model then holds the converted problem. A failure says that
// the file is neither converted nor opened.
bool convertOldProblemFile(const paths::Path& path, dbf::Table& refMatrix, dbf::Table& nutrientDefs,
                           ui::Owner owner = nullptr);

}  // namespace tarvo
