"""The browser build, played in headless Chromium: the page loads cleanly, the
title draws after a progress bar, Enter starts a game, Escape pauses it, a finished game's score
survives a reload, a window resize reaches the game, F11 switches the page to
full screen, a hidden tab suspends the game, sound starts with the first key,
a pad with the standard mapping plays, Back on the title screen leads to the
end page, and data that is missing or damaged leaves a playing game. On an
emulated phone, by touch: a tap starts a game, a drag steers, a second finger
pauses, the options take taps (full screen too), and the page never scrolls
or zooms; a reload without the network still plays, and a score saved just
before the tab goes is there when it comes back. Replays: a session recorded
in the page plays to "replay ok" on the desktop (part of it and the whole), a
golden replay watched in the page ends with the desktop's verdict, Back ends a
replay being watched, and a damaged or foreign file dropped on the page gives
the desktop's message while the page lives on.

    test_browser.py <site folder>     # build-web/ after `make web`

The desktop game the replays are checked with is $ZT_DESKTOP_GAME (default:
build/zentrove). Screenshots go to $ZT_SHOTS when that is set.
"""
import colorsys
import json
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from browser import Browser, Site  # noqa: E402
from test_game import block, NORMAL  # noqa: E402

SITE = None
STATE = "/zentrove-save/.tarvikstate"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DESKTOP_GAME = os.environ.get("ZT_DESKTOP_GAME") or os.path.join(ROOT, "build", "zentrove")
GOLDEN = os.path.join(ROOT, "tests", "replays")


def shot(page, name):
    folder = os.environ.get("ZT_SHOTS")
    return page.screenshot(os.path.join(folder, name + ".png") if folder else None)


def share(image, test, box=None):
    """The share of pixels in box (the whole image by default) that pass test(r, g, b)."""
    region = image.crop(box) if box else image
    pixels = list(region.getdata())
    return sum(1 for p in pixels if test(*p)) / len(pixels)


def title_blue(r, g, b):
    return b > 110 and b > r + 50


def ring_hues(image, radius_range=(150, 175)):
    """The hue sixths of the bright, saturated pixels on the ring around the centre."""
    cx, cy = image.width / 2, image.height / 2
    found = set()
    for step in range(720):
        a = math.radians(step / 2)
        for radius in range(*radius_range, 2):
            r, g, b = image.getpixel((int(cx + radius * math.sin(a)), int(cy - radius * math.cos(a))))
            h, s, v = colorsys.rgb_to_hsv(r / 255, g / 255, b / 255)
            if s > 0.6 and v > 0.6:
                found.add(int(h * 6) % 6)
    return found


def saved_state(page):
    """The saved text's fields, read from the page's file system."""
    text = page.js("try { return new TextDecoder().decode(FS.readFile(arguments[0])); }"
                   " catch (e) { return null; }", STATE)
    return [int(field) for field in text.split("|")[:-1]] if text else None


def probe(page):
    """The game's fields that probe.html shows (tests/web/web_probe.cpp)."""
    return json.loads(page.js("return UTF8ToString(Module._zt_probe_state())"))


def on_page(page, x, y):
    """A point of the game's virtual screen in the page's CSS pixels."""
    state = probe(page)
    density = page.js("var c = document.getElementById('canvas'); return c.width / c.clientWidth")
    return x * state["scaleX"] / density, y * state["scaleY"] / density


def turn(a, b):
    """The smaller angle between two headings, 0..180 degrees."""
    return abs((a - b + 180) % 360 - 180)


def wheel_item(page):
    """Where the title wheel shows its selected item (shell/title_menu.cpp: at
    48 degrees on the dial, 179 from the hub, which is 38 from the left and 64
    above the bottom)."""
    hub_y = int(probe(page)["height"] - 64)
    return on_page(page, 38 + 179 * math.sin(math.radians(48)), hub_y - 179 * math.cos(math.radians(48)))


def downloaded(page):
    return page.js("return performance.getEntriesByType('resource').map(e => e.name.split('/').pop())")


