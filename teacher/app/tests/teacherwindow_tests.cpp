/*
 * Runs the teacher window end to end on a fresh copy of the demo course source: trying out a
 * question, the start page and recent list, saving and closing, taking over a built program
 * folder, new courses, damaged lessons, building into the school folder and refused question
 * folders. Each test drives the window with real key and mouse events or its public methods. A
 * RecordingPrompt records every message and plays back the scripted answers to questions, and file
 * contents are compared before and after.
 */
#include "teacherwindow.h"

#include "courseeditor.h"
#include "fieldform.h"
#include "resultsview.h"
#include "teacherprogram.h"
#include "tryouttexts.h"

#include "copyfolder.h"
#include "files.h"
#include "modalcloser.h"
#include "recordingprompt.h"
#include "shots.h"

#include <QAction>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace wk;
using namespace wk::teacher;
using wk::course::testing::copyFolder;
using wk::testing::saveShot;

namespace {

} // namespace

class TeacherWindowTests : public QObject {
    Q_OBJECT

private slots:
    // Switches QStandardPaths to its test locations once for the whole run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Before every test the settings are cleared, so the recent list starts empty, and the
        // course is copied afresh into kurs, so one test's edits never reach the next.
        QSettings().clear();
        m_course = m_dir.filePath(QStringLiteral("kurs"));
        QDir(m_course).removeRecursively();
        copyFolder(QStringLiteral(WINKORA_COURSE_SOURCE), m_course);
    }

    // The program as the teacher starts it: "Ausprobieren", pressed with the
    // mouse, opens the pupil's own window for the chosen question and then
    // says what the try earned; the course stays as it was, and the class
    // results are a page of their own.
    void tryOutButtonOpensThePupilsWindowAndReportsTheTry()
    {
        RecordingPrompt prompt;
        TeacherWindow window(prompt);
        // The demo course's program folder stands in as Winkora's folder here.
        connectTeacherProgram(window, prompt, QStringLiteral(WINKORA_DEMO_COURSE));
        QVERIFY(window.findChild<ResultsView*>(QStringLiteral("ergebnisse")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.openSource(m_course));
        const QByteArray before = *readFile(m_course + QStringLiteral("/LEKTION1.json"));
        window.showQuestion(1, QStringLiteral("L1I01.000"));
        QPushButton* tryButton = window.editor()->tryButton();
        QVERIFY(tryButton->isEnabled());

        // The closer exists before the click. Afterwards its seen list must hold exactly frm0, one
        // pupil window.
        testing::ModalCloser closer;
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          tryButton->mapTo(&window, tryButton->rect().center()));
        QCOMPARE(closer.seen, QStringList{QStringLiteral("frm0")});
        QCOMPARE(prompt.texts(), QStringList{tryouttext::informationPage()});
        // Trying a question must leave the lesson file byte for byte as it was.
        QCOMPARE(*readFile(m_course + QStringLiteral("/LEKTION1.json")), before);
    }

    void startPageOpensACourseAndRemembersIt()
    {
        RecordingPrompt prompt;
        TeacherWindow window(prompt);
        window.show();
        saveShot(window, QStringLiteral("start"));
        QVERIFY(window.openSource(m_course));
        QCOMPARE(window.recentCourses(), QStringList{QDir(m_course).absolutePath()});
        // A second window reads the same settings, so the folder opened in the first appears at
        // the top of its list.
        TeacherWindow again(prompt);
        QCOMPARE(again.findChild<QListWidget*>("recent")->item(0)->text(), QDir(m_course).absolutePath());
        QVERIFY(prompt.texts().isEmpty());
    }

    // Ctrl+S saves; closing with unsaved changes asks; "Abbrechen" keeps
    // the window and the edit, "Nein" closes without saving.
    void ctrlSSavesAndClosingAsksAboutUnsavedChanges()
    {
        RecordingPrompt prompt;
        TeacherWindow window(prompt);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.openSource(m_course));
        window.document().setLessonField(0, "Name", "Neu");
        // The edit alone marks the document modified, and the title shows the folder name with an
        // asterisk.
        QVERIFY(window.windowTitle().startsWith("kurs * –"));
        // The key goes to the window, so the menu's Save shortcut is what saves here.
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!window.document().isModified());
        QCOMPARE(QJsonDocument::fromJson(*readFile(m_course + "/LEKTION0.json")).object().value("Name").toString(),
                 QString("Neu"));

        // Ctrl+Z and Ctrl+Y on the window undo and redo.
        window.document().setLessonField(0, "Name", "Falsch");
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.document().lesson(0).head.value("Name").toString(), QString("Neu"));
        QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(window.document().lesson(0).head.value("Name").toString(), QString("Falsch"));

        window.document().setLessonField(0, "Name", "Neuer");
        // No answer stands for Abbrechen: close returns false and the window stays visible.
        prompt.scriptYesNoCancel(std::nullopt);
        QVERIFY(!window.close());
        QCOMPARE(prompt.texts().last(), QString("Der Kurs hat ungespeicherte Änderungen. Vor dem Beenden speichern?"));
        QVERIFY(window.isVisible());
        // False stands for Nein: the window closes, and the file still holds Neu, not the unsaved
        // Neuer.
        prompt.scriptYesNoCancel(false);
        QVERIFY(window.close());
        QCOMPARE(QJsonDocument::fromJson(*readFile(m_course + "/LEKTION0.json")).object().value("Name").toString(),
                 QString("Neu"));
    }

    void builtProgramFolderOpensAsASourceThatBuildsTheSameCourse()
    {
        RecordingPrompt prompt;
        TeacherWindow window(prompt);
        const QString source = m_dir.filePath("uebernommen");
        QDir(source).removeRecursively();
        // A clean takeover shows no message at all. Any message is printed if the check fails.
        QVERIFY(window.openProgramFolder(QStringLiteral(WINKORA_DEMO_COURSE), source));
        QVERIFY2(prompt.texts().isEmpty(), qPrintable(prompt.texts().join('\n')));
        for (int k = 0; k < 6; ++k)
            QCOMPARE(window.document().lesson(k).questions.size(),
                     wk::course::loadCourseSource(m_course).lessons[k].questions.size());
        const QString built = m_dir.filePath("gebaut");
        QVERIFY(window.buildInto(built));
        QVERIFY(prompt.texts().last().startsWith("Kurs gebaut: 6 Lektionen"));
        for (int k = 0; k < 6; ++k) {
            const QString lesson = QStringLiteral("/LEKTION%1.VEK").arg(k);
            // Building the taken-over source must give the demo course's lesson files back byte
            // for byte.
            QCOMPARE(*readFile(built + lesson), *readFile(QStringLiteral(WINKORA_DEMO_COURSE) + lesson));
        }
    }

    void newCourseStartsEmptyAndRefusesAFolderWithACourse()
    {
        RecordingPrompt prompt;
        TeacherWindow window(prompt);
        // The copied course folder already holds a course, so creating one there fails with the
        // message below.
        QVERIFY(!window.newCourse(m_course));
        QCOMPARE(prompt.texts().last(),
                 QStringLiteral("Im Ordner „%1“ liegt schon ein Kurs; bitte mit „Kurs öffnen“ öffnen.").arg(m_course));
        const QString fresh = m_dir.filePath("neu");
        QVERIFY(window.newCourse(fresh));
        window.editor()->addQuestion(1);
        // After one question is added and the course saved, LEKTION0.json and the folder LEKTION0
        // exist, while LEKTION1.json does not.
        QVERIFY(window.save());
        QVERIFY(QFileInfo::exists(fresh + "/LEKTION0.json"));
        QVERIFY(QFileInfo(fresh + "/LEKTION0").isDir());
        QVERIFY(!QFileInfo::exists(fresh + "/LEKTION1.json"));
    }

    void damagedLessonIsNamedOnOpeningAndUndoShowsTheLessonItChanges()
    {
        // LEKTION4.json is cut off inside its question list, so opening must name that file and
        // line.
        QVERIFY(replaceFile(m_course + "/LEKTION4.json", "{\n  \"Modus\": 1,\n  \"Fragen\": [\n"));
        RecordingPrompt prompt;
        TeacherWindow window(prompt);
        QVERIFY(window.openSource(m_course));
        QCOMPARE(prompt.texts(),
                 QStringList{"Diese Dateien sind beschädigt und bleiben unverändert; die anderen Lektionen lassen sich "
                             "bearbeiten:\nLEKTION4.json: Zeile 4: kein gültiges JSON-Objekt (eine ] fehlt)"});
        window.document().setLessonField(2, "Name", "Dreiecke neu");
        window.editor()->showLesson(0);
        // Undoing an edit to lesson 2 while lesson 0 is shown brings the editor back to lesson 2.
        window.document().undoStack()->undo();
        QCOMPARE(window.editor()->currentLesson(), 2);
    }

    void coursesBuildIntoTheSchoolsFolderThatKursIniNames()
    {
        const QString install = m_dir.filePath("installiert");
        const QString school = m_dir.filePath("schulkurs");
        QDir().mkpath(install);
        // Three stages: without KURS.INI, with KURS.INI naming a folder that is missing, and with
        // that folder created. Only the last gives the folder.
        QCOMPARE(writableSchoolFolder(install), QString()); // no KURS.INI
        QVERIFY(replaceFile(install + "/KURS.INI", "[Kurs]\r\nOrdner=" + school.toUtf8() + "\r\n"));
        QCOMPARE(writableSchoolFolder(install), QString()); // the folder is not there yet
        QDir().mkpath(school);
        QCOMPARE(writableSchoolFolder(install), school);
        RecordingPrompt prompt;
        TeacherWindow window(prompt);
        QVERIFY(window.openSource(m_course));
        QVERIFY(window.buildInto(writableSchoolFolder(install)));
        QVERIFY(QFileInfo::exists(school + "/LEKTION5.VEK"));
    }

    void showQuestionSelectsItsForm()
    {
        RecordingPrompt prompt;
        TeacherWindow window(prompt);
        // Called before any course is open, this must do nothing and must not fail.
        window.showQuestion(2, "L2F01.006"); // no course open: nothing happens
        QVERIFY(window.openSource(m_course));
        window.resize(1200, 900);
        window.show();
        window.showQuestion(2, "L2F01.006");
        QCOMPARE(window.editor()->currentLesson(), 2);
        // The list row of a question is its index plus one.
        QCOMPARE(window.editor()->questionList()->currentRow(), window.editor()->currentQuestion() + 1);
        QVERIFY(window.editor()->form()->editor("Lückentext"));
        saveShot(window, QStringLiteral("window-gaptext"));
    }

    // A question folder that leads out of the course, typed into the
    // lesson's form: the form names the problem beside the field, and
    // Ctrl+S saves nothing, creates nothing outside and offers no outside
    // picture for deletion.
    void aQuestionFolderOutsideTheCourseIsRefused_data()
    {
        // Each row is a folder leading outside the course: up with .., up in other letter case, up
        // to a folder that does not exist yet, an absolute path, and a link inside the course that
        // points outside.
        QTest::addColumn<QString>("folder");
        QTest::newRow("up and out") << "..\\outside\\Bilder\\";
        QTest::newRow("up and out, other case") << "..\\OUTSIDE\\bilder\\";
        QTest::newRow("a new folder outside") << "..\\neu_draussen\\";
        QTest::newRow("absolute") << QDir::toNativeSeparators(m_dir.filePath("outside/Bilder/"));
        QTest::newRow("a link out") << "VERWEIS\\";
    }

    void aQuestionFolderOutsideTheCourseIsRefused()
    {
        QFETCH(QString, folder);
        const QString outside = m_dir.filePath("outside/Bilder");
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(replaceFile(outside + "/ALT.BMP", "BM"));
        // VERWEIS is a link inside the course to the outside picture folder, so the last row stays
        // inside by name only.
        QVERIFY(QFile::link(outside, m_course + "/VERWEIS"));
        RecordingPrompt prompt;
        TeacherWindow window(prompt);
        window.resize(1200, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.openSource(m_course));
        const QByteArray before = *readFile(m_course + "/LEKTION1.json");
        window.editor()->showLesson(1);
        auto* field = qobject_cast<QLineEdit*>(window.editor()->form()->editor("Fragenordner"));
        QVERIFY(field);
        field->setFocus();
        // Selecting all first makes the typed text replace the field's content.
        field->selectAll();
        QTest::keyClicks(field, folder);
        QCOMPARE(window.document().lesson(1).head.value("Fragenordner").toString(), folder);
        // The form shows the problem beside the field as soon as the text is typed.
        QCOMPARE(window.editor()->form()->problem("Fragenordner"), QString("Fehler: muss ein Ordner im Programmordner sein"));

        // Yes is scripted for the unused-picture question. The expected texts then show that the
        // question was never asked.
        prompt.scriptYesNo(true); // had outside pictures been offered, "Ja" would delete them
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        // The single message names the lesson, the field and the typed text, and says nothing was
        // saved.
        QCOMPARE(prompt.texts(), QStringList{"Lektion 1: Das Feld „Fragenordner“ („" + folder
                                             + "“) führt aus dem Kursordner hinaus. Bitte einen Ordner im Kurs "
                                               "angeben.\nDer Kurs wurde nicht gespeichert."});
        // After the refusal the edit is still pending, the lesson file is unchanged, the outside
        // picture remains, no folder was created outside, and only Bilder lies outside.
        QVERIFY(window.document().isModified());
        QCOMPARE(*readFile(m_course + "/LEKTION1.json"), before);
        QVERIFY(QFileInfo::exists(outside + "/ALT.BMP"));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("neu_draussen")));
        QCOMPARE(QDir(m_dir.filePath("outside")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"Bilder"});

        // Mended, it saves, and the offer of unused pictures lists none outside.
        field->selectAll();
        QTest::keyClicks(field, "LEKTION1\\");
        QVERIFY(window.editor()->form()->problem("Fragenordner").isEmpty());
        // A fresh prompt forgets the recorded texts, so the save below starts with no messages.
        prompt = RecordingPrompt{};
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!window.document().isModified());
        // After a valid save, the unused pictures must not include the picture behind the link.
        QVERIFY(window.document().unusedPictures().filter("ALT.BMP").isEmpty());
        QVERIFY(QFileInfo::exists(outside + "/ALT.BMP"));
        QFile::remove(m_course + "/VERWEIS");
    }

private:
    // One temporary folder serves all tests. init rebuilds kurs inside it, while folders such as
    // outside may be left over from earlier rows.
    QTemporaryDir m_dir;
    QString m_course;
};

QTEST_MAIN(TeacherWindowTests)
#include "teacherwindow_tests.moc"
