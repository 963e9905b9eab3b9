#include "foundation/problem_file.h"

#include "platform/files/atomic_write.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "foundation/arrays.h"
#include "foundation/changed_elsewhere.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "foundation/ratio_rules.h"
#include "foundation/reference_lists.h"
#include "foundation/tables.h"
#include "foundation/text_helpers.h"
#include "platform/files/file_identity.h"
#include "platform/files/file_io.h"
#include "platform/paths/paths.h"

namespace tarvo {
namespace {

const std::string kBlank11(11, ' ');

std::string padTo(const std::string& text, std::size_t width) {
    std::string out = text.substr(0, std::min(text.size(), width));
    out.resize(width, ' ');
    return out;
}

bool has(const dbf::Table& t, const char* field) { return t.fieldPos(field) > 0; }

long codeOf(const dbf::Table& t, const char* field) {
    return std::strtol(trimBlanks(t.get(field)).c_str(), nullptr, 10);
}

// The open problem file, or a closed table when none is open.
dbf::Table& problemServer() {
    static dbf::Table closed;
    auto& server = tableServers().GOPROBSERVER;
    return server ? static_cast<dbf::Table&>(*server) : closed;
}

// The "Krş" of the reader's default parameters, in code page 1254.
const std::string kDefaultCurrency = "Kr\xFE";

std::vector<std::string> defaultParameters() {
    return {"K", "1000.00", kDefaultCurrency, "Kg", std::string(40, ' '), std::string(40, ' '),
            std::string(40, ' '), kBlank11};
}

// Walks the matrix column from the record after the line equal to `marker`
// and collects the lines up to the next marker line.
std::vector<std::vector<std::string>> readMatrixAfter(dbf::Table& t, const std::string& marker,
                                                      const std::string& endMarker) {
    std::vector<std::vector<std::string>> rows;
    t.goTop();
    while (!t.eof() && trimBlanks(t.get("YMBMAT")) != marker) t.skip();
    if (t.eof()) return rows;
    t.skip();
    for (; !t.eof(); t.skip()) {
        const std::string line = trimBlanks(t.get("YMBMAT"));
        if (line.empty()) continue;
        if (line == endMarker || line.find("_Bilgileri_") != std::string::npos) break;
        rows.push_back(splitMatrixLine(line));
    }
    return rows;
}

}  // namespace

// --- Format ---------------------------------------------------------------

std::vector<dbf::FieldDef> DATAFILESTRUCT() {
    return {
        {"YMKOD", 'N', 3, 0},    {"YMADI", 'C', 30, 0},   {"YMFIAT", 'C', 11, 0},
        {"YMSABIT", 'C', 11, 0}, {"YMALTLIM", 'C', 11, 0}, {"YMUSTLIM", 'C', 11, 0},
        {"YMKCOZUM", 'C', 11, 0}, {"YMSTOKVY", 'L', 1, 0}, {"BMKOD", 'N', 3, 0},
        {"BMADI", 'C', 15, 0},   {"BMBIRIM", 'C', 11, 0}, {"BMSABIT", 'C', 11, 0},
        {"BMALTLIM", 'C', 11, 0}, {"BMUSTLIM", 'C', 11, 0}, {"BMKCOZUM", 'C', 11, 0},
        {"BMOKOD", 'N', 3, 0},   {"BMADIA", 'C', 15, 0},  {"BMADIB", 'C', 15, 0},
        {"OSABIT", 'C', 11, 0},  {"OALTLIM", 'C', 11, 0}, {"OUSTLIM", 'C', 11, 0},
        {"OKCOZUM", 'C', 11, 0}, {"GKOD", 'N', 3, 0},     {"GADI", 'C', 25, 0},
        {"GSABIT", 'C', 11, 0},  {"GALTLIM", 'C', 11, 0}, {"GUSTLIM", 'C', 11, 0},
        {"GKCOZUM", 'C', 11, 0}, {"KKOD", 'N', 3, 0},     {"KADI", 'C', 25, 0},
        {"KSABIT", 'C', 11, 0},  {"KALTLIM", 'C', 11, 0}, {"KUSTLIM", 'C', 11, 0},
        {"KKCOZUM", 'C', 11, 0}, {"YMBMAT", 'C', kMatrixLineWidth, 0},
    };
}

std::vector<dbf::FieldDef> DATAFILESTRUCT_NQF() {
    return {
        {"YMADI", 'C', 30, 0},   {"YMFIAT", 'C', 11, 0},  {"YMSABIT", 'C', 11, 0},
        {"YMALTLIM", 'C', 11, 0}, {"YMUSTLIM", 'C', 11, 0}, {"YMKCOZUM", 'C', 12, 0},
        {"YMMANMIK", 'C', 11, 0}, {"YMSTOKVY", 'L', 1, 0}, {"BMADI", 'C', 15, 0},
        {"BMBIRIM", 'C', 11, 0}, {"BMSABIT", 'C', 11, 0}, {"BMALTLIM", 'C', 11, 0},
        {"BMUSTLIM", 'C', 11, 0}, {"BMKCOZUM", 'C', 11, 0}, {"BMADIA", 'C', 15, 0},
        {"BMADIB", 'C', 15, 0},  {"OSABIT", 'C', 11, 0},  {"OALTLIM", 'C', 11, 0},
        {"OUSTLIM", 'C', 11, 0}, {"OKCOZUM", 'C', 11, 0}, {"GADI", 'C', 20, 0},
        {"GSABIT", 'C', 11, 0},  {"GALTLIM", 'C', 11, 0}, {"GUSTLIM", 'C', 11, 0},
        {"GKCOZUM", 'C', 11, 0}, {"YMBMAT", 'C', 1024, 0},
    };
}

namespace {

std::string upperField(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The program's fields that hold names, units or the matrix lines: text
// that only a character field keeps. Every other character field holds a
// number text, which a numeric field keeps as well.
bool holdsText(const std::string& field) {
    static const char* const texts[] = {"YMADI", "BMADI", "BMBIRIM", "BMADIA", "BMADIB", "GADI", "KADI", "YMBMAT"};
    return std::any_of(std::begin(texts), std::end(texts), [&](const char* t) { return field == t; });
}

// Whether a field of the file's kind `found` keeps what the program keeps
// in its field `own`.
bool canHold(const dbf::FieldDef& own, const dbf::FieldDef& found) {
    const bool numeric = found.type == 'N' || found.type == 'F';
    switch (own.type) {
    case 'C': return found.type == 'C' || (numeric && !holdsText(own.name));
    case 'N': return numeric;
    default: return found.type == own.type;
    }
}

std::string describedField(const dbf::FieldDef& f) {
    std::string text = f.name + " (" + std::string(1, f.type) + " " + std::to_string(f.length);
    if (f.decimals > 0 && f.type != 'C') text += "," + std::to_string(f.decimals);
    return text + ")";
}

std::string listed(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t k = 0; k < items.size(); ++k)
        out += (k == 0 ? "" : k + 1 == items.size() ? " and " : ", ") + items[k];
    return out;
}

}  // namespace

ProblemLayout keptProblemLayout(const std::vector<dbf::FieldDef>& read, const std::vector<dbf::FieldDef>& over) {
    const std::vector<dbf::FieldDef> own = DATAFILESTRUCT();
    const auto ownField = [&](const std::string& name) {
        return static_cast<std::size_t>(
            std::find_if(own.begin(), own.end(), [&](const dbf::FieldDef& o) { return o.name == name; }) - own.begin());
    };
    ProblemLayout layout;
    std::vector<bool> placed(own.size(), false);
    for (const dbf::FieldDef& f : read) {
        const std::string name = upperField(f.name);
        const std::size_t k = ownField(name);
        // A column the program does not know, or a second field of one name
        // (read by nobody), has nothing in the model to be written from.
        if (k == own.size() || placed[k]) continue;
        placed[k] = true;
        // A field of another kind (a type this program does not write) was
        // read as text: the program's own kind keeps that text, as wide.
        dbf::FieldDef kept = canHold(own[k], f) ? f : own[k];
        kept.name = name;
        if (kept.type == f.type || kept.type == 'C') kept.length = std::max(f.length, own[k].length);
        layout.fields.push_back(kept);
    }
    for (std::size_t k = 0; k < own.size(); ++k)
        if (!placed[k]) layout.fields.push_back(own[k]);
    // The file written over loses every column of its own the new one does
    // not carry.
    std::vector<std::string> unknown;
    std::vector<bool> seen(own.size(), false);
    for (const dbf::FieldDef& f : over) {
        const std::size_t k = ownField(upperField(f.name));
        if (k == own.size() || seen[k])
            unknown.push_back(describedField(f));
        else
            seen[k] = true;
    }
    if (!unknown.empty()) {
        layout.refusal = (unknown.size() == 1 ? "its column " + unknown[0] + " is not one this program keeps"
                                               : "its columns " + listed(unknown) + " are not ones this program keeps") +
                         ": writing the file anew would drop " + (unknown.size() == 1 ? "it" : "them");
        layout.fields.clear();
    }
    return layout;
}

std::string layoutRefusalText(const paths::Path& file, const std::string& refusal, const std::string& closing) {
    return "The problem file could not be saved!\n\n" + paths::shown(file.name()) +
           " was laid out by another program, and " + refusal + ".\n\n" + paths::shown(file.name()) +
           " is left as it was. " +
           (closing.empty() ? "Your changes stay open in the program: Save As writes them into another file." : closing);
}

std::vector<dbf::FieldDef> problemFileFields(const paths::Path& path) {
    dbf::Table t;
    if (!t.open(path, dbf::Share::Shared, dbf::Access::ReadOnly)) return {};
    return t.structure();
}

bool DATAFILECREATE(const paths::Path& path, ui::Owner owner) {
    dbf::Status st;
    if (dbf::Table::create(path, DATAFILESTRUCT(), &st)) return true;
    ERRMESS(owner, std::nullopt, paths::shown(path) + " file could not be created...\r\n\r\nError: " + st.description);
    return false;
}

void setNewProblemParameters(const std::string& mixCapacity, const std::string& currency,
                             const std::string& weightUnit) {
    ProblemModel& m = model();
    m.GAPRM.assign({"K", mixCapacity.empty() ? "1000.00" : mixCapacity,
                    currency.empty() ? "TL" : currency, weightUnit.empty() ? "Kg" : weightUnit,
                    std::string(40, ' '), std::string(40, ' '), std::string(40, ' '), kBlank11});
    m.GLPRMCHANGED = true;
}

std::vector<std::string> splitMatrixLine(const std::string& stored) {
    const std::string line = trimBlanks(stored);
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t comma = line.find(','); comma != std::string::npos;
         comma = line.find(',', start)) {
        cells.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    return cells;
}

std::string joinMatrixLine(const std::vector<std::string>& cells) {
    std::string line;
    for (const auto& c : cells) {
        line += c;
        line += ',';
    }
    return line;
}

const std::vector<std::string>& nutrientsKeptInThousandths() {
    static const std::vector<std::string> names = {"ME_PO", "ME_RU", "CHOLINE", "IRON"};
    return names;
}

std::vector<std::string> MATDUZELT(const std::string& name, std::vector<std::string> row) {
    const auto& kept = nutrientsKeptInThousandths();
    if (std::find(kept.begin(), kept.end(), name) == kept.end()) return row;
    for (auto& cell : row)
        if (!isBlankNumberText(cell)) cell = numberText(MROUND(numberTextValue(cell) / 1000.0, 4), 4);
    return row;
}

// --- Reader ---------------------------------------------------------------

APRODIZOLUSTUR::APRODIZOLUSTUR(ui::Owner owner) : _OOWNER(owner), prob_(problemServer()) {
    TableServers& servers = tableServers();
    if (!servers.GOPROBSERVER || !RMDATAFOPEN()) return;
    if (!BMDATAFOPEN()) {
        servers.GORMSERVER.reset();
        return;
    }
    rm_ = servers.GORMSERVER.get();
    bmdesc_ = servers.GOBMDESCSERVER.get();
    RESULT = 1;
    load();
    servers.GORMSERVER.reset();
    servers.GOBMDESCSERVER.reset();
    rm_ = bmdesc_ = nullptr;
}

APRODIZOLUSTUR::APRODIZOLUSTUR(ui::Owner owner, dbf::Table& problem, dbf::Table& refMatrix,
                               dbf::Table& nutrientDefs)
    : _OOWNER(owner), prob_(problem), rm_(&refMatrix), bmdesc_(&nutrientDefs) {
    RESULT = 1;
    load();
}

APRODIZOLUSTUR::APRODIZOLUSTUR(dbf::Table& problem, AsWritten) : asWritten_(true), prob_(problem) {
    static dbf::Table none;  // no reference: what the file holds is read as it stands
    rm_ = bmdesc_ = &none;
    RESULT = 1;
    load();
}

void APRODIZOLUSTUR::load() {
    // The layout the problem is read in is the model's: every writer of it
    // writes that layout.
    model().layoutRead = prob_.structure();
    PREINIT();
    YMOKU();
    BMOKU();
    BMOOKU();
    GRPOKU();
    YMKOKU();
    GRPMATOKU();
    KOMMATOKU();
    if (!AKTMATOKU()) {
        RESULT = 0;
        return;
    }
    if (!_ACONVERTED.empty()) {
        // The converted units, limits and matrix lines exist only in memory:
        // a later save of any one part alone would leave the file with the
        // new unit and the old values (or the reverse), a thousandfold off.
        ProblemModel& m = model();
        m.GLBMCHANGED = m.GLAMATCHANGED = true;
    }
    PRMBILOKU();
    if (!shapeIsSound()) {
        // A ragged matrix would make the solver read cells that are not
        // there; better to refuse the file than to guess.
        if (!asWritten_)
            ERRMESS(_OOWNER, std::nullopt,
                    "The problem file is damaged: its matrix does not match its lists.\n\n"
                    "Check <Data Source->Data File> for this file...");
        RESULT = 0;
    }
}

void APRODIZOLUSTUR::PREINIT() {
    GETFLDARROFRM();
    GETYMARROFRM();
}

void APRODIZOLUSTUR::GETFLDARROFRM() {
    for (int f = 6; f <= rm_->fieldCount(); ++f) {
        _ARMFIELDS.push_back(rm_->field(f).name);
        _ARMFIELDNOS.push_back(f - 5);
    }
}

void APRODIZOLUSTUR::GETYMARROFRM() {
    for (rm_->goTop(); !rm_->eof(); rm_->skip()) {
        const std::string name = trimBlanks(rm_->get("YM_ADI"));
        if (name.empty()) continue;
        _ARMRECNOS.push_back(static_cast<long>(rm_->recNo()));
        _ARMNAMES.push_back(name);
    }
}

long APRODIZOLUSTUR::BMKODBUL(const std::string& name) {
    for (bmdesc_->goTop(); !bmdesc_->eof(); bmdesc_->skip()) {
        const std::string abbr = trimBlanks(bmdesc_->get("ABRRE"));
        if (!abbr.empty() && abbr == name) return codeOf(*bmdesc_, "KOD");
    }
    return 0;
}

std::string APRODIZOLUSTUR::definedUnit(const std::string& name) {
    for (bmdesc_->goTop(); !bmdesc_->eof(); bmdesc_->skip())
        if (trimBlanks(bmdesc_->get("ABRRE")) == name) return trimBlanks(bmdesc_->get("UNIT"));
    return {};
}

long APRODIZOLUSTUR::YMKODBUL(const std::string& name) const {
    const std::string key = TRUPPERQO(name);
    long found = 0;
    for (std::size_t k = 0; k < _ARMNAMES.size(); ++k)
        if (TRUPPERQO(_ARMNAMES[k]) == key) found = _ARMRECNOS[k];
    return found;
}

void APRODIZOLUSTUR::ORANIDASIL(const std::string& name) {
    ProblemModel& m = model();
    if (ratios::removeRatiosNaming(m.GABMO.make(), name) > 0) m.GLBMOCHANGED = true;
}

void APRODIZOLUSTUR::YMOKU() {
    ProblemModel& m = model();
    auto& rows = m.GAYM.make();
    auto& names = m.GAYMNAMES.make();
    auto& stock = m.GAYMSTOK.make();
    rows.clear();
    names.clear();
    stock.clear();
    const bool hasStock = has(prob_, "YMSTOKVY");
    const bool hasSaved = has(prob_, "YMKCOZUM");
    for (prob_.goTop(); !prob_.eof(); prob_.skip()) {
        const std::string stored = prob_.get("YMADI");
        const std::string name = trimBlanks(stored);
        if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) continue;
        ModelRow row(kYmCells);
        row.code = codeOf(prob_, "YMKOD");
        if (m.GLRMSOURCE) {
            const int p = ASCANEXACT(_ARMRECNOS, row.code);
            if (p == 0 || _ARMNAMES[static_cast<std::size_t>(p - 1)] != name) row.code = YMKODBUL(name);
        }
        row.cell(2) = stored;
        row.cell(3) = prob_.get("YMFIAT");
        row.cell(4) = prob_.get("YMSABIT");
        row.cell(5) = prob_.get("YMALTLIM");
        row.cell(6) = prob_.get("YMUSTLIM");
        if (hasSaved) row.cell(11) = prob_.get("YMKCOZUM");
        rows.push_back(std::move(row));
        names.push_back(name);
        stock.push_back(hasStock ? prob_.getLogical("YMSTOKVY") : true);
    }
}

