/*
 * Qt Test suite that drives the course editor the way a teacher would, through typed keys, mouse
 * clicks, Tab and Alt+Up, and then checks the lesson text the document would write, the files on
 * disk and the problems the form shows. init copies the demo course into the shared temporary
 * folder before every test, and cleanup deletes that copy, so each test edits a fresh course and
 * never the source. Most tests capture the lesson's source text or a snapshot of every file first.
 * They then compare against it after an edit, an undo or a save, so any stray change to another
 * field or file fails the comparison.
 */
#include "coursedocument.h"
#include "courseeditor.h"
#include "fieldform.h"

#include "copyfolder.h"
#include "coursetool.h"
#include "files.h"
#include "recordingprompt.h"
#include "shots.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace wk;
using namespace wk::course;
using namespace wk::teacher;
using wk::course::testing::copyFolder;
using wk::testing::saveShot;

namespace {

// The demo course folder comes from the build macro; tests only read from it, and all writing goes
// to the copy at m_course.
const QString kDemo = QStringLiteral(WINKORA_COURSE_SOURCE);

// Maps each file's path, relative to root and including subfolders, to its bytes; comparing two
// snapshots catches a file that was changed, added or removed.
QMap<QString, QByteArray> allFiles(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), *readFile(path));
    }
    return files;
}

// Invalid JSON or a non-object top level gives an empty object, so a lookup in it then yields an
// undefined value rather than failing.
QJsonObject parse(const QByteArray& bytes) { return QJsonDocument::fromJson(bytes).object(); }

// The lesson and question of the demo course that show a type first.
std::pair<int, int> firstOfType(const CourseDocument& doc, int code)
{
    // Only lessons 0 to 5 are searched, lesson by lesson and question by question in order, so the
    // first hit is the earliest question of that type.
    for (int l = 0; l < 6; ++l) {
        const auto& qs = doc.lesson(l).questions;
        for (int q = 0; q < qs.size(); ++q) {
            if (questionTypeCode(qs[q].file()) == code)
                return {l, q};
        }
    }
    // Callers check lesson >= 0 before indexing, so a type missing from the demo fails that check
    // instead of indexing with -1.
    return {-1, -1};
}

// A click as a real mouse gives it: pressed and released on the window at
// the place where the widget shows.
void click(QWidget* w)
{
    // Window-local coordinates are needed because the events go to the window handle; the widget
    // must be shown and visible there, or the press lands on whatever covers that point.
    QWidget* window = w->window();
    const QPoint at = w->mapTo(window, w->rect().center());
    // Press and release at the same point make the pair count as a click, which is how buttons and
    // check boxes react to a real mouse.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
}

} // namespace

