#include "quiz/review.h"

#include "platform/core/random.h"
#include "quiz/record_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

namespace {
// Sessions a word of box k rests before it is due again: 1, 2, 4, 8.
int restingSessions(int box) { return 1 << std::clamp(box - 2, 0, 3); }
} // namespace

void Review::openList(const QString &path, const std::vector<std::u32string> &words, int numofwords)
{
    const int n = std::clamp(numofwords, 0, int(words.size()) - 1);
    QByteArray content;
    for (int i = 1; i <= n; ++i)
        content += QString::fromStdU32String(words[size_t(i)]).toUtf8() + '\n';
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    const QByteArray hash = listDigest(content);

    m_record = AnswerRecord();
    m_file.clear();
    m_writable = false;
    m_pending.clear();
    m_firstBox.clear();
    m_dueHigher.clear();
    m_questions = 0;
    m_current.clear();
    m_currentAnswered = true;
    m_currentFrom = Source::Chance;
    m_index.clear();
    m_indexMade = false;

    bool takenOver = false;
    if (!folder.isEmpty()) {
        m_file = recordFileName(folder, fullPath);
        RecordLoad load = loadRecord(m_file, now());
        if (!load.message.isEmpty())
            m_messages << load.message;
        m_writable = load.writable;
        if (load.found)
            m_record = std::move(load.record);
        else if (load.message.isEmpty())
            takenOver = !takeOverEarlierRecords(folder, fullPath, m_record).isEmpty();
    }
    m_record.listPath = fullPath;
    m_record.listHash = hash;
    ++m_record.session;
    // Kept under the list's own name at once, so that the history shows
    // from now on even if no answer is given in this session.
    if (takenOver)
        save();

    // This session's review: box 1 first, the longest unasked first; then the
    // due words of the higher boxes, lowest box first.
    std::vector<std::pair<QString, const WordRecord *>> first, higher;
    for (const auto &[word, w] : m_record.words) {
        if (w.box <= 1)
            first.emplace_back(word, &w);
        else if (m_record.session - w.lastSession >= restingSessions(w.box))
            higher.emplace_back(word, &w);
    }
    const auto older = [](const auto &a, const auto &b) {
        if (a.second->box != b.second->box)
            return a.second->box < b.second->box;
        return a.second->lastSession < b.second->lastSession;
    };
    std::stable_sort(first.begin(), first.end(), older);
    std::stable_sort(higher.begin(), higher.end(), older);
    for (const auto &e : first)
        m_firstBox.push_back(e.first);
    for (const auto &e : higher)
        m_dueHigher.push_back(e.first);
}

int Review::indexOf(const QString &word, const std::vector<std::u32string> &words, int numofwords)
{
    if (!m_indexMade) {
        const int n = std::clamp(numofwords, 0, int(words.size()) - 1);
        m_index.reserve(n);
        for (int i = n; i >= 1; --i)
            m_index.insert(QString::fromStdU32String(words[size_t(i)]), i); // the first entry wins
        m_indexMade = true;
    }
    return m_index.value(word, 0);
}

int Review::chooseWord(const std::vector<std::u32string> &words, int numofwords, Random &random)
{
    if (!enabled)
        return 0;
    takeBackUnanswered();
    m_chosen.clear();
    m_chosenFrom = Source::Chance;
    const int upcoming = m_questions + 1;

    // A word missed in this session, once its two to four other questions have gone by.
    int best = -1;
    for (size_t k = 0; k < m_pending.size(); ++k) {
        Pending &p = m_pending[k];
        if (p.gap == 0)
            p.gap = 2 + int(3 * random.next());
        const int due = p.missedAt + p.gap + 1;
        if (due <= upcoming && (best < 0 || due < m_pending[size_t(best)].missedAt + m_pending[size_t(best)].gap + 1))
            best = int(k);
    }
    if (best >= 0) {
        const int index = indexOf(m_pending[size_t(best)].word, words, numofwords);
        if (index > 0) {
            m_chosen = m_pending[size_t(best)].word;
            m_chosenFrom = Source::Pending;
            return index;
        }
        m_pending.erase(m_pending.begin() + best); // no longer in the list
    }

    // Earlier sessions' words: box 1 at every question, the rest at every second one.
    const auto fromQueue = [&](std::deque<QString> &queue, Source source) {
        while (!queue.empty()) {
            const QString word = queue.front();
            queue.pop_front();
            if (const int index = indexOf(word, words, numofwords)) {
                m_chosen = word;
                m_chosenFrom = source;
                return index;
            }
        }
        return 0;
    };
    if (const int index = fromQueue(m_firstBox, Source::FirstBox))
        return index;
    if (upcoming % 2 == 0)
        return fromQueue(m_dueHigher, Source::DueHigher);
    return 0;
}

void Review::takeBackUnanswered()
{
    if (m_currentAnswered || m_currentFrom == Source::Chance)
        return;
    switch (m_currentFrom) {
    case Source::Pending: m_pending.push_back(Pending{m_current, m_questions - 1, 1}); break; // due at once
    case Source::FirstBox: m_firstBox.push_front(m_current); break;
    case Source::DueHigher: m_dueHigher.push_front(m_current); break;
    case Source::Chance: break;
    }
    m_currentFrom = Source::Chance;
}

void Review::asked(const std::u32string &word)
{
    ++m_questions;
    m_current = QString::fromStdU32String(word);
    m_currentAnswered = false;
    // The search may have given up on the chosen word for a random one.
    m_currentFrom = m_current == m_chosen ? m_chosenFrom : Source::Chance;
    m_chosen.clear();
    // Asked again: it waits no longer (it is queued anew if it is missed again).
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [this](const Pending &p) { return p.word == m_current; }),
                    m_pending.end());
}

void Review::misspelled(const std::vector<QString> &letters)
{
    if (m_currentAnswered || letters.empty())
        return;
    m_record.addMistakes(m_current, letters);
    save();
}

void Review::answered(AnswerKind kind, QuestionKind question, const std::vector<QString> &mistakes)
{
    if (m_currentAnswered)
        return;
    m_currentAnswered = true;
    if (!mistakes.empty())
        m_record.addMistakes(m_current, mistakes);
    m_record.add(m_current, kind, now().date(), question);
    if (kind != AnswerKind::RightFirst)
        m_pending.push_back(Pending{m_current, m_questions, 0});
    save();
}

void Review::startAgain()
{
    const QString path = m_record.listPath;
    const QByteArray hash = m_record.listHash;
    m_record = AnswerRecord();
    m_record.listPath = path;
    m_record.listHash = hash;
    m_record.session = 1;
    m_pending.clear();
    m_firstBox.clear();
    m_dueHigher.clear();
    m_currentFrom = Source::Chance;
    save();
}

void Review::save()
{
    if (m_file.isEmpty() || !m_writable)
        return;
    QString why;
    if (saveRecord(m_file, m_record, &why)) {
        m_saveFailedOnce = false;
        return;
    }
    // Told once, not at every answer; the answers are still counted in
    // memory and the next write that succeeds stores them all.
    if (!m_saveFailedOnce)
        m_messages << QCoreApplication::translate("AnswerRecord",
                                                  "The record of answers could not be saved in \"%1\" (%2). The last "
                                                  "saved record is kept, and Quillmere will try again after the next answer.")
                          .arg(m_file, why);
    m_saveFailedOnce = true;
}

QStringList Review::takeMessages()
{
    QStringList out;
    out.swap(m_messages);
    return out;
}
