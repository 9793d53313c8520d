#!/usr/bin/env python3
"""Two children on one computer, as they play: the program's screens read
from its list of visible texts (QUILLMERE_VISIBLE_TEXTS), the keys typed
with xdotool.

  children_session.py --texts FILE --ts quillmere_de.ts --anna LIST --ben LIST -- COMMAND...

Anna plays first (the child chosen last time): a question from her list,
missed twice. Back on the introduction screen, Ben is chosen under "Who is
playing?" and his list is the one in use: a question from it, missed twice.
Then Quit ends the program. The shell script checks whose answers went where.
"""
import argparse
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "language"))
import screens  # noqa: E402  (the language session's keys and waits)


def words_of(path):
    return {w.strip().lower() for w in open(path, encoding="utf-8") if w.strip()}


class Children(screens.Session):
    def question_word(self, lines):
        """The word of the question on screen, with its blank: "c_t"."""
        for w, c, t in lines:
            if w == "Form1" and c == "Label2" and "_" in t:
                return t.strip()
        return None

    def matches(self, blanked, words):
        pattern = re.compile("^" + re.escape(blanked.lower()).replace("_", ".") + "$")
        return [w for w in words if pattern.match(w)]

    def miss_a_question(self, words, who):
        question = lambda l: (self.question_word(l) is not None
                              and any(w == "focus" and t.startswith("Text1") for w, c, t in l))
        lines = self.settled(f"{who}'s question", question)
        blanked = self.question_word(lines)
        if not self.matches(blanked, words):
            screens.fail(f"{who}'s question {blanked!r} is not from {who}'s list")
        # Neither letter is in any word of the lists: a hint, then the answer.
        self.answer("q")
        self.wait(f"{who}'s hint", self.shows("Here is one more hint."), 10)
        self.wait("the focus back in the answer box",
                  lambda l: any(w == "focus" and t.startswith("Text1") for w, c, t in l), 10)
        self.answer("q")
        self.wait(f"{who}'s answer", self.shows("Sorry!  The correct answer is:"), 10)
        print(f"{who} missed {blanked!r}")

    def play(self, anna, ben):
        self.wait("the introduction screen", self.shows("Let's get on with it..."))
        self.wait("Who is playing?", self.shows("Who is playing?"))
        self.take_turn("Anna", anna)
        # Back on the introduction screen, Ben takes his turn.
        self.press("Show Introduction screen")
        self.wait("the introduction screen again", self.list_of("Anna"))
        self.back_to("Form2", "Quillmere")
        self.press_child("Ben")
        self.take_turn("Ben", ben)
        self.press("Quit")

    def list_of(self, who):
        return lambda l: any(c == "listLabel" and t.startswith(f"{who}'s word list: ") for w, c, t in l)

    def take_turn(self, who, words):
        """The child's list shown, a question of it missed, the next question up."""
        self.wait(f"{who}'s list on the introduction screen", self.list_of(who))
        self.press("Let's get on with it...")
        self.miss_a_question(words, who)
        self.wait("the focus on Try another", self.focus_on("Try another"), 10)
        self.key("Return")
        self.settled("the next question", lambda l: self.question_word(l) is not None)

    def press_child(self, name):
        """Tab to the child's button of "Who is playing?", then Space."""
        on = lambda l: any(w == "focus" and t.startswith("child_") and t.split("\t")[-1] == name for w, c, t in l)
        for _ in range(20):
            if on(self.lines()):
                self.key("space")
                return
            before = [l for l in self.lines() if l[0] == "focus"]
            self.key("Tab")
            self.wait("the focus to move", lambda l: [x for x in l if x[0] == "focus"] != before, 5)
        screens.fail(f"Tab never reached {name}'s button")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--texts", required=True)
    parser.add_argument("--ts", required=True)
    parser.add_argument("--anna", required=True)
    parser.add_argument("--ben", required=True)
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    args.language, args.keys, args.list, args.pictures = "en", "x11", None, None
    Children(args).play(words_of(args.anna), words_of(args.ben))


if __name__ == "__main__":
    main()
