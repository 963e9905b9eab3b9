#pragma once
// CSESSION: the base of the program's internet connections (HTTP and FTP),
// over libcurl.
//
// Everything runs on the calling thread. A call that needs the network
// drives libcurl's multi interface until it has what it needs; between
// rounds it delivers the status events to INTERNETSTATUS and runs the idle
// hook, so the caller's window stays live.
//
// - Failures are values: a false or null result, with ERROR and ERRORMSG
//   saying why (the numbers of net_errors.h). Credentials reach libcurl only
//   through its user and password options: never in an address, a status
//   event, a message or a log.
// - One call at a time: while a call runs (and so inside its status events
//   and idle hook) any other operation on the same connection is refused
//   with 12016, and a CLOSEREMOTE or CLOSEFILE asked for meanwhile is done
//   when the running call returns (an upload closed that way is abandoned,
//   not finished). The object itself must outlive its running call.
// - Connect and stall time-outs end a call with 12002, so no server keeps
//   the program waiting forever.
// - An open remote file is a number (0 for none). A read fills the requested
//   count unless the file ends there, as the Windows reads do; a file that
//   ends early (a cut body, a dropped connection) makes the read fail.
// - A download is counted against the length the server announced for it
//   (HTTP's Content-Length, FTP's SIZE), both ways: a body that ends short
//   of it fails the read that reaches the end, and no read hands out a byte
//   past it (the one that would fails), so that neither a cut file nor one
//   cut to the announced length is ever taken for the whole.
#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::net {

using HINTERNET = std::uintptr_t;

// Access of OPENFILE, as the program passes it.
inline constexpr std::uint32_t kGenericRead = 0x80000000u;
inline constexpr std::uint32_t kGenericWrite = 0x40000000u;

// A name handed to OPENFILE, DELETEFILE, CREATEDIR or REMOVEDIR must be plain:
// not empty, not "." or "..", without '/', '\', NUL, CR or LF, so that it
// never changes a path or an FTP command.
bool isPlainName(const std::string& name);
// Why a reply's header lines give no length to trust: Content-Length values
// that differ or are no number; empty when they agree (or there is none).
std::string lengthFaultOf(const std::string& headers);
// The body length a reply's header lines announce (Content-Length), when
// they announce one that can be trusted (lengthFaultOf) and the body is not
// sent in chunks, which carry their own lengths.
std::optional<std::uint64_t> announcedLengthOf(const std::string& headers);

struct Transfer;

class CSESSION {
public:
    explicit CSESSION(std::string agent);
    virtual ~CSESSION();
    CSESSION(const CSESSION&) = delete;
    CSESSION& operator=(const CSESSION&) = delete;

    std::string USERNAME;
    std::string PASSWORD;
    std::string PROXY;  // "host:port" used by the following connect; "" for none

    int ERROR() const { return error_; }
    // Sets the number; the message becomes the number's own text.
    void ERROR(int code);
    // Sets the number with a message of the caller's (a local failure of a
    // transfer: the file and the system's reason).
    void ERROR(int code, const std::string& message) { fail(code, message); }
    const std::string& ERRORMSG() const { return errorMsg_; }

    // The status handler; the base does nothing.
    virtual void INTERNETSTATUS(std::uintptr_t context, std::uint32_t status, const void* info,
                                std::uint32_t length);
    std::uintptr_t __GETSTATUSCONTEXT() const { return context_; }

    // Run between the rounds of every wait (the window's message pump).
    void setIdleHook(std::function<void()> hook) { idle_ = std::move(hook); }

    // Connect and stall limits (milliseconds); a stall is a transfer that
    // moves no byte for that long.
    void setTimeouts(long connectMs, long stallMs);

    virtual bool CONNECTREMOTE(const std::string& server, const std::string& user, const std::string& password) = 0;
    // Closes the open files and the connection; harmless when closed.
    void CLOSEREMOTE();
    bool connected() const { return connected_; }
    bool busy() const { return busy_; }
    // Asked while a call runs (from its status events or idle hook): the
    // running transfer ends at libcurl's next progress report and the call
    // fails with 12017; the connection stays usable. Does nothing otherwise.
    void STOP();

    // Opens a remote file by name for reading or writing; 0 on failure.
    virtual HINTERNET OPENFILE(const std::string& name, std::uint32_t access) = 0;
    // Closes it; for a file opened for writing, true when the server took
    // every byte.
    bool CLOSEFILE(HINTERNET file);
    // Reads up to `size` bytes (fewer only at the end); false on a failure.
    bool READFILE(HINTERNET file, void* buffer, std::uint32_t size, std::uint32_t* read);
    // The size the server announced for an open download (HTTP's
    // Content-Length, FTP's SIZE), when it announced one; nothing for an
    // upload. A download counted against it (Transfer::countAnnounced)
    // whose body ends at another count fails its last read, one that goes
    // on past it the read that would pass it.
    std::optional<std::uint64_t> announcedSize(HINTERNET file) const;
    // Sends all `size` bytes or fails.
    bool WRITEFILE(HINTERNET file, const void* buffer, std::uint32_t size, std::uint32_t* written);

protected:
    // A call in progress: refuses a second one, and runs a close asked for
    // meanwhile when it ends.
    class Call {
    public:
        explicit Call(CSESSION& s);
        ~Call();
        explicit operator bool() const { return entered_; }

