/*
 * Checks the program's texts in other languages: that what the windows show passes through Qt's
 * translation system, that the shipped .ts files are complete, that the German reads, names and
 * fits as intended, and that word list, help and voice follow the right language. Translators that
 * put brackets around each text they give make a missed one stand out, and helpers then walk a
 * window's controls and return the offenders as a list that a failure prints. Two things here
 * belong to the whole process: the installed translator, which the fixture takes out after each
 * test, and the default QLocale, which a test that sets it must put back itself. Translator or
 * locale has to be set before the window, list or help that is to show it is opened.
 */
#include "app/interface_language.h"
#include "app/children_window.h"
#include "app/options_window.h"
#include "app/progress_window.h"
#include "app/translated_text.h"
#include "app/visible_texts.h"
#include "app/voice_language.h"
#include "app/word_list_reading.h"
#include "app_fixture.h"
#include "files/design_file.h"
#include "quiz/quiz.h"
#include "support/fake_speech.h"

#include <QAbstractButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QTextDocument>
#include <QTextEdit>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>

// Failures name the texts, not their bytes.
void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Marks every text it is asked for, so that a text shown without passing
// through the translation system stands out by having no marks.
class MarkingTranslator : public QTranslator
{
public:
    QString translate(const char *, const char *source, const char *, int) const override
    {
        // "Quit" comes back as "[Quit]". For an empty or null source the result is a null string,
        // which Qt takes as no translation, so an empty text stays empty and does not turn into
        // "[]".
        return source && *source ? QStringLiteral("[") + QString::fromUtf8(source) + QStringLiteral("]") : QString();
    }
    // No file is loaded into the base class, so its own answer would be true, and Qt sends no
    // LanguageChange event when an empty translator is installed.
    bool isEmpty() const override { return false; }
};

// The German translation, each text it gives marked: a text shown in
// German without marks was never translated (a text the .ts lacks, or one
// that does not pass through tr()).
class MarkedGerman : public QTranslator
{
public:
    MarkedGerman()
    {
        // Qt's own file is tried only when the program's has loaded, so m_ok is true only with
        // both. The two translators are never installed themselves; translate() below asks them
        // directly.
        m_ok = m_german.load(QStringLiteral("quillmere_de"), QStringLiteral(QUILLMERE_BIN_DIR "/translations")) &&
               m_qt.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    QString translate(const char *context, const char *source, const char *disambiguation, int n) const override
    {
        // The program's file is asked first and Qt's only where it has nothing, so a text known to
        // both is shown in the program's wording.
        QString t = m_german.translate(context, source, disambiguation, n);
        if (t.isEmpty()) // Qt's own texts (the buttons of a button box)
            t = m_qt.translate(context, source, disambiguation, n);
        // A text that neither file knows gives a null string. Qt then shows the English source
        // without brackets, which is what unmarkedTexts() looks for.
        return t.isEmpty() ? QString() : QStringLiteral("[") + t + QStringLiteral("]");
    }
    bool isEmpty() const override { return false; }
    // Tests assert this before they install the translator: without the files every text would be
    // reported as untranslated, which hides the real cause.
    bool m_ok = false;

private:
    QTranslator m_german;
    QTranslator m_qt;
};

// Texts that are the same in every language: the program's name, numbers,
// the languages' own names, the list's words, paths.
bool needsNoTranslation(const QString &text)
{
    // The pattern must match the whole text. "banana" and "12.5" pass, while "Banana" or "banana!"
    // must carry a mark, since a capital letter or other punctuation is in none of the general
    // alternatives.
    static const QRegularExpression same(QStringLiteral("^(Quillmere|English|Deutsch|[0-9., ]*|[a-z_ ]+|/.*)$"));
    return same.match(text).hasMatch();
}

// The visible texts of a window and its controls that escaped the translator.
QStringList unmarkedTexts(QWidget *window)
{
    QStringList found;
    // One bracket anywhere is enough, so a text joined from a translated part and a fixed one,
    // such as "[Words]: 12", passes. What is kept starts with the control's name, so that a
    // failure says where to look.
    auto check = [&found](const QString &what, const QString &text) {
        const QString t = text.trimmed();
        if (!t.isEmpty() && !needsNoTranslation(t) && !t.startsWith(u'[') && !t.contains(QStringLiteral("[")))
            found << what + QStringLiteral(": ") + t;
    };
    check(window->objectName() + QStringLiteral(" title"), window->windowTitle());
    // The search goes down through all descendants and does not ask whether they are shown, so
    // hidden controls are checked as well.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (auto *label = qobject_cast<QLabel *>(w))
            check(label->objectName(), label->text());
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            check(button->objectName(), button->text());
        // Each entry of a list counts, not just the one chosen at the moment.
        if (auto *box = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < box->count(); ++i)
                check(box->objectName(), box->itemText(i));
        check(w->objectName() + QStringLiteral(" tip"), w->toolTip());
        check(w->objectName() + QStringLiteral(" name"), w->accessibleName());
    }
    return found;
}

