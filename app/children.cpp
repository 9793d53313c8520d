/*
 * Keeps the list of children and the one playing, in memory and in the settings side by side. The
 * constructor reads and filters what is stored; after that each change checks its input first,
 * then alters the members and writes the keys it touched. Refused changes leave both sides as they
 * were. Pointers from find() lead into the vector, so they must not be kept across add() or
 * remove().
 */
#include "app/children.h"

#include "app/child_pictures.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

namespace {
const QString kIds = QStringLiteral("children/ids");
const QString kCurrent = QStringLiteral("children/current");
// The highest id ever given: a removed child's id is not given again, so
// that their files set aside are never taken for a new child's.
const QString kLastId = QStringLiteral("children/lastId");

// childKey("2", "name") gives "children/2/name".
QString childKey(const QString &id, const char *key)
{
    return QStringLiteral("children/%1/%2").arg(id, QLatin1String(key));
}

bool isId(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    // Writing the number back must give the same text, which refuses "01" and "+1". Ids are
    // compared as text, so two spellings of one number would count as two children.
    return ok && n > 0 && n < 1000000 && QString::number(n) == text;
}
} // namespace

Children::Children(Settings &settings) : m_settings(settings) { read(); }

void Children::read()
{
    m_children.clear();
    // A hand-edited list may repeat an id, name one without a name, or
    // hold something that is no id at all: those are passed over.
    for (const QString &id : m_settings.value(kIds).split(u',', Qt::SkipEmptyParts)) {
        // The spaces in "1, 2" are allowed. find() looks at the children taken so far, so a
        // repeated id keeps its first place.
        const QString trimmed = id.trimmed();
        if (!isId(trimmed) || find(trimmed) || int(m_children.size()) >= kMost)
            continue;
        const QString name = cleanName(m_settings.value(childKey(trimmed, "name")));
        if (name.isEmpty())
            continue;
        const QString picture = m_settings.value(childKey(trimmed, "picture"));
        m_children.push_back({trimmed, name, childPicture(picture) ? picture : childPictures().front().name});
    }
    const QString current = m_settings.value(kCurrent);
    // m_current is never empty: a stored id that is not in the list gives way to the first child,
    // or to "1" when there are none.
    m_current = find(current) ? current : m_children.empty() ? firstId() : m_children.front().id;
}

std::vector<Child> Children::playingOrder() const
{
    std::vector<Child> order = m_children;
    // The others keep their order: 1, 2, 3 with 2 playing becomes 2, 1, 3.
    std::stable_partition(order.begin(), order.end(), [this](const Child &c) { return c.id == m_current; });
    return order;
}

const Child *Children::find(const QString &id) const
{
    const auto it = std::find_if(m_children.begin(), m_children.end(), [&](const Child &c) { return c.id == id; });
    return it == m_children.end() ? nullptr : &*it;
}

void Children::choose(const QString &id)
{
    if (!find(id))
        return;
    m_current = id;
    m_settings.setValue(kCurrent, id);
}

QString Children::cleanName(const QString &name)
{
    QString clean;
    // Control characters become spaces instead of vanishing, so that "Ann", a line break and "Lee"
    // give "Ann Lee" and not "AnnLee". simplified() then trims the ends and folds runs of spaces
    // into one.
    for (QChar c : name)
        clean += c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
                         c.category() == QChar::Separator_Paragraph
                     ? QChar(u' ')
                     : c;
    clean = clean.simplified();
    if (clean.size() > kLongestName) {
        clean.truncate(kLongestName);
        // Never half of a letter written as two.
        if (clean.back().isHighSurrogate())
            clean.chop(1);
        // The cut can fall just after a space, which would leave one at the end.
        clean = clean.trimmed();
    }
    return clean;
}

QString Children::whyNotName(const QString &name, const QString &except) const
{
    // The name is compared as it would be kept and without regard to case, so " anna" clashes with
    // "Anna". An empty `except` matches no id, and every child is compared.
    const QString clean = cleanName(name);
    if (clean.isEmpty())
        return QCoreApplication::translate("Children", "Type the child's name first.");
    for (const Child &c : m_children)
        if (c.id != except && c.name.compare(clean, Qt::CaseInsensitive) == 0)
            return QCoreApplication::translate("Children", "There is already a child called %1.").arg(c.name);
    return QString();
}

QString Children::nextId() const
{
    // The first child is the one who played before there were children.
    if (m_children.empty())
        return firstId();
    // The larger of the stored number and the ids in the list counts: with nothing stored and
    // children 1 and 3, the next is 4.
    int last = m_settings.value(kLastId).toInt();
    for (const Child &c : m_children)
        last = std::max(last, c.id.toInt());
    return QString::number(last + 1);
}

QString Children::add(const QString &name, const QString &picture)
{
    if (int(m_children.size()) >= kMost || !whyNotName(name).isEmpty())
        return QString();
    // Asked for before the child joins the list, because nextId() gives "1" only while the list is
    // empty.
    const QString id = nextId();
    const QString clean = cleanName(name);
    const QString shown = childPicture(picture) ? picture : childPictures().front().name;
    // The child must be in the list before choose() below, which ignores an id it cannot find.
    m_children.push_back({id, clean, shown});
    m_settings.setValue(childKey(id, "name"), clean);
    m_settings.setValue(childKey(id, "picture"), shown);
    if (id.toInt() > m_settings.value(kLastId).toInt())
        m_settings.setValue(kLastId, id);
    writeList();
    // The first child added is the one playing.
    if (m_children.size() == 1)
        choose(id);
    return id;
}

bool Children::rename(const QString &id, const QString &name)
{
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const Child &c) { return c.id == id; });
    // The child's own id is excepted, so "anna" can become "Anna".
    if (it == m_children.end() || !whyNotName(name, id).isEmpty())
        return false;
    it->name = cleanName(name);
    m_settings.setValue(childKey(id, "name"), it->name);
    return true;
}

void Children::setPicture(const QString &id, const QString &picture)
{
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const Child &c) { return c.id == id; });
    // An unknown picture changes nothing here, whereas add() puts the first picture in its place.
    if (it == m_children.end() || !childPicture(picture))
        return;
    it->picture = picture;
    m_settings.setValue(childKey(id, "picture"), picture);
}

void Children::remove(const QString &id)
{
    const auto it = std::find_if(m_children.begin(), m_children.end(), [&](const Child &c) { return c.id == id; });
    if (it == m_children.end())
        return;
    m_children.erase(it);
    // Their choices go with them: an id is never given again.
    m_settings.removeGroup(QStringLiteral("children/") + id);
    writeList();
    if (m_current == id) {
        m_current = m_children.empty() ? firstId() : m_children.front().id;
        // With no child left an empty id is stored, and read() turns it into "1" again.
        m_settings.setValue(kCurrent, m_children.empty() ? QString() : m_current);
    }
}

void Children::writeList()
{
    QStringList ids;
    for (const Child &c : m_children)
        ids << c.id;
    // The comma is what read() splits at. An empty list is written as an empty text, which reads
    // back as no children.
    m_settings.setValue(kIds, ids.join(u','));
}