void APRODIZOLUSTUR::BMOKU() {
    ProblemModel& m = model();
    auto& rows = m.GABM.make();
    auto& names = m.GABMNAMES.make();
    auto& units = m.GABMUNITS.make();
    rows.clear();
    names.clear();
    units.clear();
    const bool hasCode = has(prob_, "BMKOD");
    const bool hasSaved = has(prob_, "BMKCOZUM");
    for (prob_.goTop(); !prob_.eof(); prob_.skip()) {
        const std::string stored = prob_.get("BMADI");
        const std::string name = trimBlanks(stored);
        if (name.empty()) continue;
        ModelRow row(kBmCells);
        row.code = hasCode ? codeOf(prob_, "BMKOD") : BMKODBUL(name);
        row.cell(2) = stored;
        row.cell(3) = prob_.get("BMBIRIM");
        row.cell(4) = prob_.get("BMSABIT");
        row.cell(5) = prob_.get("BMALTLIM");
        row.cell(6) = prob_.get("BMUSTLIM");
        if (hasSaved) row.cell(12) = prob_.get("BMKCOZUM");
        std::string unit = trimBlanks(row.cell(3));

        // Older files kept these nutrients in thousandths of today's unit.
        std::string newUnit;
        const std::string upperUnit = TRUPPERQO(unit);
        if (name == "ME_PO" || name == "ME_RU") {
            if (upperUnit == "KCAL/KG") newUnit = "MCal/Kg";
        } else if (name == "CHOLINE" || name == "IRON") {
            if (upperUnit == "MG/KG") newUnit = "g/Kg";
        }
        // A mill whose own definitions keep the nutrient in the file's unit
        // has a current file, not an older one.
        if (!newUnit.empty() && (asWritten_ || TRUPPERQO(definedUnit(name)) == upperUnit)) newUnit.clear();
        if (!newUnit.empty()) {
            unit = newUnit;
            row.cell(3) = padTo(newUnit, 11);
            _ACONVERTED.push_back(name);
            for (int c = 4; c <= 6; ++c)
                if (!isBlankNumberText(row.cell(c)))
                    row.cell(c) = numberText(MROUND(numberTextValue(row.cell(c)) / 1000.0, 4), 4);
        }
        rows.push_back(std::move(row));
        names.push_back(name);
        units.push_back(unit);
    }
    if (asWritten_) return;
    WEIGHTCONTROL();
    KMOCONTROL();
}