// Holds the one translator a test installs and takes it out afterwards. Tests call use() or
// useGerman() first and open windows after that.
class TranslationTest : public AppTest
{
protected:
    // The speaker's reason is the speaker's text: here one already marked.
    SilentSpeaker markedSpeaker{QStringLiteral("[No sound in tests.]")};
    TranslationTest() { services.speaker = &markedSpeaker; }
    void TearDown() override
    {
        // The application keeps only a pointer to the translator, so it is taken out before
        // m_installed frees it; the next test then starts in English.
        if (m_installed)
            QCoreApplication::removeTranslator(m_installed.get());
    }
    // Takes over the translator, which must live as long as it is installed. Moving the unique_ptr
    // leaves the object at the address the application was given. A second call in one test
    // destroys the translator of the first.
    void use(std::unique_ptr<QTranslator> translator)
    {
        QCoreApplication::installTranslator(translator.get());
        m_installed = std::move(translator);
    }
    // The program's German translation, as the program loads it.
    bool useGerman()
    {
        // Loads only the program's own texts, not Qt's, so the captions Qt supplies stay English
        // here. It returns false when the compiled file is not found, and then nothing is
        // installed; callers assert the result.
        auto german = std::make_unique<QTranslator>();
        if (!german->load(QStringLiteral("quillmere_de"), QStringLiteral(QUILLMERE_BIN_DIR "/translations")))
            return false;
        use(std::move(german));
        return true;
    }
    // Every window the program has, each shown as a child first meets it.
    QList<QWidget *> everyWindow()
    {
        // The order matters: the introduction's button opens the options, and the options' buttons
        // open the other two windows, so each pointer is there when it is used. The order of the
        // returned list matters too, because a test below casts the first entry to Form2 and the
        // second to Form1.
        Form2 *introScreen = program->showIntro();
        introScreen->optionsButton->click();
        program->options()->progressButton->click();
        program->options()->childrenButton->click();
        Form1 *quiz = startWith("banana\nband\ncab\ndog\nbeach\nbread\ncabin\n");
        return {introScreen, quiz, program->options(), program->progress(), program->childrenWindow()};
    }

private:
    std::unique_ptr<QTranslator> m_installed;
};

// The .ts sources are read from here; the compiled .qm files are looked for under
// QUILLMERE_BIN_DIR.
const QString kTranslations = QStringLiteral(QUILLMERE_DATA_DIR "/translations");

} // namespace

// Needs no translation file, as the translator answers for every text. A failure here means a text
// set without tr(), not one that a .ts lacks.
TEST_F(TranslationTest, NoVisibleTextOfAnyWindowEscapesTheTranslation)
{
    use(std::make_unique<MarkingTranslator>());
    for (QWidget *window : everyWindow())
        EXPECT_EQ(unmarkedTexts(window), QStringList()) << window->objectName().toStdString();
}

// Goes further than the test above: a text that does pass through tr() fails here too when neither
// the program's German file nor Qt's has it.
TEST_F(TranslationTest, InGermanEveryVisibleTextComesFromTheGermanTranslation)
{
    auto german = std::make_unique<MarkedGerman>();
    ASSERT_TRUE(german->m_ok);
    use(std::move(german));
    for (QWidget *window : everyWindow())
        EXPECT_EQ(unmarkedTexts(window), QStringList()) << window->objectName().toStdString();
}

