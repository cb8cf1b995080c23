#!/usr/bin/python3
"""A stand-in for the two callsign services' XML interfaces, on loopback, for the tests.

Usage: lookup_server.py LOGFILE
Listens on 127.0.0.1 on a free port and prints that port as the first line on stdout. Every
request's raw query (the text after "?", as it arrived, still percent-encoded) is appended to
LOGFILE as one line before the answer goes out.

Both services are told apart by their arguments, as each has its own names:
  QRZ     username=..;password=..      -> <Session><Key> or <Session><Error>
          s=..;callsign=..             -> <Callsign> with <Session><Key>, <Error>Not found: ..,
                                          or <Session><Error>Session Timeout</Error> (no <Key>)
  HamQTH  u=..&p=..                    -> <session><session_id> or <session><error>
          id=..&callsign=..&prg=..     -> <search>, <error>Callsign not found</error>, or
                                          <session><error>Session does not exist or expired</error>
Arguments are split on ";" and "&" and percent-decoded, as the services do.

Accounts: user "sally" with the password "secret" or "a;b#c d". The user "nokey" gets a login reply
with a session but no key or id in it. Calls: see CALLS below; "W0WAT" is never answered, and
"TIMEOUT" is answered as if the session had run out.
"""

import http.server
import sys
import threading
import urllib.parse

PASSWORDS = {"secret", "a;b#c d"}
QRZ_KEY = "f00dfeed0123"
HAMQTH_ID = "09b0ae90050be03c452ad235a1f2915ad684393c"

# call: (first name, town, state); None leaves the field out of the reply.
CALLS = {
    "W9XYZ": ("FRED L", "Phoenix", "AZ"),
    "K5MS": ("Ann", "Jackson", "MS"),
    "N0FN": (None, "Omaha", "NE"),
    "KE5AMP": ("Zo&#235;", "Town &amp; Country", ""),
    "WA1UNI": ("\u0141ukasz", "Gda\u0144sk", None),
}

LOG_LOCK = threading.Lock()


def arguments(query):
    out = {}
    for part in query.replace("&", ";").split(";"):
        if "=" in part:
            name, value = part.split("=", 1)
            out.setdefault(name, urllib.parse.unquote(value))
    return out


def element(tag, value):
    return "" if value is None else "<%s>%s</%s>" % (tag, value, tag)


def qrz(body):
    return ('<?xml version="1.0" encoding="utf-8" ?>\n'
            '<QRZDatabase version="1.34" xmlns="http://xmldata.qrz.com">\n%s\n</QRZDatabase>\n' % body)


def qrz_session(error=None, key=QRZ_KEY):
    return ("<Session>%s%s<Count>12</Count><SubExp>non-subscriber</SubExp>"
            "<GMTime>Sat Dec 12 21:00:00 2026</GMTime></Session>" % (element("Key", key), element("Error", error)))


def hamqth(body):
    return '<?xml version="1.0"?>\n<HamQTH version="2.8" xmlns="https://www.hamqth.com">\n%s\n</HamQTH>\n' % body


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, format, *args):
        pass

    def do_GET(self):
        query = urllib.parse.urlsplit(self.path).query
        with LOG_LOCK, open(sys.argv[1], "a", encoding="utf-8") as log:
            log.write(query + "\n")
        args = arguments(query)
        if args.get("callsign", "").upper() == "W0WAT":
            threading.Event().wait()
        if "username" in args:
            reply = self.qrz_login(args)
        elif "s" in args:
            reply = self.qrz_lookup(args)
        elif "u" in args:
            reply = self.hamqth_login(args)
        elif "id" in args:
            reply = self.hamqth_search(args)
        else:
            reply = qrz(qrz_session(error="Input error"))
        body = reply.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/xml; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def qrz_login(self, args):
        if args["username"] == "nokey":
            return qrz(qrz_session(key=None))
        if args["username"] == "sally" and args.get("password") in PASSWORDS:
            return qrz(qrz_session())
        return qrz(qrz_session(error="Username/password incorrect ", key=None))

    def qrz_lookup(self, args):
        if args["s"] != QRZ_KEY or args.get("callsign", "").upper() == "TIMEOUT":
            return qrz(qrz_session(error="Session Timeout", key=None))
        call = args.get("callsign", "").upper()
        if call not in CALLS:
            return qrz(qrz_session(error="Not found: " + call))
        fname, town, state = CALLS[call]
        record = ("<Callsign><call>%s</call><aliases>N6UFT</aliases>%s<name>LLOYD</name>"
                  "<addr1>101 Radio Wave Lane</addr1>%s%s<country>United States</country></Callsign>"
                  % (call, element("fname", fname), element("addr2", town), element("state", state)))
        return qrz(record + "\n" + qrz_session())

    def hamqth_login(self, args):
        if args["u"] == "nokey":
            return hamqth("<session></session>")
        if args["u"] == "sally" and args.get("p") in PASSWORDS:
            return hamqth("<session><session_id>%s</session_id></session>" % HAMQTH_ID)
        return hamqth("<session><error>Wrong user name or password</error></session>")

    def hamqth_search(self, args):
        if args["id"] != HAMQTH_ID or args.get("callsign", "").upper() == "TIMEOUT":
            return hamqth("<session><error>Session does not exist or expired</error></session>")
        call = args.get("callsign", "").upper()
        if call not in CALLS:
            return hamqth("<session><error>Callsign not found</error></session>")
        fname, town, state = CALLS[call]
        return hamqth("<search><callsign>%s</callsign>%s<qth>%s</qth><country>United States</country>"
                      "%s%s%s</search>"
                      % (call.lower(), element("nick", fname), town,
                         element("adr_name", fname and fname + " Lloyd"), element("adr_city", town),
                         element("us_state", state)))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: lookup_server.py LOGFILE")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
