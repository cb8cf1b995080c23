#!/usr/bin/env python3
"""Writes the sample distribution under resources/distribution/.

The sample distribution is what a new installation of Qtx uses as its server until "BaseURL" in
the settings names the net's own: the roster, the preamble, the instructions, the date files and
a station database of made-up members. Run this after changing anything below and commit its
output; the build copies the folder next to the program. The picture bundle, files/Snapcrate.exe,
is made by the build from pictures it draws, stamped with the date in updates/PictureUpdate.txt.

Data files are Windows-1252 text: the roster and the station database are fixed-width records
without line ends, the texts end their lines in CR LF.
"""

from pathlib import Path

HERE = Path(__file__).resolve().parent
OUT = HERE / "distribution"

PROGRAM_VERSION = "7.8.4"
PREAMBLE_DATE = "11/30/2026"
INSTRUCTIONS_DATE = "12/5/2026"
DATABASE_DATE = "12/10/2026"
# The date of the picture bundle: the build stamps its pictures and "PixDate.txt" with it.
PICTURE_DATE = "12/1/2026"

WEEKDAYS = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"]

# Day, call, name. Thursday's post is vacant: an alternate (status THURSDAY below) takes that net.
ROSTER = [
    ("Sunday", "K7MHL", "MARGARET"),
    ("Monday", "W7DGR", "DOUG"),
    ("Tuesday", "N7LKT", "LINDA"),
    ("Wednesday", "KB7HJ", "HAROLD"),
    ("Thursday", "", ""),
    ("Friday", "KG7RQ", "ROSA"),
    ("Saturday", "AD7GW", "GLENN"),
    ("", "K7PRL", "PEARL"),
    ("", "W7VKS", "VICTOR"),
    ("", "KF7NDN", "NADINE"),
    ("", "N7OSC", "OSCAR"),
    ("", "AE7BJ", "BEATRICE"),
]

# Call, name, birthday (M-D), status, city, last check-in. None is a free slot.
STATIONS = [
    ("K7MHL", "MARGARET", "3-14", "SUN", "CORVALLIS OR", "12/06/2026"),
    ("W7DGR", "DOUG", "11-2", "MON", "ALBANY OR", "12/07/2026"),
    ("N7LKT", "LINDA", "", "TUE", "PHILOMATH OR", "12/08/2026"),
    ("KB7HJ", "HAROLD", "7-4", "WED", "LEBANON OR", "12/09/2026"),
    ("K7PRL", "PEARL", "1-30", "THURSDAY", "MONMOUTH OR", "12/10/2026"),
    ("KG7RQ", "ROSA", "", "FRI", "DALLAS OR", "12/04/2026"),
    ("AD7GW", "GLENN", "9-9", "SAT", "INDEPENDENCE OR", "12/05/2026"),
    ("W7VKS", "VICTOR", "", "EC", "SALEM OR", "12/09/2026"),
    ("KF7NDN", "NADINE", "12-12", "OES", "JEFFERSON OR", "12/10/2026"),
    ("N7OSC", "OSCAR", "", "", "SWEET HOME OR", "12/08/2026"),
    ("AE7BJ", "BEATRICE", "5-21", "PIO", "BROWNSVILLE OR", "12/07/2026"),
    ("W7ELM", "ELMER", "", "", "HARRISBURG OR", "11/30/2026"),
    ("K7TSW", "TESS", "10-17", "ORS", "EUGENE OR", "12/10/2026"),
    None,
    ("N7FJB", "FRANK", "", "", "SPRINGFIELD OR", "12/03/2026"),
    ("KE7IVY", "IVY", "2-29", "", "NEWPORT OR", "12/09/2026"),
    ("WA7RNT", "RANDALL", "", "NTS LIAISON", "TOLEDO OR", "12/10/2026"),
    ("K7CJQ", "CONNIE", "6-8", "", "WALDPORT OR", "11/24/2026"),
    ("N7WXY", "WES", "", "ARES", "ADAIR VILLAGE OR", "12/02/2026"),
    ("KJ7AHL", "ALMA", "", "", "MONROE OR", ""),
    ("W7BRK", "BURT", "8-19", "", "JUNCTION CITY OR", "12/09/2026"),
    ("AG7DH", "DELIA", "", "", "SCIO OR", "10/28/2026"),
    None,
    ("K7OTR", "OTTO", "4-1", "DEC", "STAYTON OR", "12/10/2026"),
    ("N7GLD", "GOLDIE", "", "", "MILL CITY OR", "12/01/2026"),
    ("KD7SFW", "SAUL", "11-11", "", "SILETZ OR", "12/08/2026"),
    ("W7LYN", "LYNETTE", "", "", "LINCOLN CITY OR", "09/15/2026"),
    ("KC7HUB", "HUBERT", "3-3", "", "CORVALLIS OR", "12/10/2026"),
    ("AA7QM", "QUENTIN", "", "", "ALBANY OR", "12/06/2026"),
    ("N7ZRA", "EZRA", "", "TRAFFIC", "LEBANON OR", "12/09/2026"),
    ("K7WNW", "WINONA", "7-24", "", "PHILOMATH OR", "11/17/2026"),
    ("KI7MAE", "MAE", "", "", "DALLAS OR", "12/07/2026"),
    None,
    ("W7CLF", "CLIFFORD", "10-5", "", "MONMOUTH OR", "12/10/2026"),
    ("KB7TNE", "TINE", "", "", "INDEPENDENCE OR", "12/03/2026"),
    ("N7RUF", "RUFUS", "12-25", "", "SALEM OR", "12/09/2026"),
    ("K7EDN", "EDNA", "", "", "CORVALLIS OR", ""),
    ("AF7JO", "JOSEPHINE", "6-15", "", "ALBANY OR", "12/08/2026"),
    ("W7HOB", "HOBART", "", "", "EUGENE OR", "12/10/2026"),
    ("KK7VEL", "VELMA", "1-9", "", "SPRINGFIELD OR", "12/05/2026"),
    ("N7ADA", "ADA", "", "", "NEWPORT OR", "11/28/2026"),
    ("K7BOZ", "BOZE", "", "", "TOLEDO OR", "12/10/2026"),
    ("W7IRA", "IRA", "9-30", "", "JEFFERSON OR", "12/09/2026"),
]

