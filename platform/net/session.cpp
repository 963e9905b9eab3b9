#include "platform/net/session.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/net/net_errors.h"
#include "platform/text/bounded_number.h"

namespace tarvo::net {

namespace {

// Bytes a download may buffer ahead of its reader before it is paused.
constexpr std::size_t kReadAhead = 64 * 1024;

// How far past its announced length a body is counted for the error's
// words; a server that goes on without end is not read for ever.
constexpr std::uint64_t kCountedPastAnnounced = 1024 * 1024;

void globalInit() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

bool startsWith(const char* data, std::size_t size, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    return size >= n && std::memcmp(data, prefix, n) == 0;
}

std::string trimmedBlanks(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// The last line of an FTP reply: three digits and a blank.
bool finalReplyLine(const std::string& line) {
    return line.size() >= 4 && std::isdigit(static_cast<unsigned char>(line[0])) &&
           std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2])) &&
           line[3] == ' ';
}

// A counted body whose count is not the length announced for it: cut short
// of it, or gone on past it and so not the file announced. `ended`: the body
// was read to its end, so the count is all the server sent.
std::pair<int, std::string> countFault(const Transfer& t, bool ended) {
    const std::string counts = ": the server announced " + std::to_string(*t.announced) + " bytes and sent " +
                               (ended ? "" : "more than ") + std::to_string(t.received);
    if (t.received < *t.announced)
        return {error::kConnectionAborted, errorText(error::kConnectionAborted) + counts};
    return {error::kExtendedError, "The server sent more bytes than it announced" + counts};
}

// Calls `each(name, value)` for every "Name: value" line of `headers`, the
// name trimmed and in lower case, the value as it stands after the colon;
// stops at the first call that returns false.
template <class Each>
void forEachHeader(const std::string& headers, Each each) {
    std::size_t start = 0;
    while (start < headers.size()) {
        std::size_t end = headers.find('\n', start);
        if (end == std::string::npos) end = headers.size();
        const std::string line = headers.substr(start, end - start);
        start = end + 1;
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = trimmedBlanks(line.substr(0, colon));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!each(name, line.substr(colon + 1))) return;
    }
}

}  // namespace