void APRODIZOLUSTUR::WEIGHTCONTROL() {
    ProblemModel& m = model();
    auto& names = m.GABMNAMES.make();
    if (std::find(names.begin(), names.end(), "WEIGHT") != names.end()) return;
    // "AĞIRLIK", "Ağırlık", "Ağirlik", "Agirlik", "ağirlik", "agırlık", "agirlik".
    static const char* const variants[] = {
        "A\xD0IRLIK", "A\xF0\xFDrl\xFDk", "A\xF0irlik", "Agirlik",
        "a\xF0irlik", "ag\xFDrl\xFDk",    "agirlik",
    };
    for (const char* v : variants) {
        const auto it = std::find(names.begin(), names.end(), v);
        if (it == names.end()) continue;
        const auto k = static_cast<std::size_t>(it - names.begin());
        *it = "WEIGHT";
        m.GABM[k].cell(2) = padTo("WEIGHT", 15);
        return;
    }
}

void APRODIZOLUSTUR::KMOCONTROL() {
    ProblemModel& m = model();
    auto& names = m.GABMNAMES.make();
    if (std::find(names.begin(), names.end(), "DM") != names.end()) return;
    const auto it = std::find(names.begin(), names.end(), "KMO");
    if (it == names.end()) return;
    const auto k = static_cast<std::size_t>(it - names.begin());
    *it = "DM";
    m.GABM[k].cell(2) = padTo("DM", 15);
}

void APRODIZOLUSTUR::BMOOKU() {
    ProblemModel& m = model();
    auto& rows = m.GABMO.make();
    rows.clear();
    if (!has(prob_, "BMADIA") || !has(prob_, "BMADIB")) return;
    const bool hasCode = has(prob_, "BMOKOD");
    const bool hasSaved = has(prob_, "OKCOZUM");
    long running = 0;
    for (prob_.goTop(); !prob_.eof(); prob_.skip()) {
        const std::string a = prob_.get("BMADIA");
        const std::string b = prob_.get("BMADIB");
        if (trimBlanks(a).empty() || trimBlanks(b).empty()) continue;
        ++running;
        ModelRow row(kBmoCells);
        row.code = hasCode ? codeOf(prob_, "BMOKOD") : running;
        row.cell(2) = a;
        row.cell(3) = b;
        row.cell(4) = prob_.get("OSABIT");
        row.cell(5) = prob_.get("OALTLIM");
        row.cell(6) = prob_.get("OUSTLIM");
        if (hasSaved) row.cell(11) = prob_.get("OKCOZUM");
        rows.push_back(std::move(row));
    }
}

namespace {

// Groups and combinations share one row layout and one reading walk.
void readNamedSection(dbf::Table& t, ModelList<ModelRow>& list, ModelList<std::string>& nameList,
                      const char* codeField, const char* nameField, const char* fixedField,
                      const char* lowerField, const char* upperField, const char* savedField) {
    auto& rows = list.make();
    auto& names = nameList.make();
    rows.clear();
    names.clear();
    if (!has(t, nameField)) return;
    const bool hasCode = has(t, codeField);
    const bool hasSaved = has(t, savedField);
    long running = 0;
    for (t.goTop(); !t.eof(); t.skip()) {
        const std::string stored = t.get(nameField);
        const std::string name = trimBlanks(stored);
        if (name.empty()) continue;
        ++running;
        ModelRow row(kYmgCells);
        row.code = hasCode ? codeOf(t, codeField) : running;
        row.cell(2) = stored;
        row.cell(3) = t.get(fixedField);
        row.cell(4) = t.get(lowerField);
        row.cell(5) = t.get(upperField);
        if (hasSaved) row.cell(10) = t.get(savedField);
        rows.push_back(std::move(row));
        names.push_back(name);
    }
}

}  // namespace