    private:
        CSESSION& s_;
        bool entered_;
    };

    // A transfer with the common options (agent, account, proxy, limits,
    // callbacks); the caller adds the address and its own options.
    std::unique_ptr<Transfer> newTransfer();
    // Runs a transfer to its end; true when it succeeded (2xx for HTTP).
    bool perform(Transfer& t);
    // Drives the transfer until `enough` holds or it ends.
    void drive(Transfer& t, const std::function<bool()>& enough);
    // Sets ERROR and ERRORMSG from a finished transfer; true when it succeeded.
    bool takeResult(Transfer& t);
    // The read of a counted download that would pass its announced length:
    // the rest is counted (a bounded way, nothing of it kept) so that the
    // error names what the server sent; false, with ERROR set.
    bool failPastAnnounced(Transfer& t);
    void fail(int code, const std::string& message = {});
    void clearError() { error_ = 0; errorMsg_.clear(); }
    void queueStatus(std::uint32_t code) { pendingStatus_.push_back(code); }
    void flushStatus();
    HINTERNET keepOpen(std::unique_ptr<Transfer> t);
    // Makes the transfer an upload fed by WRITEFILE.
    void makeUpload(Transfer& t);
    // Starts a file transfer and waits until it is known to work (a
    // download's first byte or final reply header, an upload's first
    // request for bytes) or has failed; 0 then, with ERROR set.
    HINTERNET startFile(std::unique_ptr<Transfer> t);
    Transfer* openFile(HINTERNET file);
    // Whether a finished HTTP reply counts as success; FTP has no status.
    virtual bool replyAccepted(const Transfer& t) const;
    // Told of every reply before it is judged (HTTP keeps status and headers).
    virtual void noteReply(const Transfer&) {}

    // Ends the connection and its open files at once (a new connect
    // starts clean).
    void closeNow();

    bool connected_ = false;

private:
    friend struct TransferCallbacks;
    void closeFileNow(HINTERNET file);

    std::string agent_;
    CURLM* multi_ = nullptr;
    std::map<HINTERNET, std::unique_ptr<Transfer>> files_;
    HINTERNET nextFile_ = 1;
    int error_ = 0;
    std::string errorMsg_;
    std::uintptr_t context_;
    std::function<void()> idle_;
    std::vector<std::uint32_t> pendingStatus_;
    long connectMs_ = 15000;
    long stallMs_ = 30000;
    bool busy_ = false;
    bool stop_ = false;
    bool closePending_ = false;
    std::vector<HINTERNET> fileClosesPending_;
};

// One libcurl transfer and what its callbacks gathered.
struct Transfer {
    CSESSION* session = nullptr;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    std::size_t want = 0;       // bytes the running read asks for
    bool inMulti = false;
    bool upload = false;
    bool paused = false;
    bool finished = false;
    bool bodyStarted = false;   // a first byte of the body arrived
    bool headersDone = false;   // the final reply's header ended (HTTP)
    bool wantsData = false;     // an upload asked for its first bytes
    bool uploadEnd = false;     // no more bytes will be written
    CURLcode result = CURLE_OK;
    std::string data;           // received and not yet read, or to be sent
    std::size_t dataPos = 0;
    std::string headers;        // header lines of the last reply (HTTP) or the server's replies (FTP)
    bool ftp = false;
    bool accountAllowed = false; // the account may be sent (HTTP: when the server asks)
    bool challenged = false;    // a 401 that libcurl answers with the account came
    // Why the final reply's length cannot be trusted (HTTP: Content-Length
    // headers that differ, or one that is no number); empty when it can.
    std::string lengthFault;
    // Whether the body must add up to the length the server announced (file
    // reads, which read the body to the server's close rather than let
    // libcurl stop at that length, so that a body longer than announced is
    // seen instead of cut to it unseen).
    bool countAnnounced = false;
    // The final reply's Content-Length (HTTP), or the SIZE reply sent just
    // before the file (FTP).
    std::optional<std::uint64_t> announced;
    std::uint64_t received = 0;              // body bytes of the final reply
    bool sizeAsked = false;                  // FTP: a SIZE went out, its reply has not come
    curl_slist* requestHeaders = nullptr;    // owned; freed with the transfer
    curl_slist* commands = nullptr;          // owned: FTP commands sent before the transfer
    char errorBuffer[CURL_ERROR_SIZE] = {};
    ~Transfer();
};

}  // namespace tarvo::net
