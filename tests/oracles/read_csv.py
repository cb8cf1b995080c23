"""Reads a CSV file with Python's csv module and prints its rows as JSON."""
import csv
import json
import sys

with open(sys.argv[1], newline="", encoding="utf-8", errors="strict") as f:
    json.dump(list(csv.reader(f)), sys.stdout)