void APRODIZOLUSTUR::GRPOKU() {
    ProblemModel& m = model();
    readNamedSection(prob_, m.GAYMG, m.GAYMGNAMES, "GKOD", "GADI", "GSABIT", "GALTLIM", "GUSTLIM",
                     "GKCOZUM");
}

void APRODIZOLUSTUR::YMKOKU() {
    ProblemModel& m = model();
    readNamedSection(prob_, m.GAYMK, m.GAYMKNAMES, "KKOD", "KADI", "KSABIT", "KALTLIM", "KUSTLIM",
                     "KKCOZUM");
}

void APRODIZOLUSTUR::GRPMATOKU() {
    ProblemModel& m = model();
    m.GAYMGMAT.assign({});
    if (!has(prob_, "GADI")) return;
    m.GAYMGMAT.assign(readMatrixAfter(prob_, kGroupMarker, kCombMarker));
    GRPSDIMCONT();
}

void APRODIZOLUSTUR::GRPSDIMCONT() {
    ProblemModel& m = model();
    const std::size_t n = m.GAYMNAMES.size();
    for (auto& row : m.GAYMGMAT.make()) row.resize(n, "0.0000");
}

void APRODIZOLUSTUR::KOMMATOKU() {
    ProblemModel& m = model();
    m.GAYMKMAT.assign({});
    if (!has(prob_, "KADI")) return;
    m.GAYMKMAT.assign(readMatrixAfter(prob_, kCombMarker, kParamMarker));
}

bool APRODIZOLUSTUR::AKTMATOKU() {
    ProblemModel& m = model();
    if (m.GLRMSOURCE) return RMATRISDENOKU();
    m.GAAMAT.assign(savedMatrix());
    return true;
}

std::vector<TextRow> APRODIZOLUSTUR::savedMatrix() {
    const ProblemModel& m = model();
    std::vector<TextRow> mat;
    std::size_t n = 0;
    for (prob_.goTop(); !prob_.eof(); prob_.skip()) {
        const std::string line = trimBlanks(prob_.get("YMBMAT"));
        if (line.empty()) continue;
        if (line == kGroupMarker || line.find("_Bilgileri_") != std::string::npos) break;
        auto row = splitMatrixLine(line);
        ++n;
        if (n <= m.GABM.size()) {
            const std::string name = trimBlanks(m.GABM[n - 1].cell(2));
            if (std::find(_ACONVERTED.begin(), _ACONVERTED.end(), name) != _ACONVERTED.end())
                row = MATDUZELT(name, std::move(row));
        }
        mat.push_back(std::move(row));
    }
    return mat;
}

namespace {

// A saved number and the reference's read the same when they agree to the
// four decimals a matrix cell keeps; a blank reads as 0, as the solver takes it.
bool sameNumber(const std::string& a, const std::string& b) {
    const double x = isBlankNumberText(a) ? 0.0 : numberTextValue(a);
    const double y = isBlankNumberText(b) ? 0.0 : numberTextValue(b);
    return MROUND(x, 4) == MROUND(y, 4);
}

std::string shownNumber(const std::string& text) {
    return isBlankNumberText(text) ? std::string("(empty)") : trimBlanks(text);
}

}  // namespace

bool APRODIZOLUSTUR::RMATRISDENOKU() {
    ProblemModel& m = model();
    if (m.GABMNAMES.empty() || m.GAYMNAMES.empty()) return true;
    // What the file holds, by name, so that whatever the reference replaces
    // below can be told to the user instead of changing a saved ration
    // unseen.
    const std::vector<std::string> savedNutrients = m.GABMNAMES.get();
    const std::vector<std::string> savedIngredients = m.GAYMNAMES.get();
    const std::vector<std::string> savedUnits = m.GABMUNITS.get();
    std::vector<std::string> savedPrices;
    for (const auto& row : m.GAYM.get()) savedPrices.push_back(row.cell(3));
    const std::vector<bool> savedStock = m.GAYMSTOK.get();
    const bool fileHasStock = has(prob_, "YMSTOKVY");
    const std::vector<TextRow> savedMat = savedMatrix();
    auto savedAt = [](const std::vector<std::string>& names, const std::string& name) {
        const auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? std::string::npos : static_cast<std::size_t>(it - names.begin());
    };
    m.GAAMAT.assign(std::vector<TextRow>(m.GABMNAMES.size(), TextRow(m.GAYMNAMES.size(), kBlank11)));

    for (std::size_t i = 0; i < m.GABMNAMES.size();) {
        if (rm_->fieldPos(m.GABMNAMES[i]) > 0) {
            ++i;
            continue;
        }
        const int r = CHCKBMNAMES(m.GABMNAMES[i], static_cast<int>(i + 1));
        if (r == 0) return false;
        if (r != 2) ++i;  // a skipped row moved the next one into place i
    }
    for (std::size_t i = 0; i < m.GAYMNAMES.size();) {
        if (ASCANEXACT(_ARMNAMES, m.GAYMNAMES[i]) > 0) {
            ++i;
            continue;
        }
        const int r = CHCKYMNAMES(m.GAYMNAMES[i], static_cast<int>(i + 1));
        if (r == 0) return false;
        if (r != 2) ++i;
    }

    for (std::size_t i = 0; i < m.GAYMNAMES.size(); ++i) {
        const int p = ASCANEXACT(_ARMNAMES, m.GAYMNAMES[i]);
        if (p == 0) continue;
        if (!rm_->go(static_cast<std::uint32_t>(_ARMRECNOS[static_cast<std::size_t>(p - 1)]))) continue;
        m.GAYM[i].code = codeOf(*rm_, "KOD");
        const std::string& name = m.GAYMNAMES[i];
        const std::size_t s = savedAt(savedIngredients, name);
        const std::string price = rm_->get("FIATI");
        if (!trimBlanks(price).empty()) {
            if (s != std::string::npos && !sameNumber(savedPrices[s], price)) {
                _ACHANGES.push_back({name, "price", shownNumber(savedPrices[s]), shownNumber(price)});
                m.GLYMCHANGED = true;
            }
            m.GAYM[i].cell(3) = price;
        }
        const bool inStock = rm_->getLogical("STOKDA");
        if (s != std::string::npos && fileHasStock && s < savedStock.size() && savedStock[s] != inStock) {
            _ACHANGES.push_back({name, "in stock", savedStock[s] ? "yes" : "no", inStock ? "yes" : "no"});
            m.GLSTOKCHANGED = true;
        }
        m.GAYMSTOK.make()[i] = inStock;
        for (std::size_t j = 0; j < m.GABMNAMES.size(); ++j) {
            if (rm_->fieldPos(m.GABMNAMES[j]) == 0) continue;
            const std::string value = rm_->get(m.GABMNAMES[j]);
            const std::size_t n = savedAt(savedNutrients, m.GABMNAMES[j]);
            if (s != std::string::npos && n < savedMat.size() && s < savedMat[n].size() &&
                !sameNumber(savedMat[n][s], value)) {
                _ACHANGES.push_back({name, m.GABMNAMES[j], shownNumber(savedMat[n][s]), shownNumber(value)});
                m.GLAMATCHANGED = true;
            }
            m.GAAMAT[j][i] = value;
        }
    }
    // A changed unit changes what every limit means: it leads the list.
    std::vector<ReferenceChange> units;
    for (std::size_t i = 0; i < m.GABMNAMES.size(); ++i) {
        const int f = rm_->fieldPos(m.GABMNAMES[i]);
        if (f <= 5 || !bmdesc_->go(static_cast<std::uint32_t>(f - 5))) continue;
        const std::string unit = bmdesc_->get("UNIT");
        // A unit is a word: its letter case does not change what a limit means.
        const std::size_t n = savedAt(savedNutrients, m.GABMNAMES[i]);
        if (n != std::string::npos && TRUPPERQO(savedUnits[n]) != TRUPPERQO(trimBlanks(unit))) {
            units.push_back({m.GABMNAMES[i], "unit", savedUnits[n], trimBlanks(unit)});
            m.GLBMCHANGED = true;
        }
        m.GABM[i].cell(3) = unit;
        m.GABMUNITS.make()[i] = trimBlanks(unit);
    }
    _ACHANGES.insert(_ACHANGES.begin(), units.begin(), units.end());
    return true;
}

