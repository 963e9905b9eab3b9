#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/numbers.h"
#include "foundation/problem_file.h"
#include "foundation/problem_files.h"
#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "platform/paths/paths.h"
#include "support/scripted_ui.h"
#include "support/shipped_data.h"
#include "support/temp_folders.h"

namespace fs = std::filesystem;
using namespace tarvo;

// Problem files another tool laid out otherwise than this program: wider
// fields, more columns. A save keeps what they hold whole, or is refused
// with the file left byte for byte as it was; and a file written that would
// not read back as the model it came from never replaces the old one.
namespace {

// Two names of 35 letters alike in their first 30 (1254 bytes).
const std::string kLongNameA = "SOYA K\xDC" "SPES\xDD 48 HP \xDDTHAL \xC7UKUROVA A";
const std::string kLongNameB = "SOYA K\xDC" "SPES\xDD 48 HP \xDDTHAL \xC7UKUROVA B";

class ProblemLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(data_.installed()); }

    // The shipped LAYING_HEN.VQD copied record by record into `name`, laid
    // out as the shipped fields changed by `relayout`, as an xBase tool
    // copies a table into a new structure; `edit` then changes its records.
    paths::Path relaidOut(const char* name, const std::function<void(std::vector<dbf::FieldDef>&)>& relayout,
                          const std::function<void(dbf::Table&)>& edit = {}) {
        dbf::Table shipped;
        EXPECT_TRUE(shipped.open(data_.problem("LAYING_HEN.VQD"), dbf::Share::Shared, dbf::Access::ReadOnly));
        std::vector<dbf::FieldDef> fields = shipped.structure();
        relayout(fields);
        const paths::Path path = data_.problem(name);
        EXPECT_TRUE(dbf::Table::create(path, fields));
        dbf::Table t;
        EXPECT_TRUE(t.open(path, dbf::Share::Exclusive));
        EXPECT_TRUE(t.appendFrom(shipped));
        if (edit) edit(t);
        EXPECT_TRUE(t.commit());
        return path;
    }

    // Opens `path` as the program does with the formula data taken from
    // the file itself.
    void open(const paths::Path& path) {
        resetProblemModel();
        model().GLRMSOURCE = false;
        ASSERT_TRUE(DATAFOPEN(path));
        ASSERT_EQ(APRODIZOLUSTUR(nullptr).RESULT, 1);
        STOKLIST();
    }

    // The problem as a fresh reader sees the open file.
    ProblemModel readBack() {
        const ProblemModel kept = model();
        resetProblemModel();
        model().GLRMSOURCE = false;
        EXPECT_EQ(APRODIZOLUSTUR(nullptr).RESULT, 1);
        ProblemModel read = model();
        model() = kept;
        return read;
    }

    // CORN's price typed as 9.75.
    void typePrice() {
        ProblemModel& m = model();
        m.GAYM[0].cell(3) = numberText(9.75, 3);
        m.GLYMCHANGED = true;
    }

    int filesIn(const paths::Path& folder) {
        int n = 0;
        for (const auto& e : fs::directory_iterator(folder.fs())) n += e.is_regular_file();
        return n;
    }

    test::ScopedScriptedUi ui_;
    test::ShippedData data_;
};

void widenField(std::vector<dbf::FieldDef>& fields, const char* name, dbf::FieldDef as) {
    for (dbf::FieldDef& f : fields)
        if (f.name == name) {
            as.name = name;
            f = as;
        }
}

// Every section's texts, the matrices and the parameters read the same
// without their padding.
void expectSameValues(const ProblemModel& read, const ProblemModel& held) {
    const auto rows = [](const ModelList<ModelRow>& a, const ModelList<ModelRow>& b, const char* section) {
        ASSERT_EQ(a.size(), b.size()) << section;
        for (std::size_t i = 0; i < a.size(); ++i)
            for (int c = 2; c <= a[i].cellCount(); ++c)
                EXPECT_EQ(trimBlanks(a[i].cell(c)), trimBlanks(b[i].cell(c))) << section << " " << i << " cell " << c;
    };
    rows(read.GAYM, held.GAYM, "ingredients");
    rows(read.GABM, held.GABM, "nutrients");
    rows(read.GABMO, held.GABMO, "ratios");
    rows(read.GAYMG, held.GAYMG, "groups");
    rows(read.GAYMK, held.GAYMK, "combinations");
    EXPECT_EQ(read.GAYMNAMES.get(), held.GAYMNAMES.get());
    EXPECT_EQ(read.GAAMAT.get(), held.GAAMAT.get());
    EXPECT_EQ(read.GAYMGMAT.get(), held.GAYMGMAT.get());
    EXPECT_EQ(read.GAYMKMAT.get(), held.GAYMKMAT.get());
    EXPECT_EQ(read.GAYMSTOK.get(), held.GAYMSTOK.get());
}

