#pragma once
#include <string>
#include <vector>

// Marks an English text for the program's translations without translating
// it here, where there is no toolkit: the build names this macro to lupdate
// as a spelling of QT_TRANSLATE_NOOP, and the windows translate the text in
// `context` where they show it.
#define FILES_TRANSLATE_NOOP(context, text) text

// The translation context of the design files' texts.
constexpr const char *kDesignFileTextContext = "DesignFile";

// A text for the user, kept as its English source and its arguments until a
// window shows it in the user's language.
struct UserText
{
    // English, with %1, %2, %3 for the arguments; nullptr: `plain` as it is
    // (a path, a number, the system's own words).
    const char *source = nullptr;
    std::string plain;
    std::vector<UserText> arguments; // at most three

    static UserText of(const std::string &plain);

    // The English text, each %n replaced by argument n in one pass (so an
    // argument holding "%2" stays as it is).
    std::string english() const;
};

// Fills %1 to %9 in `text` from `arguments` in one pass.
std::string fillArguments(const std::string &text, const std::vector<std::string> &arguments);