int APRODIZOLUSTUR::CHCKBMNAMES(const std::string& nameRef, int i) {
    const std::string name = nameRef;  // callers pass an entry this call replaces
    ProblemModel& m = model();
    const auto free = freeCandidates(_ARMFIELDS, m.GABMNAMES.get());
    std::vector<std::string> candidates;
    for (auto k : free) candidates.push_back(_ARMFIELDS[k]);
    const ui::Choice c = ui::current().matchDialog(_OOWNER, "Match Nutrients", name, candidates);
    const auto idx = static_cast<std::size_t>(i - 1);
    if (c.endValue == 2) {
        m.GABMNAMES.make().erase(m.GABMNAMES.make().begin() + static_cast<long>(idx));
        m.GABM.make().erase(m.GABM.make().begin() + static_cast<long>(idx));
        m.GABMUNITS.make().erase(m.GABMUNITS.make().begin() + static_cast<long>(idx));
        m.GLBMCHANGED = true;
        DELMATROW(i);
        ORANIDASIL(name);
        return 2;
    }
    if (c.endValue != 1 || c.selected < 1 || static_cast<std::size_t>(c.selected) > free.size()) {
        m.GLBMCHANGED = m.GLBMOCHANGED = m.GLAMATCHANGED = false;
        return 0;
    }
    const std::size_t s = free[static_cast<std::size_t>(c.selected - 1)];
    const std::string& chosen = _ARMFIELDS[s];
    m.GABMNAMES.make()[idx] = chosen;
    m.GABM[idx].code = _ARMFIELDNOS[s];
    m.GABM[idx].cell(2) = padTo(chosen, 15);
    for (auto& ratio : m.GABMO.make()) {
        if (trimBlanks(ratio.cell(2)) == name)
            ratio.cell(2) = padTo(chosen, 15);
        else if (trimBlanks(ratio.cell(3)) == name)
            ratio.cell(3) = padTo(chosen, 15);
    }
    m.GLBMCHANGED = m.GLBMOCHANGED = true;
    return 1;
}

int APRODIZOLUSTUR::CHCKYMNAMES(const std::string& nameRef, int i) {
    const std::string name = nameRef;  // callers pass an entry this call replaces
    ProblemModel& m = model();
    const auto free = freeCandidates(_ARMNAMES, m.GAYMNAMES.get());
    std::vector<std::string> candidates;
    for (auto k : free) candidates.push_back(_ARMNAMES[k]);
    const ui::Choice c = ui::current().matchDialog(_OOWNER, "Match Feed Ing.", name, candidates);
    const auto idx = static_cast<std::size_t>(i - 1);
    if (c.endValue == 2) {
        m.GAYMNAMES.make().erase(m.GAYMNAMES.make().begin() + static_cast<long>(idx));
        m.GAYM.make().erase(m.GAYM.make().begin() + static_cast<long>(idx));
        m.GAYMSTOK.make().erase(m.GAYMSTOK.make().begin() + static_cast<long>(idx));
        m.GLYMCHANGED = m.GLSTOKCHANGED = true;
        DELMATCOL(i);
        DELGMATCOL(i);
        DELKMATCOL(i);
        return 2;
    }
    if (c.endValue != 1 || c.selected < 1 || static_cast<std::size_t>(c.selected) > free.size()) {
        m.GLYMCHANGED = m.GLSTOKCHANGED = m.GLAMATCHANGED = m.GLYMGMATCHANGED = m.GLYMKMATCHANGED =
            false;
        return 0;
    }
    const std::size_t s = free[static_cast<std::size_t>(c.selected - 1)];
    m.GAYMNAMES.make()[idx] = _ARMNAMES[s];
    m.GAYM[idx].code = _ARMRECNOS[s];
    m.GAYM[idx].cell(2) = padTo(_ARMNAMES[s], 30);
    m.GLYMCHANGED = true;
    return 1;
}

void APRODIZOLUSTUR::PRMBILOKU() {
    ProblemModel& m = model();
    std::vector<std::string> items;
    prob_.goTop();
    while (!prob_.eof() && trimBlanks(prob_.get("YMBMAT")) != kParamMarker) prob_.skip();
    if (!prob_.eof()) {
        prob_.skip();
        if (!prob_.eof()) items = splitMatrixLine(prob_.get("YMBMAT"));
    }
    if (items.size() < 8) items = defaultParameters();
    m.GAPRM.assign(std::move(items));
    if (!isBlankNumberText(m.GAPRM[7])) m.GFSAVEDCOST = numberTextValue(m.GAPRM[7]);
}

bool APRODIZOLUSTUR::shapeIsSound() {
    ProblemModel& m = model();
    const std::size_t ingredients = m.GAYMNAMES.size();
    // With no ingredient every matrix line is empty and was skipped on
    // reading: give each section its rows of no cells.
    if (ingredients == 0) {
        auto fill = [](TextMatrix& mat, std::size_t rows) {
            for (const auto& row : mat.get())
                if (!row.empty()) return false;
            mat.assign(std::vector<TextRow>(rows));
            return true;
        };
        return fill(m.GAAMAT, m.GABM.size()) && fill(m.GAYMGMAT, m.GAYMG.size()) &&
               fill(m.GAYMKMAT, m.GAYMK.size());
    }
    auto fits = [ingredients](const TextMatrix& mat, std::size_t rows) {
        if (mat.size() != rows) return false;
        for (const auto& row : mat.get())
            if (row.size() != ingredients) return false;
        return true;
    };
    return fits(m.GAAMAT, m.GABM.size()) && fits(m.GAYMGMAT, m.GAYMG.size()) &&
           fits(m.GAYMKMAT, m.GAYMK.size());
}

// --- Writer ---------------------------------------------------------------

void QOPARMARRANGE() {
    ProblemModel& m = model();
    auto& prm = m.GAPRM.make();
    if (prm.empty()) {
        prm = {"K", "1000.00", kDefaultCurrency, "Kg"};
        m.GLPRMCHANGED = true;
    }
    if (prm.size() == 4) {
        prm.insert(prm.end(), 3, std::string(40, ' '));
        prm.push_back(kBlank11);
        m.GLPRMCHANGED = true;
    }
    if (prm.size() == 7) {
        prm.push_back(kBlank11);
        m.GLPRMCHANGED = true;
    }
}

PROBDBFUPDATE::PROBDBFUPDATE(ui::Owner owner)
    : prob_(problemServer()),
      append_([](dbf::Table&) { return tableServers().GOPROBSERVER->APPEND(); }),
      owner_(owner) {
    if (!tableServers().GOPROBSERVER) {
        ERRMESS(owner_, std::nullopt, "No problem file is open.");
        return;
    }
    run();
}

PROBDBFUPDATE::PROBDBFUPDATE(dbf::Table& problem, AppendRecord append, ui::Owner owner, const paths::Path& file,
                             std::string* told)
    : prob_(problem), append_(std::move(append)), owner_(owner), file_(file), told_(told) {
    run();
}