// A file whose prices and upper limits are N(14,4), or whose names are 40
// wide with two names alike in their first 30: opened whole, saved in its
// own layout, every value and name read back whole and the file opens again.
TEST_F(ProblemLayoutTest, AFileWithWiderFieldsIsSavedInItsOwnLayoutWithEveryValueWhole) {
    struct Case {
        const char* name;
        std::vector<dbf::FieldDef> widened;
        std::function<void(dbf::Table&)> edit;
    } cases[] = {
        {"WIDENUM.VQD", {{"YMFIAT", 'N', 14, 4}, {"YMUSTLIM", 'N', 14, 4}}, {}},
        {"WIDE2.VQD",
         {{"YMADI", 'C', 40, 0}},
         [](dbf::Table& t) {
             ASSERT_TRUE(t.go(2) && t.put("YMADI", kLongNameA));
             ASSERT_TRUE(t.go(3) && t.put("YMADI", kLongNameB));
         }},
    };
    open(data_.problem("LAYING_HEN.VQD"));
    const ProblemModel shipped = model();
    closeProblemServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const paths::Path path = relaidOut(
            c.name, [&](std::vector<dbf::FieldDef>& fields) {
                for (const dbf::FieldDef& w : c.widened) widenField(fields, w.name.c_str(), w);
            }, c.edit);
        open(path);
        // Read whole: no value or name is cut on the way in.
        ASSERT_EQ(model().GAYM.size(), shipped.GAYM.size());
        for (std::size_t i = 0; i < shipped.GAYM.size(); ++i)
            for (const int cell : {3, 6})
                EXPECT_EQ(numberTextValue(model().GAYM[i].cell(cell)), numberTextValue(shipped.GAYM[i].cell(cell)))
                    << i << " cell " << cell;
        if (c.edit) {
            EXPECT_EQ(model().GAYMNAMES[1], kLongNameA);
            EXPECT_EQ(model().GAYMNAMES[2], kLongNameB);
        }
        typePrice();
        const ProblemModel held = model();
        ASSERT_EQ(saveProblemThroughCopy(), SaveFailure::None);
        EXPECT_TRUE(ui_->messages().empty()) << ui_->messages()[0].text;
        expectSameValues(readBack(), held);
        const dbf::Table& saved = *tableServers().GOPROBSERVER;
        for (const dbf::FieldDef& w : c.widened) {
            const dbf::FieldDef& f = saved.field(saved.fieldPos(w.name));
            EXPECT_EQ(f.type, w.type) << w.name;
            EXPECT_EQ(f.length, w.length) << w.name;
            EXPECT_EQ(f.decimals, w.decimals) << w.name;
        }
        closeProblemServer();
    }
}

