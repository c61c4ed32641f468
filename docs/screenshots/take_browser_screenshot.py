"""The README's picture of the browser build: a game on Normal in headless
Chromium (WebGL on SwiftShader), the page's viewport 1024 x 640, as PNG.

    make web
    /usr/bin/python3 docs/screenshots/take_browser_screenshot.py build-web docs/screenshots

Play is not scripted to the tick, so two runs give slightly different pictures.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from browser import Browser, Site  # noqa: E402


def main(site, folder):
    with Site(site) as served, Browser(served, 1024, 640) as page:
        page.wait_for_game()
        page.hold("Enter")  # a game on Normal
        time.sleep(2.5)     # the opening, then up the middle column of junk
        page.hold("Right", 0.25)
        time.sleep(0.6)
        path = os.path.join(folder, "browser-1024x640.png")
        page.screenshot(path)
        print(path)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
