"""Test FTP server on 127.0.0.1 (pyftpdlib): prints its port, serves --root
and stops when its standard input closes (or after --limit seconds).

Users: "tester" / "T3st!pass" may do everything; "reader" / "r3ad" may only
list and read. Every command the server receives goes to --log.
With --fail-listings, every MLSD and LIST is answered "426" (connection
closed, transfer aborted), as a server whose data connection broke does.
Bent servers, for downloads:
  --size-offset N   SIZE answers the file's size plus N (never below 0)
  --no-size         SIZE is answered "502", as a server without it does
  --swap-at-retr    a RETR of NAME first puts NAME.next, when there, in
                    NAME's place: the file replaced between SIZE and RETR
"""
import argparse
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--log", required=True)
    p.add_argument("--limit", type=float, default=300)
    p.add_argument("--fail-listings", action="store_true")
    p.add_argument("--size-offset", type=int, default=0)
    p.add_argument("--no-size", action="store_true")
    p.add_argument("--swap-at-retr", action="store_true")
    a = p.parse_args()
    logging.basicConfig(filename=a.log, level=logging.DEBUG, format="%(message)s")
    auth = DummyAuthorizer()
    auth.add_user("tester", "T3st!pass", a.root, perm="elradfmwMT")
    auth.add_user("reader", "r3ad", a.root, perm="elr")
    handler = type("Handler", (FTPHandler,), {})
    if a.fail_listings:
        def refuse(self, path):
            self.respond("426 Connection closed; transfer aborted.")
        handler.ftp_MLSD = refuse
        handler.ftp_LIST = refuse
    if a.size_offset:
        def bent_size(self, path):
            if not os.path.isfile(path):
                return FTPHandler.ftp_SIZE(self, path)
            self.respond("213 %d" % max(0, os.path.getsize(path) + a.size_offset))
        handler.ftp_SIZE = bent_size
    if a.no_size:
        def no_size(self, path):
            self.respond("502 Command not implemented.")
        handler.ftp_SIZE = no_size
    if a.swap_at_retr:
        def swapping_retr(self, path):
            if os.path.isfile(path + ".next"):
                os.replace(path + ".next", path)
            return FTPHandler.ftp_RETR(self, path)
        handler.ftp_RETR = swapping_retr
    handler.authorizer = auth
    handler.masquerade_address = "127.0.0.1"
    handler.auth_failed_timeout = 0.1
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.socket.getsockname()[1], flush=True)

    def watch():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()
    threading.Timer(a.limit, lambda: os._exit(0)).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