class PlayInTheBrowser(unittest.TestCase):
    def test_title_game_pause_and_a_score_that_survives_a_reload(self):
        with Site(SITE) as site, Browser(site, 640, 480) as page:
            page.wait_for_game()
            title = shot(page, "web-1-title")
            self.assertEqual(page.errors(), [], "a clean start")
            self.assertGreater(share(title, title_blue), 0.5, "the title screen's blue")

            page.hold("Enter")  # the wheel has the focus: a game on Normal
            time.sleep(3)       # the opening, then up the middle column of junk
            play = shot(page, "web-2-play")
            self.assertLess(share(play, title_blue), 0.05, "the title has gone")
            self.assertGreaterEqual(len(ring_hues(play)), 5, "the ring of lights in all its colours")

            page.hold("Escape")
            time.sleep(0.5)
            paused = shot(page, "web-3-pause")
            self.assertLess(len(ring_hues(paused)), 2, "the pause menu covers the arena")
            self.assertGreater(share(paused, lambda r, g, b: min(r, g, b) > 230, (320, 200, 560, 260)), 0.05,
                               "the word PAUSED")

            stores = page.js("return Module.ztStored || 0")
            page.hold("Up")  # quit the game
            time.sleep(0.3)  # a tick without keys, so that the next key counts as a new press
            page.hold("Enter")
            time.sleep(2)  # the game-over banner hands back to the title menu, which saves
            page.wait_until("return Module.ztStored > %d && !Module.ztSyncing" % stores,
                            what="the saved state written to IndexedDB")
            fields = saved_state(page)
            top, last, stored, computed = block(fields, NORMAL)
            self.assertGreater(last[0], 0, "flying up the middle collects junk")

            page.reload()
            page.wait_for_game()
            reloaded = shot(page, "web-4-reloaded")
            self.assertEqual(block(saved_state(page), NORMAL), (top, last, stored, computed))

            # The newest score stands at the head of the title's score list.
            digits = lambda im: share(im, lambda r, g, b: r > 150 and g > 150 and b < 120, (600, 70, 632, 92))
            self.assertEqual(digits(title), 0, "an empty table shows a lone 0 at the edge")
            self.assertGreater(digits(reloaded), 0, "the score's digits")
            self.assertEqual(page.errors(), [])

    def test_a_progress_bar_while_the_data_downloads(self):
        bar = "return [parseFloat(document.querySelector('#progress div').style.width) || 0," \
              " !document.getElementById('loading').hidden]"
        with Site(SITE) as site, Browser(site, 640, 480, download_bytes_per_second=1500000) as page:
            shown = []
            while not page.js("return !!(window.Module && Module.calledRun)"):
                shown.append(page.js(bar))
                time.sleep(0.2)
            widths = [width for width, visible in shown if visible]
            self.assertTrue(any(0 < width < 100 for width in widths), shown)
            self.assertEqual(widths, sorted(widths), "the bar only grows")
            self.assertFalse(page.js(bar)[1], "the bar goes once the game starts")

    def test_a_window_resize_reaches_the_game(self):
        # Sides up to 630 take the plain pictures, up to 1230 the "-hd" ones;
        # the page waits for a resize to settle before it fetches any.
        with Site(SITE) as site, Browser(site, 600, 450) as page:
            page.wait_for_game()
            self.assertIn("data-pictures-1.bin", downloaded(page))
            self.assertNotIn("data-pictures-2.bin", downloaded(page), "only the resolution needed")
            page.resize(1000, 700)
            page.wait_until("return document.getElementById('canvas').width === 1000", what="the canvas to grow")
            self.assertEqual(page.js("return document.getElementById('canvas').height"), 700)
            self.assertIn("data-pictures-2.bin", downloaded(page))
            time.sleep(1.5)  # the reload at the new resolution
            big = shot(page, "web-5-1000x700")
            self.assertEqual(big.size, (1000, 700))
            self.assertGreater(share(big, title_blue, (600, 450, 800, 700)), 0.3,
                               "the title fills the larger window")
            self.assertNotIn("data-pictures-4.bin", downloaded(page))
            self.assertEqual(page.errors(), [])

    def test_f11_switches_the_page_to_full_screen_and_back(self):
        canvas_and_window = ("return [!!document.fullscreenElement, canvas.width, canvas.height,"
                             " innerWidth, innerHeight]").replace("canvas.", "document.getElementById('canvas').")
        with Site(SITE) as site, Browser(site, 640, 480) as page:
            page.wait_for_game()
            page.hold("F11")
            page.wait_until("return !!document.fullscreenElement", what="full screen")
            time.sleep(0.5)  # the resize settles and reaches the canvas
            full, width, height, inner_width, inner_height = page.js(canvas_and_window)
            self.assertEqual((width, height), (inner_width, inner_height), "the canvas fills the screen")
            self.assertNotEqual((width, height), (640, 480))
            page.hold("F11")
            page.wait_until("return !document.fullscreenElement", what="the window again")
            time.sleep(0.5)
            self.assertEqual(page.js(canvas_and_window), [False, 640, 480, 640, 480])
            self.assertEqual(page.errors(), [])

    def test_a_hidden_tab_suspends_the_game(self):
        with Site(SITE) as site, Browser(site, 640, 480) as page:
            page.wait_for_game()
            page.hold("Enter")
            time.sleep(2)
            game_tab = page.driver.current_window_handle
            page.driver.switch_to.new_window("tab")
            time.sleep(0.5)
            page.driver.switch_to.window(game_tab)
            # Suspending saves; the game comes back in its pause menu.
            page.wait_until("return Module.ztStored > 0", what="the save on suspension")
            time.sleep(0.5)
            paused = shot(page, "web-6-back-from-a-hidden-tab")
            self.assertLess(len(ring_hues(paused)), 2, "the pause menu")
            self.assertEqual(page.errors(), [])

    def test_sound_starts_with_the_first_key(self):
        audio_state = "return AL.currentCtx ? AL.currentCtx.audioCtx.state : 'no context'"
        with Site(SITE) as site, Browser(site, 640, 480, sound_needs_gesture=True) as page:
            page.wait_for_game()
            self.assertEqual(page.js(audio_state), "suspended", "browsers hold sound back until a gesture")
            page.hold("Down")
            page.wait_until(audio_state.replace("return ", "return 'running' === "), what="the sound to start")
            self.assertEqual(page.errors(), [])

    def test_a_standard_pad_plays_as_on_the_desktop(self):
        # One pad with the browser's standard mapping, its buttons set by the test.
        pad = """
            window.ztPad = {id: "Test pad", index: 0, connected: true, mapping: "standard", timestamp: 1,
                            axes: [0, 0, 0, 0],
                            buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
            navigator.getGamepads = () => [window.ztPad];
        """
        press = "ztPad.buttons[arguments[0]] = {pressed: arguments[1], value: arguments[1] ? 1 : 0};"
        with Site(SITE) as site, Browser(site, 640, 480, before_page=pad) as page:
            page.wait_for_game()
            page.js(press, 0, True)  # A: confirm, on the wheel's Normal
            time.sleep(0.2)
            page.js(press, 0, False)
            time.sleep(3)
            self.assertGreaterEqual(len(ring_hues(shot(page, "web-9-pad"))), 5, "a game started from the pad")
            page.js(press, 9, True)  # Start: back, which pauses the game
            time.sleep(0.2)
            page.js(press, 9, False)
            time.sleep(0.5)
            self.assertLess(len(ring_hues(page.screenshot())), 2, "the pause menu")
            self.assertEqual(page.errors(), [])

    def test_back_on_the_title_screen_shows_the_end_page(self):
        with Site(SITE) as site, Browser(site, 640, 480) as page:
            page.wait_for_game()
            page.hold("Escape")
            page.wait_until("return !document.getElementById('ended').hidden", what="the end page")
            shot(page, "web-7-end")
            self.assertEqual(page.errors(), [])
            page.js("document.getElementById('again').click()")
            page.wait_for_game()
            self.assertTrue(page.js("return document.getElementById('ended').hidden"))

    def test_data_that_is_missing_or_damaged_is_left_out(self):
        # (what the server does wrong, the console line it leads to, what every other line holds)
        cases = [
            ({"missing": ["data-sounds.bin"]}, "could not download the data pack sounds", "sounds"),
            ({"damaged": ["data-pictures-2.bin"]}, "could not decode /zentrove/data/logo-hd.png", "could not decode"),
        ]
        for number, (fault, message, every_line) in enumerate(cases):
            with self.subTest(fault=fault), Site(SITE, **fault) as site, Browser(site, 640, 480) as page:
                page.wait_for_game()
                title = shot(page, "web-8-bad-data-%d" % number)
                self.assertGreater(share(title, title_blue), 0.5, "the game goes on without those files")
                errors = page.errors()
                self.assertTrue(any(message in e for e in errors), errors)
                self.assertEqual([e for e in errors if every_line not in e], [])

