#pragma once
// The shipped reference database, example problems and formula-code
// catalogue, installed into temporary folders as the set-up program does;
// the program's folders point there while the object lives.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "foundation/feed_codes.h"
#include "foundation/formula_codes.h"
#include "foundation/problem_file.h"
#include "foundation/problem_model.h"
#include "foundation/sample_data.h"
#include "foundation/tables.h"
#include "platform/paths/paths.h"
#include "support/temp_folders.h"

namespace tarvo::test {

class ShippedData {
public:
    ShippedData() {
        sys_ = folders_.path("SysData");
        data_ = folders_.path("SysData/Data");
        std::filesystem::create_directories(data_.fs());
        paths::folders().GCSYSDATADIR = sys_;
        paths::folders().GCDATADIR = data_;
        setReferenceFolderSource([this] { return sys_; });
        const paths::Path source = paths::Path(TARVO_SOURCE_DIR) / "data";
        installed_ = installReferenceData(source, sys_).ok && installExampleProblems(source, sys_, data_).ok &&
                     FKODDFKONTROL();
        resetTableServers();
    }
    ~ShippedData() {
        resetTableServers();
        resetProblemModel();
        resetFormulaCodes();
        setReferenceFolderSource(nullptr);
    }
    ShippedData(const ShippedData&) = delete;
    ShippedData& operator=(const ShippedData&) = delete;

    bool installed() const { return installed_; }
    const paths::Path& sysData() const { return sys_; }
    const paths::Path& dataFolder() const { return data_; }
    paths::Path problem(const std::string& name) const { return data_ / name; }
    const TempFolders& folders() const { return folders_; }

private:
    TempFolders folders_;
    paths::Path sys_;
    paths::Path data_;
    bool installed_ = false;
};

// The example problems shipped with the program, installed with the
// reference data into a temporary folder (the program's folders point into
// it while the object lives); load() reads one as the program opens it.
class ShippedExamples {
public:
    ShippedExamples() {
        sys_ = folders_.path("SysData");
        const paths::Path source = paths::Path(TARVO_SOURCE_DIR) / "data";
        const SampleInstall reference = installReferenceData(source, sys_);
        const SampleInstall probs =
            reference.ok ? installExampleProblems(source, sys_, sys_ / "Data") : reference;
        message_ = probs.message;
        problems_ = probs.written;
        installed_ = probs.ok &&
                     refmat_.open(sys_ / "KRVREFMAT.DBF", dbf::Share::Shared, dbf::Access::ReadOnly) &&
                     defs_.open(sys_ / "KRVBMDESC.DBF", dbf::Share::Shared, dbf::Access::ReadOnly);
    }
    ~ShippedExamples() { resetProblemModel(); }
    ShippedExamples(const ShippedExamples&) = delete;
    ShippedExamples& operator=(const ShippedExamples&) = delete;

    bool installed() const { return installed_; }
    const std::string& message() const { return message_; }
    // The problem files written, and one of them by its file name.
    const std::vector<paths::Path>& problems() const { return problems_; }
    paths::Path problem(const std::string& name) const { return sys_ / "Data" / name; }
    // Reads a problem file into a fresh problem model with the shipped
    // reference tables, the matrix taken from the reference data as the
    // program opens a file by default (else the matrix saved in the file);
    // true when it was read.
    bool load(const paths::Path& path, bool referenceMatrix = true) {
        dbf::Table t;
        if (!t.open(path)) return false;
        resetProblemModel();
        model().GLRMSOURCE = referenceMatrix;
        return APRODIZOLUSTUR(nullptr, t, refmat_, defs_).RESULT == 1;
    }

private:
    TempFolders folders_;
    paths::Path sys_;
    std::string message_;
    std::vector<paths::Path> problems_;
    dbf::Table refmat_, defs_;
    bool installed_ = false;
};

// Writes a problem file of the older 25-field layout holding one
// ingredient and two nutrients.
inline void writeOlderProblemFile(const paths::Path& path) {
    std::vector<dbf::FieldDef> fields;
    for (const dbf::FieldDef& f : DATAFILESTRUCT())
        if (fields.size() < 25) fields.push_back(f);
    EXPECT_TRUE(dbf::Table::create(path, fields));
    dbf::Table t;
    if (!t.open(path)) return;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(t.append());
    t.go(1);
    t.putNumber("YMKOD", 1);
    t.put("YMADI", "CORN");
    t.put("YMFIAT", "     0.2000");
    t.putNumber("BMKOD", 1);
    t.put("BMADI", "WEIGHT");
    t.put("YMBMAT", "     1.0000,");
    t.go(2);
    t.putNumber("BMKOD", 2);
    t.put("BMADI", "DM");
    t.put("YMBMAT", "    88.0000,");
    t.go(3);
    t.put("YMBMAT", kParamMarker);
}

}  // namespace tarvo::test
