#pragma once
// The shipped reference database, example problems and formula-code
// catalogue, installed into temporary folders as the set-up program does;
// the program's folders point there while the object lives.
#include <filesystem>
#include <string>

#include "foundation/feed_codes.h"
#include "foundation/formula_codes.h"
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
        std::filesystem::create_directories(data_);
        paths::folders().GCSYSDATADIR = sys_;
        paths::folders().GCDATADIR = data_;
        setReferenceFolderSource([this] { return sys_; });
        const std::string source = std::string(TARVO_SOURCE_DIR) + "/data";
        installed_ = installReferenceData(source, sys_).ok && installExampleProblems(source, sys_, data_).ok &&
                     CREAFKODDBF(sys_ + "/KRVFEEDKOD.DBF") && FKODDFKONTROL();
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
    const std::string& sysData() const { return sys_; }
    const std::string& dataFolder() const { return data_; }
    std::string problem(const std::string& name) const { return data_ + "/" + name; }
    const TempFolders& folders() const { return folders_; }

private:
    TempFolders folders_;
    std::string sys_;
    std::string data_;
    bool installed_ = false;
};

}  // namespace tarvo::test
