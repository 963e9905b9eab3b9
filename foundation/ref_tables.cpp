#include "foundation/ref_tables.h"

namespace tarvo {

std::vector<dbf::FieldDef> HKM_STRCREATE() {
    std::vector<dbf::FieldDef> fields = {
        {"KOD", 'N', 5, 0},   {"YM_ADI", 'C', 30, 0}, {"FIATI", 'C', 11, 0},
        {"STOKDA", 'L', 1, 0}, {"GRUBU", 'C', 11, 0},
    };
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
    for (const char* n : kNutrients) fields.push_back({n, 'C', 11, 0});
    return fields;
}

}  // namespace tarvo