// Columns this program does not know (a note, a date, a memo with its
// .DBT) cannot be carried through a save: it is refused before anything is
// asked or written, naming the columns and offering Save As; the file (and
// its memo file) stay byte for byte, and so do the changed flags.
TEST_F(ProblemLayoutTest, AFileWithColumnsThisProgramDoesNotKeepIsLeftByteForByte) {
    struct Case {
        const char* name;
        std::function<void(std::vector<dbf::FieldDef>&)> relayout;
        bool memo;
        std::vector<std::string> named;
    } cases[] = {
        {"EXTRACOL.VQD",
         [](std::vector<dbf::FieldDef>& f) {
             f.push_back({"NOTLAR", 'C', 60, 0});
             f.push_back({"FIYATTAR", 'D', 8, 0});
         },
         false, {"NOTLAR (C 60)", "FIYATTAR (D 8)"}},
        {"MEMO.VQD", [](std::vector<dbf::FieldDef>& f) { f.push_back({"ACIKLAMA", 'C', 10, 0}); }, true,
         {"ACIKLAMA (M 10)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_->clear();
        const paths::Path path = relaidOut(c.name, c.relayout, [&](dbf::Table& t) {
            if (t.fieldPos("NOTLAR") > 0)
                for (std::uint32_t r = 1; r <= t.recCount(); ++r)
                    ASSERT_TRUE(t.go(r) && t.put("NOTLAR", "Tedarik\xE7i: \xC7ukurova Yem") &&
                                t.put("FIYATTAR", "20261201"));
        });
        paths::Path memoFile;
        if (c.memo) {
            // The last field made a memo field, as a dBASE tool with memos writes it.
            std::string bytes = test::readFile(path);
            bytes[0] = '\x83';
            const std::size_t last = 32 + 32 * 35;
            ASSERT_EQ(bytes.substr(last, 8), std::string("ACIKLAMA"));
            bytes[last + 11] = 'M';
            ASSERT_TRUE(test::writeFile(path, bytes));
            memoFile = path.withName(path.stem() + ".DBT");
            ASSERT_TRUE(test::writeFile(memoFile, std::string(512, '\0') + "a supplier note\x1A\x1A"));
        }
        open(path);
        typePrice();
        const std::string before = test::readFile(path);
        const std::string memoBefore = c.memo ? test::readFile(memoFile) : std::string();
        const int files = filesIn(data_.dataFolder());
        EXPECT_EQ(saveProblemThroughCopy(), SaveFailure::Write);
        EXPECT_EQ(test::readFile(path), before);
        if (c.memo) EXPECT_EQ(test::readFile(memoFile), memoBefore);
        EXPECT_EQ(filesIn(data_.dataFolder()), files);
        EXPECT_TRUE(model().GLYMCHANGED);
        ASSERT_EQ(ui_->messages().size(), 1u);
        const std::string& text = ui_->messages()[0].text;
        EXPECT_EQ(text.rfind("The problem file could not be saved!\n\n" + paths::shown(path.name()), 0), 0u) << text;
        for (const std::string& n : c.named) EXPECT_NE(text.find(n), std::string::npos) << text;
        EXPECT_NE(text.find("Save As"), std::string::npos) << text;
        closeProblemServer();
    }
}

// The file written is read back by the program's reader before it replaces
// anything: a model value the file's field cannot keep whole (a name cut to
// the same 30 letters as another, a number longer than its field) is told,
// by Save and by Save As, and the file they would replace stays byte for
// byte.
TEST_F(ProblemLayoutTest, AFileThatWouldNotReadBackAsTheModelNeverReplacesTheOldOne) {
    struct Case {
        const char* what;
        std::function<void(ProblemModel&)> change;
        std::string told;
    } cases[] = {
        {"two names alike in the field's 30 letters",
         [](ProblemModel& m) {
             m.GAYM[1].cell(2) = kLongNameA;
             m.GAYMNAMES.make()[1] = kLongNameA;
             m.GAYM[2].cell(2) = kLongNameB;
             m.GAYMNAMES.make()[2] = kLongNameB;
             m.GLYMCHANGED = true;
         },
         "feed ingredient " + kLongNameA + ", field YMADI: \"" + kLongNameA + "\" reads back as \"" +
             kLongNameA.substr(0, 30) + "\""},
        {"a price longer than its field",
         [](ProblemModel& m) {
             m.GAYM[0].cell(3) = "1234567.12345";
             m.GLYMCHANGED = true;
         },
         "feed ingredient CORN, field YMFIAT: \"1234567.12345\" reads back as \"1234567.123\""},
    };
    const paths::Path path = data_.problem("LAYING_HEN.VQD");
    const paths::Path other = data_.problem("OTHER.VQD");
    ASSERT_TRUE(test::writeFile(other, "an older file"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(path);
        c.change(model());
        const std::string before = test::readFile(path);
        const int files = filesIn(data_.dataFolder());
        for (const bool saveAs : {false, true}) {
            SCOPED_TRACE(saveAs ? "Save As" : "Save");
            ui_->clear();
            if (saveAs) EXPECT_FALSE(copyProblemTo(other));
            else EXPECT_EQ(saveProblemThroughCopy(), SaveFailure::Write);
            EXPECT_EQ(test::readFile(path), before);
            EXPECT_EQ(test::readFile(other), "an older file");
            EXPECT_EQ(filesIn(data_.dataFolder()), files);
            EXPECT_TRUE(model().GLYMCHANGED);
            ASSERT_EQ(ui_->messages().size(), 1u);
            const std::string& text = ui_->messages()[0].text;
            EXPECT_NE(text.find("would not read back as the problem in the program: " + c.told), std::string::npos)
                << text;
        }
        closeProblemServer();
    }
}

// A number reads back as the number it is, whatever its text: a price read
// from another tool's N(14,4) field as "       10.0000" that the program's
// 11-wide field keeps as "10.0" loses nothing and is saved; one that loses
// digits is still refused.
TEST_F(ProblemLayoutTest, ANumberThatReadsBackAsTheSameNumberIsSaved) {
    struct Case {
        std::string price;
        std::string told;  // empty: saved
    } cases[] = {
        {"       10.0000", ""},
        {"    1234.5678", "feed ingredient CORN, field YMFIAT: \"1234.5678\" reads back as \"1234.56\""},
    };
    const paths::Path path = data_.problem("LAYING_HEN.VQD");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        ui_->clear();
        open(path);
        model().GAYM[0].cell(3) = c.price;
        model().GLYMCHANGED = true;
        const std::string before = test::readFile(path);
        const SaveFailure saved = saveProblemThroughCopy();
        if (c.told.empty()) {
            EXPECT_EQ(saved, SaveFailure::None);
            EXPECT_TRUE(ui_->messages().empty()) << ui_->messages()[0].text;
            EXPECT_EQ(numberTextValue(readBack().GAYM[0].cell(3)), numberTextValue(c.price));
        } else {
            EXPECT_EQ(saved, SaveFailure::Write);
            EXPECT_EQ(test::readFile(path), before);
            ASSERT_EQ(ui_->messages().size(), 1u);
            EXPECT_NE(ui_->messages()[0].text.find(c.told), std::string::npos) << ui_->messages()[0].text;
        }
        closeProblemServer();
    }
}

// Every writer of a problem file writes the layout the problem was read in,
// whichever road it takes: Ctrl+K over the file itself, Save As to a new
// name and over a file laid out as this one, and the conversion of the
// older layout (the same file without OKCOZUM) when it is opened. Wider
// fields are kept and every value reads back whole; a column this program
// does not know is never dropped from a file written over (the write is
// refused, the file left byte for byte, the box naming the column), while a
// copy under a new name is the program's own data, without that column,
// the source keeping it untouched.
TEST_F(ProblemLayoutTest, EveryLayoutIsKeptByEveryWriterOfAProblemFile) {
    struct Variant {
        const char* name;
        std::vector<dbf::FieldDef> widened;
        std::vector<dbf::FieldDef> added;  // columns this program does not know
        std::function<void(dbf::Table&)> edit;
    };
    const auto fourDecimals = [](dbf::Table& t) {
        // As an xBase tool writes an N(14,4) field: 9.500 as "9.5000".
        for (std::uint32_t r = 1; r <= t.recCount(); ++r)
            for (const char* f : {"YMFIAT", "YMUSTLIM"}) {
                ASSERT_TRUE(t.go(r));
                const std::string v = trimBlanks(t.get(f));
                if (v.empty()) continue;
                ASSERT_TRUE(t.put(f, trimBlanks(numberText(numberTextValue(v), 4))));
            }
    };
    const Variant variants[] = {
        {"OWN", {}, {}, {}},
        {"WIDENUM", {{"YMFIAT", 'N', 14, 4}, {"YMUSTLIM", 'N', 14, 4}}, {}, fourDecimals},
        {"WIDE2",
         {{"YMADI", 'C', 40, 0}},
         {},
         [](dbf::Table& t) {
             ASSERT_TRUE(t.go(2) && t.put("YMADI", kLongNameA));
             ASSERT_TRUE(t.go(3) && t.put("YMADI", kLongNameB));
         }},
        {"EXTRACOL",
         {{"YMFIAT", 'N', 14, 4}},
         {{"NOTLAR", 'C', 60, 0}, {"FIYATTAR", 'D', 8, 0}},
         [&](dbf::Table& t) {
             fourDecimals(t);
             for (std::uint32_t r = 1; r <= t.recCount(); ++r)
                 ASSERT_TRUE(t.go(r) && t.put("NOTLAR", "Tedarik\xE7i: \xC7ukurova Yem") &&
                             t.put("FIYATTAR", "20261201"));
         }},
    };
    enum class Road { Save, SaveAsNew, SaveAsOver, Conversion };
    const auto make = [&](const Variant& v, const std::string& name, bool older) {
        return relaidOut((name + ".VQD").c_str(), [&](std::vector<dbf::FieldDef>& fields) {
            for (const dbf::FieldDef& w : v.widened) widenField(fields, w.name.c_str(), w);
            fields.insert(fields.end(), v.added.begin(), v.added.end());
            if (older) std::erase_if(fields, [](const dbf::FieldDef& f) { return f.name == "OKCOZUM"; });
        }, v.edit);
    };
    // The fields of a written file: the widened ones as the source has them,
    // none of the unknown ones.
    const auto expectLaidOut = [](const paths::Path& path, const Variant& v) {
        dbf::Table t;
        ASSERT_TRUE(t.open(path, dbf::Share::Shared, dbf::Access::ReadOnly));
        for (const dbf::FieldDef& w : v.widened) {
            ASSERT_GT(t.fieldPos(w.name), 0) << w.name;
            const dbf::FieldDef& f = t.field(t.fieldPos(w.name));
            EXPECT_EQ(f.type, w.type) << w.name;
            EXPECT_EQ(f.length, w.length) << w.name;
            EXPECT_EQ(f.decimals, w.decimals) << w.name;
        }
        for (const dbf::FieldDef& a : v.added) EXPECT_EQ(t.fieldPos(a.name), 0) << a.name;
        for (const dbf::FieldDef& own : DATAFILESTRUCT()) EXPECT_GT(t.fieldPos(own.name), 0) << own.name;
    };
    for (const Variant& v : variants) {
        for (const Road road : {Road::Save, Road::SaveAsNew, Road::SaveAsOver, Road::Conversion}) {
            const std::string tag = std::string(v.name) + "_" + std::to_string(static_cast<int>(road));
            SCOPED_TRACE(tag);
            ui_->clear();
            const bool older = road == Road::Conversion;
            const paths::Path source = make(v, tag, older);
            const paths::Path over = make(v, tag + "_OVER", false);
            const paths::Path fresh = data_.problem(tag + "_NEW.VQD");
            const std::string sourceBefore = test::readFile(source);
            const std::string overBefore = test::readFile(over);
            ProblemModel held;
            bool written = false;
            paths::Path result = source;
            switch (road) {
            case Road::Save:
                open(source);
                typePrice();
                held = model();
                written = saveProblemThroughCopy() == SaveFailure::None;
                break;
            case Road::SaveAsNew:
                open(source);
                typePrice();
                held = model();
                written = copyProblemTo(fresh);
                result = fresh;
                EXPECT_EQ(test::readFile(source), sourceBefore);
                break;
            case Road::SaveAsOver:
                open(source);
                typePrice();
                held = model();
                written = copyProblemTo(over);
                result = over;
                EXPECT_EQ(test::readFile(source), sourceBefore);
                break;
            case Road::Conversion:
                resetProblemModel();
                model().GLRMSOURCE = false;
                written = ESKIDDONUSTUR(source);
                held = model();
                break;
            }
            closeProblemServer();
            // A copy under a new name loses nothing: the source keeps what
            // the program cannot carry. Every write over a file does.
            const bool wouldLose = !v.added.empty() && road != Road::SaveAsNew;
            if (wouldLose) {
                EXPECT_FALSE(written);
                EXPECT_EQ(test::readFile(source), sourceBefore);
                EXPECT_EQ(test::readFile(over), overBefore);
                ASSERT_EQ(ui_->messages().size(), 1u);
                const std::string& text = ui_->messages()[0].text;
                EXPECT_NE(text.find("NOTLAR (C 60)"), std::string::npos) << text;
                EXPECT_NE(text.find(" is left as it was"), std::string::npos) << text;
                // Nothing is open after a conversion refused: nothing of the
                // user's stays open either.
                if (road == Road::Conversion) {
                    EXPECT_EQ(text.find("stay open"), std::string::npos) << text;
                    EXPECT_NE(text.find("not converted and not opened"), std::string::npos) << text;
                } else {
                    EXPECT_NE(text.find("Save As"), std::string::npos) << text;
                }
                continue;
            }
            if (!written) {
                ADD_FAILURE() << "not written: " << (ui_->messages().empty() ? "" : ui_->messages()[0].text);
                continue;
            }
            EXPECT_TRUE(ui_->messages().empty()) << ui_->messages()[0].text;
            expectLaidOut(result, v);
            open(result);
            expectSameValues(model(), held);
            closeProblemServer();
        }
    }
}

}  // namespace
