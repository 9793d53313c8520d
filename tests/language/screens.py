#!/usr/bin/env python3
"""Visits every screen of the running program with the keyboard, as a child
and a parent would, and checks the texts it shows in its language.

  screens.py --texts FILE --ts quillmere_de.ts --language de|en --keys x11|wayland
             [--list WORDLIST] [--pictures DIR] -- COMMAND...

FILE is the program's list of visible texts (QUILLMERE_VISIBLE_TEXTS);
COMMAND runs a tool in the program's session (the key tool, the picture
tool). Screens, in order: the introduction screen, the help, Options,
Progress, a question, a wrong answer's hint, the answer shown after a
second wrong one, and the save panel over a design; then Esc ends the
program.

In German no screen may show an English text: no text that is an English
source text of the program (unless its German is the same), and no word
that only the English texts use. In English every text must be exactly one
of the program's English texts (its arguments filled in), a word of the
list, or a number, and none may be German.
"""
import argparse
import html
import os
import re
import subprocess
import sys
import time
import xml.etree.ElementTree as ET
import struct
import zlib


def fail(message):
    print("language screens FAILED: " + message, file=sys.stderr)
    sys.exit(1)


def read_translations(ts):
    """(source, translation) pairs of every finished message."""
    pairs = []
    for message in ET.parse(ts).getroot().iter("message"):
        source = message.findtext("source") or ""
        t = message.find("translation")
        forms = [f.text or "" for f in t.findall("numerusform")] if t is not None else []
        translations = forms or [t.text or "" if t is not None else ""]
        for tr in translations:
            pairs.append((source, tr))
    return pairs


WORD = re.compile(r"[A-Za-zÄÖÜäöüßẞ]+(?:'[a-z]+)?")


def words(text):
    return {w.lower() for w in WORD.findall(text)}


def pattern(source):
    """A source text as a pattern its filled-in form matches (%1 is anything)."""
    parts = re.split(r"%[1-9]", source)
    return re.compile("^" + ".*".join(re.escape(p) for p in parts) + "$", re.S)


class Texts:
    def __init__(self, ts, language, wordlist):
        self.pairs = read_translations(ts)
        self.language = language
        self.sources = {s for s, _ in self.pairs}
        self.german = {t for _, t in self.pairs}
        self.patterns = [pattern(s) for s in self.sources if s]
        self.list_words = set()
        if wordlist:
            for line in open(wordlist, encoding="utf-8", errors="replace"):
                self.list_words |= words(line)
            # The names of the lists for each school year ("Year 3-4") are
            # the lists' own, in every language, like a word of the list.
            folder = os.path.join(os.path.dirname(wordlist), "lists")
            if os.path.isdir(folder):
                for name in os.listdir(folder):
                    if not name.endswith(".sentences.txt"):
                        self.list_words |= words(name.split(".")[0])
        # Words only the English texts use: seen in German, they are English.
        english_words = set().union(*(words(s) for s in self.sources))
        german_words = set().union(*(words(t) for t in self.german))
        self.english_only = english_words - german_words - self.list_words - {"quillmere"}

    def shown(self, source):
        """The text as this session's language shows it."""
        if self.language == "en":
            return source
        for s, t in self.pairs:
            if s == source:
                return t
        fail(f"no translation of {source!r}")

    def problems(self, lines):
        """What on one screen is not in the session's language."""
        found = []
        for window, control, text in lines:
            if window == "focus":
                continue
            if self.language == "de":
                if text in self.sources and text not in self.german:
                    found.append(f"{window} {control}: the English text {text!r}")
                    continue
                # Paths, the list's words with their blank ("_and" is "Sand")
                # and short words (a weekday's "Do.") say nothing of the language.
                spoken = re.sub(r"/\S*|\S*_\S*", "", text)
                english = sorted(w for w in words(spoken) & self.english_only if len(w) > 2)
                if english:
                    found.append(f"{window} {control}: English words {english} in {text[:80]!r}")
            else:
                if control == "RichTextBox1":
                    continue  # the help: checked by its heading
                if text in self.german and text not in self.sources:
                    found.append(f"{window} {control}: the German text {text!r}")
                elif not (text in self.sources or any(p.match(text) for p in self.patterns)
                          or re.fullmatch(r"[0-9., :]*|[A-Za-z_]+|2\.7|Quillmere|English|Deutsch", text)
                          or re.fullmatch(r"[A-Z][a-z]{2} [0-9]{1,2} [A-Z][a-z]{2}", text)  # a day: Sat 19 Dec
                          or text.lower() in self.list_words):
                    found.append(f"{window} {control}: {text!r} is none of the program's English texts")
        return found


