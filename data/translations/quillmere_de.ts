<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Accessibility</name>
    <message>
        <source>blank</source>
        <translation>Lücke</translation>
    </message>
    <message>
        <source>space</source>
        <translation>Leerzeichen</translation>
    </message>
</context>
<context>
    <name>AnswerJournal</name>
    <message>
        <source>&quot;%1&quot; cannot be used (%2); this computer&apos;s answers go to a new journal for this time only.</source>
        <translation>„%1“ geht nicht (%2). Die Antworten an diesem Computer kommen diesmal in ein neues Antwortbuch.</translation>
    </message>
    <message>
        <source>The answers in &quot;%1&quot; could not be read: %2.</source>
        <translation>Die Antworten in „%1“ konnten nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>The answers in &quot;%1&quot; are far more than any child gives; only the first %2 MB have been read.</source>
        <translation>In „%1“ stehen viel mehr Antworten, als ein Kind gibt. Nur die ersten %2 MB sind gelesen.</translation>
    </message>
    <message>
        <source>1 line of the record could not be read; every other answer is kept.</source>
        <translation>1 Zeile der Antworten konnte nicht gelesen werden; alle anderen Antworten sind erhalten.</translation>
    </message>
    <message>
        <source>%1 lines of the record could not be read; every other answer is kept.</source>
        <translation>%1 Zeilen der Antworten konnten nicht gelesen werden; alle anderen Antworten sind erhalten.</translation>
    </message>
    <message>
        <source>Your answers are not being kept just now: &quot;%1&quot; could not be written (%2). The answers given before are safe, and the new ones are held until they can be written.</source>
        <translation>Deine Antworten werden gerade nicht gespeichert: „%1“ lässt sich nicht schreiben (%2). Die früheren Antworten sind sicher, und die neuen werden aufgehoben, bis sie gespeichert werden können.</translation>
    </message>
</context>
<context>
    <name>AnswerRecord</name>
    <message>
        <source>it is far larger than any record</source>
        <translation>sie ist viel zu groß für eine Antwortdatei</translation>
    </message>
    <message>
        <source>it is not text</source>
        <translation>sie ist kein Text</translation>
    </message>
    <message>
        <source>it is not a record of answers</source>
        <translation>sie ist keine Antwortdatei</translation>
    </message>
    <message>
        <source>it was cut short</source>
        <translation>sie ist abgeschnitten</translation>
    </message>
    <message>
        <source>line %1 is damaged</source>
        <translation>Zeile %1 ist kaputt</translation>
    </message>
    <message>
        <source>it holds too many words</source>
        <translation>sie hat zu viele Wörter</translation>
    </message>
    <message>
        <source>it holds too many days</source>
        <translation>sie hat zu viele Tage</translation>
    </message>
    <message>
        <source>its heading is incomplete</source>
        <translation>ihr Anfang ist nicht vollständig</translation>
    </message>
</context>
<context>
    <name>ChildPicture</name>
    <message>
        <source>Yellow star</source>
        <translation>Gelber Stern</translation>
    </message>
    <message>
        <source>Red heart</source>
        <translation>Rotes Herz</translation>
    </message>
    <message>
        <source>Orange sun</source>
        <translation>Orange Sonne</translation>
    </message>
    <message>
        <source>Pink flower</source>
        <translation>Rosa Blume</translation>
    </message>
    <message>
        <source>Green leaf</source>
        <translation>Grünes Blatt</translation>
    </message>
    <message>
        <source>Blue fish</source>
        <translation>Blauer Fisch</translation>
    </message>
    <message>
        <source>Purple diamond</source>
        <translation>Lila Raute</translation>
    </message>
    <message>
        <source>White house</source>
        <translation>Weißes Haus</translation>
    </message>
</context>
<context>
    <name>Children</name>
    <message>
        <source>Type the child&apos;s name first.</source>
        <translation>Gib zuerst den Namen des Kindes ein.</translation>
    </message>
    <message>
        <source>There is already a child called %1.</source>
        <translation>Es gibt schon ein Kind namens %1.</translation>
    </message>
