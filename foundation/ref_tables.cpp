/*
 * Builds the field lists of the reference tables and creates those tables in the
 * reference-database folder, showing an error box on failure. It also turns typed nutrient names
 * into short field names and ties matrix columns to nutrient definitions. Every matrix list starts
 * with the five fields of matrixFixedFields. matrixFieldList appends the nutrient columns;
 * DBFSTRUCTCREATE feeds it the short names read by readNutrientDefinitions, and
 * matrixColumnMismatch compares a name list with what that builder keeps. Matching against field
 * names ignores ASCII case, while a definition is found by its trimmed short name compared
 * exactly.
 */
#include "foundation/ref_tables.h"

#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "foundation/tables.h"
#include "foundation/text_helpers.h"
#include "platform/paths/paths.h"

namespace tarvo {

std::vector<dbf::FieldDef> HKM_STRCREATE() {
    std::vector<dbf::FieldDef> fields = matrixFixedFields();
    static const char* const kNutrients[] = {
        "WEIGHT",     "DM",         "MOIST",      "CP",         "DCP",        "RDP",
        "RUP",        "BP_PROTEIN", "EE",         "CF",         "ASH",        "STARCH",
        "SUGAR",      "NFE",        "TDN",        "NEL",        "ME_PO",      "ME_RU",
        "CALCIUM",    "TPHOSFOR",   "APHOSPOR",   "SODIUM",     "POTASIUM",   "CHLORINE",
        "SULFUR",     "DCAD",       "ED",         "MAGNESIUM",  "IRON",       "MANGANESE",
        "COPPER",     "SELENIUM",   "ZINC",       "FOLICACID",  "PANTACID",   "LINOLACID",
        "BIOTIN",     "CHOLINE",    "NIACIN",     "VITB6",      "VITB12",     "VITE",
        "ARGININ",    "DIG_ARGIN",  "RIBOFLAVIN", "THIAMINE",   "GLISIN",     "SERIN",
        "GLISISERIN", "HISTIDIN",   "DIG_HISTID", "ISOLEUCINE", "DIG_ISOLEU", "LEUCINE",
        "DIG_LEUCIN", "LYSINE",     "DIG_LYSINE", "METHIONINE", "DIG_METHIO", "CYSTINE",
        "DIG_CYSTIN", "METICYSTIN", "DIG_METCYS", "PHEN_ALANI", "DIG_PALANI", "TYROSINE",
        "PHNA_TYRO",  "TRIONIN",    "DIG_TRIONI", "TRYPTOPHAN", "DIG_TRYPTO", "VALINE",
        "DIG_VALINE", "DC_METHION", "DC_LYSINE",  "DC_CYSTINE", "DC_ARGININ", "DC_THRIONI",
        "DC_LEUCINE", "DC_ILEUCIN", "DC_THYRIPT", "DC_VALINE",  "DC_PALANIN", "DC_HISTIDI",
    };
    // Each nutrient is appended after the fixed fields as a C field 11 wide, in array order.
    for (const char* n : kNutrients) fields.push_back({n, 'C', 11, 0});
    return fields;
}

namespace {

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Lengths must match, then letters are compared with only a to z folded to upper case, so any
// other byte must be identical.
bool sameAsciiName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

bool createInReferenceFolder(const char* file, const std::vector<dbf::FieldDef>& fields,
                             const char* failText) {
    // With no folder the path stays empty, and createReferenceTable then reports the missing
    // folder instead of creating anything.
    const paths::Path folder = referenceFolder();
    return createReferenceTable(folder.empty() ? paths::Path() : folder / file, file, fields, failText);
}

}  // namespace

bool createReferenceTable(const paths::Path& path, const char* file, const std::vector<dbf::FieldDef>& fields,
                          const std::string& failText) {
    dbf::Status status;
    // The folder is checked here too, so any caller gets the missing-folder message; that message
    // shows the bare file name, since there is no full path.
    if (referenceFolder().empty()) {
        MESS2(failText + "\r\n\r\n" + paths::shown(paths::Path(file)) +
              "\r\n\r\nError: no reference database folder is set.");
        return false;
    }
    // On failure the table layer's status description ends the message.
    if (dbf::Table::create(path, fields, &status)) return true;
    MESS2(failText + "\r\n\r\n" + paths::shown(path) + "\r\n\r\nError: " + status.description);
    return false;
}

std::vector<dbf::FieldDef> BM_CREATESTRUCT() {
    return {{"KOD", 'N', 3, 0}, {"NAME", 'C', 30, 0}, {"ABRRE", 'C', 10, 0},
            {"UNIT", 'C', 11, 0}, {"DECIM", 'N', 3, 0}};
}

std::vector<dbf::FieldDef> DBF_STRSTRUCT_HTBS() {
    std::vector<dbf::FieldDef> f = {{"KOD", 'N', 3, 0}, {"BMNAME", 'C', 30, 0}, {"ABRRE", 'C', 15, 0}};
    // Appended after the three fixed fields in numeric order.
    for (int i = 1; i <= 50; ++i) f.push_back({std::to_string(i), 'L', 1, 0});
    return f;
}

std::vector<dbf::FieldDef> HTKOD_STRUCT() { return {{"KOD", 'N', 3, 0}, {"HTNAME", 'C', 40, 0}}; }

bool BM_CREATEDATAFILE() {
    return createInReferenceFolder("KRVBMDESC.DBF", BM_CREATESTRUCT(),
                                   "Nutrient defination database could not be created...");
}

bool CREATEDATAFILE_HTBS() {
    return createInReferenceFolder("KRVHTBMSPEC.DBF", DBF_STRSTRUCT_HTBS(),
                                   "Animal type nutrient spec database could not be created...");
}

bool CREATEDATAFILE_HTKOD() {
    return createInReferenceFolder("KRVHATUKOD.DBF", HTKOD_STRUCT(),
                                   "Animal type code database could not be created...");
}

std::string nutrientShortName(const std::string& typed) {
    std::string s = trim(typed);
    // Cut to ten characters before the character conversions run: " Crude Protein " becomes "Crude
    // Prot".
    if (s.size() > 10) s.resize(10);
    s = TRENDIRECT2(CHRCONTAMPLE(s));
    // Only plain letters are upper-cased: after the Turkish letters became
    // plain ones, "i" must become "I" (a field name), never the dotted "İ".
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

int MASCAN(const std::vector<dbf::FieldDef>& fields, const std::string& text) {
    const std::string wanted = trim(text);
    int n = 0;
    // Counts exact, case-sensitive matches of the trimmed text, unlike the ASCII-folded checks
    // used when building a matrix; 0 means no field has that name.
    for (const auto& f : fields) n += f.name == wanted ? 1 : 0;
    return n;
}

std::vector<dbf::FieldDef> matrixFixedFields() {
    return {{"KOD", 'N', 5, 0},   {"YM_ADI", 'C', 30, 0}, {"FIATI", 'C', 11, 0},
            {"STOKDA", 'L', 1, 0}, {"GRUBU", 'C', 11, 0}};
}

text::NumberSign matrixFieldSign(const std::string& field) {
    // Only FIATI, trimmed and in any ASCII case, is unsigned; every other name gets the nutrient
    // rule.
    return sameAsciiName(trim(field), "FIATI") ? text::NumberSign::Unsigned : kMatrixNutrientSign;
}

std::string typedMatrixValue(std::string_view number, int decimals) {
    const int kept = keptDecimals(decimals, 4);
    // Written at exactly these decimals first, SDAYA only aligns it.
    return SDAYA(text::numberAt(number, kept), kept);
}

bool isMatrixFixedField(const std::string& shortName) {
    const std::string name = trim(shortName);
    // Compared against each fixed name ignoring ASCII case, so "kod" counts as fixed.
    for (const auto& f : matrixFixedFields())
        if (sameAsciiName(f.name, name)) return true;
    return false;
}

std::optional<std::string> matrixColumnMismatch(const std::vector<std::string>& shortNames) {
    const std::vector<dbf::FieldDef> fields = matrixFieldList(shortNames);
    // k walks the built list from the first nutrient column, in step with the names. For {CP, "",
    // DM} the built list holds CP then DM, so the empty name meets DM and "" is returned.
    std::size_t k = kMatrixFixedFields;
    for (const std::string& raw : shortNames) {
        const std::string name = trim(raw);
        if (k >= fields.size() || !sameAsciiName(fields[k].name, name)) return name;
        ++k;
    }
    return std::nullopt;
}

std::vector<dbf::FieldDef> matrixFieldList(const std::vector<std::string>& shortNames) {
    std::vector<dbf::FieldDef> fields = matrixFixedFields();
    for (const std::string& raw : shortNames) {
        const std::string name = trim(raw);
        // The table layer matches field names without regard to case, so
        // "cp" after "CP" would be a second field of one name too.
        bool taken = false;
        for (const auto& f : fields) taken = taken || sameAsciiName(f.name, name);
        // An empty name, or one matching a field already listed (a fixed field such as "kod" or an
        // earlier nutrient), adds no column, so the list never holds two fields of one name.
        if (name.empty() || taken) continue;
        fields.push_back({name, 'C', 11, 0});
    }
    return fields;
}

std::optional<std::vector<NutrientDefinition>> readNutrientDefinitions() {
    // When the opener fails it has already told the user, and nothing is read.
    if (!BMDATAFOPEN()) return std::nullopt;
    DBSERVERR& t = *tableServers().GOBMDESCSERVER;
    std::vector<NutrientDefinition> defs;
    for (t.goTop(); !t.eof(); t.skip()) {
        if (t.deleted()) continue;
        // By position, as every reader of this table: older tables may
        // name the fields differently but keep their order.
        defs.push_back({static_cast<int>(numberTextValue(t.get(1))), t.get(2), t.get(3), t.get(4),
                        static_cast<int>(numberTextValue(t.get(5)))});
    }
    // After reading, the table is closed and its server released, so each call opens it again.
    t.close();
    tableServers().GOBMDESCSERVER.reset();
    return defs;
}

std::vector<dbf::FieldDef> DBFSTRUCTCREATE() {
    const auto defs = readNutrientDefinitions();
    // An unreadable definitions table gives an empty list, which CREATERMDATAFILE takes as failure
    // without a message of its own.
    if (!defs) return {};
    std::vector<std::string> names;
    for (const auto& d : *defs) names.push_back(d.ABRRE);
    return matrixFieldList(names);
}

bool CREATERMDATAFILE() {
    const auto fields = DBFSTRUCTCREATE();
    if (fields.empty()) return false;
    const paths::Path folder = referenceFolder();
    // A missing folder and a failed create show the same message.
    if (folder.empty() || !dbf::Table::create(folder / "KRVREFMAT.DBF", fields)) {
        MESS2("Referance Matrix DBF file is not create...");
        return false;
    }
    return true;
}

std::string MatrixColumn::unit() const { return definition ? trim(definition->UNIT) : std::string(); }

std::string MatrixColumn::fullName() const {
    const std::string name = definition ? trim(definition->NAME) : std::string();
    // A NAME of only blanks counts as no name.
    return name.empty() ? std::string("Nutrient names were not written...") : name;
}

std::vector<MatrixColumn> resolveMatrixColumns(const std::vector<dbf::FieldDef>& structure,
                                               const std::vector<NutrientDefinition>& definitions) {
    std::vector<MatrixColumn> out;
    // Starts after the fixed fields, so a structure of five fields or fewer gives no columns.
    for (std::size_t i = kMatrixFixedFields; i < structure.size(); ++i) {
        MatrixColumn c;
        c.field = structure[i].name;
        for (const auto& d : definitions) {
            // A definition with a blank short name never matches. When short names repeat, the
            // first definition in order wins.
            if (!trim(d.ABRRE).empty() && trim(d.ABRRE) == trim(c.field)) {
                c.definition = d;
                break;
            }
        }
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace tarvo
