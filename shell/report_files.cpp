#include "shell/report_files.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "platform/paths/paths.h"

namespace tarvo::shell {

std::string upperTail(const std::string& s, std::size_t n) {
    std::string t = s.size() >= n ? s.substr(s.size() - n) : s;
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

paths::Path onDisk(const paths::Path& path) { return paths::resolve(paths::mapDataRoot(path.native())); }

std::string readWholeFile(const paths::Path& path) {
    std::ifstream in(onDisk(path).fs(), std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tarvo::shell
