"""The browser build in headless Chromium, driven through Selenium.

    with Site(folder) as site:                 # a local web server for build-web/
                                               # (Site(folder, missing=[name]): that file 404s;
                                               # damaged=[name]: it arrives as zeros;
                                               # files={name: bytes}: served beside the folder's)
        with Browser(site, 640, 480) as page:  # a fresh profile, the page loaded
            page.wait_for_game()
            page.hold("Enter")
            image = page.screenshot()          # a PIL image of the page
            page.drop_file("/tmp/run.ztr")     # as if dragged onto the page
            page.click_download("session-link", folder)  # the path of the file it downloads

WebGL runs on SwiftShader, sound plays without a gesture. One Browser is one
Chromium profile: a reload keeps IndexedDB, a new Browser starts empty.

A phone: Browser(site, 844, 390, phone=2) emulates a touch screen of that
many CSS pixels at device scale 2; its fingers are DevTools' touches:

        page.touch_down(0, x, y); page.touch_move(0, x + 50, y); page.lift()
        page.tap(x, y)                         # CSS pixels of the page
"""
import functools
import http.server
import io
import os
import shutil
import tempfile
import threading
import time

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

# Selenium's names for the keys the tests press.
KEYS = {"Enter": Keys.ENTER, "Escape": Keys.ESCAPE, "F11": Keys.F11, "Up": Keys.ARROW_UP, "Down": Keys.ARROW_DOWN,
        "Left": Keys.ARROW_LEFT, "Right": Keys.ARROW_RIGHT, "Space": Keys.SPACE}


class _Handler(http.server.SimpleHTTPRequestHandler):
    """Serves the folder quietly, answering 404 for the files named missing,
    zeros of the right length for the files named damaged, and the bytes given
    for the extra files."""
    missing = ()
    damaged = ()
    files = {}

    def log_message(self, *args):
        pass

    def do_GET(self):
        name = self.path.lstrip("/")
        if name in self.missing:
            self.send_error(404)
        elif name in self.files:
            self.send_response(200)
            self.send_header("Content-Length", str(len(self.files[name])))
            self.end_headers()
            self.wfile.write(self.files[name])
        elif name in self.damaged:
            size = os.path.getsize(os.path.join(self.directory, name))
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            self.wfile.write(bytes(size))
        else:
            super().do_GET()


class Site:
    """A static web server for one folder on a free local port."""

    def __init__(self, folder, missing=(), damaged=(), files=None):
        handler_class = type("Handler", (_Handler,), {"missing": tuple(missing), "damaged": tuple(damaged),
                                                      "files": dict(files or {})})
        handler = functools.partial(handler_class, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]

    def __enter__(self):
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


# Collects what the page throws, which Chromium's log only summarises.
_RECORD_ERRORS = """
window.ztErrors = [];
addEventListener('error', e => ztErrors.push(String(e.message)));
addEventListener('unhandledrejection', e => ztErrors.push('unhandled rejection: ' + e.reason));
"""


