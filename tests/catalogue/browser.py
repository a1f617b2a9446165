"""What the catalogue page's browser tests share: their arguments, headless
Chromium through Selenium, the catalogue of the test movies, and the
requests the browser made.

Chromium and its driver are found on PATH (chromium, chromedriver) or named
by AVIMEMO_CHROMIUM and AVIMEMO_CHROMEDRIVER.  Without them (or without
Selenium) a suite exits 77, which CTest counts as skipped; under CI (CI set)
it fails instead, since scripts/setup.sh installs them there.
"""

import argparse
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77

# Selenium's names, once find_browser has found it.
By = Keys = Select = None

# What the tests watch for in the page before its own script runs: every
# report of the security policy, and alert() (which would otherwise stop
# the browser at a dialog).
WATCH = """
window.__violations = [];
document.addEventListener('securitypolicyviolation', function (e) {
  window.__violations.push(e.violatedDirective + ' ' + e.blockedURI + ' ' + (e.sample || ''));
});
window.__alerts = [];
window.alert = function (message) { window.__alerts.push(String(message)); };
"""


def arguments():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--tool", required=True, help="the avimemo binary")
    parser.add_argument("--driver", required=True, help="catalogue_driver")
    parser.add_argument("--dump-fixtures", required=True, help="dump_fixtures")
    parser.add_argument("--source", required=True, help="the source tree")
    parser.add_argument("--artifacts", required=True,
                        help="where the screenshots go (kept after the run)")
    args, rest = parser.parse_known_args()
    # The programs run from folders of the tests' own.
    for name in ["tool", "driver", "dump_fixtures", "source", "artifacts"]:
        setattr(args, name, os.path.abspath(getattr(args, name)))
    return args, [sys.argv[0]] + rest


def unavailable(why):
    """Ends the suite: skipped here, failed under CI."""
    if os.environ.get("CI"):
        sys.exit("browser tests: %s (scripts/setup.sh installs it)" % why)
    print("browser tests skipped: %s" % why)
    sys.exit(SKIP)


def find_browser():
    """(chromium, chromedriver) paths, or the suite is unavailable."""
    chromium = os.environ.get("AVIMEMO_CHROMIUM") or shutil.which("chromium") \
        or shutil.which("chromium-browser")
    driver = os.environ.get("AVIMEMO_CHROMEDRIVER") or shutil.which("chromedriver")
    if not chromium or not driver:
        unavailable("no chromium and chromedriver on PATH")
    global By, Keys, Select
    try:
        from selenium.webdriver.common.by import By
        from selenium.webdriver.common.keys import Keys
        from selenium.webdriver.support.ui import Select
    except ImportError:
        unavailable("no Selenium for %s" % sys.executable)
    return chromium, driver


def start_browser(width=1280, height=900):
    """Headless Chromium with a new, empty profile and its performance
    (network) log; returns (driver, profile folder)."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    chromium, chromedriver = find_browser()
    profile = tempfile.mkdtemp(prefix="avimemo-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--hide-scrollbars", "--user-data-dir=" + profile,
                 "--window-size=%d,%d" % (width, height)]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    browser = webdriver.Chrome(service=Service(chromedriver), options=options)
    browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
    set_viewport(browser, width, height)
    return browser, profile


def set_viewport(browser, width, height, mobile=False):
    browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})


def wait_for(condition, timeout, what):
    """Polls condition() until it is true; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out after %d s waiting for %s" % (timeout, what))
        time.sleep(0.05)


def open_page(browser, url, timeout=60):
    """Opens the page afresh and waits until its last data page is in;
    returns the requests that the opening made."""
    drain(browser)
    browser.get(url)
    wait_for(lambda: browser.execute_script(
        "var t = document.getElementById('table');"
        "return t && t.getAttribute('aria-busy') === 'false' ||"
        " document.getElementById('status').classList.contains('failed');"),
        timeout, "the catalogue to load")
    status = browser.execute_script("return document.getElementById('status').textContent")
    if browser.execute_script("return document.getElementById('status').classList.contains('failed')"):
        raise AssertionError("the page failed to load: " + status)
    frames(browser)


def frames(browser, n=2):
    """Waits for n animation frames, so that rows made on scroll are there."""
    browser.execute_async_script(
        "var done = arguments[arguments.length - 1], n = arguments[0];"
        "(function next() { if (n-- <= 0) done(); else requestAnimationFrame(next); })();", n)


def drain(browser):
    browser.get_log("performance")
    browser.get_log("browser")


def requests(browser):
    """The URLs of the requests made since the last call (or drain), from
    the network events of Chromium's performance log."""
    urls = []
    for entry in browser.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message.get("method") == "Network.requestWillBeSent":
            urls.append(message["params"]["request"]["url"])
    return urls


def run(argv, **kwargs):
    return subprocess.run(argv, check=True, stdout=subprocess.PIPE, **kwargs)


def folder_url(path):
    """The file: URL of a folder, ending in '/'."""
    return pathlib.Path(path).resolve().as_uri() + "/"


def write_pictures(source, cwd, root, outdir, movies, without=()):
    """Puts a stand-in picture at OUTDIR/thumbs/REL.jpg for each movie read
    (REL its SourceFile relative to root, both taken from the folder cwd,
    without the extension), the pictures of tests/fixtures/pictures in
    turn, but for the names in without.  Returns {SourceFile: the
    picture's path}."""
    pictures = sorted(pathlib.Path(source, "tests", "fixtures", "pictures").glob("*.jpg"))
    made = {}
    for movie in movies:
        path = movie["SourceFile"]
        if "Error" in movie or os.path.basename(path) in without:
            continue
        rel = os.path.relpath(os.path.join(cwd, path), os.path.join(cwd, root))
        target = pathlib.Path(outdir, "thumbs", os.path.splitext(rel)[0] + ".jpg")
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(pictures[len(made) % len(pictures)], target)
        made[path] = target
    return made