TEST_F(TranslationTest, EveryShippedTranslationIsCompleteAndCompiledBesideTheProgram)
{
    const QStringList files = QDir(kTranslations).entryList({QStringLiteral("*.ts")}, QDir::Files);
    // With no files the loop below would run zero times and the test would pass without having
    // looked at anything.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        QFile f(kTranslations + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        QXmlStreamReader xml(&f);
        int messages = 0;
        QStringList incomplete;
        QString source;
        // In a .ts file the source comes before its translation within a message, so the last
        // source read is the one that an incomplete translation is reported under.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                ++messages;
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                // Numerus forms are <numerusform> children; read them all.
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                // Any type attribute counts as incomplete, not just "unfinished": Qt's tools also
                // write one on entries whose text has gone from the program. A translation of
                // nothing but spaces counts as empty.
                if (!type.isEmpty() || text.trimmed().isEmpty())
                    incomplete << source + QStringLiteral(" (") + (type.isEmpty() ? QStringLiteral("empty") : type) +
                                      u')';
            }
        }
        // atEnd() is also true after a parse error, so a broken file would end the loop early and
        // look complete up to that point.
        EXPECT_FALSE(xml.hasError()) << name.toStdString() << ": " << xml.errorString().toStdString();
        EXPECT_GT(messages, 0) << name.toStdString();
        EXPECT_EQ(incomplete, QStringList()) << name.toStdString();
        const QString qm = QString(name).replace(QStringLiteral(".ts"), QStringLiteral(".qm"));
        EXPECT_TRUE(QFile::exists(QStringLiteral(QUILLMERE_BIN_DIR "/translations/") + qm)) << qm.toStdString();
    }
}

TEST_F(TranslationTest, InGermanTheWindowsSpeakGermanAndTheLanguageChoiceIsKept)
{
    ASSERT_TRUE(useGerman());
    const QList<QWidget *> windows = everyWindow();
    auto *introScreen = static_cast<Form2 *>(windows[0]);
    auto *quiz = static_cast<Form1 *>(windows[1]);
    EXPECT_EQ(introScreen->Command1->text(), QStringLiteral("Los geht's ..."));
    EXPECT_EQ(quiz->questionPanel().Label1()->text(), QStringLiteral("Was fehlt hier?"));
    EXPECT_EQ(program->options()->windowTitle(), QStringLiteral("Optionen"));
    EXPECT_EQ(program->progress()->windowTitle(), QStringLiteral("Fortschritt"));

    OptionsWindow *options = program->options();
    const int deutsch = options->interfaceBox->findData(QStringLiteral("de"));
    ASSERT_GE(deutsch, 0);
    // Qt sends activated only when the user picks an entry, not when code sets the index, so the
    // test sends it itself.
    options->interfaceBox->activated(deutsch);
    reloadSettings();
    EXPECT_EQ(settings.interfaceLanguage(), QStringLiteral("de"));
}

