"""Test web server on 127.0.0.1: prints its port, serves files of --root and
stops when its standard input closes (or after --limit seconds).

Path prefixes choose the behaviour of a request, in any order:
  /s/<kind>/      Server header: apache, iis, litespeed, both, other, none
  /status/<n>/    reply with status n
  /chunked/       body sent in chunks, no length
  /trickle/       body sent in small pieces with short pauses
  /slow/          body sent in small pieces with pauses of 50 ms
  /cut/           full length announced, half the body sent, connection closed
  /stall/         headers sent, then nothing
  /huge/          Content-Length of 10**12 announced, the body sent, then nothing
  /endless/       the body sent again and again without end, in chunks
  /auth/          basic authentication with --user and --password required
  /redirect/      302 to the same path on host "localhost" (another host)
  /twolengths/    two Content-Length headers: the body's length, then two thirds of it
  /excess/        the body's length announced, the body and 1000 bytes more sent, connection closed
  /double/        the body's length announced, the body sent twice, connection closed
  /runon/         the body's length announced, the body sent again and again without end
  /later/         the modes after it only from the second request of the same path on
                  (the first is answered whole, as a measure before a download)
A folder holding index.html is answered with that page, as real servers do
(a test writes its own listing page there).
Every request is logged to --log as: METHOD PATH HOST authorization-or-dash
"""
import argparse
import base64
import http.server
import os
import sys
import threading
import time

SERVERS = {
    "apache": [("Server", "Apache/2.4.57 (Debian)")],
    "iis": [("Server", "Microsoft-IIS/10.0")],
    "litespeed": [("Server", "LiteSpeed")],
    "both": [("Server", "Apache/2.4 IIS/8.5")],
    "other": [("X-Origin-Server", "Microsoft-IIS/7.5")],
    "none": [],
}


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--log", required=True)
    p.add_argument("--user", default="")
    p.add_argument("--password", default="")
    p.add_argument("--limit", type=float, default=300)
    a = p.parse_args()
    log_lock = threading.Lock()
    seen = {}

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def send_response(self, code, message=None):
            # Our own Server header (or none), never the library's.
            self.log_request(code)
            self.send_response_only(code, message)
            self.send_header("Date", self.date_time_string())
            for k, v in self.server_headers:
                self.send_header(k, v)

        def do_GET(self):
            with log_lock, open(a.log, "a") as f:
                f.write("%s %s %s %s\n" % (self.command, self.path, self.headers.get("Host", "-"),
                                          self.headers.get("Authorization", "-")))
            parts = [x for x in self.path.split("?")[0].split("/") if x]
            self.server_headers = SERVERS["apache"]
            mode, status = set(), 200
            with log_lock:
                seen[self.path] = seen.get(self.path, 0) + 1
                first = seen[self.path] == 1
            later = False
            while parts:
                if parts[0] == "s" and len(parts) > 1:
                    self.server_headers = SERVERS.get(parts[1], [])
                    parts = parts[2:]
                elif parts[0] == "status" and len(parts) > 1:
                    status = int(parts[1])
                    parts = parts[2:]
                elif parts[0] == "later":
                    later = True
                    parts = parts[1:]
                elif parts[0] in ("chunked", "trickle", "slow", "cut", "stall", "huge", "endless", "auth", "redirect", "twolengths", "excess", "double", "runon"):
                    if not (later and first):
                        mode.add(parts[0])
                    parts = parts[1:]
                else:
                    break
            if "auth" in mode:
                want = "Basic " + base64.b64encode(("%s:%s" % (a.user, a.password)).encode()).decode()
                if self.headers.get("Authorization") != want:
                    self.reply(401, b"no", [("WWW-Authenticate", 'Basic realm="t"')])
                    return
            if "redirect" in mode:
                rest = self.path.replace("/redirect/", "/", 1)
                self.reply(302, b"", [("Location", "http://localhost:%d%s" % (self.server.server_port, rest))])
                return
            path = os.path.join(a.root, *parts)
            if os.path.isdir(path) and os.path.isfile(os.path.join(path, "index.html")):
                with open(os.path.join(path, "index.html"), "rb") as f:
                    body = f.read()
            elif os.path.isdir(path):
                body = ("<html><body>%s</body></html>" % "".join(
                    '<A HREF="%s">%s</A><br>\n' % (n, n) for n in sorted(os.listdir(path)))).encode()
            elif os.path.isfile(path):
                with open(path, "rb") as f:
                    body = f.read()
            else:
                status, body = 404, b"<html>Not Found</html>"
            self.reply(status, body, [], mode)

        def reply(self, status, body, headers, mode=()):
            self.send_response(status)
            for k, v in headers:
                self.send_header(k, v)
            if "chunked" in mode:
                self.send_header("Transfer-Encoding", "chunked")
                self.end_headers()
                for i in range(0, len(body), 700):
                    piece = body[i:i + 700]
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                self.wfile.write(b"0\r\n\r\n")
                return
            if "endless" in mode:
                self.send_header("Transfer-Encoding", "chunked")
                self.end_headers()
                piece = body or b"x"
                try:
                    while True:
                        self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                except OSError:
                    self.close_connection = True
                return
            if "huge" in mode:
                self.send_header("Content-Length", str(10 ** 12))
                self.end_headers()
                self.wfile.write(body)
                self.wfile.flush()
                time.sleep(20)
                self.close_connection = True
                return
            self.send_header("Content-Length", str(len(body)))
            if "twolengths" in mode:
                self.send_header("Content-Length", str(len(body) * 2 // 3))
            self.end_headers()
            if "stall" in mode:
                self.wfile.flush()
                time.sleep(20)
                return
            if "cut" in mode:
                self.wfile.write(body[: len(body) // 2])
                self.wfile.flush()
                self.close_connection = True
                return
            if "excess" in mode or "double" in mode:
                self.wfile.write(body + (b"e" * 1000 if "excess" in mode else body))
                self.wfile.flush()
                self.close_connection = True
                return
            if "runon" in mode:
                try:
                    while True:
                        self.wfile.write(body or b"x")
                except OSError:
                    pass
                self.close_connection = True
                return
            if "trickle" in mode or "slow" in mode:
                for i in range(0, len(body), 300):
                    self.wfile.write(body[i:i + 300])
                    self.wfile.flush()
                    time.sleep(0.05 if "slow" in mode else 0.002)
                return
            self.wfile.write(body)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_port, flush=True)

    def watch():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()
    threading.Timer(a.limit, lambda: os._exit(0)).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
