#pragma once
// The data the program ships with: a reference database (nutrient
// definitions, feed ingredients, animal types) and a few example problems,
// kept as readable text under data/ and written into the program's tables on
// first run by the program's own table layer.
#include <string>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/paths/paths.h"

namespace tarvo {

struct SampleInstall {
    bool ok = true;
    std::string message;                 // why it failed (1254, as every message)
    std::vector<paths::Path> written;    // files written (existing ones are kept)
};

// Writes KRVBMDESC.DBF, KRVREFMAT.DBF, KRVHATUKOD.DBF and KRVHTBMSPEC.DBF
// into `sysDataDir` from the text files in `sourceDir`. A table that exists
// already is left alone, so a formulator's own data is never replaced.
SampleInstall installReferenceData(const paths::Path& sourceDir, const paths::Path& sysDataDir);

// Writes every example problem of `sourceDir`/problems as NAME.VQD into
// `problemDir`, taking ingredient codes and contents from the reference
// matrix in `sysDataDir`. Existing problem files are left alone.
SampleInstall installExampleProblems(const paths::Path& sourceDir, const paths::Path& sysDataDir,
                                     const paths::Path& problemDir);

// Copies the program's logo (KRVICO.png of `imageDir`, the program's own
// pictures) to `sysDataDir`/Logo_In/TLogox.png, which the HTML and PDF
// reports show. A logo already there is left alone.
SampleInstall installLogo(const paths::Path& imageDir, const paths::Path& sysDataDir);

}  // namespace tarvo