TEST_F(TranslationTest, TheTranslatorFollowsTheChoiceOrTheSystemAndEnglishNeedsNone)
{
    const QStringList folders = translationFolders(QStringLiteral(QUILLMERE_BIN_DIR), QStringLiteral("/nonexistent"));
    QCoreApplication &app = *QCoreApplication::instance();
    // The translators that installTranslators() adds are children of the application. The count
    // before and after therefore shows whether English, which is the language of the sources,
    // added one.
    const auto before = app.findChildren<QTranslator *>().size();
    EXPECT_EQ(installTranslators(app, QStringLiteral("en"), folders), QString());
    EXPECT_EQ(app.findChildren<QTranslator *>().size(), before);
    EXPECT_EQ(installTranslators(app, QStringLiteral("de"), folders), QStringLiteral("de"));
    EXPECT_EQ(QCoreApplication::translate("Form1", "Quit"), QStringLiteral("Aufhören"));
    // Qt's own texts come along (from qt6-translations-l10n).
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    // The fixture does not know these translators, so the test has to clear them away.
    // findChildren() returns a list of its own, which is why deleting a child inside the loop does
    // not disturb it.
    for (QTranslator *t : app.findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    EXPECT_EQ(QCoreApplication::translate("Form1", "Quit"), QStringLiteral("Quit"));
    QLocale::setDefault(QLocale::system());
}

TEST_F(TranslationTest, AGermanChildStartsWithTheGermanListAndReadsTheGermanHelp)
{
    // No translator is installed in this test: the starting list and the help are picked by the
    // default locale alone.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    Form2 *introScreen = program->showIntro();
    introScreen->Command4->click();
    EXPECT_TRUE(introScreen->RichTextBox1->toPlainText().contains(QStringLiteral("Wofür ist Quillmere?")));
    EXPECT_TRUE(defaultWordList(services).endsWith(QStringLiteral("/wordlist.de.txt")));
    readStartingWordList(services, program->quiz(), nullptr);
    const std::vector<std::u32string> &words = program->quiz().words;
    EXPECT_NE(std::find(words.begin(), words.end(), U"Straße"), words.end());
    // A language with neither: the English list and help.
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    EXPECT_EQ(defaultWordList(services), services.programFolder + QStringLiteral("/wordlist.txt"));
    // The help is still open from the click above. The first click closes it and the second opens
    // it again, now for the French locale.
    introScreen->Command4->click();
    introScreen->Command4->click();
    EXPECT_TRUE(introScreen->RichTextBox1->toPlainText().contains(QStringLiteral("What Quillmere is for")));
    QLocale::setDefault(QLocale::system());
}

namespace {
// Every design-file message the save and load panel can show.
std::vector<DesignFileResult> everyDesignFileMessage()
{
    using S = DesignFileStatus;
    using P = DesignFileProblem;
    // Gives 22 results: for loading and for saving, one missing, one taken and nine failures. The
    // 7 is the line number that the BadValue message names.
    std::vector<DesignFileResult> all;
    for (bool saving : {false, true}) {
        all.push_back({S::Missing, P::None, saving, "/home/x/sky.fgr"});
        all.push_back({S::Taken, P::None, saving, "/home/x/sky.fgr"});
        for (P p : {P::NoPermission, P::Folder, P::NoFolder, P::DiscFull, P::NotRegularFile, P::TooLong, P::NotText,
                    P::BadValue, P::SystemError})
            all.push_back({S::Failed, p, saving, "/home/x/sky.fgr", 7});
    }
    return all;
}

// The number of texts in a message that are translated, not shown as they are.
int translatedParts(const UserText &t)
{
    // A part without a source, such as a path, counts nothing itself, but its arguments are still
    // looked at. A sentence with a plain path and a translated reason gives 1 + 0 + 1 = 2.
    int n = t.source ? 1 : 0;
    for (const UserText &a : t.arguments)
        n += translatedParts(a);
    return n;
}
} // namespace

TEST_F(TranslationTest, EveryDesignFileMessageIsEnglishWithoutATranslatorAndWholeInGerman)
{
    // Without a translator, the text put together for the screen has to equal the message that the
    // result builds by itself, for every status and problem.
    for (const DesignFileResult &r : everyDesignFileMessage())
        EXPECT_EQ(shownMessage(r).toStdString(), r.message());
    auto german = std::make_unique<MarkedGerman>();
    ASSERT_TRUE(german->m_ok);
    use(std::move(german));
    for (const DesignFileResult &r : everyDesignFileMessage()) {
        const QString shown = shownMessage(r);
        // MarkedGerman opens one bracket for each text it translates and the path has none, so the
        // two numbers agree only if each translatable part, the reason inside the sentence
        // included, was found in German.
        EXPECT_EQ(shown.count(u'['), translatedParts(r.text())) << r.message() << " -> " << shown.toStdString();
        // Only the failures name the file. The messages for a missing file and for a name already
        // taken speak of it without its path.
        EXPECT_TRUE(shown.contains(QStringLiteral("/home/x/sky.fgr")) || r.status != DesignFileStatus::Failed)
            << shown.toStdString();
    }
}

TEST_F(TranslationTest, InGermanTheDesignFileMessagesReadAsAChildIsSpokenTo)
{
    ASSERT_TRUE(useGerman());
    using S = DesignFileStatus;
    using P = DesignFileProblem;
    const struct
    {
        DesignFileResult result;
        const char *german;
    } cases[] = {
        {{S::Missing, P::None, false, "sky.fgr"}, "Diese Datei gibt es nicht."},
        {{S::Taken, P::None, true, "sky.fgr"}, "Diesen Dateinamen gibt es schon."},
        {{S::Failed, P::BadValue, false, "/tmp/sky.fgr", 7},
         "Quillmere konnte „/tmp/sky.fgr“ nicht laden: in Zeile 7 steht keine Zahl und nicht True oder False."},
        {{S::Failed, P::DiscFull, true, "/tmp/sky.fgr"}, "Quillmere konnte „/tmp/sky.fgr“ nicht speichern: der Speicher ist voll."},
        // A path that looks like an argument stays as it is.
        {{S::Failed, P::NoFolder, true, "/tmp/%2.fgr"}, "Quillmere konnte „/tmp/%2.fgr“ nicht speichern: den Ordner gibt es nicht."},
    };
    // The path with %2 guards how the arguments are put in: with one QString::arg() call after
    // another, the second would replace the %2 inside the path by the reason.
    for (const auto &c : cases)
        EXPECT_EQ(shownMessage(c.result), QString::fromUtf8(c.german));
}

TEST_F(TranslationTest, InGermanTheJournalsMessagesAreGerman)
{
    ASSERT_TRUE(useGerman());
    QTemporaryDir folder;
    QFile list(folder.filePath(QStringLiteral("list.txt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("cat\ncap\ncan\n");
    // Closing writes out what QFile still buffers; the quiz opens the file by its name and would
    // otherwise find it empty.
    list.close();
    QDir().mkpath(folder.filePath(QStringLiteral("children/1")));
    QFile journal(folder.filePath(QStringLiteral("children/1/journal-0123456789abcdef.tsv")));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    // A good heading line followed by two lines that are no answers. The message must therefore
    // say two lines: the heading is not counted.
    journal.write("Quillmere answer journal\t1\nx\ny\n");
    journal.close();
    Quiz quiz;
    quiz.review.folder = folder.filePath(QStringLiteral("records"));
    ASSERT_EQ(quiz.readWordList(list.fileName()).status, FileStatus::Ok);
    EXPECT_EQ(quiz.review.takeMessages(),
              QStringList{QString::fromUtf8("2 Zeilen der Antworten konnten nicht gelesen werden; alle anderen "
                                            "Antworten sind erhalten.")});
}

TEST_F(TranslationTest, AListsLanguageIsTheOneItsFileNameGivesElseTheOneItsLettersShow)
{
    // The name gives a language only by a known code directly before .txt, so "de" in
    // "list.de.backup.txt" does not count, nor do "old" and "2b". Failing that, the letters
    // decide: one word is too few, and equal numbers for two languages leave the answer empty.
    const struct
    {
        const char *file;
        std::vector<const char32_t *> words;
        const char *language;
    } lists[] = {
        {"wordlist.de.txt", {U"Haus", U"Baum"}, "de"},
        {"/home/anna/Tiere.fr.txt", {U"chat", U"chien"}, "fr"},
        {"wordlist.de.txt", {U"garçon", U"fenêtre"}, "de"}, // the name wins
        {"animals.txt", {U"Bär", U"Löwe", U"Fuß"}, "de"},
        {"ANIMALS.TXT", {U"BÄR", U"LÖWE"}, "de"},
        {"mots.txt", {U"garçon", U"élève", U"fenêtre", U"chat"}, "fr"},
        {"palabras.txt", {U"niño", U"canción", U"árbol"}, "es"},
        {"animals.txt", {U"Bär", U"cat", U"dog"}, ""},                    // one word shows nothing
        {"mixed.txt", {U"Bär", U"Fuß", U"garçon", U"fenêtre"}, ""},       // as many of each
        {"wordlist.txt", {U"banana", U"window", U"carpet"}, ""},
        {"list.old.txt", {U"Bär", U"Fuß"}, "de"},                          // not a language's code
        {"Klasse.2b.txt", {U"Bär", U"Fuß"}, "de"},
        {"list.de.backup.txt", {U"cat", U"dog"}, ""},
    };
    for (const auto &l : lists) {
        // Place 0 holds an empty entry and the words start at 1, so the count passed on is that of
        // the real words. For Bär, cat and dog the vector has four entries and the count is 3.
        std::vector<std::u32string> words{U""};
        for (const char32_t *w : l.words)
            words.emplace_back(w);
        EXPECT_EQ(wordListLanguage(QString::fromUtf8(l.file), words, int(l.words.size())), QLatin1String(l.language))
            << l.file;
    }
    // The voice: the one chosen, else the list's, else the program's.
    EXPECT_EQ(voiceInUse(QStringLiteral("fr"), QStringLiteral("de"), QStringLiteral("en")), QStringLiteral("fr"));
    EXPECT_EQ(voiceInUse(QString(), QStringLiteral("de"), QStringLiteral("en")), QStringLiteral("de"));
    EXPECT_EQ(voiceInUse(QString(), QString(), QStringLiteral("de")), QStringLiteral("de"));
    EXPECT_EQ(voiceInUse(QString(), QString(), QString()), QString());
}

TEST_F(TranslationTest, TheVoiceFollowsTheListUntilOneIsChosenInOptionsWhichIsKept)
{
    FakeSpeaker speaker;
    services.speaker = &speaker;
    // Made anew so that the program starts with the fake speaker already among its services.
    program = std::make_unique<Program>(services, false);
    QTemporaryDir lists;
    // Writes the words as a UTF-8 file and returns its path. The QFile is closed as the lambda
    // ends, so the list is complete on disc before it is chosen.
    const auto list = [&lists](const char *name, const char *words) {
        const QString path = lists.filePath(QString::fromUtf8(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(words);
        return path;
    };
    // The file name gives no language, so Bär, Löwe and Fuß have to show that the list is German.
    // Nothing in the English list points to a language, which leaves its voice empty.
    const QString german = list("Tiere.txt", "Bär\nLöwe\nFuß\nMaus\nHase\nHund\n");
    const QString english = list("animals.txt", "bear\nlion\nmouse\nhare\nhound\nhorse\n");

    Form2 *introScreen = program->showIntro();
    ASSERT_TRUE(chooseWordList(services, program->quiz(), german, introScreen));
    EXPECT_EQ(speaker.chosen, QStringLiteral("de"));
    introScreen->optionsButton->click();
    OptionsWindow *options = program->options();
    // Empty data belongs to the entry that leaves the voice to the list. The label beside it names
    // the voice that results.
    EXPECT_EQ(options->languageBox->currentData().toString(), QString());
    EXPECT_EQ(options->voiceInUseLabel->text(), QStringLiteral("The voice in use: German (de)"));
    ASSERT_TRUE(chooseWordList(services, program->quiz(), english, introScreen));
    EXPECT_EQ(speaker.chosen, QString()); // the program's language: the system's

    // Chosen in Options: that voice, whatever the list, in this run and the next.
    const int british = options->languageBox->findData(QStringLiteral("en-gb"));
    ASSERT_GE(british, 0);
    // Setting the index alone tells the window nothing of a user's choice, and sending the signal
    // alone would leave the box on its old entry, so both are done.
    options->languageBox->setCurrentIndex(british);
    options->languageBox->activated(british);
    EXPECT_EQ(speaker.chosen, QStringLiteral("en-gb"));
    ASSERT_TRUE(chooseWordList(services, program->quiz(), german, introScreen));
    EXPECT_EQ(speaker.chosen, QStringLiteral("en-gb"));
    EXPECT_EQ(options->voiceInUseLabel->text(), QStringLiteral("The voice in use: English (Great Britain) (en-gb)"));
    options->close();
    program.reset();
    reloadSettings();
    // A value that is neither empty nor a language, so that the next check passes only if the new
    // Program has set the voice itself from the stored choice.
    speaker.chosen = QStringLiteral("unset");
    program = std::make_unique<Program>(services, false);
    EXPECT_EQ(speaker.chosen, QStringLiteral("en-gb"));
    readStartingWordList(services, program->quiz(), nullptr);
    EXPECT_EQ(speaker.chosen, QStringLiteral("en-gb"));

    // The first choice gives the list its voice back.
    program->showIntro()->optionsButton->click();
    options = program->options();
    // Entry 0 is the one without a language. The German list was chosen last and was read again at
    // the start, so its voice comes back and the stored choice becomes empty.
    options->languageBox->setCurrentIndex(0);
    options->languageBox->activated(0);
    EXPECT_EQ(speaker.chosen, QStringLiteral("de"));
    EXPECT_EQ(settings.voiceLanguage(), QString());
}

TEST_F(TranslationTest, AGermanChildHearsTheGermanListInAGermanVoiceNamedInGerman)
{
    FakeSpeaker speaker;
    services.speaker = &speaker;
    program = std::make_unique<Program>(services, false);
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    ASSERT_TRUE(useGerman());
    Form2 *introScreen = program->showIntro();
    readStartingWordList(services, program->quiz(), introScreen);
    EXPECT_EQ(speaker.chosen, QStringLiteral("de"));
    introScreen->optionsButton->click();
    OptionsWindow *options = program->options();
    EXPECT_EQ(options->voiceInUseLabel->text(), QStringLiteral("Die Stimme spricht: Deutsch (de)"));
    EXPECT_EQ(options->languageBox->itemText(options->languageBox->findData(QStringLiteral("en-gb"))),
              QStringLiteral("British English (en-gb)"));
    QLocale::setDefault(QLocale::system());
}

namespace {
// The labels and buttons of a window's control tables whose text does not
// fit their fixed place in their font: wider than the place (a word longer
// than a line), or more lines than its height holds (a place of one line
// may be a pixel or two lower than the font's line, as the English ones
// are). A button's caption has the style's margin on either side, as
// CommandButton paints it.
QStringList textsThatDoNotFit(QWidget *window)
{
    QStringList found;
    // Only direct children are measured, and of these only labels and push buttons; other controls
    // are passed over.
    for (QWidget *w : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        QRect place;
        QString text;
        int flags = Qt::TextWordWrap;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            place = label->contentsRect();
            text = label->text();
            flags |= int(label->alignment());
        } else if (auto *button = qobject_cast<QPushButton *>(w)) {
            QStyleOptionButton option;
            option.initFrom(button);
            // Half the style's margin and one pixel more on each side: a margin of 6 takes 4
            // pixels from the left and 4 from the right.
            const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) / 2 + 1;
            place = button->rect().adjusted(margin, 0, -margin, 0);
            text = button->text();
            flags |= Qt::AlignCenter;
        } else {
            continue;
        }
        if (text.isEmpty())
            continue;
        const QFontMetrics metrics = w->fontMetrics();
        // The text is wrapped to the width of the place, so the result is wider than the place
        // only when a single word does not fit on a line.
        const QRect needs = metrics.boundingRect(place, flags, text);
        // Lines needed are rounded up and lines available to the nearest, with at least one. With
        // a line spacing of 16, a text 32 high needs 2 lines, and a place 30 high has 30 / 16 =
        // 1.875, so also 2, and it fits; a place 23 high has only 1, and the text is reported.
        const int lines = (needs.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing();
        const int room = std::max(1, int(std::lround(double(place.height()) / metrics.lineSpacing())));
        if (needs.width() > place.width() || lines > room)
            found << QStringLiteral("%1 \"%2\": needs %3 x %4, has %5 x %6")
                         .arg(w->objectName(), text)
                         .arg(needs.width())
                         .arg(needs.height())
                         .arg(place.width())
                         .arg(place.height());
    }
    return found;
}
} // namespace

TEST_F(TranslationTest, EveryTextOfTheFixedControlsFitsItsPlaceInEnglishAndInGerman)
{
    for (const bool german : {false, true}) {
        if (german) {
            ASSERT_TRUE(useGerman());
            // A new Program, so that all windows are made again with the German translator in
            // place.
            program = std::make_unique<Program>(services, false);
        }
        QStringList found;
        // The same control is measured in several states, so a text already reported is not added
        // again.
        const auto check = [&found](QWidget *window) {
            for (const QString &f : textsThatDoNotFit(window))
                if (!found.contains(f))
                    found << f;
        };
        // Every state whose texts differ: the introduction screen and its
        // help; a question, its hint, its answer; a design with its marks and
        // the panel for saving and for loading.
        Form2 *introScreen = program->showIntro();
        // Measured in the fonts the program draws with (fonts-liberation).
        ASSERT_EQ(QFontInfo(introScreen->Label4->font()).family(), QStringLiteral("Liberation Serif"));
        check(introScreen);
        introScreen->Command4->click();
        check(introScreen);
        introScreen->Command4->click();
        Form1 *quiz = startWith("banana\nband\ncab\ndog\nbeach\nbread\ncabin\n");
        check(quiz);
        for (int wrong = 0; wrong < 2; ++wrong) {
            quiz->questionPanel().Text1()->setText(program->quiz().missingLetterText() == QLatin1String("z") ? "q"
                                                                                                             : "z");
            quiz->questionPanel().Command1()->click();
            check(quiz);
        }
        bool done = false;
        // The design is drawn within the click on Command6 below, so this callback is where the
        // test can reach it. It waits until the design has run for 0.3 seconds. The flag is set
        // before any key is typed, so that a yield during the work does not start it a second
        // time.
        eachYield = [&] {
            if (done || !quiz->designView().doingdesign() ||
                clock.now() - quiz->designView().design.starttime < 0.3)
                return;
            done = true;
            for (const auto &[key, text] : {std::pair{Qt::Key_C, "c"}, {Qt::Key_S, "s"}}) {
                typeKey(quiz, key, QString::fromLatin1(text));
                check(quiz);
            }
            // Command9 closes the panel that S opened, so that L can open it again for loading.
            quiz->savePanel().Command9()->click();
            typeKey(quiz, Qt::Key_L, QStringLiteral("l"));
            check(quiz);
            quiz->savePanel().Command9()->click();
            quiz->designView().endDesign();
            // C had made the designs follow one another; left on, the next design would start and
            // the click would not return.
            quiz->designView().setAutocycle(false);
        };
        buttonNamed(quiz, "Command6")->click();
        // The callback refers to local variables of this turn of the loop, so it must not outlive
        // them.
        eachYield = nullptr;
        // Shows that the design and both panels were really measured; otherwise an empty list of
        // findings would prove nothing.
        EXPECT_TRUE(done);
        EXPECT_TRUE(found.isEmpty()) << (german ? "German: " : "English: ") << found.join(u'\n').toStdString();
    }
}

TEST_F(TranslationTest, TheListOfVisibleTextsHoldsWhatIsShownAndWhereTheFocusIs)
{
    Form2 *introScreen = program->showIntro();
    // In a Qt caption a single & marks the shortcut letter and && stands for a plain one, so the
    // list must read "Options & more".
    introScreen->optionsButton->setText(QStringLiteral("&Options && more"));
    // A control has the application's focus only in the active window, so the window is made
    // active before the focus is set.
    QApplication::setActiveWindow(introScreen);
    introScreen->Command4->setFocus();
    const QString texts = visibleTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Form2\tCommand1\tLet's get on with it...\n")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Form2\toptionsButton\tOptions & more\n")));
    EXPECT_TRUE(texts.endsWith(QStringLiteral("focus\tForm2\tCommand4\tHelp and  information\n")));
    EXPECT_FALSE(texts.contains(QStringLiteral("RichTextBox1"))); // made, but hidden
    introScreen->Command4->click();
    EXPECT_TRUE(visibleTexts().contains(QStringLiteral("Form2\tRichTextBox1\t")));
}

namespace {
// The German for each English text of the program, from the German .ts.
QMultiMap<QString, QString> germanOf()
{
    // Keyed by the English text without its context. The same English may be translated
    // differently in two windows, so a key can hold several German texts. If the file cannot be
    // opened the map is empty, and the count at the end of the test below fails.
    QMultiMap<QString, QString> german;
    QFile f(kTranslations + QStringLiteral("/quillmere_de.ts"));
    if (!f.open(QIODevice::ReadOnly))
        return german;
    QXmlStreamReader xml(&f);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            german.insert(source, xml.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    return german;
}
} // namespace

TEST_F(TranslationTest, TheGermanHelpIsTheWholeHelpAndNamesEveryControlAsTheGermanScreensShowIt)
{
    Form2 *introScreen = program->showIntro();
    // The locale is set first because the help text is picked as the help opens. Text and
    // paragraph count are copied out before the second click closes it, so that the next call
    // opens it afresh in its own language.
    const auto help = [introScreen](const char *locale) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        introScreen->Command4->click();
        const QTextDocument *document = introScreen->RichTextBox1->document();
        const std::pair<QString, int> shown{document->toPlainText(), document->blockCount()};
        introScreen->Command4->click();
        return shown;
    };
    const auto [english, englishParagraphs] = help("en_GB");
    const auto [german, germanParagraphs] = help("de_DE");
    QLocale::setDefault(QLocale::system());
    EXPECT_TRUE(english.contains(QStringLiteral("What Quillmere is for")));
    EXPECT_TRUE(german.contains(QStringLiteral("Wofür ist Quillmere?")));
    // The wording cannot be compared between the languages, but a paragraph left out or added
    // shows in the count.
    EXPECT_EQ(germanParagraphs, englishParagraphs);
    EXPECT_EQ(dialogs.messages, QStringList()); // read whole, nothing cut
    // Each control the English help names in quotes, the German names as
    // the German screens show it.
    const QMultiMap<QString, QString> translations = germanOf();
    // English quotes open with U+201C and close with U+201D. German ones open with U+201E and
    // close with U+201C, the sign that opens the English ones, so the search below builds its own
    // pair.
    static const QRegularExpression quoted(QStringLiteral("\u201C([^\u201D]+)\u201D"));
    int named = 0;
    for (const QRegularExpressionMatch &m : quoted.globalMatch(english)) {
        const QStringList forms = translations.values(m.captured(1));
        // Words in quotes that are no text of the program are passed over. Where the English has
        // several translations, one of them in the German help is enough.
        if (forms.isEmpty())
            continue;
        ++named;
        const bool found = std::any_of(forms.begin(), forms.end(), [&german](const QString &t) {
            return german.contains(QStringLiteral("\u201E") + t + QStringLiteral("\u201C"));
        });
        EXPECT_TRUE(found) << m.captured(1).toStdString() << " -> " << forms.join(QStringLiteral(" | ")).toStdString();
    }
    // Keeps the loop from passing with little or nothing compared, for instance if the help used
    // other quotation marks.
    EXPECT_GE(named, 25);
}