class Session:
    def __init__(self, args):
        self.args = args
        self.texts = Texts(args.ts, args.language, args.list)
        self.visited = []

    def run(self, *tool, capture=False):
        result = subprocess.run(self.args.command + list(tool), capture_output=capture, timeout=20)
        if result.returncode != 0:
            fail(f"{' '.join(tool)} failed")
        return result.stdout

    def key(self, name):
        named = {"Tab", "space", "Return", "Escape"}
        if self.args.keys == "x11":
            self.run("xdotool", "key", "--delay", "30", {"*": "asterisk"}.get(name, name))
        elif name in named:
            self.run("wtype", "-k", name)
        else:
            self.run("wtype", name)

    def lines(self):
        try:
            data = open(self.args.texts, encoding="utf-8").read()
        except FileNotFoundError:
            return []
        out = []
        for line in data.splitlines():
            fields = line.split("\t")
            fields = [f.replace("\\n", "\n").replace("\\\\", "\\") for f in fields]
            if len(fields) >= 3:
                out.append((fields[0], fields[1], "\t".join(fields[2:])))
        return out

    def wait(self, what, test, seconds=30):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            lines = self.lines()
            if test(lines):
                return lines
            time.sleep(0.1)
        shown = "\n".join("\t".join(l) for l in self.lines())
        fail(f"{what} did not come within {seconds} s; on screen:\n{shown}")

    def shows(self, source, control=None):
        text = self.texts.shown(source)
        return lambda lines: any(t == text and (control is None or c == control)
                                 for w, c, t in lines if w != "focus")

    def focus_on(self, source):
        text = self.texts.shown(source)
        return lambda lines: any(w == "focus" and t.split("\t")[-1] == text for w, c, t in lines)

    def press(self, source):
        """Tab to the button with this caption, then Space."""
        for _ in range(20):
            if self.focus_on(source)(self.lines()):
                self.key("space")
                return
            before = [l for l in self.lines() if l[0] == "focus"]
            self.key("Tab")
            self.wait("the focus to move", lambda lines: [l for l in lines if l[0] == "focus"] != before, 15)
        fail(f"Tab never reached {self.texts.shown(source)!r}")

    def press_for(self, source, what, test):
        """press(source), then waits for what it opens. A program slowed far
        down (the sanitizers on two loaded cores) has been seen to take a
        key while its window was not yet the compositor's to give keys to:
        the focus then moved on and the Space was lost. So once the screen
        is still without what the press opens, the press is made again."""
        for _ in range(3):
            self.press(source)
            end = time.monotonic() + 10
            while time.monotonic() < end:
                lines = self.lines()
                if test(lines):
                    return lines
                time.sleep(0.1)
        return self.wait(what, test, 1)

    def back_to(self, window, title):
        """The focus back in the window under the one closed: a compositor
        gives it back; an X server without a window manager gives it to no
        window, so it is put there as a click on the window would."""
        has_focus = lambda l: any(w == "focus" and c == window for w, c, t in l)
        end = time.monotonic() + 2
        while time.monotonic() < end and not has_focus(self.lines()):
            time.sleep(0.1)
        if not has_focus(self.lines()) and self.args.keys == "x11":
            self.run("xdotool", "search", "--name", f"^{title}$", "windowfocus", "--sync")
        self.wait(f"the focus back in {window}", has_focus, 10)

    def settled(self, what, test, seconds=60):
        """Waits until `test` holds and the screen has not changed for half
        a second: the quiz's start shows a first question and at once the
        next, and a key typed into the first would be lost."""
        end = time.monotonic() + seconds
        last, since = None, time.monotonic()
        while time.monotonic() < end:
            lines = self.lines()
            if lines != last:
                last, since = lines, time.monotonic()
            elif test(lines) and time.monotonic() - since >= 0.5:
                return lines
            time.sleep(0.1)
        return self.wait(what, test, 1)

    def close_progress_and_options(self):
        """Esc closes Progress, then Options; the focus back on the introduction screen."""
        s = self.texts.shown
        self.key("Escape")
        self.wait("Progress to close", lambda l: not any(t == s("Progress") and c == "title" for w, c, t in l))
        self.back_to("OptionsWindow", s("Options"))
        self.key("Escape")
        self.wait("Options to close", lambda l: not any(w == "OptionsWindow" for w, c, t in l))
        self.back_to("Form2", "Quillmere")

    def answer(self, letter, before_go=None):
        """Types a letter and, once Go shows, presses Enter in the answer box,
        where the focus stays (typed again if the key was lost); before_go,
        when given, runs just before that Enter."""
        for _ in range(3):
            self.key(letter)
            end = time.monotonic() + 3
            while time.monotonic() < end and not self.shows("Go", "Command1")(self.lines()):
                time.sleep(0.1)
            if self.shows("Go", "Command1")(self.lines()):
                if before_go:
                    before_go()
                self.key("Return")
                return
        fail(f"typing {letter!r} never brought Go")

    def end_design(self):
        """Space ends a reward's design once it has drawn a moment (about
        half a second); one pressed sooner is not meant for it and does
        nothing. So once the design has the window (none of the main
        screen's controls shows), Space is pressed and the next question
        waited for, and pressed again while none comes."""
        asked = self.shows("Type the missing letter.")
        drawing = lambda lines: not any(w == "Form1" and c != "title" for w, c, t in lines)
        self.wait("the design", drawing, 10)
        for _ in range(15):
            self.key("space")
            end = time.monotonic() + 2
            while time.monotonic() < end:
                if asked(self.lines()):
                    return
                time.sleep(0.1)
        self.wait("the next question after the design", asked, 10)

    def check(self, screen, lines):
        problems = self.texts.problems(lines)
        print(f"{self.args.language}: {screen}: {sum(1 for l in lines if l[0] != 'focus')} texts"
              + ("" if not problems else ", not in the language:"))
        for p in problems:
            print("    " + p)
        self.visited.append((screen, problems))
        if self.args.pictures:
            self.picture(screen)

    def picture(self, screen):
        name = f"{self.args.pictures}/{self.args.language}-{self.args.keys}-{screen.replace(' ', '-')}.png"
        if self.args.keys == "wayland":
            open(name, "wb").write(self.run("grim", "-", capture=True))
        else:
            open(name, "wb").write(png_of_xwd(self.run("xwd", "-root", "-silent", capture=True)))

    def visit(self):
        s = self.texts.shown
        lines = self.wait("the introduction screen", self.shows("Let's get on with it..."))
        lines = self.wait("the word list's line", lambda l: any(c == "listLabel" for w, c, t in l))
        self.check("introduction", lines)

        heading = "What Quillmere is for" if self.args.language == "en" else "Wofür ist Quillmere?"
        lines = self.press_for("Help and  information", "the help",
                               lambda l: any(c == "RichTextBox1" and heading in t for w, c, t in l))
        self.check("help", lines)
        self.key("space")
        self.wait("the introduction screen again", lambda l: not any(c == "RichTextBox1" for w, c, t in l))

        self.press("Options...")
        lines = self.wait("Options", lambda l: any(w == "OptionsWindow" for w, c, t in l))
        self.wait("the focus in Options", lambda l: any(w == "focus" and c == "OptionsWindow" for w, c, t in l))
        self.check("options", self.lines())
        self.press("Progress...")
        self.wait("Progress", lambda l: any(c == "title" and t == s("Progress") for w, c, t in l))
        lines = self.wait("the focus in Progress",
                          lambda l: any(w == "focus" and c != "OptionsWindow" and c != "Form2" for w, c, t in l))
        self.check("progress", lines)
        self.close_progress_and_options()

        self.press("Let's get on with it...")
        question = lambda l: (self.shows("Type the missing letter.")(l)
                              and any(w == "focus" and t.startswith("Text1") for w, c, t in l))
        for letter in "qxyq":
            lines = self.settled("a question", question)
            self.check("question", lines)
            self.answer(letter)
            hint = self.shows("Here is one more hint.")
            end = time.monotonic() + 10
            while time.monotonic() < end and not hint(self.lines()):
                if not self.shows("Type the missing letter.")(self.lines()):
                    break  # the letter was right: a design
                time.sleep(0.1)
            if hint(self.lines()):
                break
            self.end_design()
        else:
            fail("four letters in a row were right")
        lines = self.wait("the hint", lambda l: hint(l) and any(w == "focus" and t.startswith("Text1")
                                                                for w, c, t in l))
        self.check("hint", lines)
        self.answer(letter)
        lines = self.wait("the answer", self.shows("Sorry!  The correct answer is:"))
        self.check("answer", lines)
        self.wait("the focus on the next word", self.focus_on("Try another"), 10)
        self.key("Return")
        self.settled("the next question", question)

        self.key("*")
        self.wait("the design button", self.focus_on("Just do the next design!"), 10)
        self.key("space")
        self.wait("the design", lambda l: not any(c == "Label1" for w, c, t in l), 20)
        self.key("s")
        lines = self.wait("the save panel", lambda l: any(c == "Text2" or t.startswith("Text2")
                                                          for w, c, t in l if w == "focus"), 20)
        lines = self.wait("the Paused mark", self.shows("Paused"), 10)
        self.check("save panel", lines)
        self.key("Escape")

        bad = [(screen, p) for screen, p in self.visited if p]
        if bad:
            fail(f"{len(bad)} of {len(self.visited)} screens show texts not in the language "
                 f"{self.args.language}: " + ", ".join(screen for screen, _ in bad))
        print(f"{self.args.language}: every one of the {len(self.visited)} screens is in the language")


def png_of_xwd(data):
    """A PNG of an xwd dump of a 24-bit TrueColor screen."""
    header = struct.unpack(">25I", data[:100])
    size, width, height, bpp, line, colours = header[0], header[4], header[5], header[11], header[12], header[19]
    pixels = data[size + colours * 12:]
    rows = []
    for y in range(height):
        row = pixels[y * line:y * line + width * bpp // 8]
        rgb = bytearray()
        for x in range(0, len(row), bpp // 8):
            b, g, r = row[x], row[x + 1], row[x + 2]  # LSBFirst BGRX
            rgb += bytes((r, g, b))
        rows.append(b"\x00" + bytes(rgb))
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--texts", required=True)
    parser.add_argument("--ts", required=True)
    parser.add_argument("--language", choices=["de", "en"], required=True)
    parser.add_argument("--keys", choices=["x11", "wayland"], required=True)
    parser.add_argument("--list")
    parser.add_argument("--pictures")
    parser.add_argument("command", nargs="+")
    Session(parser.parse_args()).visit()


if __name__ == "__main__":
    main()