def desktop_replay(folder, name):
    """The desktop's headless playback of folder/name, run in folder so that
    it names the file as the page does: (status, standard output, standard error)."""
    done = subprocess.run([os.path.abspath(DESKTOP_GAME), "--replay", name, "--headless"], cwd=folder,
                          capture_output=True, text=True, timeout=120)
    return done.returncode, done.stdout.strip(), done.stderr.strip()


def read_golden(name):
    with open(os.path.join(GOLDEN, name), "rb") as file:
        return file.read()


def with_fingerprint(replay, fingerprint):
    """replay with another data fingerprint in its header, whose checksum is
    made right again (formats/replay_file.h has the layout)."""
    data = bytearray(replay)
    at = 11 + data[10]  # the mark, the format version, the game version's length and text
    data[at:at + 8] = struct.pack("<Q", fingerprint)
    units, shift, end = 0, 0, at + 8
    while True:  # the state text's unit count, a varint
        units |= (data[end] & 0x7F) << shift
        shift += 7
        end += 1
        if data[end - 1] < 0x80:
            break
    end += 2 * units
    data[end:end + 4] = struct.pack("<I", zlib.crc32(bytes(data[:end])))
    return bytes(data)


def ended_text(page):
    return page.js("return document.getElementById('ended-text').textContent")


