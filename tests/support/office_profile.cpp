/*
 * Finds the installed LibreOffice's setup version and seeds a new profile folder with it. The
 * version comes from following the soffice program to its install folder and reading
 * ooSetupVersion from the shared registry there. freshOfficeProfile writes that version as the
 * last one run and returns the folder's file URL. Any failure along the way yields an empty
 * version, which leaves the folder empty.
 */
#include "office_profile.h"

#include <QString>
#include <QUrl>

#include <filesystem>

#include "platform/launcher/launcher.h"
#include "temp_folders.h"

namespace tarvo::test {
namespace fs = std::filesystem;

std::string installedOfficeVersion() {
    const std::string soffice = launcher::findProgram("soffice");
    if (soffice.empty()) return {};
    std::error_code ec;
    // /usr/bin/soffice is a link into <install>/program/.
    const fs::path program = fs::canonical(soffice, ec).parent_path();
    if (ec) return {};
    const std::string registry = readFile(paths::Path((program.parent_path() / "share/registry/main.xcd").string()));
    const std::string prop = "<prop oor:name=\"ooSetupVersion\">";
    const std::size_t at = registry.find(prop);
    if (at == std::string::npos) return {};
    const std::size_t open = registry.find("<value>", at);
    const std::size_t close = registry.find("</value>", open);
    // The value must open within 64 characters after the property tag, so a <value> belonging to
    // some later property is never taken.
    if (open == std::string::npos || close == std::string::npos || open - at > prop.size() + 64) return {};
    // 7 is the length of "<value>", so the substring is the text between the two tags.
    const std::string version = registry.substr(open + 7, close - open - 7);
    // Only digits and dots pass, so stray markup or an empty value gives an empty result.
    if (version.empty() || version.find_first_not_of("0123456789.") != std::string::npos) return {};
    return version;
}

std::string freshOfficeProfile(const paths::Path& folder) {
    std::error_code ec;
    fs::create_directories(folder.fs(), ec);
    const std::string version = installedOfficeVersion();
    if (!version.empty())
        writeFile(folder / "user" / "registrymodifications.xcu",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                  "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                  "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                  "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" "
                  "oor:op=\"fuse\"><value>" +
                      version + "</value></prop></item>\n</oor:items>\n");
    // The URL is returned whether or not the version record was written.
    return QUrl::fromLocalFile(QString::fromStdString(folder.native())).toEncoded().toStdString();
}

}  // namespace tarvo::test