// Each private slot is one test; QTest runs init before and cleanup after every one, on a single
// object that keeps m_dir alive throughout.
class CourseEditorTests : public QObject {
    Q_OBJECT

private slots:
    // Copies into "kurs" under the temporary folder, which the cleanup of the previous test left
    // empty.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_course = m_dir.filePath(QStringLiteral("kurs"));
        copyFolder(kDemo, m_course);
    }
    void cleanup() { QDir(m_course).removeRecursively(); }

    void demoLessonsSaveBackByteForByte()
    {
        // Reads the untouched source, so the round trip is checked against the demo's own bytes
        // rather than against an earlier save.
        const CourseSource course = loadCourseSource(kDemo);
        for (const SourceLesson& l : course.lessons) {
            QVERIFY2(l.editable(), qPrintable(l.error));
            QCOMPARE(sourceLessonText(l), *readFile(QDir(kDemo).filePath(l.fileName())));
        }
        // Saving an unchanged course writes nothing new.
        CourseDocument doc;
        QVERIFY(doc.open(m_course));
        const auto before = allFiles(m_course);
        // An empty list from save means no errors were reported; the snapshot comparison then
        // shows that no file was rewritten.
        QVERIFY(doc.save().isEmpty());
        QCOMPARE(allFiles(m_course), before);
    }

    // For every type: the form shows exactly the fields the file knows, a
    // value typed into it lands in that field alone, a problem shows beside
    // its field and goes when mended, and undo brings the old value back.
    void eachTypesFormEditsExactlyItsField_data()
    {
        // Each row names a numeric field of one question type, a typed value the check refuses,
        // and a piece of the message expected beside it; the eight rows cover type codes 0, 1, 2,
        // 3, 4, 6, 7 and 9.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("broken");  // typed text that the check rejects
        QTest::addColumn<QString>("problem"); // part of the problem shown beside the field
        QTest::newRow("Informationsseite") << 0 << "Seitenzahl" << "0" << "nur 1 bis 5";
        QTest::newRow("Mono Choice") << 1 << "Punkte" << "0" << "mehr als 0 Punkte";
        QTest::newRow("Multiple Choice") << 2 << "Punkte" << "-1" << "mehr als 0 Punkte";
        QTest::newRow("Zuordnung") << 3 << "Versuche" << "-2" << "darf nicht negativ sein";
        QTest::newRow("Offene Frage") << 4 << "Ersatzpunkte" << "-1" << "darf nicht negativ sein";
        QTest::newRow("Lückentext") << 6 << "Anzahl Lücken" << "12" << "nur 1 bis 9";
        QTest::newRow("Zuordnung lang") << 7 << "Abzug je Fehler" << "-1" << "darf nicht negativ sein";
        QTest::newRow("Bilder zuordnen") << 9 << "Anzahl Bilder" << "7" << "nur 3, 4 oder 5";
    }
    void eachTypesFormEditsExactlyItsField()
    {
        QFETCH(int, code);
        QFETCH(QString, field);
        QFETCH(QString, broken);
        QFETCH(QString, problem);
        CourseDocument doc;
        QVERIFY(doc.open(m_course));
        RecordingPrompt prompt;
        CourseEditor editor(doc, prompt);
        editor.resize(1200, 900);
        editor.show();
        const auto [lesson, question] = firstOfType(doc, code);
        QVERIFY(lesson >= 0);
        // Captured before any typing, so the mend and the undo below can be compared with the
        // exact starting bytes.
        const QByteArray original = sourceLessonText(doc.lesson(lesson));
        editor.showQuestion(lesson, doc.lesson(lesson).questions[question].file());
        QCOMPARE(editor.currentQuestion(), question);
        FieldForm* form = editor.form();
        QVERIFY(form);
        QStringList shown = form->fieldNames();
        QStringList known = types().at(code).order;
        // Both lists are sorted because the form orders its fields by rows, not in the type's
        // order; only the set of names must agree.
        shown.sort();
        known.sort();
        QCOMPARE(shown, known);
        // Every field is announced by its label, a switch by what it means
        // rather than by "ja" or "richtig".
        for (QLabel* label : form->findChildren<QLabel*>()) {
            QWidget* buddy = label->buddy();
            // Labels without a buddy, such as the problem and help texts, announce no field and
            // are skipped.
            if (!buddy)
                continue;
            QAccessibleInterface* field = QAccessible::queryAccessibleInterface(buddy);
            // A combo box is checked by its description, which must start with the label text
            // followed by a colon, because its accessible name is its current value.
            if (qobject_cast<QComboBox*>(buddy)) // Qt on Linux names it by its value
                QVERIFY(field->text(QAccessible::Description).startsWith(label->text() + u':'));
            else
                QCOMPARE(field->text(QAccessible::Name), label->text());
        }
        for (const QString& name : form->fieldNames()) {
            const QString spoken = QAccessible::queryAccessibleInterface(form->editor(name))->text(QAccessible::Name);
            QVERIFY2(!spoken.isEmpty(), qPrintable(name));
            QVERIFY2(spoken != QStringLiteral("ja") && spoken != QStringLiteral("richtig"), qPrintable(name));
        }

        // The field must be a line edit; a null result fails here rather than crashing later.
        auto* edit = qobject_cast<QLineEdit*>(form->editor(field));
        QVERIFY(edit);
        QVERIFY(form->problem(field).isEmpty());
        const QString old = edit->text();
        edit->setFocus();
        // Selecting everything first makes the typed text replace the old value, so "0" stands
        // alone and is not appended to it.
        edit->selectAll();
        QTest::keyClicks(edit, broken);
        // The problem appears while typing, with no save, so the check runs on each edit.
        QVERIFY2(form->problem(field).contains(problem), qPrintable(form->problem(field)));
        // The lesson's row in the list carries a true flag in Qt::UserRole + 1, the same flag the
        // damaged-lesson test expects.
        QVERIFY(editor.lessonList()->item(lesson)->data(Qt::UserRole + 1).toBool());

        const QJsonObject before = parse(original).value("Fragen").toArray()[question].toObject();
        const QJsonObject after = parse(sourceLessonText(doc.lesson(lesson))).value("Fragen").toArray()[question].toObject();
        QStringList changed;
        // A key counts as changed if its values differ or it exists on one side only, because
        // value() of a missing key is undefined; the list must end up holding just this field, so
        // the refused value is still stored.
        for (const QString& k : before.keys() + after.keys()) {
            if (before.value(k) != after.value(k) && !changed.contains(k))
                changed << k;
        }
        QCOMPARE(changed, QStringList{field});
        QCOMPARE(parse(sourceLessonText(doc.lesson(lesson))).value("Fragen").toArray().size(),
                 parse(original).value("Fragen").toArray().size());

        // Mended: the problem goes; undo twice brings the file back as it was.
        edit->selectAll();
        // Typing the old text back must give the original bytes again, not merely an equal value
        // in different formatting.
        QTest::keyClicks(edit, old);
        QVERIFY2(form->problem(field).isEmpty(), qPrintable(form->problem(field)));
        QCOMPARE(sourceLessonText(doc.lesson(lesson)), original);
        edit->selectAll();
        QTest::keyClicks(edit, broken);
        // One undo after the second break restores the file, the editor's text and the empty
        // problem, so the form follows the document's undo rather than keeping its own state.
        doc.undoStack()->undo();
        QCOMPARE(sourceLessonText(doc.lesson(lesson)), original);
        QCOMPARE(edit->text(), old);
        QVERIFY(form->problem(field).isEmpty());
        // Saves a picture of the editor named after the type code, such as "form-6".
        saveShot(editor, QStringLiteral("form-%1").arg(code));
    }

    void lessonFormShowsEveryLessonFieldAndMasksThePassword()
    {
        CourseDocument doc;
        QVERIFY(doc.open(m_course));
        RecordingPrompt prompt;
        CourseEditor editor(doc, prompt);
        editor.resize(1200, 900);
        editor.show();
        editor.showLesson(1);
        QStringList names;
        for (const FieldInfo& f : lessonFields())
            names << f.name;
        // Unlike the question forms, the lesson form must keep the exact order of lessonFields, so
        // the lists are compared unsorted.
        QCOMPARE(editor.form()->fieldNames(), names);
        auto* password = qobject_cast<QLineEdit*>(editor.form()->editor("Passwort"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        password->setFocus();
        // Each keystroke goes straight into the lesson head; no save is needed for the value to be
        // there.
        QTest::keyClicks(password, "Zirkel42");
        QCOMPARE(doc.lesson(1).head.value("Passwort").toString(), QString("Zirkel42"));
        // The password guessed from the lesson's own description is a trap.
        auto* description = qobject_cast<QPlainTextEdit*>(editor.form()->editor("Beschreibung"));
        description->setFocus();
        QVERIFY(editor.form()->problem("Passwort").isEmpty());
        // Typing into the description makes a problem appear on the password field, so the checks
        // of other fields rerun after each edit.
        QTest::keyClicks(description, "Zirkel42 ");
        QVERIFY2(editor.form()->problem("Passwort").startsWith("Falle: "), qPrintable(editor.form()->problem("Passwort")));
        QVERIFY(editor.lessonList()->item(1)->data(Qt::UserRole + 1).toBool());
        saveShot(editor, QStringLiteral("lesson"));
        QVERIFY(doc.save().isEmpty());
        // After saving, the password is in LEKTION1.json on disk, showing that the trap problem
        // does not keep it from being written.
        QCOMPARE(parse(*readFile(m_course + "/LEKTION1.json")).value("Passwort").toString(), QString("Zirkel42"));
    }

    // Tab walks the form in the order it shows: an answer, its key, the next answer.
    void tabFollowsTheRowsOfTheForm()
    {
        CourseDocument doc;
        QVERIFY(doc.open(m_course));
        RecordingPrompt prompt;
        CourseEditor editor(doc, prompt);
        editor.resize(1200, 900);
        editor.show();
        // Focus only settles in a window that is exposed, so the Tab walk waits for it.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        const auto [lesson, question] = firstOfType(doc, 1);
        editor.showQuestion(lesson, doc.lesson(lesson).questions[question].file());
        FieldForm* form = editor.form();
        // The form places each answer and its key on one line, so Tab goes across that line before
        // reaching the next answer.
        const QStringList walk = {"Antwort 1", "Schlüssel 1", "Antwort 2", "Schlüssel 2", "Antwort 3"};
        form->editor(walk.first())->setFocus();
        for (const QString& next : walk.mid(1)) {
            // The key goes to whatever has focus now, so each step follows the chain the form set
            // up.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), form->editor(next));
        }
        // A long text passes the focus on too, rather than taking the tab.
        form->editor("Fragetext")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->editor("Antwort 1"));
    }

    // "Neue Frage …" offers the eight types, each with its picture.
    void newQuestionChooserAddsTheChosenType()
    {
        CourseDocument doc;
        QVERIFY(doc.open(m_course));
        RecordingPrompt prompt;
        CourseEditor editor(doc, prompt);
        editor.resize(1000, 800);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.showLesson(2);
        const int before = int(doc.lesson(2).questions.size());
        QStringList offered;
        // Answers the dialog once it is up, as Qt's own dialog tests do.
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            auto* list = dialog->findChild<QListWidget*>();
            for (int i = 0; i < list->count(); ++i) {
                // Only the first line of each item's text is the type's name; the rest is
                // description.
                offered << list->item(i)->text().section('\n', 0, 0);
                QVERIFY(!list->item(i)->icon().isNull());
            }
            list->setCurrentRow(int(offered.indexOf("Bilder zuordnen")));
            saveShot(*dialog, QStringLiteral("chooser"));
            dialog->accept();
        });
        poll.start();
        // Returns only after the timer has accepted the dialog, which is why offered is already
        // filled on the next line.
        click(editor.findChild<QPushButton*>("addQuestion"));
        QCOMPARE(offered, (QStringList{"Informationsseite", "Mono Choice", "Multiple Choice", "Zuordnung", "Offene Frage",
                                       "Lückentext", "Zuordnung lang", "Bilder zuordnen"}));
        QCOMPARE(doc.lesson(2).questions.size(), before + 1);
        // Code 9 is the type the data table calls "Bilder zuordnen", the one picked in the dialog.
        QCOMPARE(questionTypeCode(doc.lesson(2).questions.last().file()), std::optional<int>(9));
        // The new question is appended, so its index equals the old count and it is chosen.
        QCOMPARE(editor.currentQuestion(), before);
        // A new question starts out with the check's problems shown beside their fields.
        QVERIFY2(editor.form()->problem("Quellbild 1").contains("kein Bild angegeben"),
                 qPrintable(editor.form()->problem("Quellbild 1")));
    }

    void questionsAreAddedDuplicatedMovedAndDeletedUpTo24()
    {
        CourseDocument doc;
        QVERIFY(doc.open(m_course));
        RecordingPrompt prompt;
        CourseEditor editor(doc, prompt);
        editor.show();
        editor.showLesson(3);
        const int start = int(doc.lesson(3).questions.size());
        // A new question goes to the end and is chosen, which the next line checks by its index.
        editor.addQuestion(6);
        QCOMPARE(doc.lesson(3).questions.size(), start + 1);
        const QString added = doc.lesson(3).questions.last().file();
        QCOMPARE(questionTypeCode(added), std::optional<int>(6));
        QCOMPARE(editor.currentQuestion(), start);
        // Alt+Up in the list moves it one place up, keeping it chosen.
        editor.questionList()->setFocus();
        QTest::keyClick(editor.questionList(), Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(doc.lesson(3).questions[start - 1].file(), added);
        QCOMPARE(editor.currentQuestion(), start - 1);
        // Two fixed results of dropTarget: the arguments 4, -1, 6 give 5, and 4, 1, 6 give 1.
        QCOMPARE(dropTarget(4, -1, 6), 5);
        QCOMPARE(dropTarget(4, 1, 6), 1);
        // The copy of the chosen question at start - 1 lands at start with the same text but a
        // file name of its own.
        editor.duplicateQuestion();
        QCOMPARE(doc.lesson(3).questions.size(), start + 2);
        QCOMPARE(doc.lesson(3).questions[start].fields.values.value("Lückentext"),
                 doc.lesson(3).questions[start - 1].fields.values.value("Lückentext"));
        QVERIFY(doc.lesson(3).questions[start].file() != added);
        // Answers the confirmation that deleting asks for; without it removeQuestion would wait
        // for an answer the test never gives.
        prompt.scriptYesNo(true);
        editor.removeQuestion();
        QCOMPARE(doc.lesson(3).questions.size(), start + 1);
        while (doc.lesson(3).questions.size() < kMaxQuestions)
            editor.addQuestion(1);
        QCOMPARE(editor.findChild<QLabel*>("questionCount")->text(), QString("24 von höchstens 24 Fragen"));
        // One question beyond kMaxQuestions is refused: the count stays put and the prompt shows
        // the limit message.
        editor.addQuestion(1);
        QCOMPARE(doc.lesson(3).questions.size(), kMaxQuestions);
        QCOMPARE(prompt.texts().last(), QString("Eine Lektion hat höchstens 24 Fragen."));
        // Every step undoes.
        while (doc.undoStack()->canUndo())
            doc.undoStack()->undo();
        // Nothing was saved, so after undoing every step the lesson text must match the file still
        // on disk.
        QCOMPARE(sourceLessonText(doc.lesson(3)), *readFile(m_course + "/LEKTION3.json"));
    }

    // Undoing a delete brings the deleted question back under the chosen
    // row: the form must then be that question's, not the one shown before.
    void undoThatChangesTheChosenQuestionsTypeRebuildsTheForm()
    {
        CourseDocument doc;
        QVERIFY(doc.open(m_course));
        RecordingPrompt prompt;
        CourseEditor editor(doc, prompt);
        editor.show();
        editor.showLesson(1);
        editor.showQuestionAt(2); // Mono Choice, followed by a Multiple Choice
        QCOMPARE(questionTypeCode(doc.lesson(1).questions[3].file()), std::optional<int>(2));
        prompt.scriptYesNo(true);
        // Deleting row 2 moves the Multiple Choice from row 3 up, so the form switches to its
        // fields.
        editor.removeQuestion();
        QVERIFY(editor.form()->editor("Abzug je Fehler")); // the Multiple Choice's form
        // The undo puts the Mono Choice back under the chosen row; the form must be rebuilt for
        // type 1 and not just refilled.
        doc.undoStack()->undo();
        QCOMPARE(editor.currentQuestion(), 2);
        QVERIFY(!editor.form()->editor("Abzug je Fehler"));
        QStringList shown = editor.form()->fieldNames();
        QStringList known = types().at(1).order;
        shown.sort();
        known.sort();
        QCOMPARE(shown, known);
        QCOMPARE(qobject_cast<QLineEdit*>(editor.form()->editor("Überschrift"))->text(),
                 doc.lesson(1).questions[2].fields.value("Überschrift").toString());
    }

    // Mono Choice has one right answer: ticking a key clears the other one,
    // as one step. A gap marker typed into the Lückentext raises the gap count.
    void specialRowsKeepTheirQuestionConsistent()
    {
        CourseDocument doc;
        QVERIFY(doc.open(m_course));
        RecordingPrompt prompt;
        CourseEditor editor(doc, prompt);
        editor.resize(1200, 900);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.showLesson(1);
        editor.showQuestionAt(2); // key 3 is the right one
        const QByteArray original = sourceLessonText(doc.lesson(1));
        auto* key1 = qobject_cast<QCheckBox*>(editor.form()->editor("Schlüssel 1"));
        auto* key3 = qobject_cast<QCheckBox*>(editor.form()->editor("Schlüssel 3"));
        QVERIFY(key3->isChecked());
        // The form is polished and key 1 scrolled into view so that the mouse click lands on the
        // check box and not beside it.
        editor.form()->ensurePolished();
        qobject_cast<QScrollArea*>(editor.form()->parentWidget()->parentWidget())->ensureWidgetVisible(key1);
        click(key1);
        QVERIFY(key1->isChecked());
        QVERIFY(!key3->isChecked());
        QVERIFY(editor.form()->problem("Schlüssel 1").isEmpty());
        // A single undo brings back both keys, showing that the tick and the clearing were
        // recorded as one step.
        doc.undoStack()->undo();
        QCOMPARE(sourceLessonText(doc.lesson(1)), original);
        QVERIFY(key3->isChecked() && !key1->isChecked());

        const auto [lesson, question] = firstOfType(doc, 6);
        editor.showQuestion(lesson, doc.lesson(lesson).questions[question].file());
        const int gaps = doc.lesson(lesson).questions[question].fields.value("Anzahl Lücken").toInt();
        auto* text = qobject_cast<QPlainTextEdit*>(editor.form()->editor("Lückentext"));
        // With the cursor at the end, the inserted marker is appended, so endsWith can check it;
        // for example, with 3 gaps the text ends in "[4]".
        text->moveCursor(QTextCursor::End);
        click(editor.form()->findChild<QPushButton*>("insertGap"));
        QVERIFY(text->toPlainText().endsWith(QStringLiteral("[%1]").arg(gaps + 1)));
        QCOMPARE(doc.lesson(lesson).questions[question].fields.value("Anzahl Lücken").toInt(), gaps + 1);
        // The new gap still lacks its filling: the check says so beside it.
        QVERIFY2(editor.form()->problem(QStringLiteral("Lücke %1").arg(gaps + 1)).contains("keine richtige Füllung"),
                 qPrintable(editor.form()->problem(QStringLiteral("Lücke %1").arg(gaps + 1))));
    }

    void damagedLessonOpensWithItsMessageAndStaysUntouched()
    {
        // LEKTION2 stays valid JSON with a number where the name text belongs; LEKTION4 is cut off
        // in the middle of its array.
        QVERIFY(replaceFile(m_course + "/LEKTION2.json", "{\n  \"Name\": 5,\n  \"Fragen\": []\n}\n"));
        QVERIFY(replaceFile(m_course + "/LEKTION4.json", "{\n  \"Modus\": 1,\n  \"Fragen\": [\n"));
        CourseDocument doc;
        QVERIFY(doc.open(m_course));
        QVERIFY2(doc.lesson(4).error.contains("LEKTION4.json: Zeile 4"), qPrintable(doc.lesson(4).error));
        RecordingPrompt prompt;
        CourseEditor editor(doc, prompt);
        editor.show();
        editor.showLesson(4);
        QVERIFY(editor.findChild<QLabel*>("damaged")->text().contains("LEKTION4.json: Zeile 4"));
        QVERIFY(editor.lessonList()->item(4)->data(Qt::UserRole + 1).toBool());
        // A field of the wrong kind is shown beside the field and mended there.
        editor.showLesson(2);
        QVERIFY(editor.form());
        QCOMPARE(editor.form()->problem("Name"), QString("Fehler: Text in Anführungszeichen erwartet"));
        auto* name = qobject_cast<QLineEdit*>(editor.form()->editor("Name"));
        name->setFocus();
        QTest::keyClicks(name, "Dreiecke");
        QVERIFY(editor.form()->problem("Name").isEmpty());
        const QByteArray damaged = *readFile(m_course + "/LEKTION4.json");
        QVERIFY(doc.save().isEmpty());
        // Saving leaves the damaged LEKTION4 byte for byte as it was, while the mended LEKTION2 is
        // written.
        QCOMPARE(*readFile(m_course + "/LEKTION4.json"), damaged);
        QCOMPARE(parse(*readFile(m_course + "/LEKTION2.json")).value("Name").toString(), QString("Dreiecke"));
    }

    // A save killed at any moment leaves a lesson file that is either the
    // old one or the new one, never half of each.
    void killedSaveLeavesTheOldFileReadable()
    {
        CourseSource course = loadCourseSource(m_course);
        SourceLesson big = course.lessons[1];
        // A description of two million characters makes each save slow enough for the kill to land
        // in the middle of writing.
        big.head.set("Beschreibung", QString(2'000'000, u'x'), lessonOrder());
        const QByteArray old = *readFile(m_course + "/LEKTION1.json");
        // Each delay, from 0 to 3000 microseconds, stops the writer at a different moment.
        for (int delayUs : {0, 200, 1000, 3000}) {
            const pid_t child = fork();
            // The child saves the big version and then the original, over and over; only SIGKILL
            // ends it, so no cleanup code of its own runs.
            if (child == 0) {
                for (;;) {
                    saveSourceLesson(m_course, big);
                    saveSourceLesson(m_course, course.lessons[1]);
                }
            }
            usleep(delayUs);
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            const QByteArray now = *readFile(m_course + "/LEKTION1.json");
            // Writing course.lessons[1] gives the old bytes, as the first test shows lesson text
            // round-trips exactly, so any other content would be a mix of the two.
            QVERIFY(now == old || now == sourceLessonText(big));
        }
    }

    void tryOutGetsASnapshotThatBuildsAndLeavesTheCourseAlone()
    {
        CourseDocument doc;
        QVERIFY(doc.open(m_course));
        RecordingPrompt prompt;
        CourseEditor editor(doc, prompt);
        editor.show();
        const auto [lesson, question] = firstOfType(doc, 1);
        editor.showQuestion(lesson, doc.lesson(lesson).questions[question].file());
        // Trying out stays disabled until a hook is set.
        QVERIFY(!editor.tryButton()->isEnabled());
        // The changed heading is only in memory; the snapshot taken afterwards therefore holds the
        // unsaved course files.
        doc.setQuestionField(lesson, question, "Überschrift", "Ungespeichert");
        const auto before = allFiles(m_course);
        QString seen;
        // The hook builds the folder it receives into its own temporary folder and records lesson,
        // question, the number of built lessons and the heading found there.
        editor.setTryQuestionHook([&](const QString& folder, int l, int q, QWidget*) {
            QTemporaryDir built;
            const Report r = buildCourse(folder, built.path());
            EXPECT_OK(r);
            seen = QStringLiteral("%1/%2/%3/%4").arg(l).arg(q).arg(r.lessons).arg(
                parse(*readFile(folder + QStringLiteral("/LEKTION%1.json").arg(l)))
                    .value("Fragen").toArray()[q].toObject().value("Überschrift").toString());
            return TryOutResult{true, QStringLiteral("Erreicht: 3 von 4 P"), 3, 4};
        });
        QVERIFY(editor.tryButton()->isEnabled());
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        click(editor.tryButton());
        // The built copy has six lessons and the unsaved heading, so the snapshot includes edits
        // not yet saved.
        QCOMPARE(seen, QStringLiteral("%1/%2/6/Ungespeichert").arg(lesson).arg(question));
        QCOMPARE(prompt.texts().last(), QString("Erreicht: 3 von 4 P"));
        // Trying out wrote nothing into the course folder.
        QCOMPARE(allFiles(m_course), before);
    }

    void picturesAreCopiedUnderASafeNameAndUnusedOnesFound()
    {
        // Names are upper-cased, spaces and brackets become underscores, and .jpeg becomes .JPG;
        // an SVG keeps .svg after a .PNG part.
        QCOMPARE(safePictureName("/tmp/Mein Dreieck (1).jpeg"), QString("MEIN_DREIECK__1_.JPG"));
        QCOMPARE(safePictureName("/tmp/kreis.svg"), QString("KREIS.PNG.svg"));
        CourseDocument doc;
        QVERIFY(doc.open(m_course));
        // The demo course carries one drawing no question names.
        QCOMPARE(doc.unusedPictures(), QStringList{m_course + "/LEKTION4/TETRIS.BMP.svg"});
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString file = m_dir.filePath("Bild ä.png");
        QVERIFY(image.save(file));
        // "ä" becomes "A" in the stored name.
        const QString name = doc.addPicture(1, file);
        QCOMPARE(name, QString("BILD_A.PNG"));
        // Adding the same file again gets a "2" suffix instead of overwriting the first copy.
        QCOMPARE(doc.addPicture(1, file), QString("BILD_A2.PNG"));
        // Both new copies and the drawing already in the demo are unused, giving three.
        QCOMPARE(doc.unusedPictures().size(), 3);
        // Naming the first copy in a question's picture field takes it off the unused list.
        doc.setQuestionField(1, doc.addQuestion(1, 1), "Fragebild", name);
        QCOMPARE(doc.unusedPictures(), (QStringList{m_course + "/LEKTION1/BILD_A2.PNG", m_course + "/LEKTION4/TETRIS.BMP.svg"}));
        QString error;
        // A file that is no picture gives an empty name and fills in the error text.
        QVERIFY(doc.addPicture(1, m_course + "/LEKTION1.json", &error).isEmpty());
        QCOMPARE(error, QString("„LEKTION1.json“ ist kein Bild der Art PNG, JPEG, BMP, SVG oder WMF."));
    }

private:
    // Joins all build errors into the failure message, so the failure shows every error at once.
    static void EXPECT_OK(const Report& r) { QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join('\n'))); }

    // One temporary folder serves all tests; init copies a fresh course into it and cleanup
    // removes that copy.
    QTemporaryDir m_dir;
    QString m_course;
};

// Creates the application the widget tests need and runs every test slot.
QTEST_MAIN(CourseEditorTests)
#include "courseeditor_tests.moc"