std::string lengthFaultOf(const std::string& headers) {
    // A reply whose Content-Length values differ has no length anyone can
    // trust (RFC 9112, 6.3): libcurl would take one of them, and a body cut
    // to the smaller one would be measured as complete.
    std::vector<std::string> values;
    forEachHeader(headers, [&values](const std::string& name, const std::string& list) {
        if (name != "content-length") return true;
        std::size_t at = 0;
        for (;;) {
            const auto comma = list.find(',', at);
            values.push_back(trimmedBlanks(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        return true;
    });
    for (const std::string& v : values) {
        const bool digits = !v.empty() && std::all_of(v.begin(), v.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
        if (!digits) return "the server's reply gives a length that is no number (Content-Length: " + v + ")";
    }
    for (const std::string& v : values) {
        // Leading zeros do not make another number.
        auto number = [](const std::string& x) {
            const auto first = x.find_first_not_of('0');
            return first == std::string::npos ? std::string("0") : x.substr(first);
        };
        if (number(v) != number(values.front()))
            return "the server's reply gives two different lengths (Content-Length: " + values.front() + " and " +
                   v + ")";
    }
    return {};
}

std::optional<std::uint64_t> announcedLengthOf(const std::string& headers) {
    if (!lengthFaultOf(headers).empty()) return std::nullopt;
    std::optional<std::uint64_t> length;
    bool known = true;
    forEachHeader(headers, [&](const std::string& name, const std::string& raw) {
        // A body sent in chunks has no length to measure it by.
        if (name == "transfer-encoding") {
            known = false;
            return false;
        }
        if (name != "content-length" || length) return true;
        std::string value = trimmedBlanks(raw);
        value = value.substr(0, value.find(','));  // equal values (lengthFaultOf): the first
        // A length too large to count is no length.
        length = text::boundedNumber(trimmedBlanks(value), std::numeric_limits<std::uint64_t>::max());
        known = length.has_value();
        return known;
    });
    if (!known) return std::nullopt;
    return length;
}

// The callbacks run inside libcurl: they only gather bytes and queue status
// events; the events reach the handler after libcurl has returned.
struct TransferCallbacks {
    static std::size_t onData(char* ptr, std::size_t size, std::size_t nmemb, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * nmemb;
        if (t->dataPos > 0 && t->dataPos == t->data.size()) {
            t->data.clear();
            t->dataPos = 0;
        }
        if (t->data.size() - t->dataPos >= std::max(kReadAhead, t->want)) {
            t->paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        t->data.append(ptr, n);
        t->received += n;
        t->bodyStarted = true;
        return n;
    }

    static std::size_t onSend(char* buffer, std::size_t size, std::size_t nitems, void* user) {
        auto* t = static_cast<Transfer*>(user);
        t->wantsData = true;
        const std::size_t avail = t->data.size() - t->dataPos;
        if (avail == 0) {
            if (t->uploadEnd) return 0;
            t->paused = true;
            return CURL_READFUNC_PAUSE;
        }
        const std::size_t n = std::min(avail, size * nitems);
        std::memcpy(buffer, t->data.data() + t->dataPos, n);
        t->dataPos += n;
        return n;
    }

    static std::size_t onHeader(char* buffer, std::size_t size, std::size_t nitems, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * nitems;
        const std::string line(buffer, n);
        if (t->ftp) {
            t->headers += line;
            // The reply to the SIZE sent just before the file: its length
            // ("213 <bytes>"); any other reply announces none.
            if (t->sizeAsked && finalReplyLine(line)) {
                t->sizeAsked = false;
                if (line.rfind("213 ", 0) == 0)
                    t->announced = text::boundedNumber(trimmedBlanks(line.substr(4)),
                                                       std::numeric_limits<std::uint64_t>::max());
            }
            t->session->queueStatus(status::kCtlResponseReceived);
            return n;
        }
        if (line.rfind("HTTP/", 0) == 0) {
            t->headers.clear();
            t->headersDone = false;
            t->announced.reset();
            t->received = 0;
            t->session->queueStatus(status::kReceivingResponse);
        }
        t->headers += line;
        if (line == "\r\n" || line == "\n") {
            long code = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
            if (code / 100 == 1) return n;
            // The first challenge is answered by libcurl with the account, in a
            // request of its own: that reply is the one that counts.
            if (code == 401 && t->accountAllowed && !t->challenged) {
                t->challenged = true;
                return n;
            }
            if (code / 100 == 3) {
                std::string lower = t->headers;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                if (lower.find("\nlocation:") != std::string::npos) {
                    t->session->queueStatus(status::kRedirect);
                    return n;
                }
            }
            t->headersDone = true;
            t->lengthFault = lengthFaultOf(t->headers);
            t->announced = announcedLengthOf(t->headers);
            t->session->queueStatus(status::kResponseReceived);
        }
        return n;
    }

    // libcurl's progress report: a STOP asked meanwhile ends the transfer.
    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Transfer*>(user)->session->stop_ ? 1 : 0;
    }

    // Only the kind of each event is used: the texts may hold the account.
    static int onDebug(CURL*, curl_infotype type, char* data, std::size_t size, void* user) {
        auto* t = static_cast<Transfer*>(user);
        if (type == CURLINFO_TEXT) {
            while (size && *data == ' ') {
                ++data;
                --size;
            }
            if (startsWith(data, size, "Trying")) t->session->queueStatus(status::kConnectingToServer);
            else if (startsWith(data, size, "Connected to")) t->session->queueStatus(status::kConnectedToServer);
        } else if (type == CURLINFO_HEADER_OUT) {
            if (t->ftp && startsWith(data, size, "SIZE ")) t->sizeAsked = true;
            t->session->queueStatus(status::kSendingRequest);
            t->session->queueStatus(status::kRequestSent);
        }
        return 0;
    }
};

Transfer::~Transfer() {
    if (easy) {
        if (inMulti && multi) curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    curl_slist_free_all(requestHeaders);
    curl_slist_free_all(commands);
}

bool isPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string("/\\\r\n\0", 5)) == std::string::npos;
}

CSESSION::CSESSION(std::string agent) : agent_(std::move(agent)), context_(reinterpret_cast<std::uintptr_t>(this)) {
    globalInit();
}

CSESSION::~CSESSION() {
    files_.clear();
    if (multi_) curl_multi_cleanup(multi_);
}

void CSESSION::ERROR(int code) {
    error_ = code;
    errorMsg_ = errorText(code);
}

void CSESSION::fail(int code, const std::string& message) {
    error_ = code;
    errorMsg_ = message.empty() ? errorText(code) : message;
}

void CSESSION::INTERNETSTATUS(std::uintptr_t, std::uint32_t, const void*, std::uint32_t) {}

void CSESSION::setTimeouts(long connectMs, long stallMs) {
    connectMs_ = std::max(1L, connectMs);
    stallMs_ = std::max(1000L, stallMs);
}

CSESSION::Call::Call(CSESSION& s) : s_(s), entered_(!s.busy_) {
    if (entered_) {
        s_.busy_ = true;
        s_.stop_ = false;
    } else {
        s_.fail(error::kInvalidOperation);
    }
}

CSESSION::Call::~Call() {
    if (!entered_) return;
    s_.busy_ = false;
    s_.stop_ = false;
    std::vector<HINTERNET> closes;
    closes.swap(s_.fileClosesPending_);
    for (HINTERNET f : closes) s_.closeFileNow(f);
    if (s_.closePending_) {
        s_.closePending_ = false;
        s_.closeNow();
    }
}

std::unique_ptr<Transfer> CSESSION::newTransfer() {
    if (!multi_) multi_ = curl_multi_init();
    auto t = std::make_unique<Transfer>();
    t->session = this;
    t->multi = multi_;
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, agent_.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &TransferCallbacks::onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &TransferCallbacks::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, &TransferCallbacks::onDebug);
    curl_easy_setopt(e, CURLOPT_DEBUGDATA, t.get());
    curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &TransferCallbacks::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connectMs_);
    curl_easy_setopt(e, CURLOPT_ACCEPTTIMEOUT_MS, connectMs_);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, stallMs_ / 1000));
    curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, stallMs_ / 1000));
    // An empty proxy also keeps the environment's proxy variables out.
    curl_easy_setopt(e, CURLOPT_PROXY, PROXY.c_str());
    if (!USERNAME.empty()) curl_easy_setopt(e, CURLOPT_USERNAME, USERNAME.c_str());
    if (!PASSWORD.empty()) curl_easy_setopt(e, CURLOPT_PASSWORD, PASSWORD.c_str());
    t->accountAllowed = !USERNAME.empty();
    return t;
}