void PROBDBFUPDATE::run() {
    ProblemModel& m = model();
    // A file written from lists out of step would read back with contents
    // under the wrong names: nothing is written, the flags stay for a later
    // save.
    if (const std::string fault = listsOutOfStep(m); !fault.empty()) {
        tell("The problem file was not saved: its lists do not match.\n\n" + fault);
        RESULT = false;
        return;
    }
    bool ok = true;
    if (m.GLYMCHANGED || m.GLSTOKCHANGED) ok = YMKAYDI() && ok;
    if (m.GLBMCHANGED) ok = BMKAYDI() && ok;
    if (m.GLBMOCHANGED) ok = BMOKAYDI() && ok;
    if (m.GLYMGCHANGED) ok = GRUPKAYDI() && ok;
    if (m.GLYMKCHANGED) ok = YMKKAYDI() && ok;
    if (m.GLAMATCHANGED || m.GLYMGMATCHANGED || m.GLYMKMATCHANGED || m.GLPRMCHANGED)
        ok = MATRIXKAYDI() && ok;
    ok = noteFailure(prob_.commit()) && ok;
    RESULT = ok;
    if (!ok) {
        const paths::Path file = file_.empty() ? prob_.path() : file_;
        const dbf::Status& st = failure_.ok() ? prob_.status() : failure_;
        std::string text = "The problem file could not be saved!\n\n" + paths::shown(file);
        if (!st.ok())
            text += "\n\n" + st.caption +
                    (st.description.empty() ? "" : "\n" + files::namingFile(st.description, prob_.path(), file));
        tell(text);
    }
}

void PROBDBFUPDATE::tell(const std::string& text) {
    if (!told_) ERRMESS(owner_, std::nullopt, text);
    else if (told_->empty()) *told_ = text;
}

bool PROBDBFUPDATE::noteFailure(bool ok) {
    if (!ok && failure_.ok()) failure_ = prob_.status();
    return ok;
}

bool PROBDBFUPDATE::appendRecord() {
    if (!noteFailure(append_ ? append_(prob_) : prob_.append())) return false;
    // A new record holds no entry of any section: code 0, as the writers
    // leave records past the end of a list, so that a file written twice
    // stays byte for byte the same.
    for (const char* code : {"YMKOD", "BMKOD", "BMOKOD", "GKOD", "KKOD"})
        if (prob_.fieldPos(code) > 0) prob_.putNumber(code, 0);
    return true;
}

bool PROBDBFUPDATE::skipAppending() {
    prob_.skip();
    return !prob_.eof() || appendRecord();
}

bool PROBDBFUPDATE::put(const char* field, const std::string& value) { return noteFailure(prob_.put(field, value)); }

namespace {

struct SectionFields {
    const char* code;
    std::vector<const char*> texts;  // fields of cells 2.. in order
    const char* saved;
    int currentCell;  // the cell whose value becomes the saved solution
    int savedCell;    // the row's own saved cell
    bool skipNameless;
};

// The fields of the five sections, for the writer and for the read-back
// that checks what it wrote.
const SectionFields kIngredientFields{"YMKOD", {"YMADI", "YMFIAT", "YMSABIT", "YMALTLIM", "YMUSTLIM"}, "YMKCOZUM",
                                      7, 11, false};
const SectionFields kNutrientFields{"BMKOD", {"BMADI", "BMBIRIM", "BMSABIT", "BMALTLIM", "BMUSTLIM"}, "BMKCOZUM",
                                    7, 12, false};
const SectionFields kRatioFields{"BMOKOD", {"BMADIA", "BMADIB", "OSABIT", "OALTLIM", "OUSTLIM"}, "OKCOZUM",
                                 7, 11, false};
const SectionFields kGroupFields{"GKOD", {"GADI", "GSABIT", "GALTLIM", "GUSTLIM"}, "GKCOZUM", 6, 10, true};
const SectionFields kCombinationFields{"KKOD", {"KADI", "KSABIT", "KALTLIM", "KUSTLIM"}, "KKCOZUM", 6, 10, true};

// Before any solve the rows still carry the solution read from the file;
// writing each row's own saved value keeps it with its entry even when
// rows were moved, added or removed. A section the last solve gave nothing
// (ratios naming no nutrient of the problem) keeps it too.
bool savesCurrentSolution(const ResultList& results) { return model().GNSOLCOUNT > 0 && !results.empty(); }

}  // namespace

// One walk over the records for one section list; see the format notes.
// `results` are the section's results of the last solve.
static bool writeSection(dbf::Table& t, const std::vector<ModelRow>& rows, const SectionFields& f,
                         const ResultList& results, const std::vector<bool>* stock,
                         const std::function<bool()>& append, const std::function<bool(bool)>& note) {
    const bool solved = savesCurrentSolution(results);
    bool ok = true;
    if (t.recCount() == 0) {
        if (!append()) return false;
    } else {
        t.go(1);
    }
    const bool hasStock = stock && t.fieldPos("YMSTOKVY") > 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ModelRow& row = rows[r];
        if (f.skipNameless && trimBlanks(row.cell(2)).empty()) continue;
        ok = note(t.putNumber(f.code, static_cast<double>(row.code))) && ok;
        for (std::size_t k = 0; k < f.texts.size(); ++k)
            ok = note(t.put(f.texts[k], row.cell(static_cast<int>(k) + 2))) && ok;
        ok = note(t.put(f.saved, row.cell(solved ? f.currentCell : f.savedCell))) && ok;
        if (hasStock && r < stock->size()) ok = note(t.putLogical("YMSTOKVY", (*stock)[r])) && ok;
        t.skip();
        if (t.eof() && r + 1 < rows.size() && !append()) return false;
    }
    if (!t.eof()) {
        for (; !t.eof(); t.skip()) {
            ok = note(t.putNumber(f.code, 0)) && ok;
            for (const char* name : f.texts) ok = note(t.put(name, "")) && ok;
            ok = note(t.put(f.saved, "")) && ok;
        }
    }
    return ok;
}

bool PROBDBFUPDATE::YMKAYDI() {
    ProblemModel& m = model();
    const SectionFields& f = kIngredientFields;
    const std::vector<bool> stock = m.GAYMSTOK.get();
    if (!writeSection(prob_, m.GAYM.get(), f, m.GARESYM, &stock, [this] { return appendRecord(); },
                      [this](bool ok) { return noteFailure(ok); }))
        return false;
    m.GLYMCHANGED = m.GLSTOKCHANGED = false;
    return true;
}

bool PROBDBFUPDATE::BMKAYDI() {
    ProblemModel& m = model();
    const SectionFields& f = kNutrientFields;
    if (!writeSection(prob_, m.GABM.get(), f, m.GARESBM, nullptr, [this] { return appendRecord(); },
                      [this](bool ok) { return noteFailure(ok); }))
        return false;
    m.GLBMCHANGED = false;
    return true;
}

bool PROBDBFUPDATE::BMOKAYDI() {
    ProblemModel& m = model();
    const SectionFields& f = kRatioFields;
    if (!writeSection(prob_, m.GABMO.get(), f, m.GARESBMO, nullptr, [this] { return appendRecord(); },
                      [this](bool ok) { return noteFailure(ok); }))
        return false;
    m.GLBMOCHANGED = false;
    return true;
}

bool PROBDBFUPDATE::GRUPKAYDI() {
    ProblemModel& m = model();
    const SectionFields& f = kGroupFields;
    if (!writeSection(prob_, m.GAYMG.get(), f, m.GARESYMG, nullptr, [this] { return appendRecord(); },
                      [this](bool ok) { return noteFailure(ok); }))
        return false;
    m.GLYMGCHANGED = false;
    return true;
}

bool PROBDBFUPDATE::YMKKAYDI() {
    ProblemModel& m = model();
    const SectionFields& f = kCombinationFields;
    if (!writeSection(prob_, m.GAYMK.get(), f, m.GARESYMK, nullptr, [this] { return appendRecord(); },
                      [this](bool ok) { return noteFailure(ok); }))
        return false;
    m.GLYMKCHANGED = false;
    return true;
}

