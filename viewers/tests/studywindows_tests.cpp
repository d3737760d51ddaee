/*
 * Checks the lexicon and notes windows, using a temporary folder as both the question and the
 * working folder. The lexicon is read from a code page 1252 file that the lesson names, and it is
 * searched with findNext, which wraps around. Notes are saved to NOTIZ.TMP in the working folder
 * and loaded from there by the next window.
 */
#include "files.h"
#include "programstate.h"
#include "recordingprompt.h"
#include "studywindows.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace wk;

class StudyWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_state = ProgramState{};
        m_state.lesson.questionFolder = m_dir->path() + u'\\';
        m_state.workingFolder = m_dir->path() + u'\\';
        m_prompt = RecordingPrompt{};
    }

    void lexiconSearchesAndWrapsAround()
    {
        LexiconWindow window(m_state, m_prompt, QStringLiteral("Winkel: zwei Strahlen.\nScheitel des Winkels.\nKreis."));
        // The search ignores case and leaves the cursor at the end of the match: "Winkel" spans 0
        // to 6.
        QVERIFY(window.findNext(QStringLiteral("winkel")));
        QCOMPARE(window.textView()->textCursor().position(), 6);
        // The second hit is "Winkels" on the second line, starting at 36.
        QVERIFY(window.findNext(QStringLiteral("winkel")));
        QVERIFY(window.textView()->textCursor().position() > 30);
        QVERIFY(window.findNext(QStringLiteral("winkel"))); // from the top again
        QCOMPARE(window.textView()->textCursor().position(), 6);
        QVERIFY(!window.findNext(QStringLiteral("Dreieck")));
        // A search for blanks only finds nothing.
        QVERIFY(!window.findNext(QStringLiteral("  ")));
        QVERIFY(window.textView()->isReadOnly());
    }

    void lexiconFileInCodePage1252OrAMessage()
    {
        // With no lexicon named, only the missing message appears and no window opens.
        showLexicon(m_state, m_prompt, nullptr); // the lesson names none
        QCOMPARE(m_prompt.texts(), QStringList{LexiconWindow::missingMessage()});

        // The literal is split after \xdf so that the following 'e' is not read as another hex
        // digit of that escape. The lesson's capitalised name must then find Lexikon.txt, and the
        // CRLF comes back as a single newline.
        QVERIFY(replaceFile(m_dir->filePath("Lexikon.txt"), "Gr\xf6\xdf" "e: wie gro\xdf etwas ist.\r\n"));
        m_state.lesson.lexiconFile = QStringLiteral("LEXIKON.TXT");
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<LexiconWindow*>(QApplication::activeModalWidget());
            if (window) {
                shown = window->textView()->toPlainText();
                window->close();
            }
        });
        showLexicon(m_state, m_prompt, nullptr);
        QCOMPARE(shown, QStringLiteral("Größe: wie groß etwas ist.\n"));
    }

    void notesAreKeptInTheWorkingFolder()
    {
        {
            NotesWindow window(m_state, m_prompt);
            window.textView()->setPlainText(QStringLiteral("Winkelsumme 180°\nnicht vergessen"));
            window.save();
        }
        // Notes are written in code page 1252 with CRLF line ends and no trailing newline, and a
        // new window reads them back unchanged.
        QCOMPARE(readFile(m_dir->filePath("NOTIZ.TMP")), QByteArray("Winkelsumme 180\xb0\r\nnicht vergessen"));
        NotesWindow again(m_state, m_prompt);
        QCOMPARE(again.textView()->toPlainText(), QStringLiteral("Winkelsumme 180°\nnicht vergessen"));

        m_state.workingFolder = QStringLiteral("/nirgends/gibt/es/das/");
        NotesWindow nowhere(m_state, m_prompt);
        nowhere.textView()->setPlainText(QStringLiteral("x"));
        nowhere.save(); // silently not kept
        QVERIFY(m_prompt.texts().isEmpty());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    ProgramState m_state;
    RecordingPrompt m_prompt;
};

QTEST_MAIN(StudyWindowsTest)
#include "studywindows_tests.moc"
