#pragma once
// The table server behind every table of the program, the openers of the
// shared reference tables and the program-wide servers that hold them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/files/file_identity.h"
#include "platform/paths/paths.h"

namespace tarvo {

// A table with the program's append: refused appends are retried silently
// every 100 ms for 5 seconds, then the user is asked (Retry/Cancel).
class DBSERVERR : public dbf::Table {
public:
    DBSERVERR() = default;
    // Opens `file` at once; a failure shows in status(). The driver name
    // ("DBFCDX") only says that indexes are compound index files.
    DBSERVERR(const paths::Path& file, bool shared, bool readOnly,
              const std::string& driver = "DBFCDX");
    virtual ~DBSERVERR() = default;
    DBSERVERR(DBSERVERR&&) noexcept = default;
    DBSERVERR& operator=(DBSERVERR&&) noexcept = default;

    // True when a record was appended. `releaseLocks` is kept for the
    // callers' sake; this layer holds no record locks between calls.
    bool APPEND(bool releaseLocks = true);

    // The label that names the table (the file name); it titles the append box.
    std::string description() const;

protected:
    // One attempt of the table layer's append.
    virtual bool appendOnce();
};

struct TableServers {
    std::unique_ptr<DBSERVERR> GOPROBSERVER;    // the open problem file
    // The open problem file's bytes as the program read or last wrote them
    // (empty when they could not be read): a save writes over the file
    // unasked only while it still holds them.
    std::optional<files::FileIdentity> problemAsRead;
    // The folder the open problem file was opened in, as it was then: a save
    // that finds the file missing from that same folder tells it removed or
    // renamed, not the folder away.
    std::optional<files::FolderIdentity> problemFolder;
    std::unique_ptr<DBSERVERR> GORMSERVER;      // KRVREFMAT.DBF
    std::unique_ptr<DBSERVERR> GOBMDESCSERVER;  // KRVBMDESC.DBF
    std::unique_ptr<DBSERVERR> GOHTBMSSERVER;   // KRVHTBMSPEC.DBF
    std::unique_ptr<DBSERVERR> GOHTKODSERVER;   // KRVHATUKOD.DBF
    std::unique_ptr<DBSERVERR> GOFKODSERVER;    // KRVFEEDKOD.DBF
    paths::Path GCFKODINDEX;                    // full path of FEEDKODX.CDX
};

// The program-wide servers; reset closes every one and empties them.
TableServers& tableServers();
void resetTableServers();

// The reference-database folder (GCSYSDATADIR) as the openers see it. The
// program's folder settings install a source at start-up; tests install
// their own folder. Without one the folder is empty and no table is found.
void setReferenceFolderSource(std::function<paths::Path()> source);
paths::Path referenceFolder();

// Clears the read-only mark of a file, but only of a file inside the
// reference-database folder. False when the file does not exist there.
bool clearReadOnlyInReferenceFolder(const paths::Path& path);

bool BMDATAFOPEN();
bool HTBMSDFOPEN();
bool HTKDATAFOPEN();
bool RMDATAFOPEN();
bool FKDATAFOPEN();
// The message when the formula codes' index cannot be made: `caption`, the
// index file, its folder, and the table layer's reason when it gave one (a
// reference folder the user may not write to is then plain to see).
std::string indexFailureText(const std::string& caption, const paths::Path& index, const std::string& cause);

// Every live (not deleted) record of the table open in `server`, from the
// top, all values in field order; `fields`, when given, gets its structure.
// The table is closed and the server emptied after; an empty server gives
// no rows.
std::vector<std::vector<std::string>> readLiveRecords(std::unique_ptr<DBSERVERR>& server,
                                                      std::vector<dbf::FieldDef>* fields = nullptr);

// Record number of the first reference-matrix record whose KOD is `code`
// (0 when none); GORMSERVER stays on the record where it was.
std::uint32_t ORECNOSEEK(long code);

}  // namespace tarvo