</context>
<context>
    <name>ChildrenWindow</name>
    <message>
        <source>Children</source>
        <translation>Kinder</translation>
    </message>
    <message>
        <source>The children who play, each with their own word list, choices and answers:</source>
        <translation>Die Kinder, die spielen, jedes mit eigener Wortliste, eigenen Einstellungen und Antworten:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Picture:</source>
        <translation>Bild:</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Remove...</source>
        <translation>Entfernen ...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>A new child</source>
        <translation>Ein neues Kind</translation>
    </message>
    <message>
        <source>The parent&apos;s lock is on: its number is asked before Options, Children, Change Word List, &quot;*&quot; and Q.</source>
        <translation>Die Elternsperre ist an: Ihre Zahl wird vor „Optionen“, „Kinder“, „Andere Wortliste“, „*“ und Q erfragt.</translation>
    </message>
    <message>
        <source>The parent&apos;s lock is off.</source>
        <translation>Die Elternsperre ist aus.</translation>
    </message>
    <message>
        <source>Turn the lock off</source>
        <translation>Sperre ausschalten</translation>
    </message>
    <message>
        <source>Set the parent&apos;s lock...</source>
        <translation>Elternsperre einrichten ...</translation>
    </message>
    <message>
        <source>There can be at most %1 children.</source>
        <translation>Es kann höchstens %1 Kinder geben.</translation>
    </message>
    <message>
        <source>Remove %1? Their answers are not deleted: they are kept aside in the folder &quot;removed children&quot;.</source>
        <translation>%1 entfernen? Die Antworten werden nicht gelöscht: Sie werden im Ordner „removed children“ aufbewahrt.</translation>
    </message>
</context>
<context>
    <name>DesignFile</name>
    <message>
        <source>That file could not be found.</source>
        <translation>Diese Datei gibt es nicht.</translation>
    </message>
    <message>
        <source>This file name has already been used.</source>
        <translation>Diesen Dateinamen gibt es schon.</translation>
    </message>
    <message>
        <source>the folder cannot be written to</source>
        <translation>in diesen Ordner darf nichts gespeichert werden</translation>
    </message>
    <message>
        <source>you are not allowed to read it</source>
        <translation>du darfst sie nicht öffnen</translation>
    </message>
    <message>
        <source>there is a folder of that name</source>
        <translation>ein Ordner hat schon diesen Namen</translation>
    </message>
    <message>
        <source>it is a folder, not a design file</source>
        <translation>das ist ein Ordner, keine Bilddatei</translation>
    </message>
    <message>
        <source>its folder does not exist</source>
        <translation>den Ordner gibt es nicht</translation>
    </message>
    <message>
        <source>the disc is full</source>
        <translation>der Speicher ist voll</translation>
    </message>
    <message>
        <source>it is not an ordinary file, so it cannot be a design file</source>
        <translation>das ist keine normale Datei, also keine Bilddatei</translation>
    </message>
    <message>
        <source>it is far too long to be a design file</source>
        <translation>sie ist viel zu lang für eine Bilddatei</translation>
    </message>
    <message>
        <source>it holds bytes that are not text, so it is not a design file</source>
        <translation>darin steht kein Text, also ist es keine Bilddatei</translation>
    </message>
    <message>
        <source>line %1 holds something that is not a number, True or False</source>
        <translation>in Zeile %1 steht keine Zahl und nicht True oder False</translation>
    </message>
    <message>
        <source>something went wrong</source>
        <translation>etwas ist schiefgegangen</translation>
    </message>
    <message>
        <source>Quillmere could not save &quot;%1&quot;: %2.</source>
        <translation>Quillmere konnte „%1“ nicht speichern: %2.</translation>
    </message>
    <message>
        <source>Quillmere could not load &quot;%1&quot;: %2.</source>
        <translation>Quillmere konnte „%1“ nicht laden: %2.</translation>
    </message>
