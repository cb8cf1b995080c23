#!/usr/bin/env python3
"""The yardstick of the import bench: a plain script that reads a folder of session files and
writes the same rows as Qtx's import into a history database of the same layout, in one
transaction, through Python's sqlite3 module.

    plain_import.py FOLDER DATABASE

DATABASE is an empty history made by Qtx (its tables and indexes). Prints the seconds from the
first file read to the commit, the counts of nets and check-ins written, the bytes the script
caused to be written to the storage (Linux; 0 elsewhere), and the processor seconds of that work.
"""
import os
import sqlite3
import sys
import time


def rows_of(text):
    """(date, traffic, [(call, name, city)]) of a session file: count, traffic, m/d/yyyy date,
    then list lines " CALL NAME BIRTHDAY STATUS CITY" (the city may hold blanks)."""
    lines = text.split("\r\n")
    count, traffic = int(lines[0]), int(lines[1])
    month, day, year = (int(part) for part in lines[2].split("/"))
    check_ins = []
    for line in lines[3:3 + count]:
        words = line.lstrip(" ")
        call, _, after = words.partition(" ")
        fields = after.split(" ")
        if len(fields) >= 4:
            check_ins.append((call, fields[0], " ".join(fields[3:])))
        else:
            check_ins.append((call, after.strip(" "), ""))
    return f"{year:04d}-{month:02d}-{day:02d}", traffic, check_ins


def bytes_written():
    try:
        with open("/proc/self/io") as io:
            for line in io:
                if line.startswith("write_bytes:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def main():
    folder, database = sys.argv[1], sys.argv[2]
    written = bytes_written()
    connection = sqlite3.connect(database, isolation_level=None)
    connection.execute("PRAGMA journal_mode = WAL")
    connection.execute("PRAGMA synchronous = NORMAL")
    start = time.perf_counter()
    start_cpu = time.process_time()
    nets = check_ins = 0
    connection.execute("BEGIN IMMEDIATE")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".txt"):
            continue
        with open(os.path.join(folder, name), "rb") as f:
            date, traffic, lines = rows_of(f.read().decode("cp1252"))
        if not lines:
            continue
        cursor = connection.execute(
            "INSERT INTO net (net_date, net_control, net_control_name, manager, traffic, first_utc,"
            " last_utc, position) VALUES (?, ?, ?, '', ?, NULL, NULL, '')",
            (date, lines[0][0], lines[0][1], traffic))
        net_id = cursor.lastrowid
        connection.executemany(
            "INSERT INTO checkin (net_id, seq, call, name, city, logged_utc, slot)"
            " VALUES (?, ?, ?, ?, ?, NULL, 0)",
            [(net_id, seq, call, name, city) for seq, (call, name, city) in enumerate(lines, 1)])
        nets += 1
        check_ins += len(lines)
    connection.execute("COMMIT")
    seconds = time.perf_counter() - start
    cpu_seconds = time.process_time() - start_cpu
    connection.close()
    print(f"{seconds:.6f} {nets} {check_ins} {bytes_written() - written} {cpu_seconds:.6f}")


if __name__ == "__main__":
    main()