void CSESSION::flushStatus() {
    if (pendingStatus_.empty()) return;
    std::vector<std::uint32_t> codes;
    codes.swap(pendingStatus_);
    const bool wasBusy = busy_;
    busy_ = true;
    for (std::uint32_t code : codes) INTERNETSTATUS(context_, code, nullptr, 0);
    busy_ = wasBusy;
}

void CSESSION::drive(Transfer& t, const std::function<bool()>& enough) {
    if (!t.inMulti) {
        curl_multi_add_handle(multi_, t.easy);
        t.inMulti = true;
    }
    for (;;) {
        flushStatus();
        if (t.finished || enough()) return;
        if (t.paused) {
            t.paused = false;
            curl_easy_pause(t.easy, CURLPAUSE_CONT);
        }
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* done = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&done));
            if (!done) continue;
            done->finished = true;
            done->result = msg->data.result;
            queueStatus(status::kRequestComplete);
        }
        flushStatus();
        if (t.finished || enough()) return;
        if (!t.paused) curl_multi_poll(multi_, nullptr, 0, 20, nullptr);
        if (idle_) {
            const bool wasBusy = busy_;
            busy_ = true;
            idle_();
            busy_ = wasBusy;
        }
    }
}

bool CSESSION::replyAccepted(const Transfer&) const { return true; }

bool CSESSION::takeResult(Transfer& t) {
    if (!t.lengthFault.empty()) {
        fail(error::kExtendedError, errorText(error::kExtendedError) + ": " + t.lengthFault);
        return false;
    }
    if (t.result != CURLE_OK) {
        const int code = errorFromCurl(t.result);
        std::string message = errorText(code);
        if (t.errorBuffer[0]) message += std::string(": ") + t.errorBuffer;
        fail(code, message);
        return false;
    }
    if (!replyAccepted(t)) {
        long code = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        fail(error::kExtendedError, errorText(error::kExtendedError) + ": status " + std::to_string(code));
        return false;
    }
    // A counted body that ended at another count than announced is no whole file.
    if (t.countAnnounced && t.announced && t.received != *t.announced) {
        const auto [code, message] = countFault(t, true);
        fail(code, message);
        return false;
    }
    clearError();
    return true;
}

bool CSESSION::failPastAnnounced(Transfer& t) {
    // Nothing past the length is handed out or kept: the rest is only counted.
    const std::uint64_t limit = *t.announced + kCountedPastAnnounced;
    t.want = std::numeric_limits<std::size_t>::max();
    drive(t, [&t, limit] { return t.received > limit; });
    t.data.clear();
    t.dataPos = 0;
    const auto [code, message] = countFault(t, t.finished && t.result == CURLE_OK);
    fail(code, message);
    return false;
}

bool CSESSION::perform(Transfer& t) {
    // Nothing reads the body before the end: take it whole.
    if (!t.upload) t.want = std::numeric_limits<std::size_t>::max();
    drive(t, [] { return false; });
    noteReply(t);
    return takeResult(t);
}

HINTERNET CSESSION::keepOpen(std::unique_ptr<Transfer> t) {
    const HINTERNET id = nextFile_++;
    files_[id] = std::move(t);
    queueStatus(status::kHandleCreated);
    flushStatus();
    return id;
}