</context>
<context>
    <name>EspeakSpeaker</name>
    <message>
        <source>The voice is getting ready.</source>
        <translation>Die Stimme ist gleich bereit.</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Type the missing letter.</source>
        <translation>Was fehlt hier?</translation>
    </message>
    <message>
        <source>Here is one more hint.</source>
        <translation>Hier ist noch ein Tipp.</translation>
    </message>
    <message>
        <source>Sorry!  The correct answer is:</source>
        <translation>Schade!  Richtig ist:</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>Los</translation>
    </message>
    <message>
        <source>Try another</source>
        <translation>Nächstes Wort</translation>
    </message>
    <message>
        <source>Correct</source>
        <translation>Richtig</translation>
    </message>
    <message>
        <source>Hints needed</source>
        <translation>Mit Tipp</translation>
    </message>
    <message>
        <source>Missed</source>
        <translation>Falsch</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Aufhören</translation>
    </message>
    <message>
        <source>Show Introduction screen</source>
        <translation>Zum Anfang</translation>
    </message>
    <message>
        <source>Just do the next design!</source>
        <translation>Zeig einfach das nächste Bild!</translation>
    </message>
    <message>
        <source>Save as:</source>
        <translation>Sichern als:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Hear the word</source>
        <translation>Hör dir das Wort an</translation>
    </message>
    <message>
        <source>Letters do not occur in enough words in this text file.</source>
        <translation>In dieser Wortliste kommen die Buchstaben in zu wenigen Wörtern vor.</translation>
    </message>
    <message>
        <source>   An error has occurred.</source>
        <translation>   Hier ist etwas schiefgegangen.</translation>
    </message>
    <message>
        <source>   The computer was unable to find another</source>
        <translation>   Der Computer findet kein weiteres Wort</translation>
    </message>
    <message>
        <source>   word with a particular letter.</source>
        <translation>   mit einem bestimmten Buchstaben.</translation>
    </message>
    <message>
        <source>   Make sure that the text file:  wordlist.txt</source>
        <translation>   Sieh nach, ob die Textdatei:  wordlist.txt</translation>
    </message>
    <message>
        <source>   has plenty of words, and that all the letters</source>
        <translation>   viele Wörter hat und ob alle Buchstaben</translation>
    </message>
    <message>
        <source>   of the alphabet are well represented.</source>
        <translation>   des Alphabets oft genug darin vorkommen.</translation>
    </message>
    <message>
        <source>   Press &apos;x&apos; to exit the program</source>
        <translation>   Drücke &apos;x&apos;, dann hört das Programm auf</translation>
    </message>
    <message>
        <source>Designs follow one another</source>
        <translation>Ein Bild nach dem anderen</translation>
    </message>
    <message>
        <source>Screen saver</source>
        <translation>Bildschirmschoner</translation>
    </message>
    <message>
        <source>Filename</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Save As:</source>
        <translation>Sichern als:</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Sichern als</translation>
    </message>
    <message>
        <source>Quillmere files (*.fgr)|*.fgr</source>
        <translation>Quillmere-Dateien (*.fgr)|*.fgr</translation>
    </message>
    <message>
        <source>Load a design</source>
        <translation>Ein Bild laden</translation>
    </message>
    <message>
        <source>Save the design</source>
        <translation>Das Bild speichern</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>Supply the missing letter in the words shown, and then watch the computer make random designs.  This program was designed to give students some practice in spelling, and word recognition, as well as rewarding them with some artistic amusement.  The &apos;designs&apos; are based on many random trigonometric parameters, so some may be boring, slow, or minimalist.  But this randomness makes variety possible.  If you wish, you can just look at pretty designs without the spelling activity.  To learn how to do this, or for any other information, click on the help button below.</source>
        <translation>Setze den fehlenden Buchstaben in die Wörter ein. Danach malt der Computer ein Bild für dich.  Mit diesem Programm übst du, Wörter richtig zu schreiben und zu lesen. Zur Belohnung gibt es Kunst.  Die Bilder entstehen aus vielen Zufallszahlen. Manche sind langweilig, langsam oder ganz schlicht. Aber so wird jedes Bild anders.  Du kannst auch nur Bilder anschauen, ohne Wörter zu üben.  Wie das geht, steht in der Hilfe. Klicke dafür unten auf den Knopf „Hilfe und Infos“.</translation>
    </message>
    <message>
        <source>Change Word List</source>
        <translation>Andere Wortliste</translation>
    </message>
    <message>
        <source>Quillmere 2.7: spelling practice rewarded with computer-drawn art.</source>
        <translation>Quillmere 2.7: Du übst Wörter, und der Computer malt dir Bilder.</translation>
    </message>
    <message>
        <source>To stop a design and go to the next word, simply move the mouse.   </source>
        <translation>Willst du zum nächsten Wort? Dann bewege einfach die Maus.   </translation>
    </message>
    <message>
        <source>Let&apos;s get on with it...</source>
        <translation>Los geht&apos;s ...</translation>
    </message>
    <message>
        <source>Help and  information</source>
        <translation>Hilfe und  Infos</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>No word list could be read: choose one with &quot;Change Word List&quot;.</source>
        <translation>Es gibt keine Wortliste. Wähle eine mit „Andere Wortliste“.</translation>
    </message>
    <message>
        <source>Word list: %1, 1 word</source>
        <translation>Wortliste: %1, 1 Wort</translation>
    </message>
    <message>
        <source>Word list: %1, %2 words</source>
        <translation>Wortliste: %1, %2 Wörter</translation>
    </message>
    <message>
        <source>View &apos;Read-Me information</source>
        <translation>Hilfe lesen</translation>
    </message>
    <message>
        <source>Back to intro. screen</source>
        <translation>Zurück zum Anfang</translation>
    </message>
    <message>
        <source>Please Note:  to get the best color effects, your screen should be set to MORE than 256 colors.  (24-bit or more is best).  </source>
        <translation>Hinweis:  Die Farben sehen am schönsten aus, wenn dein Bildschirm MEHR als 256 Farben zeigt.  (24 Bit oder mehr ist am besten.)  </translation>
    </message>
    <message>
        <source>Options...</source>
        <translation>Optionen ...</translation>
    </message>
    <message>
        <source>%1&apos;s word list: %2, 1 word</source>
        <translation>Wortliste von %1: %2, 1 Wort</translation>
    </message>
    <message>
        <source>%1&apos;s word list: %2, %3 words</source>
        <translation>Wortliste von %1: %2, %3 Wörter</translation>
    </message>
    <message>
        <source>Who is playing?</source>
        <translation>Wer spielt?</translation>
    </message>