bool PROBDBFUPDATE::MATRIXKAYDI() {
    ProblemModel& m = model();
    QOPARMARRANGE();
    if (m.GFCOST != 0.0) m.GAPRM.make()[7] = fittedNumberText(m.GFCOST, 3);

    // Build every line first: a line longer than the column would be cut by
    // the table and lose the last ingredients' values, so such a save is
    // refused before anything is written.
    std::vector<std::string> lines;
    for (const auto& row : m.GAAMAT) lines.push_back(joinMatrixLine(row));
    lines.push_back(kGroupMarker);
    for (const auto& row : m.GAYMGMAT) lines.push_back(joinMatrixLine(row));
    lines.push_back(kCombMarker);
    for (const auto& row : m.GAYMKMAT) lines.push_back(joinMatrixLine(row));
    lines.push_back(kParamMarker);
    std::vector<std::string> items(m.GAPRM.get().begin(),
                                   m.GAPRM.get().begin() + static_cast<long>(std::min<std::size_t>(8, m.GAPRM.size())));
    lines.push_back(joinMatrixLine(items));
    const int width = prob_.fieldPos("YMBMAT") > 0 ? prob_.field(prob_.fieldPos("YMBMAT")).length : 0;
    for (const auto& line : lines) {
        if (static_cast<int>(line.size()) > width) {
            tell("The matrix of this problem does not fit into the problem file.\n\n"
                 "A problem file holds at most 85 feed ingredients.");
            return false;
        }
    }

    bool ok = true;
    if (prob_.recCount() == 0) {
        if (!appendRecord()) return false;
    } else {
        prob_.go(1);
    }
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0 && !skipAppending()) return false;
        ok = put("YMBMAT", lines[k]) && ok;
    }
    for (prob_.skip(); !prob_.eof(); prob_.skip()) ok = put("YMBMAT", "") && ok;
    if (!ok) return false;
    m.GLAMATCHANGED = m.GLYMGMATCHANGED = m.GLYMKMATCHANGED = m.GLPRMCHANGED = false;
    return true;
}

namespace {

// A number text as the number it stands for, so that two texts of one
// number compare equal: the mark a result carries ("*", "<") kept in front,
// the sign, the digits without leading zeros and the fraction without
// trailing ones ("8.6000" and "  8.6" alike, "-0.00" as "0"). A text that
// is no plain decimal number stays as it is, trimmed.
std::string asNumber(const std::string& stored) {
    const std::string text = trimBlanks(stored);
    const std::size_t start = text.find_first_of("+-.0123456789");
    if (start == std::string::npos) return text;
    std::string_view rest(text);
    rest.remove_prefix(start);
    bool negative = false;
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    const std::size_t point = rest.find('.');
    std::string_view whole = rest.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : rest.substr(point + 1);
    const auto digits = [](std::string_view d) { return d.find_first_not_of("0123456789") == std::string_view::npos; };
    if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction)) return text;
    while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    std::string number = whole.empty() ? "0" : std::string(whole);
    if (!fraction.empty()) number += "." + std::string(fraction);
    if (negative && number != "0") number.insert(number.begin(), '-');
    return text.substr(0, start) + number;
}

// Whether the text of `field` read back is the one written: a name or a
// unit letter for letter, a number as the number it stands for (a numeric
// field another tool laid out keeps 8.6000 as 8.6000, this program's own
// text field as written; either way the value is the same).
bool readsBackAs(const std::string& field, const std::string& written, const std::string& back) {
    if (holdsText(field)) return trimBlanks(written) == trimBlanks(back);
    return asNumber(written) == asNumber(back);
}

// What differs between the model (`held`) and the problem read back from
// the file written from it (`read`), in the program's words: the first
// value that does not read back as it was written; empty when every one
// does. Texts compare without their padding, as every reader takes them,
// and numbers as numbers.
class ReadBackCheck {
public:
    ReadBackCheck(const ProblemModel& held, const ProblemModel& read) : held_(held), read_(read) {}

    std::string firstDifference() {
        section("feed ingredient", kIngredientFields, &ProblemModel::GAYM, &ProblemModel::GARESYM);
        section("nutrient", kNutrientFields, &ProblemModel::GABM, &ProblemModel::GARESBM);
        section("nutrient ratio", kRatioFields, &ProblemModel::GABMO, &ProblemModel::GARESBMO);
        section("ingredient group", kGroupFields, &ProblemModel::GAYMG, &ProblemModel::GARESYMG);
        section("combination", kCombinationFields, &ProblemModel::GAYMK, &ProblemModel::GARESYMK);
        stock();
        matrix("nutrient", held_.GAAMAT, read_.GAAMAT, held_.GABMNAMES.get(), false);
        matrix("ingredient group", held_.GAYMGMAT, read_.GAYMGMAT, held_.GAYMGNAMES.get(), true);
        matrix("combination", held_.GAYMKMAT, read_.GAYMKMAT, held_.GAYMKNAMES.get(), false);
        parameters();
        return fault_;
    }

private:
    static std::string quoted(const std::string& text) { return "\"" + trimBlanks(text) + "\""; }

    void differ(const std::string& where, const std::string& written, const std::string& back) {
        if (fault_.empty()) fault_ = where + ": " + quoted(written) + " reads back as " + quoted(back);
    }

    void section(const char* what, const SectionFields& f, ModelList<ModelRow> ProblemModel::*list,
                 ResultList ProblemModel::*results) {
        std::vector<const ModelRow*> written;
        for (const ModelRow& row : (held_.*list).get())
            if (!f.skipNameless || !trimBlanks(row.cell(2)).empty()) written.push_back(&row);
        const auto& back = (read_.*list).get();
        const bool current = savesCurrentSolution(held_.*results);
        for (std::size_t i = 0; i < written.size() && fault_.empty(); ++i) {
            const ModelRow& row = *written[i];
            const std::string name = std::string(what) + " " + trimBlanks(row.cell(2));
            if (i >= back.size()) {
                fault_ = name + " is not there when the file is read back (" + std::to_string(back.size()) +
                         " of " + std::to_string(written.size()) + " read)";
                return;
            }
            for (std::size_t k = 0; k < f.texts.size(); ++k) {
                const int cell = static_cast<int>(k) + 2;
                if (!readsBackAs(f.texts[k], row.cell(cell), back[i].cell(cell)))
                    differ(name + ", field " + f.texts[k], row.cell(cell), back[i].cell(cell));
            }
            const std::string& saved = row.cell(current ? f.currentCell : f.savedCell);
            if (!readsBackAs(f.saved, saved, back[i].cell(f.savedCell)))
                differ(name + ", field " + f.saved, saved, back[i].cell(f.savedCell));
        }
        if (fault_.empty() && back.size() > written.size())
            fault_ = std::to_string(back.size()) + " " + what + " entries read back where " +
                     std::to_string(written.size()) + " were written";
    }

    void stock() {
        const auto& written = held_.GAYMSTOK.get();
        const auto& back = read_.GAYMSTOK.get();
        for (std::size_t i = 0; i < written.size() && i < back.size() && i < held_.GAYM.size() && fault_.empty(); ++i)
            if (written[i] != back[i])
                fault_ = "feed ingredient " + trimBlanks(held_.GAYM[i].cell(2)) + ": in stock " +
                         (written[i] ? "yes" : "no") + " reads back as " + (back[i] ? "yes" : "no");
    }

