#pragma once
#include <QString>
#include <vector>

class Settings;

// One child who plays: a name and a picture, and an id that names the
// folder of their answers and the group of their choices in the settings.
struct Child
{
    QString id;      // a decimal number: "1", "2", ...
    QString name;
    QString picture; // one of childPictures()' names
};

// The children a parent has added, and the one playing now, kept in the
// settings:
//   children/ids=1,2,3        in the order they were added
//   children/<id>/name, children/<id>/picture
//   children/current=2        the one chosen last
// With no children the program plays as one child, "1", without a name:
// the first child added becomes that child, and finds the answers given
// before there were any children as their own.
class Children
{
public:
    explicit Children(Settings &settings);

    // A class seldom has more: the introduction screen shows them all.
    static constexpr int kMost = 12;
    // Long enough for any given name and a surname's first letter.
    static constexpr int kLongestName = 24;
    // The child who plays when there are none.
    static QString firstId() { return QStringLiteral("1"); }

    // Every child, in the order they were added.
    const std::vector<Child> &all() const { return m_children; }
    // The one playing now first, then the others as added: the order of
    // the introduction screen's "Who is playing?".
    std::vector<Child> playingOrder() const;
    // The child with this id, or null.
    const Child *find(const QString &id) const;
    // The child playing now; null when there are no children.
    const Child *current() const { return find(m_current); }
    // Whose answers and choices are in use: the child playing, or "1".
    const QString &currentId() const { return m_current; }

    // Makes this child the one playing (and remembered as such).
    void choose(const QString &id);

    // A name as the program keeps it: line breaks and other control
    // characters gone, spaces trimmed, at most kLongestName characters.
    static QString cleanName(const QString &name);
    // Why `name` cannot be given to a child (`except` keeps theirs); "" when it can.
    QString whyNotName(const QString &name, const QString &except = QString()) const;

    // Adds a child; the new id, or "" when they cannot be added (there are
    // kMost already, or the name is empty or taken).
    QString add(const QString &name, const QString &picture);
    bool rename(const QString &id, const QString &name);
    void setPicture(const QString &id, const QString &picture);
    // Takes the child out of the list (their files are the caller's to put
    // aside). The child playing next is the first of the others, or "1".
    void remove(const QString &id);

private:
    void read();
    void writeList();
    QString nextId() const;

    Settings &m_settings;
    std::vector<Child> m_children;
    QString m_current;
};
