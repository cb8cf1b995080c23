#!/usr/bin/python3
"""A web server on loopback for the tests: serves a folder, plus a few misbehaving paths.

Usage: http_server.py ROOT
Listens on 127.0.0.1 on a free port and prints that port as the first line on stdout. The second
line is the port of a listener whose queue is kept full, so a connect to it is never answered and
times out, as with a host that drops every packet.

Paths under /_test/ behave badly on purpose:
  /_test/silent                 accepts the request and never answers
  /_test/redirect/N             redirects N times, then answers "arrived"
  /_test/loop                   redirects to itself for ever
  /_test/status/N               answers with status N and a short error page
  /_test/stream?bytes=B&delay_ms=D
                                sends B bytes of a known pattern (byte i is i % 251) in 1 KiB
                                pieces, D ms apart, without a Content-Length
Everything else is a file under ROOT. A missing one is a 404 with an error page of over 2 KB, as
hosting servers send, so a client that judged a reply by its size alone would take it for content.
A file NAME with a file NAME.status beside it is answered with the status in NAME.status and NAME
as its body, so a test can serve an error page of any size under a path that is otherwise content.

A file named "mode" in the folder above ROOT makes every path (outside /_test/) misbehave the
same way, as a broken hosting account does; its content names the mode:
  html200     status 200 with a parking page in HTML
  truncated   the file's first half, under a Content-Length of the whole, then the connection closes
  huge        status 200 with a Content-Length of 100 MB of zeros
  drip        status 200, Content-Length 1000, one byte every 200 ms
  silent      accepts the request and never answers
  redirect    redirects every path to itself
  random      status 200 with 64 KiB of random bytes

Every GET's path (without the leading "/") is appended as one line to requests.log in the folder
above ROOT, in the order the requests arrived, so tests can check what was asked and in which order.
"""

import functools
import http.server
import os
import select
import socket
import sys
import threading
import time
import urllib.parse


LOG_LOCK = threading.Lock()
LOG_PATH = None


class Handler(http.server.SimpleHTTPRequestHandler):
    error_message_format = http.server.DEFAULT_ERROR_MESSAGE.replace(
        "</body>", "<!--" + "padding of a hosting server's error page " * 50 + "-->\n</body>")

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        with LOG_LOCK, open(LOG_PATH, "a", encoding="utf-8") as log:
            log.write(url.path.lstrip("/") + "\n")
        parts = url.path.strip("/").split("/")
        mode = read_mode()
        if parts[0] != "_test" and mode:
            return self.misbehave(mode, url.path)
        if parts[0] != "_test":
            local = self.translate_path(url.path)
            if os.path.isfile(local) and os.path.isfile(local + ".status"):
                with open(local + ".status", encoding="ascii") as status, open(local, "rb") as page:
                    return self.answer(int(status.read().strip()), page.read())
            return super().do_GET()
        query = urllib.parse.parse_qs(url.query)
        name = parts[1] if len(parts) > 1 else ""
        if name == "silent":
            threading.Event().wait()
        elif name == "redirect" and len(parts) == 3:
            left = int(parts[2])
            if left == 0:
                self.answer(200, b"arrived")
            else:
                self.redirect("/_test/redirect/%d" % (left - 1))
        elif name == "loop":
            self.redirect("/_test/loop")
        elif name == "status" and len(parts) == 3:
            self.answer(int(parts[2]), b"<html><body>error page</body></html>")
        elif name == "stream":
            self.stream(int(query.get("bytes", ["0"])[0]), int(query.get("delay_ms", ["0"])[0]))
        else:
            self.answer(404, b"no such test path")

    def misbehave(self, mode, path):
        try:
            if mode == "html200":
                page = b"<!DOCTYPE html>\n<html><head><title>Parked</title></head><body>" + \
                    b"This domain is parked. " * 100 + b"</body></html>\n"
                self.answer(200, page)
            elif mode == "truncated":
                local = self.translate_path(path)
                body = open(local, "rb").read() if os.path.isfile(local) else b"x" * 4000
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body[:len(body) // 2])
                self.wfile.flush()
                self.close_connection = True
            elif mode == "huge":
                size = 100 * 1024 * 1024
                self.send_response(200)
                self.send_header("Content-Length", str(size))
                self.end_headers()
                piece = bytes(1024 * 1024)
                for _ in range(100):
                    self.wfile.write(piece)
            elif mode == "drip":
                self.send_response(200)
                self.send_header("Content-Length", "1000")
                self.end_headers()
                for _ in range(1000):
                    self.wfile.write(b"7")
                    self.wfile.flush()
                    time.sleep(0.2)  # the drip itself: a byte every 200 ms, too slow to stall
            elif mode == "silent":
                threading.Event().wait()
            elif mode == "redirect":
                self.redirect(path)
            elif mode == "random":
                self.answer(200, os.urandom(64 * 1024))
            else:
                self.answer(500, b"unknown mode")
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client gave up, as it should

    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def stream(self, size, delay_ms):
        self.send_response(200)
        self.end_headers()
        pattern = bytes(i % 251 for i in range(251 * 1024))
        sent = 0
        try:
            while sent < size:
                piece = min(1024, size - sent)
                start = sent % 251
                self.wfile.write(pattern[start:start + piece])
                self.wfile.flush()
                sent += piece
                if delay_ms:
                    time.sleep(delay_ms / 1000.0)  # the pace the test asked for
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client gave up, as the tests of cancel and caps make it


def read_mode():
    try:
        with open(os.path.join(os.path.dirname(LOG_PATH), "mode"), encoding="ascii") as mode:
            return mode.read().strip()
    except OSError:
        return ""


def unanswered_listener():
    """A listener whose accept queue is full: further connects get no answer at all."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    port = listener.getsockname()[1]
    fillers = []
    for _ in range(8):
        filler = socket.socket()
        filler.setblocking(False)
        try:
            filler.connect(("127.0.0.1", port))
        except BlockingIOError:
            pass
        fillers.append(filler)
    # Full once a finished handshake waits in the queue, which makes the listener readable.
    select.select([listener], [], [], 10.0)
    return listener, fillers


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: http_server.py ROOT")
    global LOG_PATH
    LOG_PATH = os.path.join(os.path.dirname(os.path.abspath(sys.argv[1])), "requests.log")
    handler = functools.partial(Handler, directory=sys.argv[1])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    unanswered = unanswered_listener()
    print(server.server_address[1], flush=True)
    print(unanswered[0].getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