def says(console, line):
    """Whether the console (page.console()) has line, and no error beside it."""
    return any(line in message for level, message in console) and \
        not [message for level, message in console if level == "SEVERE"]


def wait_for_end(page, timeout=30):
    page.wait_until("return !document.getElementById('ended').hidden", timeout=timeout, what="the end page")


class ReplaysInTheBrowser(unittest.TestCase):
    def setUp(self):
        if not os.access(DESKTOP_GAME, os.X_OK):
            self.skipTest("no desktop game at %s to check the replays with (set ZT_DESKTOP_GAME)" % DESKTOP_GAME)
        self.folder = tempfile.mkdtemp(prefix="zentrove-replays-")

    def tearDown(self):
        subprocess.run(["rm", "-rf", self.folder])

    def download(self, page, link):
        into = tempfile.mkdtemp(dir=self.folder)
        return page.click_download(link, into)

    def test_a_session_recorded_in_the_page_plays_on_the_desktop(self):
        with Site(SITE) as site, Browser(site, 640, 480) as page:
            page.wait_for_game()
            page.hold("Enter")  # a game on Normal
            time.sleep(3)
            part = self.download(page, "session-link")
            self.assertRegex(os.path.basename(part), r"^zentrove-\d{8}-\d{6}\.ztr$")
            page.hold("Escape")
            time.sleep(0.5)
            page.hold("Up")  # quit the game
            time.sleep(0.3)
            page.hold("Enter")
            time.sleep(2.5)  # the game-over banner hands back to the title menu
            page.hold("Escape")  # Back on the title screen: the end page
            wait_for_end(page)
            whole = self.download(page, "ended-session")
            self.assertEqual(page.errors(), [])

        # What was recorded so far plays up to its last whole record; the
        # whole session plays as the desktop's own recording does.
        status, out, err = desktop_replay(os.path.dirname(part), os.path.basename(part))
        self.assertEqual(status, 0, err)
        self.assertRegex(out, r"^replay ok: \d+ ticks, score \d+, state [0-9a-f]{16}$")
        self.assertIn("ends without its trailer; played what was whole", err)
        part_ticks = int(out.split()[2])
        status, out, err = desktop_replay(os.path.dirname(whole), os.path.basename(whole))
        self.assertEqual((status, err), (0, ""))
        self.assertRegex(out, r"^replay ok: \d+ ticks, score [1-9]\d*, state [0-9a-f]{16}$",
                         "the game up the middle scored")
        self.assertGreater(int(out.split()[2]), part_ticks + 120)

    def test_a_golden_replay_watched_in_the_page_ends_with_the_desktops_verdict(self):
        name = "title-options-credits.ztr"
        with open(os.path.join(self.folder, name), "wb") as file:
            file.write(read_golden(name))
        status, line, err = desktop_replay(self.folder, name)
        self.assertEqual((status, err), (0, ""))
        with Site(SITE, files={"replays/" + name: read_golden(name)}) as site, \
                Browser(site, 800, 600, page="index.html?replay=replays/" + name) as page:
            page.wait_until("return window.Module && Module.calledRun", what="the game to start")
            time.sleep(2)
            page.hold("Down")  # the watcher's keys are not the recording's
            page.hold("Enter")
            watched = shot(page, "web-14-watching")
            # The recorded 640 x 480 window, scaled to fit the page's 800 x 600.
            self.assertEqual(page.js("var c = document.getElementById('canvas'); return [c.width, c.height]"),
                             [640, 480])
            self.assertGreater(share(watched, lambda r, g, b: r + g + b > 60), 0.9,
                               "the recorded picture fills the page")
            wait_for_end(page)
            self.assertEqual(ended_text(page), line)
            console = page.console()
            self.assertTrue(says(console, line), console)
            self.assertEqual(page.js("return [localStorage.getItem('zentrove-state'), Module.ztSaved || 0]"),
                             [None, 0], "a playback writes no save")
            self.assertEqual(page.errors(), [])

    def test_back_ends_a_replay_being_watched(self):
        name = "game-normal.ztr"
        with Site(SITE, files={name: read_golden(name)}) as site, \
                Browser(site, 640, 480, page="index.html?replay=" + name) as page:
            page.wait_until("return window.Module && Module.calledRun", what="the game to start")
            time.sleep(2)
            page.hold("Escape")
            wait_for_end(page, timeout=5)
            self.assertEqual(ended_text(page), "The replay was stopped.")
            self.assertFalse(any(re.search("replay (ok|diverged)", message) for level, message in page.console()),
                             "no verdict")
            page.js("document.getElementById('again').click()")  # to the game itself
            page.wait_for_game()
            self.assertEqual(page.js("return location.search"), "")
            self.assertEqual(page.errors(), [])

    def test_a_damaged_or_foreign_file_dropped_on_the_page_gives_a_message(self):
        golden = read_golden("pause-curve-toy.ztr")
        damaged = bytearray(golden)
        damaged[12] ^= 0x20  # inside the game version, under the header's checksum
        with open(os.path.join(ROOT, "docs", "screenshots", "browser-1024x640.png"), "rb") as file:
            picture = file.read()
        # (file, bytes, whether the desktop's refusal ends the page)
        cases = [
            ("picture.png", picture, False),
            ("damaged.ztr", bytes(damaged), True),
            ("other-data.ztr", with_fingerprint(golden, 0x0123456789ABCDEF), True),
        ]
        for name, content, refused_by_the_game in cases:
            with self.subTest(name), Site(SITE) as site, Browser(site, 640, 480) as page:
                path = os.path.join(self.folder, name)
                with open(path, "wb") as file:
                    file.write(content)
                page.wait_for_game()
                page.drop_file(path)
                if refused_by_the_game:
                    # The same one line as the desktop's, on the end page and in the console.
                    status, out, line = desktop_replay(self.folder, name)
                    self.assertEqual((status, out), (2, ""))
                    wait_for_end(page)
                    self.assertEqual(ended_text(page), line)
                    console = page.console()
                    self.assertTrue(says(console, line), console)
                    page.js("document.getElementById('again').click()")
                    page.wait_for_game()
                else:
                    page.wait_until("return !document.getElementById('notice').hidden", what="the notice")
                    message = name + " is not a Zentrove replay"
                    self.assertEqual(page.js("return document.getElementById('notice').textContent"), message)
                    console = page.console()
                    self.assertTrue(says(console, message), console)
                page.hold("Enter")  # the page lives on: a game starts
                time.sleep(3)
                self.assertGreaterEqual(len(ring_hues(shot(page, "web-15-after-%s" % name))), 5)
                self.assertEqual(page.errors(), [])


