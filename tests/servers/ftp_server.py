#!/usr/bin/python3
"""An FTP server on loopback for the tests, with the distribution server's account.

Usage: ftp_server.py HOME [USER PASSWORD]
Listens on 127.0.0.1 on a free port and prints that port as the first line on stdout. The account
logs in to HOME with full rights; the distribution server's layout puts the web root at
HOME/public_html, so that "public_html/updates/" here is the web side's "updates/".
Needs pyftpdlib (Debian python3-pyftpdlib), which the system Python has: run it with /usr/bin/python3.
"""

import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

ACCOUNT = ("TelRowan31", "Kd738PqZt!")


def main():
    if len(sys.argv) not in (2, 4):
        sys.exit("usage: ftp_server.py HOME [USER PASSWORD]")
    user, password = (sys.argv[2], sys.argv[3]) if len(sys.argv) == 4 else ACCOUNT
    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, sys.argv[1], perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.banner = "loopback distribution server"
    handler.auth_failed_timeout = 0.1  # a wrong password is a test case, not an attack
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
