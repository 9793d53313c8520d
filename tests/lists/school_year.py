#!/usr/bin/env python3
"""A parent chooses a school year's list with the keyboard, as a person
would, in the running program: Tab to "Change Word List", Space, the menu of
lists, Down to the list's name, Return; then the quiz, whose question must
be a word of that list; then Esc.

  school_year.py --texts FILE --list-name NAME --list FILE --caption TEXT
                 --start TEXT -- COMMAND...

FILE is the program's list of visible texts (QUILLMERE_VISIBLE_TEXTS);
NAME the list's name in the menu ("Year 3-4"); --list its words; --caption
the caption of Change Word List and --start that of the quiz's button in
the session's language. COMMAND runs a tool in the program's session.
"""
import argparse
import subprocess
import sys
import time


def fail(message):
    print("school-year list FAILED: " + message, file=sys.stderr)
    sys.exit(1)


class Session:
    def __init__(self, args):
        self.args = args

    def key(self, name):
        result = subprocess.run(self.args.command + ["xdotool", "key", "--delay", "30", name], timeout=20)
        if result.returncode != 0:
            fail(f"xdotool key {name} failed")

    def lines(self):
        try:
            data = open(self.args.texts, encoding="utf-8").read()
        except FileNotFoundError:
            return []
        out = []
        for line in data.splitlines():
            fields = line.split("\t")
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

    def focus_text(self, lines):
        for w, c, t in lines:
            if w == "focus":
                return t.split("\t")[-1]
        return None

    def press(self, caption):
        """Tab to the button with this caption, then Space."""
        for _ in range(20):
            if self.focus_text(self.lines()) == caption:
                self.key("space")
                return
            before = self.focus_text(self.lines())
            self.key("Tab")
            self.wait("the focus to move", lambda l: self.focus_text(l) != before, 5)
        fail(f"Tab never reached {caption!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--texts", required=True)
    parser.add_argument("--list-name", required=True)
    parser.add_argument("--list", required=True)
    parser.add_argument("--caption", required=True)
    parser.add_argument("--start", required=True)
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    words = [w.strip() for w in open(args.list, encoding="utf-8") if w.strip()]
    s = Session(args)

    s.wait("the introduction screen's word list line", lambda l: any(c == "listLabel" for w, c, t in l))
    s.press(args.caption)
    # The menu lists its choices (visible_texts: a menu's actions).
    menu = s.wait("the menu of lists", lambda l: any(c == "action" and t == args.list_name for w, c, t in l))
    choices = [t for w, c, t in menu if c == "action"]
    # The heading is no choice: Down goes from the first list on.
    index = choices.index(args.list_name) - 1
    for _ in range(index + 1):
        s.key("Down")
    s.key("Return")
    label = s.wait("the chosen list on the introduction screen",
                   lambda l: any(c == "listLabel" and f"{args.list_name}.txt" in t for w, c, t in l))
    print("chosen: " + next(t for w, c, t in label if c == "listLabel"))
    if any(c == "action" for w, c, t in s.lines()):
        fail("the menu stayed open")

    s.press(args.start)
    question = s.wait("a question", lambda l: any(c == "Label2" and "_" in t for w, c, t in l), 60)
    shown = next(t for w, c, t in question if c == "Label2" and "_" in t)
    fits = [w for w in words if len(w) == len(shown) and all(a == b or a == "_" for a, b in zip(shown, w))]
    if not fits:
        fail(f"the question {shown!r} is no word of {args.list_name}")
    print(f"question: {shown} ({fits[0]})")
    s.key("Escape")


if __name__ == "__main__":
    main()