PREAMBLE = """\
CORVALEN SECTION NET - PREAMBLE

CALLING THE CORVALEN SECTION NET. CALLING THE CORVALEN SECTION NET.

This is ________ (your call, phonetically), net control station for today's
session of the Corvalen Section Net. My name is ________ and I am located in
________.

The Corvalen Section Net meets every morning on 3.908 MHz, lower sideband. It
is a directed net of the National Traffic System: all transmissions are made
to net control, and no station transmits unless net control calls it. The
net exists to pass formal written traffic in the radiogram format into and
out of the section, to train operators in accurate message handling, and to
keep a trained group of stations ready for emergency and disaster
communications.

Is there any EMERGENCY or PRIORITY traffic? Please call now.
(Pause. Handle such traffic at once, before anything else.)

Are there any stations with WELFARE or ROUTINE traffic? Please call now and
list your traffic by destination and number of messages.

Short-time, mobile and portable stations, and stations that have to leave
early, please call now.

We will now take check-ins from all stations. When you check in, give your
call sign once, phonetically, and say whether you have traffic. Please do
not give your name, location or other comments until net control
acknowledges you. Stations with traffic, say "with traffic" and list it.

Visitors are welcome. If you are new to the net, check in, and net control
will explain how to take part. Stations that cannot hear net control may be
relayed by any station that hears them; relays, please give the call of the
station you are relaying.

(Take the check-ins. Every ten minutes, and at the end of the net, give the
net's identification: "This is ________, net control for the Corvalen
Section Net.")

(When the traffic has been listed, send each message by pairing the
stations: the station holding the message and the station that will take
it go to a free frequency, or pass it on the net frequency when it is
quiet. Ask the receiving station to report back when the message has been
received.)

Are there any further check-ins, late or short-time stations, or any
further traffic for the net?

(Pause.)

Hearing none, I thank all stations for checking in and for the traffic
handled today. The net had ___ check-ins and ___ messages.

This is ________, closing the Corvalen Section Net at ____ local time and
returning the frequency to general amateur use. 73, and good morning.
"""

