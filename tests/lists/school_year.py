#!/usr/bin/env python3
"""A parent chooses a school year's list with the keyboard, as a person
would, in the running program: Tab to "Change Word List", Space, the menu of
lists (closed once with Esc, which leaves the program running), Down to the
list's name, Return; then the quiz, whose question must be a word of that
list; then Esc.

  school_year.py --texts FILE --list-name NAME --list FILE --caption TEXT
                 --start TEXT -- COMMAND...

FILE is the program's list of visible texts (QUILLMERE_VISIBLE_TEXTS);
NAME the list's name in the menu ("Year 3-4"); --list its words; --caption
the caption of Change Word List and --start that of the quiz's button in
the session's language. COMMAND runs a tool in the program's session.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "language"))
import screens  # noqa: E402  (the language session's keys and waits on the visible texts)


class Captions:
    """The captions are given as the session's language shows them."""

    def shown(self, caption):
        return caption


class Session(screens.Session):
    def __init__(self, args):
        args.keys = "x11"
        self.args = args
        self.texts = Captions()
        self.visited = []


def fail(message):
    print("school-year list FAILED: " + message, file=sys.stderr)
    sys.exit(1)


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
    # Esc closes the menu and nothing else: the first screen's Esc ends the
    # program, but not while the menu has the keyboard.
    s.press(args.caption)
    s.wait("the menu of lists", lambda l: any(c == "action" for w, c, t in l))
    s.key("Escape")
    s.wait("the menu to close", lambda l: not any(c == "action" for w, c, t in l) and
           any(c == "listLabel" for w, c, t in l), 10)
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
                   lambda l: any(c == "listLabel" and f"{args.list_name}." in t for w, c, t in l))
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
