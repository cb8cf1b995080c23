#!/usr/bin/python3
"""Drives a real Chromium (Debian's, through its chromedriver) for the tests, one JSON command a line
on standard input, one JSON answer a line on standard output:

  {"op": "open", "url": U}                     loads a page
  {"op": "wait", "js": E, "ms": N}             evaluates the expression E until it is true (or N ms
                                               passed); answers its last value
  {"op": "eval", "js": E}                      answers the expression's value
  {"op": "async", "js": S}                     runs S with a callback (arguments[0]) and answers what
                                               it was called with
  {"op": "alert"}                              answers the text of an open alert, or null
  {"op": "viewport", "width": W, "height": H, "dark": D}
                                               as a phone or a desktop shows it, light or dark
  {"op": "screenshot", "path": P}
  {"op": "axe", "script": P}                   runs axe-core (its file P) on the page; answers the
                                               WCAG 2.1 A and AA violations

Each answer is {"value": ...} or {"error": "..."}. The browser ends with standard input.
"""
import json
import sys
import time

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException, UnexpectedAlertPresentException
from selenium.webdriver.chrome.service import Service


def start():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--disable-gpu",
                "--window-size=1024,768", "--no-first-run", "--disable-extensions"):
        options.add_argument(arg)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(60)
    driver.set_page_load_timeout(60)
    return driver


def run(driver, command):
    op = command["op"]
    if op == "open":
        driver.get(command["url"])
        return None
    if op == "eval":
        return driver.execute_script("return (" + command["js"] + ");")
    if op == "wait":
        deadline = time.monotonic() + command.get("ms", 30000) / 1000.0
        while True:
            value = driver.execute_script("return (" + command["js"] + ");")
            if value or time.monotonic() > deadline:
                return value
            time.sleep(0.02)
    if op == "async":
        return driver.execute_async_script(command["js"])
    if op == "alert":
        try:
            return driver.switch_to.alert.text
        except NoAlertPresentException:
            return None
    if op == "viewport":
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": command["width"], "height": command["height"], "deviceScaleFactor": 1,
            "mobile": command["width"] < 600})
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": [
            {"name": "prefers-color-scheme", "value": "dark" if command.get("dark") else "light"}]})
        return None
    if op == "screenshot":
        return driver.save_screenshot(command["path"])
    if op == "axe":
        with open(command["script"], encoding="utf-8") as f:
            driver.execute_script(f.read())
        result = driver.execute_async_script(
            "var done = arguments[0];"
            "axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']}})"
            ".then(function (r) { done(r.violations.map(function (v) {"
            "  return v.id + ': ' + v.help + ' at ' + v.nodes.map(function (n) { return n.target.join(' '); })"
            "  .join(', '); })); }, function (e) { done(['axe failed: ' + e]); });")
        return result
    raise ValueError("unknown op " + op)


def main():
    driver = start()
    try:
        print(json.dumps({"value": "ready"}), flush=True)
        for line in sys.stdin:
            if not line.strip():
                continue
            try:
                answer = {"value": run(driver, json.loads(line))}
            except UnexpectedAlertPresentException as e:
                answer = {"error": "alert: " + str(e.alert_text)}
            except Exception as e:  # the test says what went wrong
                answer = {"error": type(e).__name__ + ": " + str(e)}
            print(json.dumps(answer), flush=True)
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
