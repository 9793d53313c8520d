#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// Text inside a tab-separated line that a person reads: a word or a typed
// answer may hold any character, so backslashes, tabs and line ends are
// written as \\, \t, \n and \r, and nothing else is changed.

// Appends `text` as UTF-8 with those four escaped.
void appendEscaped(QByteArray &out, QStringView text);

// The text back; nothing for a backslash before anything else or at the end.
std::optional<QString> unescaped(QStringView text);
