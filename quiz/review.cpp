#include "quiz/review.h"

#include "platform/core/random.h"
#include "quiz/record_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "quiz/device_id.h"
#include "quiz/journal_record.h"
#include "quiz/own_files.h"

namespace {
// A word drawn at random that was just asked is drawn again, at most this
// many times a question: a list whose only askable word is that one still
// gives a question.
constexpr int kRedraws = 20;
} // namespace

QString Review::dataFolder() const { return QFileInfo(folder).absolutePath(); }

void Review::tell(const QString &message)
{
    if (message.isEmpty() || m_told.contains(message))
        return;
    m_told << message;
    m_messages << message;
}

void Review::readRecord()
{
    m_keeping = !folder.isEmpty();
    std::vector<JournalEntry> entries;
    if (m_keeping) {
        const QString data = dataFolder();
        // Each child's journal has a writer of its own, so that answers held
        // for one child are never written into another's journal.
        JournalWriter &writer = m_writers[data + u'/' + child];
        if (writer.path().isEmpty()) {
            if (m_device.isEmpty()) {
                const DeviceId device = deviceId(data);
                tell(device.message);
                m_device = device.id;
            }
            writer.setFile(data, child, m_device);
        }
        m_writer = &writer;
        JournalRead read = readJournals(data, child, m_writer->fileName());
        if (!read.anyJournal && read.problems.isEmpty()) {
            // The first time: the records kept before the journal become the
            // child's history, in the journal made with them (at once, so that
            // it is done once whatever happens next). The old files stay.
            const CarriedRecords carried =
                child == QLatin1String(kFirstChild) ? carriedRecords(folder, now()) : CarriedRecords();
            const int made = m_writer->create(carried.lines);
            if (made == 0 || made == EEXIST)
                read = readJournals(data, child, m_writer->fileName());
            else
                readJournalText(journalHeading() + carried.lines, read); // the next start tries again
        }
        for (const QString &problem : read.problems)
            tell(problem);
        if (read.unreadable > 0 && !m_unreadableTold) {
            m_unreadableTold = true;
            tell(read.unreadable == 1
                     ? QCoreApplication::translate("AnswerJournal",
                                                   "1 line of the record could not be read; every other answer is kept.")
                     : QCoreApplication::translate("AnswerJournal",
                                                   "%1 lines of the record could not be read; every other answer is kept.")
                           .arg(read.unreadable));
        }
        entries = std::move(read.entries);
        // This run's answers that are not on the disc yet.
        for (const QByteArray &line : m_writer->heldLines()) {
            if (auto e = JournalEntry::fromLine(QByteArrayView(line).chopped(1)))
                entries.push_back(std::move(*e));
        }
    }
    const QByteArray hash = m_record.listHash;
    m_record = recordOfList(m_listPath, entries);
    m_record.listHash = hash;
}

void Review::openList(const QString &path, const std::vector<std::u32string> &words, int numofwords)
{
    const int n = std::clamp(numofwords, 0, int(words.size()) - 1);
    QByteArray content;
    for (int i = 1; i <= n; ++i)
        content += QString::fromStdU32String(words[size_t(i)]).toUtf8() + '\n';

    m_listPath = QFileInfo(path).absoluteFilePath();
    m_record = AnswerRecord();
    m_record.listHash = listDigest(content);
    m_pending.clear();
    m_firstBox.clear();
    m_dueHigher.clear();
    m_questions = 0;
    m_current.clear();
    m_lastAnswered.clear();
    m_currentAnswered = true;
    m_currentFrom = Source::Chance;
    m_index.clear();
    m_indexMade = false;
    readRecord();

    // This session's review: box 1 first, the longest unasked first; then the
    // words of the higher boxes due today, lowest box first.
    const QDate today = now().date();
    std::vector<std::pair<QString, const WordRecord *>> first, higher;
    for (const auto &[word, w] : m_record.words) {
        if (w.box <= 1)
            first.emplace_back(word, &w);
        else if (w.isDue(today))
            higher.emplace_back(word, &w);
    }
    const auto older = [](const auto &a, const auto &b) {
        if (a.second->box != b.second->box)
            return a.second->box < b.second->box;
        return a.second->lastAsked < b.second->lastAsked;
    };
    std::stable_sort(first.begin(), first.end(), older);
    std::stable_sort(higher.begin(), higher.end(), older);
    for (const auto &e : first)
        m_firstBox.push_back(e.first);
    for (const auto &e : higher)
        m_dueHigher.push_back(e.first);
}