    // The reader gives a group line one cell per ingredient, "0.0000" for
    // the cells a line lacks: those are compared as that.
    void matrix(const char* what, const TextMatrix& written, const TextMatrix& back,
                const std::vector<std::string>& rowNames, bool paddedToIngredients) {
        const std::size_t rows = std::max(written.size(), back.size());
        const TextRow none;
        for (std::size_t r = 0; r < rows && fault_.empty(); ++r) {
            const TextRow& w = r < written.size() ? written[r] : none;
            const TextRow& b = r < back.size() ? back[r] : none;
            const std::size_t cells =
                paddedToIngredients ? held_.GAYMNAMES.size() : std::max(w.size(), b.size());
            for (std::size_t c = 0; c < cells && fault_.empty(); ++c) {
                const std::string wc = c < w.size() ? w[c] : paddedToIngredients ? "0.0000" : "";
                const std::string bc = c < b.size() ? b[c] : "";
                if (trimBlanks(wc) == trimBlanks(bc)) continue;
                const std::string row = r < rowNames.size() ? rowNames[r] : "line " + std::to_string(r + 1);
                const std::string column =
                    c < held_.GAYMNAMES.size() ? held_.GAYMNAMES[c] : "cell " + std::to_string(c + 1);
                differ(std::string(what) + " " + row + " in " + column, wc, bc);
            }
        }
    }

    void parameters() {
        const auto& written = held_.GAPRM.get();
        const auto& back = read_.GAPRM.get();
        for (std::size_t k = 0; k < 8 && k < written.size() && fault_.empty(); ++k)
            if (k >= back.size() || trimBlanks(written[k]) != trimBlanks(back[k]))
                differ("report setting " + std::to_string(k + 1), written[k], k < back.size() ? back[k] : "");
    }

    const ProblemModel& held_;
    const ProblemModel& read_;
    std::string fault_;
};

// Reads the problem file at `temp` back by the program's reader into a
// model of its own (the program's model is put back as it was, its lists
// where they were) and says what does not read back as the model holds it.
// `cause` takes the table layer's reason when the file cannot be read at all.
std::string readBackFault(const paths::Path& temp, const paths::Path& file, std::string& cause) {
    dbf::Table back;
    if (!back.open(temp, dbf::Share::Exclusive, dbf::Access::ReadOnly) || back.isDamaged()) {
        cause = files::namingFile(back.status().description, temp, file);
        return {};
    }
    ProblemModel held = std::move(model());
    model() = ProblemModel{};
    model().GLRMSOURCE = false;
    const APRODIZOLUSTUR reader(back, APRODIZOLUSTUR::AsWritten{});
    ProblemModel read = std::move(model());
    model() = std::move(held);
    // A value that differs says more than the ragged matrix it leads to.
    const std::string fault = ReadBackCheck(model(), read).firstDifference();
    if (fault.empty() && reader.RESULT == 0) return "its matrix would not match its lists";
    return fault;
}

}  // namespace

WholeProblemWrite writeWholeProblem(const paths::Path& temp, const paths::Path& file,
                                    const std::vector<dbf::FieldDef>& over, const std::string& closing) {
    using Step = WholeProblemWrite::Step;
    // A layout that cannot be kept is refused before anything is made.
    const ProblemLayout layout = keptProblemLayout(model().layoutRead, over);
    if (!layout.refusal.empty()) return {Step::Write, {}, layoutRefusalText(file, layout.refusal, closing)};
    dbf::Status created;
    if (!dbf::Table::create(temp, layout.fields, &created))
        return {Step::Create, files::namingFile(created.description, temp, file), {}};
    dbf::Table t;
    if (!t.open(temp, dbf::Share::Exclusive, dbf::Access::ReadWrite) || t.isReadOnly())
        return {Step::Open, files::namingFile(t.status().description, temp, file), {}};
    // Every part is written, whatever the flags say of the open file; they
    // are put back as they were.
    const ChangedFlags kept = changedFlagsNow();
    ChangedFlags all;
    all.fill(true);
    setChangedFlags(all);
    std::string told;
    const PROBDBFUPDATE writer(t, {}, nullptr, file, &told);
    setChangedFlags(kept);
    if (!writer.RESULT) {
        const dbf::Status& failure = writer.failure();
        return {Step::Write, failure.ok() ? std::string() : files::namingFile(failure.description, temp, file), told};
    }
    t.close();
    if (!t.status().ok()) return {Step::Close, files::namingFile(t.status().description, temp, file), {}};
    // The file is read back as the program will read it: one that would
    // not open as the model it was written from never replaces a good one.
    std::string cause;
    const std::string fault = readBackFault(temp, file, cause);
    if (!cause.empty()) return {Step::Close, cause, {}};
    if (!fault.empty())
        return {Step::Write, {},
                "The problem file could not be saved!\n\n" + paths::shown(file) +
                    "\n\nThe file written would not read back as the problem in the program: " + fault + ".\n\n" +
                    (closing.empty() ? "Nothing was written over the file. Your changes stay open in the program."
                                     : closing)};
    return {};
}

// --- Conversion of older files -------------------------------------------

bool convertOldProblemFile(const paths::Path& path, dbf::Table& refMatrix, dbf::Table& nutrientDefs,
                           ui::Owner owner) {
    namespace fs = std::filesystem;
    // The version read, which the converted file replaces: one saved over it
    // meanwhile, here or on another computer, is asked about, as at a save.
    std::optional<files::FileIdentity> known = files::fileIdentity(path);
    dbf::Table old;
    if (!old.open(path, dbf::Share::Exclusive, dbf::Access::ReadOnly)) {
        ERRMESS(owner, std::nullopt, paths::shown(path) + "\n\n" + old.status().description);
        return false;
    }
    APRODIZOLUSTUR reader(owner, old, refMatrix, nutrientDefs);
    old.close();
    if (reader.RESULT == 0) return false;

    // Nothing is open while the file is converted: a failure leaves the old
    // file as it was and says so.
    const std::string notConverted = paths::shown(path.name()) + " is not converted and not opened.";
    files::StagedFile staged(path);
    if (!staged.ok()) {
        ERRMESS(owner, std::nullopt,
                "Failed to copy converted file to it's place...\r\n\r\n" + notConverted + "\r\n\r\nError: " +
                    staged.why());
        return false;
    }
    // Written in the layout it was read in, the program's missing fields
    // added: the file it replaces is itself.
    const WholeProblemWrite written =
        writeWholeProblem(staged.temp(), path, model().layoutRead, "It is not converted and not opened.");
    if (!written.ok()) {
        if (!written.told.empty())
            ERRMESS(owner, std::nullopt, written.told);
        else if (written.failed == WholeProblemWrite::Step::Create)
            ERRMESS(owner, std::nullopt,
                    paths::shown(path) + " file could not be created...\r\n\r\n" + notConverted +
                        "\r\n\r\nError: " + written.cause);
        else
            ERRMESS(owner, std::nullopt,
                    "Failed to copy converted file to it's place...\r\n\r\n" + notConverted + "\r\n\r\nError: " +
                        written.cause);
        return false;
    }
    // Put in place by the one save road, under the save lock of the file.
    const GuardedSave put =
        saveOverKnown(staged.target(), paths::shown(path.name()), known, "The file is not converted and not opened.",
                      owner, [&](const files::BeforeRename& lastLook) -> std::optional<files::FileIdentity> {
                          std::optional<files::FileIdentity> made = files::fileIdentity(staged.temp());
                          if (!made || !staged.commit(lastLook)) return std::nullopt;
                          return made;
                      });
    switch (put) {
    case GuardedSave::Written:
        // The converted file holds the model whole.
        setChangedFlags({});
        return true;
    case GuardedSave::Kept:
    case GuardedSave::Busy:
        return false;
    case GuardedSave::CannotTell:
    case GuardedSave::LockFailed:
    case GuardedSave::NotWritten: {
        const int err = errno;
        const std::string why = put == GuardedSave::LockFailed
                                    ? saveLockFailureText("The problem file", staged.target(), err)
                                    : put == GuardedSave::CannotTell ? files::errnoText(err) : staged.why();
        ERRMESS(owner, std::nullopt,
                "Failed to copy converted file to it's place...\r\n\r\n" + notConverted +
                    (why.empty() ? std::string() : "\r\n\r\nError: " + why));
        return false;
    }
    }
    return false;
}

}  // namespace tarvo
