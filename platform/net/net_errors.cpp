/*
 * Maps this layer's error numbers to message text and libcurl result codes to those numbers.
 * errorText prefers the table's words, then falls back to the system's text for smaller numbers
 * and to a generic label for the rest. errorFromCurl sorts libcurl's results into a few groups,
 * and any result not listed becomes the internal error.
 */
#include "platform/net/net_errors.h"

#include <curl/curl.h>

#include <cstring>

namespace tarvo::net {

std::string errorText(int code) {
    switch (code) {
        // Success has no text.
        case 0: return {};
        case error::kTimeout: return "The operation timed out";
        case error::kExtendedError: return "The server refused the request";
        case error::kInternalError: return "An internal error occurred";
        case error::kInvalidUrl: return "The address is invalid";
        case error::kUnrecognizedScheme: return "The address names an unsupported protocol";
        case error::kNameNotResolved: return "The server name could not be resolved";
        case error::kIncorrectPassword: return "The server refused the user name or password";
        case error::kInvalidOperation: return "The operation is not valid now";
        case error::kOperationCancelled: return "The operation was stopped";
        case error::kCannotConnect: return "A connection with the server could not be established";
        case error::kConnectionAborted: return "The connection with the server was ended";
        case error::kInvalidCa: return "The server's certificate is not trusted";
        case error::kRedirectFailed: return "The redirection failed";
        case error::kSecurityChannelError: return "A secure connection could not be made";
        default: break;
    }
    // Unlisted numbers from 1 to 11999 get the system's text. Unlisted numbers from 12000 up, and
    // negative ones, get the generic form; for example, 12001 gives "Internet error 12001".
    if (code > 0 && code < 12000) return std::strerror(code);
    return "Internet error " + std::to_string(code);
}

int errorFromCurl(int curlCode) {
    switch (static_cast<CURLcode>(curlCode)) {
        case CURLE_OK: return 0;
        case CURLE_OPERATION_TIMEDOUT: return error::kTimeout;
        case CURLE_ABORTED_BY_CALLBACK: return error::kOperationCancelled;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return error::kNameNotResolved;
        case CURLE_COULDNT_CONNECT: return error::kCannotConnect;
        case CURLE_LOGIN_DENIED: return error::kIncorrectPassword;
        case CURLE_URL_MALFORMAT: return error::kInvalidUrl;
        case CURLE_UNSUPPORTED_PROTOCOL: return error::kUnrecognizedScheme;
        case CURLE_TOO_MANY_REDIRECTS: return error::kRedirectFailed;
        case CURLE_PEER_FAILED_VERIFICATION: return error::kInvalidCa;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_USE_SSL_FAILED: return error::kSecurityChannelError;
        // Transfers that were cut, lost or never answered, including an FTP data connection that
        // was not accepted, all count as an aborted connection.
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_FTP_ACCEPT_FAILED:
        case CURLE_FTP_ACCEPT_TIMEOUT: return error::kConnectionAborted;
        // Results where the server answered but refused or failed the request map to
        // kExtendedError.
        case CURLE_HTTP_RETURNED_ERROR:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_QUOTE_ERROR:
        case CURLE_FTP_COULDNT_RETR_FILE:
        case CURLE_UPLOAD_FAILED:
        case CURLE_FTP_PORT_FAILED:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_WEIRD_227_FORMAT:
        case CURLE_FTP_COULDNT_SET_TYPE:
        case CURLE_WEIRD_SERVER_REPLY: return error::kExtendedError;
        // Any other result, known to libcurl or not, becomes kInternalError.
        default: return error::kInternalError;
    }
}

}  // namespace tarvo::net
