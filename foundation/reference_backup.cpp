#include "foundation/reference_backup.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "foundation/files.h"
#include "foundation/messages.h"
#include "platform/clock/clock.h"
#include "platform/files/file_io.h"
#include "platform/files/resolve.h"
#include "platform/paths/paths.h"

namespace tarvo {
namespace fs = std::filesystem;
namespace {

ReferenceImporter& importer() {
    static ReferenceImporter installed;
    return installed;
}

std::string withoutOuterBlanks(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    std::size_t b = 0;
    while (b < s.size() && (s[b] == ' ' || s[b] == '\t')) ++b;
    return s.substr(b);
}

// The folder as the file system knows it: existing names found whatever
// their case, links followed, "." and ".." gone, relative paths made
// absolute, no trailing separator.
paths::Path realFolder(const paths::Path& path) {
    const paths::Path found = paths::resolve(path);
    const std::optional<paths::Path> real = files::resolved(found);
    return real ? *real : found;
}

bool isRegularFile(const paths::Path& path) {
    std::error_code ec;
    return fs::is_regular_file(path.fs(), ec);
}

// The top folder of an absolute path, which stands for its drive.
paths::Path driveOf(const paths::Path& path) {
    const std::string& text = path.native();
    const std::size_t next = text.find('/', 1);
    return next == std::string::npos ? path : paths::Path(text.substr(0, next));
}

void warn(ui::Owner owner, const std::string& text) {
    ui::current().message({"Warning...", text, ui::Icon::Information, ui::Buttons::Ok, owner});
}

}  // namespace

const std::vector<ReferenceTable>& referenceTables() {
    static const std::vector<ReferenceTable> tables = {
        {"KRVREFMAT.DBF", "Referance matrix database"},
        {"KRVBMDESC.DBF", "Nutrient defination database"},
        {"KRVHTBMSPEC.DBF", "Animal type nutrient filter database"},
        {"KRVHATUKOD.DBF", "Animal type code database"},
        {"GBMFORMULAS.DBF", "General equations database"},
        {"INGFORMULAS.DBF", "Feed ingredient equations database"},
    };
    return tables;
}

paths::Path chosenFolderPath(const paths::Path& typed) {
    const std::string text = withoutOuterBlanks(typed.native());
    if (text.empty()) return {};
    // A network path ("\\server\share") is no folder of this computer.
    auto isSep = [](char c) { return c == '\\' || c == '/'; };
    if (text.size() >= 2 && isSep(text[0]) && isSep(text[1])) return {};
    const paths::Path mapped = paths::mapDataRoot(text);
    if (!mapped.fs().is_absolute()) return {};
    return mapped;
}

bool sameFolder(const paths::Path& a, const paths::Path& b) {
    if (a.empty() || b.empty()) return false;
    const paths::Path ra = realFolder(a);
    const paths::Path rb = realFolder(b);
    if (ra == rb) return true;
    std::error_code ec;
    return fs::equivalent(ra.fs(), rb.fs(), ec) && !ec;
}

BackupOutcome backupReferenceTables(ui::Owner owner, const paths::Path& typedTarget,
                                    const TableCopier& copy) {
    const paths::Path target = chosenFolderPath(typedTarget);
    if (target.empty()) return BackupOutcome::Cancelled;
    const paths::Path drive = driveOf(target);
    if (!ISDIR(drive)) {
        MESS2(paths::shown(drive) + ": dive not ready!\r\rGet it ready and try again later!");
        return BackupOutcome::DriveNotReady;
    }
    const paths::Path& source = paths::folders().GCSYSDATADIR;
    if (sameFolder(target, source)) {
        warn(owner, "It is not selected diferent drive/directory...");
        return BackupOutcome::SameFolder;
    }
    // Every table must be there before the first one is copied.
    std::vector<paths::Path> sources;
    for (const ReferenceTable& t : referenceTables()) {
        const paths::Path path = paths::resolve(source / t.file);
        if (!isRegularFile(path)) {
            ERRMESS(owner, "Error...", std::string(t.messageName) + " file not found...");
            return BackupOutcome::TableMissing;
        }
        sources.push_back(path);
    }

    ui::current().showWait("Process is being carried out. Please wait!");
    clock::current().sleepMs(500);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const ReferenceTable& t = referenceTables()[i];
        // An older copy is found whatever the case of its name and replaced.
        const paths::Path to = paths::resolve(target / t.file);
        errno = 0;
        // The program's own copy says why it failed; a copier handed in may
        // leave its reason in errno.
        std::string why;
        if (!(copy ? copy(sources[i], to) : SFCOPY(sources[i], to, &why))) {
            // The copy that failed is named, with the system's reason when
            // it gave one (a full disk, a folder that cannot be written).
            const int err = errno;
            ui::current().hideWait();
            std::string text = std::string(t.messageName) + " file not copied...\r\n\r\n" + paths::shown(to);
            if (!why.empty()) text += "\r\nError: " + why;
            else if (err != 0) text += "\r\nError: " + files::errnoText(err);
            ERRMESS(owner, "Error...", text);
            KRVDEFAULTS();
            return BackupOutcome::CopyFailed;
        }
    }
    ui::current().hideWait();
    KRVDEFAULTS();
    return BackupOutcome::Done;
}

void setReferenceImporter(ReferenceImporter i) { importer() = std::move(i); }

ImportOutcome importOlderDataSet(ui::Owner owner, const paths::Path& typedPath) {
    const paths::Path path = chosenFolderPath(typedPath);
    if (path.empty()) return ImportOutcome::Cancelled;
    const paths::Path folder = path.parent();
    if (sameFolder(folder, paths::folders().GCSYSDATADIR)) {
        warn(owner, "It is not selected out of program data directory!!");
        return ImportOutcome::SameFolder;
    }
    const paths::Path matrix = paths::resolve(path);
    if (!isRegularFile(matrix)) {
        ERRMESS(owner, "Error...", "TARVO_Lun 2.7E RM datbase files not found in selected directory!");
        return ImportOutcome::FileMissing;
    }
    if (!importer()) {
        MESS("Get From The Backup: this import is not available yet.");
        return ImportOutcome::NoImporter;
    }
    importer()(owner, matrix, "VQ_27");
    return ImportOutcome::Started;
}

}  // namespace tarvo