class PlayOnAPhone(unittest.TestCase):
    """A phone of 390 x 844 CSS pixels at device scale 2, held both ways."""
    ORIENTATIONS = [("portrait", 390, 844), ("landscape", 844, 390)]

    def test_tap_to_start_drag_to_steer_and_a_second_finger_pauses(self):
        for name, width, height in self.ORIENTATIONS:
            with self.subTest(name), Site(SITE) as site, \
                    Browser(site, width, height, page="probe.html", phone=2) as page:
                page.wait_for_game()
                canvas = page.js("var c = document.getElementById('canvas');"
                                 " return [c.width, c.height, c.clientWidth, c.clientHeight]")
                # Denser than the page, as far as the -hd pictures serve (1230 a side).
                self.assertEqual(canvas[2:], [width, height])
                self.assertEqual(max(canvas[:2]), 1230, canvas)
                self.assertIn("data-pictures-2.bin", downloaded(page))
                self.assertNotIn("data-pictures-4.bin", downloaded(page))

                page.tap(*wheel_item(page))
                page.wait_until("return JSON.parse(UTF8ToString(Module._zt_probe_state())).mode === 10",
                                timeout=3, what="a game started by a tap on the wheel")
                self.assertEqual(probe(page)["controlMode"], 2, "the touch look")
                time.sleep(2.5)  # the opening

                # One finger steers: the ship turns to head the way of the drag.
                x, y = on_page(page, probe(page)["width"] / 2, probe(page)["height"] / 2)
                page.touch_down(0, x, y)
                time.sleep(0.1)
                headings = {}
                for way, (dx, dy) in (("right", (1, 0)), ("down", (0, 1)), ("left", (-1, 0))):
                    page.drag(0, [(x + dx * 8 * i, y + dy * 8 * i) for i in range(1, 11)])
                    time.sleep(0.7)
                    state = probe(page)
                    headings[way] = state["heading"]
                    self.assertGreater(dx * state["steerX"] + dy * state["steerY"], 0.5, (way, state))
                self.assertLess(abs(turn(headings["right"], headings["left"]) - 180), 20, headings)
                self.assertLess(abs(turn(headings["right"], headings["down"]) - 90), 20, headings)
                shot(page, "web-10-touch-steer-%s" % name)

                # A second finger on the pause icon, the first still down.
                self.assertEqual(probe(page)["paused"], 0)
                page.touch_down(1, *on_page(page, 16, 16))
                time.sleep(0.3)
                state = probe(page)
                self.assertEqual((state["paused"], state["touchesDown"]), (1, 2), state)
                shot(page, "web-11-touch-pause-%s" % name)
                page.lift()
                self.assertEqual(page.errors(), [])

    def test_options_by_taps_sound_on_the_first_touch_and_no_scrolling(self):
        audio_state = "return AL.currentCtx ? AL.currentCtx.audioCtx.state : 'no context'"
        with Site(SITE) as site, Browser(site, 844, 390, page="probe.html", phone=2,
                                         sound_needs_gesture=True) as page:
            page.wait_for_game()
            self.assertEqual(page.js(audio_state), "suspended")

            # A swipe and a pinch over the logo move nothing: no scrolling, no zoom.
            page.touch_down(0, 560, 200)
            page.touch_down(1, 600, 220)
            page.drag(0, [(560 - 20 * i, 200 - 14 * i) for i in range(1, 8)])
            page.drag(1, [(600 + 7 * i, 220 + 20 * i) for i in range(1, 8)])
            page.lift()
            time.sleep(0.3)
            self.assertEqual(page.js("return [scrollX, scrollY, visualViewport.scale, visualViewport.offsetTop]"),
                             [0, 0, 1, 0])
            page.wait_until(audio_state.replace("return ", "return 'running' === "), timeout=5,
                            what="the sound to start with the first touch")

            # The cog at the wheel's hub opens the options; a tap on a line changes it once.
            state = probe(page)
            page.tap(*on_page(page, 38, int(state["height"] - 64)))
            page.wait_until("return JSON.parse(UTF8ToString(Module._zt_probe_state())).optionsOpen === 1",
                            timeout=3, what="the options open")
            time.sleep(0.8)  # they slide in
            volume = probe(page)["sfxVolume"]
            sound_line = on_page(page, state["width"] / 2, 140)
            for taps in (1, 2):
                page.tap(*sound_line)
                time.sleep(0.3)
                self.assertEqual(probe(page)["sfxVolume"], (volume + taps) % 4, "one step a tap")
            page.tap(*on_page(page, state["width"] / 2, 220))  # the window line
            page.wait_until("return !!document.fullscreenElement", timeout=3, what="full screen from a tap")
            self.assertEqual(probe(page)["isFullscreen"], 1)
            shot(page, "web-12-touch-options")
            self.assertEqual(page.errors(), [])