</context>
<context>
    <name>LaunchOptions</name>
    <message>
        <source>Usage: quillmere [--screensaver [--window-id ID]] | --help | --version

Without options Quillmere opens its introduction screen.
  --screensaver      draw designs one after another, full screen, until a key
                     or a movement of the mouse ends it
  --window-id ID     draw them inside the X window ID instead (as a module of
                     a screen-saver daemon, which also names it in the
                     XSCREENSAVER_WINDOW variable); ends on SIGTERM or when
                     that window is destroyed
  --help             show this text
  --version          show the version
</source>
        <translation>Aufruf: quillmere [--screensaver [--window-id ID]] | --help | --version

Ohne Optionen zeigt Quillmere seinen Startbildschirm.
  --screensaver      malt ein Bild nach dem anderen, über den ganzen Bildschirm,
                     bis eine Taste oder die Maus es beendet
  --window-id ID     malt die Bilder stattdessen im X-Fenster ID (als Teil eines
                     Bildschirmschoners, der es auch in der Variablen
                     XSCREENSAVER_WINDOW nennt); endet mit SIGTERM oder wenn
                     das Fenster geschlossen wird
  --help             zeigt diesen Text
  --version          zeigt die Version
</translation>
    </message>
</context>
<context>
    <name>LetterBoxes</name>
    <message>
        <source>(space)</source>
        <translation>(Leerzeichen)</translation>
    </message>
    <message>
        <source>(wrong: %1)</source>
        <translation>(falsch: %1)</translation>
    </message>
    <message>
        <source>(missing)</source>
        <translation>(fehlt)</translation>
    </message>
    <message>
        <source>(too many: %1)</source>
        <translation>(zu viel: %1)</translation>
    </message>
</context>
<context>
    <name>OnDemandSpeaker</name>
    <message>
        <source>Speech is not available.</source>
        <translation>Vorlesen geht hier nicht.</translation>
    </message>
</context>
<context>
    <name>OptionsWindow</name>
    <message>
        <source>Colours:</source>
        <translation>Farben:</translation>
    </message>
    <message>
        <source>as designed</source>
        <translation>wie entworfen</translation>
    </message>
    <message>
        <source>high contrast</source>
        <translation>hoher Kontrast</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Read each new word aloud</source>
        <translation>Jedes neue Wort vorlesen</translation>
    </message>
    <message>
        <source>The voice&apos;s language:</source>
        <translation>Sprache der Stimme:</translation>
    </message>
    <message>
        <source>Hear a sample</source>
        <translation>Probe anhören</translation>
    </message>
    <message>
        <source>Bring back the words I miss</source>
        <translation>Falsche Wörter noch einmal üben</translation>
    </message>
    <message>
        <source>The program&apos;s language (from the next start):</source>
        <translation>Sprache des Programms (ab dem nächsten Start):</translation>
    </message>
    <message>
        <source>The system&apos;s language</source>
        <translation>Systemsprache</translation>
    </message>
    <message>
        <source>Progress...</source>
        <translation>Fortschritt ...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>%1 (not installed)</source>
        <translation>%1 (nicht installiert)</translation>
    </message>
    <message>
        <source>The word list&apos;s language</source>
        <translation>Die Sprache der Wortliste</translation>
    </message>
    <message>
        <source>The voice in use: %1</source>
        <translation>Die Stimme spricht: %1</translation>
    </message>
    <message>
        <source>the system&apos;s language</source>
        <translation>die Sprache des Computers</translation>
    </message>
    <message>
        <source>The question:</source>
        <translation>Die Frage:</translation>
    </message>
    <message>
        <source>A missing letter</source>
        <translation>Ein Buchstabe fehlt</translation>
    </message>
    <message>
        <source>The whole word (hear it and spell it)</source>
        <translation>Das ganze Wort (hören, schreiben)</translation>
    </message>
    <message>
        <source>Children...</source>
        <translation>Kinder ...</translation>
    </message>
</context>
<context>
    <name>OwnFiles</name>
    <message>
        <source>it is a link, and Quillmere does not follow links</source>
        <translation>es ist eine Verknüpfung, und Quillmere folgt keinen Verknüpfungen</translation>
    </message>
    <message>
        <source>something that is not a file or a folder is in its place</source>
        <translation>an seiner Stelle steht etwas, das keine Datei und kein Ordner ist</translation>
    </message>
    <message>
        <source>the disc is full</source>
        <translation>der Speicher ist voll</translation>
    </message>
    <message>
        <source>Quillmere may not write there</source>
        <translation>Quillmere darf dort nicht schreiben</translation>
    </message>
