#include "platform/dbf/table_index.h"

namespace tarvo::dbf {

std::string turkishUpper(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == 'i') ch = static_cast<char>(0xDD);          // i -> İ
        else if (c >= 'a' && c <= 'z') ch = static_cast<char>(c - 32);
        else if (c == 0xFD) ch = 'I';                         // ı -> I
        else if (c == 0xF0) ch = static_cast<char>(0xD0);     // ğ -> Ğ
        else if (c == 0xFE) ch = static_cast<char>(0xDE);     // ş -> Ş
        else if (c == 0xE7) ch = static_cast<char>(0xC7);     // ç -> Ç
        else if (c == 0xF6) ch = static_cast<char>(0xD6);     // ö -> Ö
        else if (c == 0xFC) ch = static_cast<char>(0xDC);     // ü -> Ü
    }
    return out;
}

struct Indexes::State {};

Indexes::Indexes() : s_(std::make_unique<State>()) {}
Indexes::~Indexes() = default;
Indexes::Indexes(Indexes&&) noexcept = default;
Indexes& Indexes::operator=(Indexes&&) noexcept = default;

namespace {
bool unavailable(IndexHost& h) { return h.hostFail("Index error", "index files are not available yet"); }
}  // namespace

bool Indexes::create(IndexHost& h, const std::string&, const std::string&, const std::string&, bool) {
    return unavailable(h);
}
bool Indexes::attach(IndexHost& h, const std::string&) { return unavailable(h); }
bool Indexes::detachAll(IndexHost&, bool) { return true; }
bool Indexes::setOrder(IndexHost& h, const std::string& tag) { return tag.empty() || unavailable(h); }
bool Indexes::setOrder(IndexHost& h, int n) { return n == 0 || unavailable(h); }
std::string Indexes::order() const { return {}; }
bool Indexes::ordered() const { return false; }
bool Indexes::goTop(IndexHost& h) { return unavailable(h); }
bool Indexes::goBottom(IndexHost& h) { return unavailable(h); }
bool Indexes::skip(IndexHost& h, long) { return unavailable(h); }
bool Indexes::seek(IndexHost& h, std::string_view, bool) {
    h.hostToEof();
    return unavailable(h);
}
bool Indexes::found() const { return false; }
void Indexes::recordAdded(IndexHost&, std::uint32_t, const std::string&) {}
void Indexes::recordChanged(IndexHost&, std::uint32_t, const std::string&, const std::string&) {}
void Indexes::tableGrew(IndexHost&) {}
bool Indexes::rebuildAll(IndexHost&) { return true; }
bool Indexes::commit(IndexHost&) { return true; }

}  // namespace tarvo::dbf
