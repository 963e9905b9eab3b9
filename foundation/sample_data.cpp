/*
 * Turns the text files shipped under a source folder into the program's tables and example
 * problems, writing each file only when it does not exist yet. Text lines go through readLines and
 * split, and numbers go through cell. Each table is built by writeTable, which fills a staged
 * temporary table and renames it into place. installExampleProblems reads ingredient codes and
 * matrix contents from the KRVREFMAT.DBF that installReferenceData writes, so it needs that table
 * to be there first. Example problems are assembled in the program-wide problem model by
 * buildProblem and saved through writeWholeProblem, and the model is reset afterwards. Each
 * installer stops at its first failure and reports it in the returned message.
 */
#include "foundation/sample_data.h"

#include "platform/files/atomic_write.h"
#include "platform/files/file_io.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>

#include "foundation/column_tools.h"
#include "foundation/equation_tables.h"
#include "foundation/files.h"
#include "foundation/numbers.h"
#include "foundation/problem_file.h"
#include "foundation/problem_model.h"
#include "foundation/ref_tables.h"
#include "platform/paths/paths.h"
#include "platform/text/codec.h"

namespace tarvo {
namespace fs = std::filesystem;
namespace {

using Fields = std::vector<std::string>;

std::string trimmed(const std::string& s) {
    // Spaces, tabs and the carriage return of a CR-LF line end are cut. An all-blank text gives an
    // empty string.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

Fields split(const std::string& line, char sep) {
    Fields out;
    std::string cur;
    for (char c : line) {
        // Every separator closes a field, so empty fields are kept: "a;;b" gives three fields, and
        // an empty line gives one empty field.
        if (c == sep) {
            out.push_back(trimmed(cur));
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    out.push_back(trimmed(cur));
    return out;
}

// The data lines of a text file (comments and blank lines dropped), in 1254.
std::optional<std::vector<std::string>> readLines(const paths::Path& path) {
    std::ifstream in(path.fs());
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        line = trimmed(line);
        // Lines are trimmed before this test, so an indented # line is a comment too.
        if (line.empty() || line[0] == '#') continue;
        lines.push_back(text::utf8ToCp1254(line));
    }
    return lines;
}

std::optional<double> number(const std::string& s) {
    if (trimmed(s).empty()) return std::nullopt;
    try {
        std::size_t used = 0;
        const double v = std::stod(s, &used);
        // The whole trimmed text must be the number. "12.5" reads 12.5, while "12.5 kg" or "abc"
        // read as nothing rather than as a partial number.
        if (used != trimmed(s).size()) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

std::string cell(const std::string& s, int decimals) {
    const auto v = number(s);
    // A text that is no number becomes a blank number cell, not 0.
    return v ? numberText(*v, decimals) : blankNumberText();
}

std::string pad(const std::string& s, std::size_t n) {
    // Cuts the text to n characters or pads it with spaces to exactly n, giving the fixed-width
    // name cells of the model.
    std::string out = s.substr(0, std::min(s.size(), n));
    out.resize(n, ' ');
    return out;
}

struct NutrientDef {
    std::string abbr, name, unit;
    int decimals = 4;
};

std::optional<std::vector<NutrientDef>> readNutrients(const paths::Path& sourceDir, std::string& why) {
    const auto lines = readLines(sourceDir / "nutrients.csv");
    if (!lines) {
        why = "nutrients.csv is missing";
        return std::nullopt;
    }
    std::vector<NutrientDef> defs;
    for (const auto& line : *lines) {
        const Fields f = split(line, ';');
        // Each line needs at least abbreviation;name;unit;decimals, with an abbreviation of 1 to
        // 10 characters. One bad line fails the whole file rather than being skipped.
        if (f.size() < 4 || f[0].empty() || f[0].size() > 10) {
            why = "nutrients.csv: bad line: " + line;
            return std::nullopt;
        }
        // Unreadable decimals default to 4, and a fractional value is truncated: "2.7" gives 2.
        defs.push_back({f[0], f[1], f[2], static_cast<int>(number(f[3]).value_or(4))});
    }
    return defs;
}

// The message of a file the installation could not write, with the reason
// (the table layer's or the system's); a failure whose reason nobody gave
// says so rather than inventing one.
std::string notWritten(const paths::Path& path, const std::string& cause) {
    return paths::shown(path) + " could not be written: " + (cause.empty() ? "no reason was given" : cause);
}

// Writes a table through a temporary file renamed into place, so that a
// failure leaves no half-written table behind.
template <class Fill>
bool writeTable(const paths::Path& path, const std::vector<dbf::FieldDef>& fields, Fill fill,
                std::string& why) {
    // The steps run in order: stage a temporary name, create the table structure there, open it
    // exclusively, fill it, commit it, and only then rename it over the target. The first step
    // that fails sets why and stops the rest.
    files::StagedFile staged(path);
    const paths::Path temp = staged.temp();
    dbf::Status st;
    if (!staged.ok()) {
        why = notWritten(path, staged.why());
        return false;
    }
    if (!dbf::Table::create(temp, fields, &st)) {
        why = notWritten(path, staged.naming(st.description));
        return false;
    }
    bool ok = false;
    {
        dbf::Table t;
        // Short-circuiting stops at the first failing call, and the table's status then describes
        // that call.
        ok = t.open(temp, dbf::Share::Exclusive) && fill(t) && t.commit();
        if (!ok) why = notWritten(path, staged.naming(t.status().description));
    }
    if (ok && !staged.commit()) {
        why = notWritten(path, staged.why());
        ok = false;
    }
    return ok;
}

// ED of the current record: the electrolyte balance the matrix editor's
// calculator would write, from the values just stored, so the shipped column
// means what the calculator writes and running it changes nothing.
bool putElectrolyteBalance(dbf::Table& t, const std::vector<NutrientDef>& defs) {
    // A reference table that lacks any of these columns keeps its ED cell as stored, and this is
    // not a failure.
    for (const char* f : {"ED", "DM", "POTASIUM", "SODIUM", "CHLORINE"})
        if (t.fieldPos(f) == 0) return true;
    auto definition = [&](const char* abbr) -> const NutrientDef* {
        const auto d = std::find_if(defs.begin(), defs.end(), [&](const NutrientDef& n) { return n.abbr == abbr; });
        return d != defs.end() ? &*d : nullptr;
    };
    auto percent = [&](const char* abbr) {
        const NutrientDef* d = definition(abbr);
        // A unit counts as percent only when it is exactly "%" after trimming. Any other unit, or
        // a missing definition, counts as not percent.
        return d && trimmed(d->unit) == "%";
    };
    const MineralRow row{t.get("DM"), t.get("POTASIUM"), t.get("SODIUM"), t.get("CHLORINE"), {}};
    const MineralUnits units{percent("POTASIUM"), percent("SODIUM"), percent("CHLORINE"), true};
    const NutrientDef* ed = definition("ED");
    // ED is a nutrient column of the matrix and keeps its sign rule: it may
    // be below zero, as the matrix editor's column takes it.
    const AnalysisCell cell =
        feedAnalysisCell(FeedAnalysis::ED, row, units, ed ? ed->decimals : 4, matrixFieldSign("ED"));
    // When the calculator computes no value, ED stays as the ingredient line gave it, and the
    // ingredient is still written.
    if (!cell.computed || !cell.value.text) return true;
    return t.put("ED", *cell.value.text);
}

}  // namespace

SampleInstall installReferenceData(const paths::Path& sourceDir, const paths::Path& sysDataDir) {
    SampleInstall r;
    std::error_code ec;
    fs::create_directories(sysDataDir.fs(), ec);
    // The nutrient definitions are read even when every table already exists, so a missing or bad
    // nutrients.csv fails the install in any case.
    const auto defs = readNutrients(sourceDir, r.message);
    if (!defs) {
        r.ok = false;
        return r;
    }
    auto target = [&](const char* name) { return paths::resolve(sysDataDir / name); };
    // A table counts as missing only when it does not exist. An existing table, even an empty one,
    // is never rewritten.
    auto missing = [&](const paths::Path& path) { return !fs::exists(path.fs(), ec); };

    const paths::Path bmdesc = target("KRVBMDESC.DBF");
    if (missing(bmdesc)) {
        r.ok = writeTable(bmdesc, BM_CREATESTRUCT(), [&](dbf::Table& t) {
            for (std::size_t k = 0; k < defs->size(); ++k) {
                const NutrientDef& d = (*defs)[k];
                if (!t.append()) return false;
                // Codes run 1, 2, 3 ... in the order of nutrients.csv, the same order buildProblem
                // uses for nutrient codes.
                t.putNumber("KOD", static_cast<double>(k + 1));
                t.put("NAME", d.name);
                t.put("ABRRE", d.abbr);
                t.put("UNIT", d.unit);
                t.putNumber("DECIM", d.decimals);
            }
            return true;
        }, r.message);
        if (!r.ok) return r;
        r.written.push_back(bmdesc);
    }

    const paths::Path refmat = target("KRVREFMAT.DBF");
    if (missing(refmat)) {
        const auto lines = readLines(sourceDir / "ingredients.csv");
        if (!lines) {
            r.ok = false;
            r.message = "ingredients.csv is missing";
            return r;
        }
        // The five leading fields of the standard structure, then one column
        // per nutrient definition in definition order.
        std::vector<dbf::FieldDef> fields = HKM_STRCREATE();
        // Only the first five fields of HKM_STRCREATE are kept. Every nutrient then gets an
        // 11-character text column named by its abbreviation, so the matrix columns follow the
        // order of nutrients.csv.
        fields.resize(5);
        for (const auto& d : *defs) fields.push_back({d.abbr, 'C', 11, 0});
        r.ok = writeTable(refmat, fields, [&](dbf::Table& t) {
            long code = 0;
            for (const auto& line : *lines) {
                const Fields f = split(line, ';');
                // Lines with fewer than the three fields name;price;group are skipped and use no
                // code, so the codes have no gaps.
                if (f.size() < 3) continue;
                if (!t.append()) return false;
                t.putNumber("KOD", static_cast<double>(++code));
                t.put("YM_ADI", f[0]);
                t.put("FIATI", cell(f[1], 3));
                t.putLogical("STOKDA", true);
                t.put("GRUBU", f[2]);
                t.put("WEIGHT", numberText(1.0, 4));
                for (std::size_t k = 3; k < f.size(); ++k) {
                    // Each later field has the form ABBR=value. A field without exactly one '=',
                    // or one naming an undefined nutrient, is skipped. The value is written at
                    // that nutrient's decimals.
                    const Fields kv = split(f[k], '=');
                    if (kv.size() != 2) continue;
                    const auto d = std::find_if(defs->begin(), defs->end(),
                                                [&](const NutrientDef& n) { return n.abbr == kv[0]; });
                    if (d == defs->end()) continue;
                    t.put(kv[0], cell(kv[1], d->decimals));
                }
                // ED is computed last, from the values this line has just stored.
                if (!putElectrolyteBalance(t, *defs)) return false;
            }
            return true;
        }, r.message);
        if (!r.ok) return r;
        r.written.push_back(refmat);
    }

    // animal_types.csv is optional. Without it, both animal-type tables are left unwritten, and
    // this is not a failure.
    const auto types = readLines(sourceDir / "animal_types.csv");
    const paths::Path htkod = target("KRVHATUKOD.DBF");
    if (types && missing(htkod)) {
        r.ok = writeTable(htkod, HTKOD_STRUCT(), [&](dbf::Table& t) {
            long code = 0;
            for (const auto& line : *types) {
                if (!t.append()) return false;
                t.putNumber("KOD", static_cast<double>(++code));
                t.put("HTNAME", split(line, ';')[0]);
            }
            return true;
        }, r.message);
        if (!r.ok) return r;
        r.written.push_back(htkod);
    }
    const paths::Path htbms = target("KRVHTBMSPEC.DBF");
    if (types && missing(htbms)) {
        r.ok = writeTable(htbms, DBF_STRSTRUCT_HTBS(), [&](dbf::Table& t) {
            for (std::size_t k = 0; k < defs->size(); ++k) {
                if (!t.append()) return false;
                t.putNumber("KOD", static_cast<double>(k + 1));
                t.put("BMNAME", (*defs)[k].name);
                t.put("ABRRE", (*defs)[k].abbr);
                // Each animal type becomes a logical column named by its 1-based position ("1",
                // "2" ...), for at most 50 types. A nutrient is on for a type when its
                // abbreviation appears among the fields after the type's name, so the line
                // "Cattle;DM;CP" turns DM and CP on in column 1.
                for (std::size_t a = 0; a < types->size() && a < 50; ++a) {
                    const Fields f = split((*types)[a], ';');
                    const bool on = std::find(f.begin() + 1, f.end(), (*defs)[k].abbr) != f.end();
                    t.putLogical(std::to_string(a + 1), on);
                }
            }
            return true;
        }, r.message);
        if (!r.ok) return r;
        r.written.push_back(htbms);
    }

    // The composition forms read both equation tables when they open; empty
    // ones spare a new installation the missing-table warnings until the
    // user writes equations in their editors.
    for (const EquationTableKind kind : {EquationTableKind::General, EquationTableKind::IngredientType}) {
        const paths::Path path = target(equationTableInfo(kind).fileName);
        if (!missing(path)) continue;
        // The fill adds no records, so each equation table is written with its structure only.
        r.ok = writeTable(path, FDBF_CREATESTRUCT(kind), [](dbf::Table&) { return true; }, r.message);
        if (!r.ok) return r;
        r.written.push_back(path);
    }
    return r;
}

namespace {

// Reads one example problem into the program-wide problem model.
bool buildProblem(const std::vector<std::string>& lines, dbf::Table& refmat,
                  const std::vector<NutrientDef>& defs, std::string& why) {
    // The model is reset and every list this function fills is made before any line is read, so
    // sections absent from the text file still exist, empty, in the problem.
    resetProblemModel();
    ProblemModel& m = model();
    m.GAYM.make();
    m.GAYMNAMES.make();
    m.GAYMSTOK.make();
    m.GABM.make();
    m.GABMNAMES.make();
    m.GABMUNITS.make();
    m.GABMO.make();
    m.GAYMG.make();
    m.GAYMGNAMES.make();
    m.GAYMK.make();
    m.GAYMKNAMES.make();
    m.GAAMAT.make();
    m.GAYMGMAT.make();
    m.GAYMKMAT.make();
    setNewProblemParameters("", "", "");

    // Maps each trimmed ingredient name to its record number. With a duplicate name, the later
    // record wins.
    std::map<std::string, std::uint32_t> recordOf;
    for (refmat.goTop(); !refmat.eof(); refmat.skip())
        recordOf[trimmed(refmat.get("YM_ADI"))] = refmat.recNo();

    std::string section;
    std::vector<std::vector<std::string>> groups;
    for (const auto& line : lines) {
        // A line opening with '[' names the section for the lines that follow. Lines in an unknown
        // section, or before any section, are ignored. readLines drops empty lines, so front()
        // always has a character.
        if (line.front() == '[') {
            section = line;
            continue;
        }
        const Fields f = split(line, ';');
        if (section == "[PARAMETERS]") {
            const Fields kv = split(line, '=');
            if (kv.size() != 2) continue;
            // Only COMPANY, FEED and PREPARER are read, into parameter cells 4, 5 and 6, padded to
            // 40 characters. Other keys are ignored.
            if (kv[0] == "COMPANY") m.GAPRM.make()[4] = pad(kv[1], 40);
            if (kv[0] == "FEED") m.GAPRM.make()[5] = pad(kv[1], 40);
            if (kv[0] == "PREPARER") m.GAPRM.make()[6] = pad(kv[1], 40);
        } else if (section == "[INGREDIENTS]" && f.size() >= 4) {
            const auto rec = recordOf.find(f[0]);
            // An ingredient must exist in the reference matrix, which gives its code and its cell
            // 3 text. One unknown name fails the whole problem.
            if (rec == recordOf.end() || !refmat.go(rec->second)) {
                why = "unknown ingredient " + f[0];
                return false;
            }
            ModelRow row(kYmCells);
            row.code = static_cast<long>(refmat.getNumber("KOD"));
            row.cell(2) = pad(f[0], 30);
            row.cell(3) = refmat.get("FIATI");
            row.cell(4) = cell(f[1], 3);
            row.cell(5) = cell(f[2], 3);
            row.cell(6) = cell(f[3], 3);
            m.GAYM.make().push_back(row);
            m.GAYMNAMES.make().push_back(f[0]);
            m.GAYMSTOK.make().push_back(true);
        } else if (section == "[NUTRIENTS]" && f.size() >= 4) {
            const auto d = std::find_if(defs.begin(), defs.end(),
                                        [&](const NutrientDef& n) { return n.abbr == f[0]; });
            if (d == defs.end()) {
                why = "unknown nutrient " + f[0];
                return false;
            }
            ModelRow row(kBmCells);
            // The nutrient's code is its position in nutrients.csv, so it matches the KOD that
            // installReferenceData writes into KRVBMDESC.DBF.
            row.code = static_cast<long>(d - defs.begin()) + 1;
            row.cell(2) = pad(f[0], 15);
            row.cell(3) = pad(d->unit, 11);
            row.cell(4) = cell(f[1], 4);
            row.cell(5) = cell(f[2], 4);
            row.cell(6) = cell(f[3], 4);
            m.GABM.make().push_back(row);
            m.GABMNAMES.make().push_back(f[0]);
            m.GABMUNITS.make().push_back(d->unit);
        } else if (section == "[RATIOS]" && f.size() >= 5) {
            ModelRow row(kBmoCells);
            // Ratio codes count the rows so far: 1, 2, 3 ...
            row.code = static_cast<long>(m.GABMO.size()) + 1;
            row.cell(2) = pad(f[0], 15);
            row.cell(3) = pad(f[1], 15);
            row.cell(4) = cell(f[2], 4);
            row.cell(5) = cell(f[3], 4);
            row.cell(6) = cell(f[4], 4);
            m.GABMO.make().push_back(row);
        } else if (section == "[GROUPS]" && f.size() >= 4) {
            ModelRow row(kYmgCells);
            row.code = static_cast<long>(m.GAYMG.size()) + 1;
            row.cell(2) = pad(f[0], 25);
            row.cell(3) = cell(f[1], 3);
            row.cell(4) = cell(f[2], 3);
            row.cell(5) = cell(f[3], 3);
            m.GAYMG.make().push_back(row);
            m.GAYMGNAMES.make().push_back(f[0]);
            // The fields after the first four of a group line are its member ingredient names,
            // kept for the group matrix below.
            groups.emplace_back(f.begin() + 4, f.end());
        }
    }
    // Matrices follow the ingredient order.
    for (const auto& name : m.GABMNAMES) {
        TextRow row;
        for (const auto& ing : m.GAYMNAMES) {
            refmat.go(recordOf[ing]);
            row.push_back(refmat.get(name));
        }
        m.GAAMAT.make().push_back(row);
    }
    for (const auto& members : groups) {
        TextRow row;
        for (const auto& ing : m.GAYMNAMES)
            row.push_back(std::find(members.begin(), members.end(), ing) != members.end() ? "1.0000"
                                                                                           : "0.0000");
        m.GAYMGMAT.make().push_back(row);
    }
    // Every section and matrix of the new problem is marked changed.
    m.GLYMCHANGED = m.GLSTOKCHANGED = m.GLBMCHANGED = m.GLBMOCHANGED = m.GLYMGCHANGED =
        m.GLYMKCHANGED = m.GLAMATCHANGED = m.GLYMGMATCHANGED = m.GLYMKMATCHANGED = m.GLPRMCHANGED =
            true;
    return true;
}

}  // namespace

SampleInstall installExampleProblems(const paths::Path& sourceDir, const paths::Path& sysDataDir,
                                     const paths::Path& problemDir) {
    SampleInstall r;
    std::error_code ec;
    fs::create_directories(problemDir.fs(), ec);
    const auto defs = readNutrients(sourceDir, r.message);
    if (!defs) {
        r.ok = false;
        return r;
    }
    dbf::Table refmat;
    // The reference matrix is opened shared and read-only. Without it, no example can be built.
    if (!refmat.open(paths::resolve(sysDataDir / "KRVREFMAT.DBF"), dbf::Share::Shared,
                     dbf::Access::ReadOnly)) {
        r.ok = false;
        r.message = "KRVREFMAT.DBF: " + refmat.status().description;
        return r;
    }
    std::vector<fs::path> sources;
    for (const auto& e : fs::directory_iterator((sourceDir / "problems").fs(), ec))
        if (e.path().extension() == ".txt") sources.push_back(e.path());
    // Sorting the paths fixes the order of installation, so when a failure occurs, the examples
    // that come before it in name order are already written.
    std::sort(sources.begin(), sources.end());
    for (const auto& src : sources) {
        const paths::Path target = problemDir / (src.stem().string() + ".VQD");
        // An existing NAME.VQD is skipped before its text is even read.
        if (fs::exists(paths::resolve(target).fs(), ec)) continue;
        const auto lines = readLines(paths::Path(src));
        // The first problem that cannot be read or built stops the loop, and its message is
        // prefixed with the source's file name.
        if (!lines || !buildProblem(*lines, refmat, *defs, r.message)) {
            r.ok = false;
            r.message = paths::shown(src.filename().string()) + ": " + r.message;
            break;
        }
        files::StagedFile staged(target);
        // cause starts as the staging failure, so a staged file that could not be prepared reports
        // that reason.
        std::string cause = staged.why();
        bool ok = false;
        if (staged.ok()) {
            // The problem is written under the temporary name and renamed to NAME.VQD only after a
            // full write, so a failed write leaves no partial problem file.
            const WholeProblemWrite written = writeWholeProblem(staged.temp(), target);
            ok = written.ok();
            cause = written.cause;
        }
        if (ok && !staged.commit()) {
            ok = false;
            cause = staged.naming(staged.why());
        }
        if (!ok) {
            r.ok = false;
            r.message = notWritten(target, cause);
            break;
        }
        r.written.push_back(target);
    }
    // The model is reset on every way out of the loop, so the last example built does not stay
    // behind as the program's problem.
    resetProblemModel();
    return r;
}

SampleInstall installLogo(const paths::Path& imageDir, const paths::Path& sysDataDir) {
    SampleInstall result;
    const paths::Path folder = sysDataDir / "Logo_In";
    const paths::Path target = folder / "TLogox.png";
    const paths::Path source = imageDir / "KRVICO.png";
    std::error_code ec;
    // An existing logo gives a success with nothing written, so a logo already in place is kept.
    if (fs::exists(target.fs(), ec)) return result;
    auto failed = [&](const std::string& cause) {
        result.ok = false;
        result.message = "The logo " + paths::shown(source) + " could not be copied to " + paths::shown(target) +
                         ": " + cause;
        return result;
    };
    fs::create_directories(folder.fs(), ec);
    if (ec) return failed(paths::shown(folder) + ": " + files::errnoText(ec.value()));
    // errno is cleared first, so a value found after a failed open comes from that open. When none
    // is set, EIO is reported.
    errno = 0;
    std::ifstream in(source.fs(), std::ios::binary);
    std::string bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A source that could not be opened leaves the stream failed and not at end of file. That case
    // is reported instead of writing an empty picture.
    if (!in && !in.eof()) return failed(paths::shown(source) + ": " + files::errnoText(errno != 0 ? errno : EIO));
    // Written beside and renamed into place, so a failed copy leaves no
    // half picture for the reports to show.
    std::string why;
    if (!writeFileAtomically(target, bytes, &why)) return failed(why);
    result.written.push_back(target);
    return result;
}

}  // namespace tarvo