class KeptByTheBrowser(unittest.TestCase):
    def test_a_reload_without_the_network_still_plays(self):
        with Site(SITE) as site, Browser(site, 600, 450) as page:  # the plain pictures
            page.wait_for_game()
            # The worker has taken the page and keeps the packs it used.
            kept = """
                var done = arguments[arguments.length - 1];
                if (!navigator.serviceWorker.controller) return done([]);
                caches.keys().then(names => Promise.all(names.map(name => caches.open(name).then(c => c.keys()))))
                    .then(lists => done([].concat(...lists).map(r => r.url.split('/').pop())));
            """
            deadline = time.time() + 30
            while time.time() < deadline:
                files = page.driver.execute_async_script(kept)
                if {"zentrove.wasm", "data-sounds.bin", "data-pictures-1.bin"} <= set(files):
                    break
                time.sleep(0.3)
            self.assertLessEqual({"index.html", "zentrove.js", "zentrove.wasm", "data-packs.json",
                                  "data-sounds.bin", "data-pictures-1.bin"}, set(files))
            self.assertNotIn("data-pictures-2.bin", files, "only the packs the page used")

            page.driver.execute_cdp_cmd("Network.enable", {})
            page.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
            page.console()
            page.reload()
            page.wait_for_game()
            self.assertGreater(share(shot(page, "web-13-offline"), title_blue), 0.5, "the title, offline")
            self.assertEqual(page.js("return window.ztErrors"), [])
            # Offline, the browser's check for a newer worker fails: nothing else may.
            self.assertEqual([e for e in page.errors() if "service-worker.js" not in e], [])

    def test_a_score_saved_just_before_the_tab_goes_is_there_after(self):
        # The page goes away within the task that saved, as a closed tab does:
        # IndexedDB's write, which takes several more, never happens.
        leave_on_save = """
            var saves = Module.ztSaved || 0;
            Object.defineProperty(Module, "ztSaved", {configurable: true, get: () => saves, set: value => {
                saves = value;
                if (window.ztLeaveOnSave) { window.ztLeaveOnSave = false; location.replace("about:blank"); }
            }});
        """
        with Site(SITE) as site, Browser(site, 640, 480) as page:
            page.wait_for_game()
            page.js(leave_on_save)
            page.hold("Enter")  # a game on Normal, up the middle column of junk
            time.sleep(3)
            page.hold("Escape")
            time.sleep(0.5)
            page.js("window.ztLeaveOnSave = true")
            page.hold("Up")  # quit the game
            time.sleep(0.3)
            page.hold("Enter")
            page.wait_until("return location.href === 'about:blank'", what="the page gone at the save")
            page.driver.get(site.url)
            page.wait_for_game()
            fields = saved_state(page)
            self.assertIsNotNone(fields, "the saved state")
            top, last, stored, computed = block(fields, NORMAL)
            self.assertGreater(last[0], 0, "the score of the game before")
            self.assertEqual(page.errors(), [])


if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.path.isfile(os.path.join(sys.argv[1], "index.html")):
        sys.exit("usage: test_browser.py <site folder>")
    SITE = sys.argv.pop(1)
    unittest.main(verbosity=2)
