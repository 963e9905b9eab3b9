#include "reports/spreadsheet_report.h"

#include <fstream>
#include <sstream>

#include "foundation/files.h"
#include "foundation/messages.h"

namespace tarvo::reports {

bool HTMLTOEXCELWITHLOGOOPTIMIZED(const std::string& htmlPath, const std::string& xlsPath) {
    std::ifstream in(htmlPath, std::ios::binary);
    if (!in) return false;
    std::ostringstream page;
    page << in.rdbuf();
    const std::string text = page.str();

    std::string out =
        "<html><head><meta http-equiv='Content-Type' content='text/html; charset=utf-8'>\r\n"
        "<style>th{font-weight:bold;border:1px solid black;padding:2px;}td{border:1px solid black;padding:2px;}</style>\r\n"
        "</head><body><table>\r\n";
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (std::size_t p = line.find("<img"); p != std::string::npos; p = line.find("<img", p + 1)) {
            line.replace(p, 4, "<img width='60' height='40'");
        }
        out += line + "\r\n";
    }
    out += "</table></body></html>\r\n";
    if (!writeFileAtomically(xlsPath, out)) return false;
    MESS("When opening Excel, click 'Yes', the compatibility issue will not be a problem");
    return true;
}

}  // namespace tarvo::reports
