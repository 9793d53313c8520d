#!/usr/bin/python3
"""Plays the running program by keyboard alone and reads what Orca said
from its debug log, as a child who cannot see the screen hears it.

  orca_session.py --log ORCA_LOG --list WORDLIST --voice VOICE --tree atspi_tree.py -- COMMAND...

COMMAND runs a tool in the program's session (xdotool, the tree check);
VOICE is the recording of the program's own voice from the sound server. In turn: the introduction screen; a missing letter, wrong once and
then right; Space for the next word; back to the introduction screen,
Options and Progress visited by Tab, the whole word chosen; a whole word,
wrong and then missed; Esc. At each step the test waits for what Orca
says, and checks that the question, the hint, each result and each
counter's change were said, and that nothing said gave an answer away
before it was answered.
"""
import argparse
import array
import os
import re
import subprocess
import sys
import time

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*\{")


def fail(message):
    print("Orca session FAILED: " + message, file=sys.stderr)
    sys.exit(1)


class Session:
    def __init__(self, args):
        self.args = args
        self.heard = 0  # what has been looked at so far
        self.words = [w.strip() for w in open(args.list, encoding="utf-8") if w.strip()]

    def run(self, *tool, capture=False, check=True):
        result = subprocess.run(self.args.command + list(tool), capture_output=True, text=True, timeout=60)
        if check and result.returncode != 0:
            print(result.stdout + result.stderr, file=sys.stderr)
            fail(f"{' '.join(tool)} failed")
        return result.stdout if capture else result.returncode

    def key(self, *names):
        self.run("xdotool", "key", "--delay", "60", *names)

    def type(self, text):
        self.run("xdotool", "type", "--delay", "60", text)

    def said(self):
        """Everything Orca has said, in order."""
        try:
            log = open(self.args.log, encoding="utf-8", errors="replace").read()
        except FileNotFoundError:
            return []
        return [m.group(1) for m in SPOKEN.finditer(log)]

    def hear(self, what, pattern, seconds=180):
        """Waits until Orca says something that matches, after what was
        heard before; returns the match. Orca is slow on a loaded machine:
        the wait is for what it says, not for a time."""
        rx = re.compile(pattern)
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            said = self.said()
            for i in range(self.heard, len(said)):
                m = rx.search(said[i])
                if m:
                    self.heard = i + 1
                    print(f"heard: {said[i]}")
                    return m
            time.sleep(0.2)
        recent = "\n  ".join(self.said()[self.heard:][-15:])
        fail(f"Orca never said {what} ({pattern}); it said since:\n  {recent}")

    def settle(self, quiet=0.7, seconds=60):
        """Waits until Orca has said all it had to say (nothing new for a
        moment), so that what a key brings is not taken for what came before."""
        end = time.monotonic() + seconds
        count, since = len(self.said()), time.monotonic()
        while time.monotonic() < end:
            time.sleep(0.1)
            now = len(self.said())
            if now != count:
                count, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return

    def tab_until(self, what, pattern, keys=("Tab",), most=25):
        """Presses Tab (or the keys given) until Orca says what is wanted."""
        rx = re.compile(pattern)
        for _ in range(most):
            self.settle()
            start = len(self.said())
            self.key(*keys)
            # What the key brought: a control's name, or nothing new.
            end = time.monotonic() + 30
            while time.monotonic() < end and not any(not re.fullmatch(r"\w+ ?|tab |shift ", s)
                                                     for s in self.said()[start:]):
                time.sleep(0.2)
            for s in self.said()[start:]:
                if rx.search(s):
                    self.heard = len(self.said())
                    print(f"heard after Tab: {s}")
                    return s
        fail(f"Tab never reached {what}")

    def tree(self, *titles):
        if self.run("/usr/bin/python3", self.args.tree, *titles, check=False) != 0:
            fail("the accessibility tree of " + ", ".join(titles))

    def focus_window(self, title):
        ids = self.run("xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$", capture=True).split()
        if not ids:
            fail(f"no window {title!r} to give the keyboard to")
        self.run("xdotool", "windowfocus", ids[0])

    def voice_at(self):
        """Where the recording of the program's voice is now."""
        try:
            return os.path.getsize(self.args.voice) // 2 * 2
        except FileNotFoundError:
            return 0

    def voice_heard(self, since):
        """Whether the program's own voice was heard since a place in the
        recording (16-bit samples; silence is all but zero)."""
        with open(self.args.voice, "rb") as f:
            f.seek(since)
            data = f.read()
        samples = array.array("h", data[: len(data) // 2 * 2])
        return bool(samples) and max(abs(x) for x in samples) > 1000


def unspell(spelled):
    """"g, blank, a, l" back to "g_al"."""
    letters = spelled.split(", ")
    return "".join({"blank": "_", "space": " "}.get(l, l) for l in letters)


def spell(word):
    return ", ".join({" ": "space"}.get(c, c) for c in word)


ROLE_NAMES = re.compile(r"\b(push|radio|toggle) button\b")


def never_said(said, answer, when):
    """Neither the word nor its letters in order, in anything Orca said but
    its names of roles ("push button" is no answer "button")."""
    word = re.compile(r"\b" + re.escape(answer) + r"\b", re.I)
    for s in said:
        text = ROLE_NAMES.sub("", s)
        if word.search(text) or spell(answer).lower() in text.lower():
            fail(f"{when}, Orca said the answer {answer!r}: {s!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--list", required=True)
    parser.add_argument("--tree", required=True)
    parser.add_argument("--voice", required=True)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if args.command[:1] == ["--"]:
        args.command = args.command[1:]
    s = Session(args)

    # The introduction screen, read as a window as it opens.
    s.hear("the introduction screen", r"^Quillmere frame")
    s.hear("the first button", r"^Let's get on with it\.\.\. push button")
    s.tree("Quillmere")

    # A missing letter: the question spelled out with its hint.
    s.key("Return")
    m = s.hear("the question", r"^Missing letter: (.*)\. Hint: (.*)\. text")
    question, hint = unspell(m.group(1)), unspell(m.group(2))
    s.hear("what to do", r"^Type the missing letter, then press Enter\.")
    s.tree("Quillmere")
    right = sorted({c for w in s.words for c in set(w)
                    if question.replace("_", c) in s.words and hint.replace("_", c) in s.words})
    if not right:
        fail(f"no letter of the list fits {question!r} and {hint!r}")
    wrong = next(c for c in "zqxjvkw" if c not in right)
    answer = question.replace("_", right[0])
    print(f"question {question}, hint {hint}: {right} right, {wrong} wrong")

    s.type(wrong)
    s.key("Return")
    m = s.hear("the second hint", r"^notification Not this one\. Here is one more hint: (.*)\.")
    second = unspell(m.group(1))
    right = [c for c in right if second.replace("_", c) in s.words] or right
    never_said(s.said(), answer, "before the answer")
    s.type(right[0])
    s.key("Return")
    s.hear("the right answer and its counters", r"^notification Right! Correct: 1\. Hints needed: 1\.")

    # Space ends the design and brings the next word.
    for _ in range(20):
        s.key("space")
        try_until = time.monotonic() + 5
        while time.monotonic() < try_until and not any(x.startswith("Missing letter:") for x in s.said()[s.heard:]):
            time.sleep(0.2)
        if any(x.startswith("Missing letter:") for x in s.said()[s.heard:]):
            break
    s.hear("the next question", r"^Missing letter: .*\. Hint: .*\. text")

    # Back to the introduction screen, then Options and Progress by Tab alone.
    s.tab_until("Show Introduction screen", r"^Show Introduction screen push button", keys=("shift+Tab",))
    s.settle()
    s.key("space")
    s.hear("the first button again", r"^Let's get on with it\.\.\. push button")
    s.tab_until("Options...", r"^Options\.\.\. push button")
    s.key("Return")
    s.hear("the Options window", r"^Options dialog")
    s.hear("the kind of question, with its question", r"^The question: A missing letter\.")
    s.hear("its state and role", r"radio button")
    s.tree("Options")
    s.key("Right")
    s.hear("the whole word chosen", r"^The question: The whole word \(hear it and spell it\)")
    s.tab_until("Progress...", r"^Progress\.\.\. push button")
    s.key("Return")
    s.hear("the Progress window", r"^Progress dialog")
    # The focus starts in the first table; one Tab leaves it for the next.
    s.hear("the table of words, with the focus", r"^The words answered so far, the hardest first:")
    s.hear("its size", r"^table with \d+ rows? 9 columns")
    s.tab_until("the table of days", r"^The last 14 days:", most=1)
    s.tab_until("Close", r"^Close push button")
    s.tree("Progress")
    # The session has no window manager: the test gives the keyboard back
    # to the window below, as a window manager does when one closes.
    s.key("Escape")
    s.focus_window("Options")
    s.hear("Options again", r"^Options dialog")
    s.key("Escape")
    s.focus_window("Quillmere")
    s.hear("the introduction screen again", r"^Quillmere frame")
    s.tab_until("Let's get on with it...", r"^Let's get on with it\.\.\. push button")

    # A whole word, wrong and then missed. While Orca reads the question,
    # the program's own voice waits for F2.
    asked = s.voice_at()
    s.key("Return")
    s.hear("the whole-word question", r"^Type the whole word text")
    m = s.hear("what to do", r"^Spell the word you hear, then press Enter\. It has (\d+) letters?\.")
    letters = int(m.group(1))
    s.tree("Quillmere")
    time.sleep(1)  # the recording catches up (a word said at the question would be in it by now)
    if s.voice_heard(asked):
        fail("the program's voice spoke over Orca's reading of the question")
    pressed = s.voice_at()
    s.key("F2")
    end = time.monotonic() + 30
    while time.monotonic() < end and not s.voice_heard(pressed):
        time.sleep(0.2)
    if not s.voice_heard(pressed):
        fail("F2 did not say the word")
    print("the word was heard after F2, and not before")
    s.type("zz" + "q" * max(0, letters - 2))
    s.key("Return")
    s.hear("the letters marked", r"^notification Not quite: .*\(wrong: [zq]\).*Listen and try again\.")
    s.type("zz" + "q" * max(0, letters - 2))
    s.key("Return")
    s.hear("Try another, with the focus", r"^Try another push button")
    m = s.hear("the word shown with the missed count", r"^The word is: (.+?)\. You wrote: .*Missed: 1\.")
    word = m.group(1)
    said = s.said()
    never_said(said[:s.heard - 1], word, "before the word was missed")
    s.tree("Quillmere")
    s.key("Escape")
    print(f"Orca session: {len(said)} things said, the answers {answer!r} and {word!r} only once answered")


if __name__ == "__main__":
    main()
