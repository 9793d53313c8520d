#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>

// The INI text of the settings file, read and written by the program itself
// so that the file is read from bytes it checked and written through the
// program's one safe write. It is the form QSettings gives such a file, so a
// file written by either reads the same: "[group]" lines, "key=value" lines,
// subkeys joined by '\', top-level keys under [General], a value with a comma,
// a semicolon or spaces at its ends in quotes, '\' escapes in values, lines
// starting with ';' or '#' passed over.
//
// Keys are full names with '/' between the parts ("speech/readAloud");
// values are text. A line that is not a key and a value, or holds control
// characters or bytes that are not UTF-8, is passed over: a damaged file
// gives what can be read of it.
QMap<QString, QString> readIniText(const QByteArray &bytes);

// The text of these keys and values, groups in the order of their names
// (top-level keys first, under [General]), with LF line ends.
QByteArray iniText(const QMap<QString, QString> &values);