void CSESSION::makeUpload(Transfer& t) {
    t.upload = true;
    curl_easy_setopt(t.easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(t.easy, CURLOPT_READFUNCTION, &TransferCallbacks::onSend);
    curl_easy_setopt(t.easy, CURLOPT_READDATA, &t);
}

HINTERNET CSESSION::startFile(std::unique_ptr<Transfer> t) {
    Transfer* x = t.get();
    drive(*x, [x] { return x->upload ? x->wantsData : (x->bodyStarted || x->headersDone); });
    noteReply(*x);
    // A download whose body has begun opens even when the rest was cut: the
    // read that reaches the cut fails.
    const bool refused = (x->headersDone || x->finished) && !replyAccepted(*x);
    const bool failed = x->finished && x->result != CURLE_OK && (x->upload || !x->bodyStarted);
    if (refused || failed) {
        takeResult(*x);
        return 0;
    }
    clearError();
    return keepOpen(std::move(t));
}

Transfer* CSESSION::openFile(HINTERNET file) {
    const auto it = files_.find(file);
    return it == files_.end() ? nullptr : it->second.get();
}

bool CSESSION::READFILE(HINTERNET file, void* buffer, std::uint32_t size, std::uint32_t* read) {
    if (read) *read = 0;
    Call call(*this);
    if (!call) return false;
    Transfer* t = openFile(file);
    if (!t || t->upload) {
        fail(error::kInvalidOperation);
        return false;
    }
    t->want = size;
    drive(*t, [t, size] { return t->data.size() - t->dataPos >= size; });
    const std::size_t avail = t->data.size() - t->dataPos;
    const std::size_t n = std::min<std::size_t>(avail, size);
    // The bytes handed out before this read are those received less those
    // still waiting; a read that would hand out one past the announced
    // length is the end of a file that is not the one announced.
    if (t->countAnnounced && t->announced && t->received - avail + n > *t->announced) return failPastAnnounced(*t);
    if (avail < size && t->finished && !takeResult(*t)) return false;
    if (n) std::memcpy(buffer, t->data.data() + t->dataPos, n);
    t->dataPos += n;
    if (read) *read = static_cast<std::uint32_t>(n);
    return true;
}

std::optional<std::uint64_t> CSESSION::announcedSize(HINTERNET file) const {
    const auto it = files_.find(file);
    if (it == files_.end() || it->second->upload) return std::nullopt;
    // A body read to the server's close has no length from libcurl.
    if (it->second->countAnnounced) return it->second->announced;
    curl_off_t length = -1;
    if (curl_easy_getinfo(it->second->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(length);
}

bool CSESSION::WRITEFILE(HINTERNET file, const void* buffer, std::uint32_t size, std::uint32_t* written) {
    if (written) *written = 0;
    Call call(*this);
    if (!call) return false;
    Transfer* t = openFile(file);
    if (!t || !t->upload || t->finished) {
        if (t && t->finished && !takeResult(*t)) return false;
        fail(error::kInvalidOperation);
        return false;
    }
    if (t->dataPos == t->data.size()) {
        t->data.clear();
        t->dataPos = 0;
    }
    t->data.append(static_cast<const char*>(buffer), size);
    drive(*t, [t] { return t->dataPos == t->data.size(); });
    if (t->dataPos != t->data.size()) {
        if (takeResult(*t)) fail(error::kConnectionAborted);
        return false;
    }
    if (written) *written = size;
    return true;
}

bool CSESSION::CLOSEFILE(HINTERNET file) {
    if (busy_) {
        fileClosesPending_.push_back(file);
        return true;
    }
    Call call(*this);
    Transfer* t = openFile(file);
    if (!t) {
        fail(error::kInvalidOperation);
        return false;
    }
    bool ok = true;
    if (t->upload) {
        t->uploadEnd = true;
        ok = perform(*t);
    }
    closeFileNow(file);
    return ok;
}

void CSESSION::closeFileNow(HINTERNET file) {
    if (files_.erase(file)) {
        queueStatus(status::kHandleClosing);
        flushStatus();
    }
}

void CSESSION::STOP() {
    if (busy_) stop_ = true;
}

void CSESSION::CLOSEREMOTE() {
    if (busy_) {
        closePending_ = true;
        return;
    }
    closeNow();
}

void CSESSION::closeNow() {
    if (!connected_ && files_.empty() && !multi_) return;
    queueStatus(status::kClosingConnection);
    files_.clear();
    if (multi_) curl_multi_cleanup(multi_);
    multi_ = nullptr;
    connected_ = false;
    queueStatus(status::kConnectionClosed);
    flushStatus();
    closePending_ = false;
}

}  // namespace tarvo::net