class Browser:
    def __init__(self, site, width, height, page="index.html", sound_needs_gesture=False, before_page="",
                 download_bytes_per_second=None, phone=None):
        """before_page: a script that runs in the page before any of its own;
        download_bytes_per_second: a slow network, without a cache; phone: the
        device scale of an emulated phone with a touch screen."""
        self.site, self.page = site, page
        self.download_bytes_per_second = download_bytes_per_second
        self.before_page = before_page
        self.sound_needs_gesture = sound_needs_gesture
        self.width, self.height = width, height
        self.phone = phone
        self.fingers = {}  # the touches down: id -> (x, y)
        self.profile = tempfile.mkdtemp(prefix="zentrove-chromium-")

    def __enter__(self):
        options = Options()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--use-angle=swiftshader",
                         "--enable-unsafe-swiftshader", "--user-data-dir=" + self.profile, "--hide-scrollbars"):
            options.add_argument(argument)
        if not self.sound_needs_gesture:
            options.add_argument("--autoplay-policy=no-user-gesture-required")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        try:
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                        {"source": _RECORD_ERRORS + self.before_page})
            if self.phone:
                self.turn_phone(self.width, self.height)
            else:
                self.resize(self.width, self.height)
            if self.download_bytes_per_second:
                self.driver.execute_cdp_cmd("Network.enable", {})
                self.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
                self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                    "offline": False, "latency": 0, "uploadThroughput": -1,
                    "downloadThroughput": self.download_bytes_per_second})
            self.driver.get(self.site.url + self.page)
        except BaseException:
            self.driver.quit()
            raise
        return self

    def __exit__(self, *exc):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def resize(self, width, height):
        """Makes the page's viewport width x height, as a browser window resize does."""
        self.width, self.height = width, height
        self.driver.set_window_size(width, height)
        inner = self.js("return [innerWidth, innerHeight]")
        # The window's frame, whatever it is, comes on top of the viewport.
        self.driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])

    def turn_phone(self, width, height):
        """The emulated phone's screen width x height CSS pixels (a turn swaps them)."""
        self.width, self.height = width, height
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": self.phone, "mobile": True,
            "screenOrientation": {"type": "portraitPrimary" if height > width else "landscapePrimary",
                                  "angle": 0 if height > width else 90}})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def _touch(self, kind):
        points = [{"x": x, "y": y, "id": finger, "radiusX": 4, "radiusY": 4, "force": 1}
                  for finger, (x, y) in sorted(self.fingers.items())]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def touch_down(self, finger, x, y):
        self.fingers[finger] = (x, y)
        self._touch("touchStart")

    def touch_move(self, finger, x, y):
        self.fingers[finger] = (x, y)
        self._touch("touchMove")

    def lift(self):
        """Lifts every finger: DevTools cannot lift one and leave the others."""
        self.fingers.clear()
        self._touch("touchEnd")

    def drag(self, finger, path, seconds_a_step=0.03):
        """Moves a finger that is down through the points of path."""
        for x, y in path:
            self.touch_move(finger, x, y)
            time.sleep(seconds_a_step)

    def tap(self, x, y, seconds=0.12):
        """A finger down and up again, with no other finger down."""
        self.touch_down(0, x, y)
        time.sleep(seconds)
        self.lift()

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_until(self, script, timeout=30, what=None):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = self.js(script)
            if value:
                return value
            time.sleep(0.1)
        raise AssertionError("timed out waiting for %s; console: %r" % (what or script, self.console()))

    def wait_for_game(self):
        """Waits until the game runs and its loader has had time to finish."""
        self.wait_until("return window.Module && Module.calledRun", what="the game to start")
        time.sleep(1.5)  # the loader's stages and the title menu's slide-in

    def reload(self):
        self.driver.refresh()

    def hold(self, key, seconds=0.15):
        key = KEYS.get(key, key)
        ActionChains(self.driver).key_down(key).perform()
        time.sleep(seconds)
        ActionChains(self.driver).key_up(key).perform()

    def drop_file(self, path):
        """Drops the file at path on the page, as a file dragged from the desktop."""
        chooser = self.js("var input = document.createElement('input'); input.type = 'file';"
                          " input.style.display = 'none'; document.body.appendChild(input); return input")
        chooser.send_keys(path)
        self.js("var input = arguments[0], files = new DataTransfer(); files.items.add(input.files[0]);"
                " input.remove();"
                " document.dispatchEvent(new DragEvent('drop', {dataTransfer: files, bubbles: true,"
                " cancelable: true}))", chooser)

    def click_download(self, element_id, folder, timeout=10):
        """Clicks the link element_id and returns the path of the file it
        downloads into folder (which holds nothing else)."""
        self.driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
        self.js("document.getElementById(arguments[0]).click()", element_id)
        deadline = time.time() + timeout
        while time.time() < deadline:
            names = [name for name in os.listdir(folder) if not name.endswith(".crdownload")]
            if names:
                return os.path.join(folder, names[0])
            time.sleep(0.1)
        raise AssertionError("nothing downloaded from #" + element_id)

    def screenshot(self, path=None):
        image = Image.open(io.BytesIO(self.driver.get_screenshot_as_png())).convert("RGB")
        if path:
            image.save(path)
        return image

    def console(self):
        """Chromium's console log since the last call, as (level, message) pairs."""
        return [(entry["level"], entry["message"]) for entry in self.driver.get_log("browser")]

    def errors(self):
        """What the page threw, and the console's error lines."""
        thrown = self.js("return window.ztErrors || []")
        return thrown + [message for level, message in self.console() if level == "SEVERE"]