void Review::reload()
{
    if (!m_listPath.isEmpty())
        readRecord();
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
        if (p.word == m_lastAnswered)
            continue; // never twice in a row: it waits one more question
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
    // The first of a queue still in the list, passing over (and leaving in
    // its place) the word just answered.
    const auto fromQueue = [&](std::deque<QString> &queue, Source source) {
        for (auto at = queue.begin(); at != queue.end();) {
            if (*at == m_lastAnswered) {
                ++at;
                continue;
            }
            const QString word = *at;
            at = queue.erase(at);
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

bool Review::mayDraw(const std::u32string &word, const std::vector<std::u32string> &words, int numofwords)
{
    if (!enabled || m_lastAnswered.isEmpty() || ++m_redraws > kRedraws)
        return true;
    indexOf(m_lastAnswered, words, numofwords); // makes the index of the list's words
    return m_index.size() < 2 || QString::fromStdU32String(word) != m_lastAnswered;
}

void Review::asked(const std::u32string &word, int position, QuestionKind question)
{
    ++m_questions;
    m_redraws = 0;
    m_current = QString::fromStdU32String(word);
    m_currentAnswered = false;
    m_askedAt = now();
    m_question = question;
    m_position = question == QuestionKind::WholeWord ? 0 : position;
    m_letter = m_position >= 1 && size_t(m_position) <= word.size()
                   ? QString::fromStdU32String(std::u32string(1, word[size_t(m_position - 1)]))
                   : QString();
    m_tries.clear();
    // The search may have given up on the chosen word for a random one.
    m_currentFrom = m_current == m_chosen ? m_chosenFrom : Source::Chance;
    m_chosen.clear();
    // Asked now: it waits no longer (it is queued anew if it is missed again).
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [this](const Pending &p) { return p.word == m_current; }),
                    m_pending.end());
    for (std::deque<QString> *queue : {&m_firstBox, &m_dueHigher})
        queue->erase(std::remove(queue->begin(), queue->end(), m_current), queue->end());
    // Answers that could not be written before: the disc may have room again.
    if (m_writer && m_writer->held() > 0)
        writeHeld();
}

void Review::tried(const QString &typed)
{
    // Far more than a question allows, and as much as a line should hold.
    constexpr qsizetype kMaxTries = 10;
    constexpr qsizetype kMaxTyped = 200;
    if (!m_currentAnswered && m_tries.size() < kMaxTries)
        m_tries << typed.left(kMaxTyped);
}

void Review::answered(AnswerKind kind)
{
    if (m_currentAnswered)
        return;
    m_currentAnswered = true;
    m_lastAnswered = m_current;
    const QDateTime at = now();
    JournalEntry e = entryNow(JournalKind::Answer, at);
    e.word = m_current;
    e.question = m_question;
    e.position = m_position;
    e.letter = m_letter;
    if (e.question == QuestionKind::MissingLetter && (e.position < 1 || e.letter.isEmpty())) {
        e.position = 1; // a question not asked through asked(): its first letter
        e.letter = m_current.left(1);
    }
    e.result = kind;
    e.seconds = m_askedAt.isValid() ? std::max<qint64>(0, m_askedAt.msecsTo(at)) / 1000.0 : 0.0;
    e.tries = m_tries.isEmpty() ? QStringList{QString()} : m_tries;
    append(e);
    if (kind != AnswerKind::RightFirst)
        m_pending.push_back(Pending{m_current, m_questions, 0});
}

void Review::append(const JournalEntry &entry)
{
    if (entry.kind == JournalKind::Answer && entry.word.isEmpty())
        return;
    applyEntry(m_record, entry);
    // A list not read from a file (a test's) is counted, never written.
    if (!m_keeping || entry.listPath.isEmpty())
        return;
    m_writer->hold(entry.toLine());
    writeHeld();
}

void Review::writeHeld()
{
    const int error = m_writer->writeHeld();
    if (error == 0) {
        m_failureTold = false;
        return;
    }
    // Told once, not at every answer; the answers are kept in memory and
    // the next write that succeeds stores them all.
    if (!m_failureTold)
        m_messages << QCoreApplication::translate("AnswerJournal",
                                                  "Your answers are not being kept just now: \"%1\" could not be "
                                                  "written (%2). The answers given before are safe, and the new ones "
                                                  "are held until they can be written.")
                          .arg(QDir::toNativeSeparators(m_writer->path()), whyFileFailed(error));
    m_failureTold = true;
}

JournalEntry Review::entryNow(JournalKind kind, const QDateTime &at) const
{
    JournalEntry e;
    e.kind = kind;
    e.when = at.toUTC();
    e.day = at.date();
    e.listPath = m_listPath;
    e.listName = QFileInfo(m_listPath).fileName();
    return e;
}

void Review::startAgain()
{
    append(entryNow(JournalKind::Restart, now()));
    m_pending.clear();
    m_firstBox.clear();
    m_dueHigher.clear();
    m_currentFrom = Source::Chance;
}

QStringList Review::takeMessages()
{
    QStringList out;
    out.swap(m_messages);
    return out;
}
