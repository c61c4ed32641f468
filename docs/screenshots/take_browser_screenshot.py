"""The README's pictures of the browser build in headless Chromium (WebGL on
SwiftShader), as PNG: a game on Normal in a 1024 x 640 viewport, played by
keys, and a game on a phone held sideways (844 x 390 CSS pixels at device
scale 2, DevTools' touches) started by a tap and steered by a finger, the
touch stick showing.

    scripts/build-web build-web all zentrove_web_probe
    /usr/bin/python3 docs/screenshots/take_browser_screenshot.py build-web docs/screenshots

Play is not scripted to the tick, so two runs give slightly different pictures.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from browser import Browser, Site  # noqa: E402
from test_browser import on_page, probe, wheel_item  # noqa: E402


def desktop(served, folder):
    with Browser(served, 1024, 640) as page:
        page.wait_for_game()
        page.hold("Enter")  # a game on Normal
        time.sleep(2.5)     # the opening, then up the middle column of junk
        page.hold("Right", 0.25)
        time.sleep(0.6)
        return page.screenshot(os.path.join(folder, "browser-1024x640.png"))


def phone(served, folder):
    with Browser(served, 844, 390, page="probe.html", phone=2) as page:
        page.wait_for_game()
        page.tap(*wheel_item(page))  # a game on Normal
        time.sleep(2.5)
        x, y = on_page(page, probe(page)["width"] * 0.7, probe(page)["height"] * 0.6)
        page.touch_down(0, x, y)
        time.sleep(0.1)
        page.drag(0, [(x + 6 * i, y - 4 * i) for i in range(1, 11)])
        time.sleep(0.5)
        image = page.screenshot(os.path.join(folder, "browser-phone-844x390.png"))
        page.lift()
        return image


def main(site, folder):
    with Site(site) as served:
        for take in (desktop, phone):
            take(served, folder)
            print(take.__name__)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