</context>
<context>
    <name>ParentLock</name>
    <message>
        <source>Forgot the number? Close Quillmere, open the file %1 in a text editor as the user who plays, delete the line that begins with &quot;%2=&quot; and save the file. At the next start the lock is off.</source>
        <translation>Zahl vergessen? Schließen Sie Quillmere, öffnen Sie die Datei %1 als der Benutzer, der spielt, in einem Texteditor, löschen Sie die Zeile, die mit „%2=“ beginnt, und speichern Sie die Datei. Beim nächsten Start ist die Sperre aus.</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Lists for each school year:</source>
        <translation>Listen für jedes Schuljahr:</translation>
    </message>
    <message>
        <source>Another list...</source>
        <translation>Eine andere Liste ...</translation>
    </message>
    <message>
        <source>Choose a word list</source>
        <translation>Wähle eine Wortliste</translation>
    </message>
    <message>
        <source>Word lists (*.txt *.kvtml)|*.txt;*.kvtml</source>
        <translation>Wortlisten (*.txt *.kvtml)|*.txt;*.kvtml</translation>
    </message>
    <message>
        <source>Parent&apos;s lock</source>
        <translation>Elternsperre</translation>
    </message>
    <message>
        <source>Choose a number of four digits for the parent&apos;s lock:</source>
        <translation>Wählen Sie eine vierstellige Zahl für die Elternsperre:</translation>
    </message>
    <message>
        <source>The number must have four digits. The lock stays off.</source>
        <translation>Die Zahl muss vier Ziffern haben. Die Sperre bleibt aus.</translation>
    </message>
    <message>
        <source>Type the same number again:</source>
        <translation>Geben Sie dieselbe Zahl noch einmal ein:</translation>
    </message>
    <message>
        <source>The two numbers are not the same. The lock stays off.</source>
        <translation>Die beiden Zahlen sind nicht gleich. Die Sperre bleibt aus.</translation>
    </message>
    <message>
        <source>The parent&apos;s number:</source>
        <translation>Geheimzahl der Elternsperre:</translation>
    </message>
    <message>
        <source>That is not the parent&apos;s number.</source>
        <translation>Das ist nicht die Geheimzahl der Elternsperre.</translation>
    </message>
    <message>
        <source>%1, removed on %2</source>
        <translation>%1, entfernt am %2</translation>
    </message>
    <message>
        <source>%1&apos;s answers could not be put aside: they stay in &quot;%2&quot;.</source>
        <translation>Die Antworten von %1 konnten nicht beiseitegelegt werden: Sie bleiben in „%2“.</translation>
    </message>
    <message>
        <source>Options for %1</source>
        <translation>Optionen für %1</translation>
    </message>
    <message>
        <source>Quillmere cannot keep your settings or the answers after it ends: there is no home folder (HOME is not set). Everything works, and is kept until Quillmere ends.</source>
        <translation>Quillmere kann deine Einstellungen und die Antworten nicht über das Ende hinaus behalten: Es gibt keinen persönlichen Ordner (HOME ist nicht gesetzt). Alles funktioniert und bleibt erhalten, bis Quillmere endet.</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <source>word,box,right the first time,right after the hint,missed,last asked</source>
        <translation>Wort,Fach,gleich richtig,richtig mit Tipp,falsch,zuletzt geübt</translation>
    </message>
    <message>
        <source>day,right the first time,right after the hint,missed</source>
        <translation>Tag,gleich richtig,richtig mit Tipp,falsch</translation>
    </message>
    <message>
        <source>whole word right the first time,whole word right at the second try,whole word missed</source>
        <translation>ganzes Wort gleich richtig,ganzes Wort beim zweiten Mal richtig,ganzes Wort falsch</translation>
    </message>
    <message>
        <source>letters spelled wrong,times,words</source>
        <translation>falsche Buchstaben,wie oft,Wörter</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Wort</translation>
    </message>
    <message>
        <source>Box (1 to 5)</source>
        <translation>Fach (1 bis 5)</translation>
    </message>
    <message>
        <source>Right the first time</source>
        <translation>Gleich richtig</translation>
    </message>
    <message>
        <source>Right after the hint</source>
        <translation>Richtig mit Tipp</translation>
    </message>
    <message>
        <source>Missed</source>
        <translation>Falsch</translation>
    </message>
    <message>
        <source>Last asked</source>
        <translation>Zuletzt geübt</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Export as CSV</source>
        <translation>Als CSV speichern</translation>
    </message>
    <message>
        <source>Start again</source>
        <translation>Neu anfangen</translation>
    </message>
    <message>
        <source>The words answered so far, the hardest first:</source>
        <translation>Deine Wörter bis jetzt, die schwersten zuerst:</translation>
    </message>
    <message>
        <source>The last 14 days:</source>
        <translation>Die letzten 14 Tage:</translation>
    </message>
    <message>
        <source>No word list has been read yet.</source>
        <translation>Es ist noch keine Wortliste geladen.</translation>
    </message>
    <message>
        <source>Word list: %1</source>
        <translation>Wortliste: %1</translation>
    </message>
    <message>
        <source>No answers have been recorded for this list yet.</source>
        <translation>Zu dieser Liste gibt es noch keine Antworten.</translation>
    </message>
    <message>
        <source>%1, %2: %3 right the first time, %4 right after the hint, %5 missed.</source>
        <translation>%1, %2: %3 gleich richtig, %4 richtig mit Tipp, %5 falsch.</translation>
    </message>
    <message>
        <source>1 word</source>
        <translation>1 Wort</translation>
    </message>
    <message>
        <source>%1 words</source>
        <translation>%1 Wörter</translation>
    </message>
    <message>
        <source>1 answer</source>
        <translation>1 Antwort</translation>
    </message>
    <message>
        <source>%1 answers</source>
        <translation>%1 Antworten</translation>
    </message>
    <message>
        <source>1 word answered before is no longer in the list</source>
        <translation>1 geübtes Wort ist nicht mehr in der Liste</translation>
    </message>
    <message>
        <source>%1 words answered before are no longer in the list</source>
        <translation>%1 geübte Wörter sind nicht mehr in der Liste</translation>
    </message>
    <message>
        <source>; the record keeps their answers for when they come back.</source>
        <translation>; ihre Antworten bleiben aufgehoben, falls sie wiederkommen.</translation>
    </message>
    <message>
        <source>Export the progress</source>
        <translation>Den Fortschritt speichern</translation>
    </message>
    <message>
        <source>CSV files (*.csv)|*.csv</source>
        <translation>CSV-Dateien (*.csv)|*.csv</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Replace it?</source>
        <translation>„%1“ gibt es schon. Willst du es ersetzen?</translation>
    </message>
    <message>
        <source>The progress could not be saved as &quot;%1&quot;: %2</source>
        <translation>Der Fortschritt konnte nicht als „%1“ gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Forget every answer recorded for this word list and start again?</source>
        <translation>Alle Antworten zu dieser Wortliste vergessen und neu anfangen?</translation>
    </message>
    <message>
        <source>progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>%1 progress</source>
        <translation>%1 Fortschritt</translation>
    </message>
    <message>
        <source>%1 too many</source>
        <translation>%1 zu viel</translation>
    </message>
    <message>
        <source>Whole word:
right the first time</source>
        <translation>Ganzes Wort:
gleich richtig</translation>
    </message>
    <message>
        <source>Whole word:
right at the second try</source>
        <translation>Ganzes Wort:
beim zweiten Mal richtig</translation>
    </message>
    <message>
        <source>Whole word:
missed</source>
        <translation>Ganzes Wort:
falsch</translation>
    </message>
    <message>
        <source>The letters spelled wrong most often in whole words:</source>
        <translation>Diese Buchstaben waren im ganzen Wort am häufigsten falsch:</translation>
    </message>
    <message>
        <source>Letters</source>
        <translation>Buchstaben</translation>
    </message>
    <message>
        <source>Times</source>
        <translation>Wie oft</translation>
    </message>
    <message>
        <source>For example</source>
        <translation>Zum Beispiel</translation>
    </message>
    <message>
        <source>%1, %2.</source>
        <translation>%1, %2.</translation>
    </message>
    <message>
        <source>A missing letter: %1 right the first time, %2 right after the hint, %3 missed.</source>
        <translation>Ein fehlender Buchstabe: %1 gleich richtig, %2 richtig mit Tipp, %3 falsch.</translation>
    </message>
    <message>
        <source>The whole word: %1 right the first time, %2 right at the second try, %3 missed.</source>
        <translation>Das ganze Wort: %1 gleich richtig, %2 beim zweiten Mal richtig, %3 falsch.</translation>
    </message>
    <message>
        <source>ddd d MMM</source>
        <comment>a day in the table of days, as a Qt date format</comment>
        <translation>ddd d. MMM</translation>
    </message>
    <message>
        <source>%1&apos;s progress</source>
        <translation>Fortschritt von %1</translation>
    </message>
    <message>
        <source>This week (since %1): played on %2, %3, %4.</source>
        <translation>Diese Woche (seit %1): an %2 geübt, %3, %4.</translation>
    </message>
    <message>
        <source>dddd d MMM</source>
        <comment>the week&apos;s first day, as a Qt date format</comment>
        <translation>dddd, d. MMM</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 Tag</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 Tagen</translation>
    </message>
    <message>
        <source>1 word learned</source>
        <translation>1 Wort gelernt</translation>
    </message>
    <message>
        <source>%1 words learned</source>
        <translation>%1 Wörter gelernt</translation>
    </message>
    <message>
        <source>The main screen&apos;s counters are this session&apos;s alone: &quot;Correct&quot; (%1) counts every right answer, those right after the hint too (&quot;Hints needed&quot;: %2); &quot;Missed&quot;: %3.</source>
        <translation>Die Zähler im Übungsfenster zählen nur diese Runde: „Richtig“ (%1) zählt jede richtige Antwort, auch die mit Tipp („Mit Tipp“: %2); „Falsch“: %3.</translation>
    </message>
    <message>
        <source>The progress was saved as &quot;%1&quot;.</source>
        <translation>Der Fortschritt wurde als „%1“ gespeichert.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>it is not a text file</source>
        <translation>das ist keine Textdatei</translation>
    </message>
    <message>
        <source>it is not a text file Quillmere can read (it is UTF-16 text: save it as UTF-8)</source>
        <translation>Quillmere kann diese Textdatei nicht lesen (sie ist in UTF-16: speichere sie als UTF-8)</translation>
    </message>
    <message>
        <source>it is not a KVTML word list Quillmere can read (it is damaged, too big or not a word list)</source>
        <translation>das ist keine KVTML-Wortliste, die Quillmere lesen kann (sie ist beschädigt, zu groß oder keine Wortliste)</translation>
    </message>
    <message>
        <source>it could not be found</source>
        <translation>sie wurde nicht gefunden</translation>
    </message>
    <message>
        <source>it could not be read</source>
        <translation>sie konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>it holds no words</source>
        <translation>es stehen keine Wörter darin</translation>
    </message>
    <message>
        <source>no letter occurs in three of its words, so no question can be made from it</source>
        <translation>kein Buchstabe kommt in drei ihrer Wörter vor, darum gibt es daraus keine Aufgabe</translation>
    </message>
    <message>
        <source>The word list &quot;%1&quot; cannot be used: %2.</source>
        <translation>Die Wortliste „%1“ geht nicht: %2.</translation>
    </message>
    <message>
        <source>The word list &quot;%1&quot; could not be found.</source>
        <translation>Die Wortliste „%1“ wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The word list &quot;%1&quot; could not be read.</source>
        <translation>Die Wortliste „%1“ konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The word list &quot;%1&quot; cannot be used: %2. The list in use is kept.</source>
        <translation>Die Wortliste „%1“ geht nicht: %2. Du übst mit der alten Liste weiter.</translation>
    </message>
    <message>
        <source>The word list &quot;%1&quot; chosen before cannot be used now: %2. Quillmere&apos;s own list is used instead.</source>
        <translation>Die Wortliste „%1“ vom letzten Mal geht jetzt nicht: %2. Du übst mit der Liste von Quillmere.</translation>
    </message>
    <message>
        <source>%1&apos;s word list &quot;%2&quot; chosen before cannot be used now: %3. Quillmere&apos;s own list is used instead.</source>
        <translation>Die Wortliste „%2“, die %1 gewählt hatte, geht jetzt nicht: %3. %1 übt mit der Liste von Quillmere.</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>Forgot it?</source>
        <translation>Vergessen?</translation>
    </message>