INSTRUCTIONS = """\
QTX \u2013 OPERATING INSTRUCTIONS

Qtx is the logging program of the net control station of the Corvalen
Section Net. It keeps the list of stations that check in, looks each call
up in the net's station database, counts check-ins and traffic, and shows
the net's preamble and these instructions.

STARTING THE PROGRAM

At start Qtx fetches what is new from the net's distribution server: a new
build of the program, the preamble and these instructions, station pictures
(when "Enable Picture Auto Update" is checked in the Options menu), and the
station database. When the server's database is newer than yours, Qtx asks
before it replaces yours; the old one is kept in the dBBackup folder.

Today's net control station is then checked in as the first station,
unless "Disable Auto Call Insert" is checked or today's post is vacant.

CHECKING STATIONS IN

Type the call into the CALL box and press Enter. Lower case and spaces are
fine. Qtx checks that the text is a call sign and looks it up:

 - a member is added to the check-in list with name, birthday, status and
   town; the count beside CHECK-INS goes up, the station's picture is shown
   and its date of last check-in is written to the database at once;
 - a station that is already in the list is reported as DUPLICATE;
 - a call that is not in the database goes to UNKNOWN CALLS, and calls that
   are nearly the same go to SUGGEST.

If the station gave its call wrongly, click the right call under SUGGEST to
check it in. Click a call under UNKNOWN CALLS to add the station to the
database. CLEAR empties the unknown and suggested lists.

Stations whose birthday is today are listed when Qtx starts, and a tune
plays (unless "Disable Birthday Sound" is checked in the Options menu).

TRAFFIC

Click the number beside TRAFFIC with the left mouse button to count a
message, with the right button to take one back.

THE NET CONTROL ROSTER

The main window shows today's net control and the net manager. "Change Net
Ctl/Mgr" in the menu, or the CHANGE button, opens the NET CONTROL/MANAGER
window with the roster as the net publishes it: seven net controls, Sunday
to Saturday, and up to five alternates. Click a line, then OK: that station
becomes net control and is checked in as the first station of a new list.
When an alternate takes the net, the CHANGE button turns yellow and reads
CHANGED. CLOSE leaves the running net as it was.

STATION IDENTIFICATION

When you are today's net control, Qtx flashes its window at nine, nineteen
and twenty-nine minutes past six and past seven o'clock, to remind you to
give the net's identification.

ENDING THE NET

Press 73 at the end of the net. Qtx offers to save the session (the list of
check-ins, in the Sessions folder) and to add the session, its check-ins
and its traffic to the monthly report, then closes.

THE STATION DATABASE

Stations are added, changed and deleted from the Edit menu. A station that
has not checked in for two years is removed at start and listed under
DELETED STATIONS. Only the database maintainer's copy is sent to the server;
everyone else receives it from there.

THE SERVER

The server is named in the settings file, section [Server]: BaseURL is the
web address of the net's distribution; FtpURL, FtpUser and FtpPassword are
the account the maintainer's copy uploads the database with. Until BaseURL
is set, Qtx uses the sample distribution installed with the program. To use
another server for one run only, start Qtx with --server and its address.

73 \u2013 and thank you for running the net.
"""


def call_is_valid(call):
    """The program's call-sign rule, so a bad sample call stops this script."""
    if len(call) > 6 or (len(call) == 6 and call[1].isdigit()):
        return False
    total = 0
    for d in "0123456789":
        p = call.find(d) + 1
        if p + 1 > len(call):
            return False
        total += p
    if total not in (2, 3) or call[0] not in "AKNW":
        return False
    return call[1].isdigit() or call[2].isdigit()


def field(text, width):
    assert len(text) <= width, text
    return text.ljust(width)


def roster_file():
    assert len(ROSTER) == 12
    records = []
    for number, (day, call, name) in enumerate(ROSTER, start=1):
        if number <= 7:
            assert day == WEEKDAYS[number - 1]
        assert call == "" or call_is_valid(call), call
        records.append(field(day, 9) + field(call, 6) + field(name, 15))
    return "".join(records).encode("cp1252")


def station_file():
    records = []
    calls = set()
    for station in STATIONS:
        if station is None:
            records.append(" " * 72)
            continue
        call, name, birthday, status, city, last = station
        assert call_is_valid(call) and call not in calls, call
        calls.add(call)
        records.append(field(call, 6) + field(name, 15) + field(birthday, 5) + field(status, 11) +
                       field(city, 25) + field(last, 10))
    records.append(field("**EOF*", 72))
    return "".join(records).encode("cp1252")


def windows_text(text):
    return text.replace("\n", "\r\n").encode("cp1252")


def main():
    files = {
        "files/ncdb.txt": roster_file(),
        "files/Preamble.txt": windows_text(PREAMBLE),
        "files/QtxInst.txt": windows_text(INSTRUCTIONS),
        "updates/build.txt": PROGRAM_VERSION.encode("ascii"),  # compared as text: no line end
        "updates/PreambleDate.txt": windows_text(PREAMBLE_DATE + "\n"),
        "updates/InstDate.txt": windows_text(INSTRUCTIONS_DATE + "\n"),
        "updates/dBupdate.txt": windows_text(DATABASE_DATE + "\n"),  # as the upload writes it
        "updates/qtx.dat": station_file(),
        "updates/PictureUpdate.txt": windows_text(PICTURE_DATE + "\n"),
    }
    for name, data in files.items():
        path = OUT / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        print(f"{path.relative_to(HERE)}: {len(data)} bytes")


if __name__ == "__main__":
    main()