</context>
<context>
    <name>RtfReader</name>
    <message>
        <source>The help document is too long to show all of it.</source>
        <translation>Die Hilfe ist zu lang. Nicht alles wird gezeigt.</translation>
    </message>
    <message>
        <source>The help file %1 could not be found beside the program.</source>
        <translation>Die Hilfedatei %1 liegt nicht beim Programm.</translation>
    </message>
    <message>
        <source>The help file %1 could not be read.</source>
        <translation>Die Hilfedatei %1 konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The help file %1 is too long to show all of it.</source>
        <translation>Die Hilfedatei %1 ist zu lang. Nicht alles wird gezeigt.</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>the disc is full</source>
        <translation>der Speicher ist voll</translation>
    </message>
    <message>
        <source>the folder cannot be written to</source>
        <translation>in diesen Ordner darf nichts gespeichert werden</translation>
    </message>
    <message>
        <source>its folder does not exist</source>
        <translation>den Ordner gibt es nicht</translation>
    </message>
    <message>
        <source>its folder is a link to somewhere else, which Quillmere does not follow</source>
        <translation>sein Ordner ist ein Verweis auf einen anderen Ort, dem Quillmere nicht folgt</translation>
    </message>
    <message>
        <source>it is a link to somewhere else, which Quillmere does not follow</source>
        <translation>es ist ein Verweis auf einen anderen Ort, dem Quillmere nicht folgt</translation>
    </message>
    <message>
        <source>there is a folder of that name</source>
        <translation>ein Ordner hat schon diesen Namen</translation>
    </message>
    <message>
        <source>it is not an ordinary file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>a file of that name exists already</source>
        <translation>eine Datei mit diesem Namen gibt es schon</translation>
    </message>
    <message>
        <source>the disc did not keep all of it</source>
        <translation>der Speicher hat nicht alles behalten</translation>
    </message>
</context>
<context>
    <name>ScreenAwake</name>
    <message>
        <source>Designs are being watched</source>
        <translation>Bilder werden angeschaut</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>it is far too long to be a settings file</source>
        <translation>sie ist viel zu lang für eine Einstellungsdatei</translation>
    </message>
    <message>
        <source>Quillmere cannot keep your settings in %1: %2. Your choices are kept until Quillmere ends.</source>
        <translation>Quillmere kann deine Einstellungen nicht in %1 speichern: %2. Deine Auswahl bleibt erhalten, bis Quillmere endet.</translation>
    </message>
</context>
<context>
    <name>SoundServerOutput</name>
    <message>
        <source>The sound output could not start.</source>
        <translation>Der Ton konnte nicht starten.</translation>
    </message>
    <message>
        <source>No sound server is running (PipeWire or PulseAudio).</source>
        <translation>Es läuft kein Tonserver (PipeWire oder PulseAudio).</translation>
    </message>
</context>
<context>
    <name>SpeechModule</name>
    <message>
        <source>Speech is not available: the program&apos;s speech module is not installed.</source>
        <translation>Vorlesen geht nicht: Der Sprachteil des Programms ist nicht installiert.</translation>
    </message>
    <message>
        <source>Speech is not available: the program&apos;s speech module could not be loaded.</source>
        <translation>Vorlesen geht nicht: Der Sprachteil des Programms konnte nicht geladen werden.</translation>
    </message>
</context>
<context>
    <name>SpeechSynth</name>
    <message>
        <source>No espeak-ng voice could be loaded.</source>
        <translation>Die Stimme von espeak-ng konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>The speech synthesiser espeak-ng could not start.</source>
        <translation>Die Sprachausgabe espeak-ng konnte nicht starten.</translation>
    </message>
    <message>
        <source>No espeak-ng voices are installed (the package espeak-ng-data has them).</source>
        <translation>Es sind keine Stimmen für espeak-ng installiert (sie sind im Paket espeak-ng-data).</translation>
    </message>
</context>
<context>
    <name>SpokenQuestion</name>
    <message>
        <source>Missing letter: %1.</source>
        <translation>Fehlender Buchstabe: %1.</translation>
    </message>
    <message>
        <source>Hint: %1.</source>
        <translation>Tipp: %1.</translation>
    </message>
    <message>
        <source>Hints: %1; and %2.</source>
        <translation>Tipps: %1; und %2.</translation>
    </message>
    <message>
        <source>Type the missing letter, then press Enter.</source>
        <translation>Tippe den fehlenden Buchstaben, dann drücke die Eingabetaste.</translation>
    </message>
    <message>
        <source>%1 says the word.</source>
        <translation>%1 sagt das Wort.</translation>
    </message>
    <message>
        <source>Not this one. Here is one more hint: %1.</source>
        <translation>Das war es nicht. Hier ist noch ein Tipp: %1.</translation>
    </message>
    <message>
        <source>Right!</source>
        <translation>Richtig!</translation>
    </message>
    <message>
        <source>A design is drawn: Space brings the next word.</source>
        <translation>Ein Bild wird gemalt: Die Leertaste bringt das nächste Wort.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Spell the word you hear, then press Enter.</source>
        <translation>Schreib das Wort, das du hörst, dann drücke die Eingabetaste.</translation>
    </message>
    <message>
        <source>It has 1 letter.</source>
        <translation>Es hat einen Buchstaben.</translation>
    </message>
    <message>
        <source>It has %1 letters.</source>
        <translation>Es hat %1 Buchstaben.</translation>
    </message>
    <message>
        <source>%1 says it again.</source>
        <translation>%1 sagt es noch einmal.</translation>
    </message>
    <message>
        <source>Not quite: %1. Listen and try again.</source>
        <translation>Nicht ganz: %1. Hör noch einmal zu und versuch es wieder.</translation>
    </message>
    <message>
        <source>The word is: %1. You wrote: %2.</source>
        <translation>Das Wort ist: %1. Du hast geschrieben: %2.</translation>
    </message>
</context>
<context>
    <name>WholeWordPanel</name>
    <message>
        <source>Listen, then spell the word.</source>
        <translation>Hör gut zu und schreib das Wort.</translation>
    </message>
    <message>
        <source>Listen and try again.</source>
        <translation>Hör noch einmal zu und versuch es wieder.</translation>
    </message>
    <message>
        <source>Type the whole word</source>
        <translation>Schreib das ganze Wort</translation>
    </message>
    <message>
        <source>Hear the word again</source>
        <translation>Hör dir das Wort noch einmal an</translation>
    </message>
    <message>
        <source>The word is:  %1</source>
        <translation>Das Wort heißt:  %1</translation>
    </message>
</context>
</TS>
