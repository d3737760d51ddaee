// The result sheet checked the way a teacher sees it: the PDF turned into a
// picture and into text by poppler, the class results file read back.
#include "classfolder.h"
#include "files.h"
#include "poppler.h"
#include "recordingprompt.h"
#include "resultsheet.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace wk;
using wk::testing::poppler;

// init() runs before every test, so each test gets a fresh temporary folder, state and prompt.
class ResultSheetTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_state = ProgramState{};
        // A semicolon and quotes in the name test the quoting in the results files: the answers
        // line shows the name in quotes with each inner quote doubled.
        m_state.pupilName = QStringLiteral("Lena; \"Lu\"");
        m_state.lesson.head.name = QStringLiteral("Winkel");
        m_state.lesson.head.heading = QStringLiteral("Winkel erkennen und messen");
        m_state.lesson.head.mode = Value::number(1);
        // Mode value 1 is shown as "Übung" in the results line and on the sheet.
        m_state.lesson.thresholds = {Value::number(90), Value::number(75), Value::number(50), Value::number(30),
                                     Value::number(10)};
        m_state.lesson.judgementTexts = {"Hervorragend!", "Sehr gut! Bei den Winkeln fehlen nur Kleinigkeiten.",
                                         "Gut.", "Anfang.", "Lies nach.", "Nicht aufgeben!"};
        m_state.answers = {{2, "Winkelarten <b>", 3, 3, false, "L1F02.001", 1},
                           {3, "Scheitel", 0, 2, true, "L1F03.006", 6},
                           {5, "Messen", 2.5, 4, false, "L1F05.004", 4}};
        // The totals match the rows: 3 + 0 + 2.5 = 5.5 earned, and 3 + 2 + 4 = 9 possible.
        m_state.earnedPoints = 5.5;
        m_state.possiblePoints = 9;
        // The class folder is there, as a school's share is when mounted.
        m_state.results = ResultSettings{true, m_dir->path() + QStringLiteral("/Klasse 5a")};
        QDir().mkpath(m_state.results->folder);
        // The outbox lies beside the class folder, inside the temporary folder.
        m_state.outboxFolder = m_dir->path() + QStringLiteral("/ausgang");
        m_prompt = RecordingPrompt{};
    }

    // The account's own files in the class folder.
    QString own(const QString& prefix) const
    {
        // The file name is keyed by the login account, not by the pupil's typed name.
        return m_state.results->folder + u'/' + prefix + accountFileKey(loginAccount()) + QStringLiteral(".csv");
    }

    void aFinishedLessonLeavesASheetAndALine()
    {
        // 61.11 matches 5.5 of 9, the percentage the sheet is expected to show.
        const LessonEnd end{61.11, {}, false};
        keepLessonResult(m_state, m_prompt, end, {}, m_finished);
        QVERIFY(m_prompt.texts().isEmpty());
        const QString folder = m_dir->path() + QStringLiteral("/Klasse 5a");
        // Named after the login account, not the typed name.
        const QString sheetName = resultSheetFileName(loginAccount(), QStringLiteral("Winkel"), m_finished);
        const QString sheet = folder + u'/' + sheetName;
        QCOMPARE(m_state.lastResultSheet, sheet);
        // More than 1000 bytes is taken as a sign of a written PDF, not an empty file.
        QVERIFY(QFileInfo(sheet).size() > 1000);

        const QList<QStringList> rows = readResultLines(own(kAccountResultsPrefix));
        QCOMPARE(rows.size(), 1);
        // The columns are finish time, name, lesson, mode, earned, possible and percentage with
        // decimal commas, then 3 answers, 1 given up, "nein" for no repetition, the account and
        // the sheet's file name.
        QCOMPARE(rows[0], (QStringList{"16.12.2026", "10:30:00", "Lena; \"Lu\"", "Winkel", "Übung", "5,50", "9,00",
                                       "61,11", "3", "1", "nein", loginAccount(), sheetName}));
        // One line per answer beside it, under the same name, lesson and time.
        const QList<QByteArray> answerLines = readFile(own(kAccountAnswersPrefix)).value().split('\n');
        QCOMPARE(answerLines.size(), 5); // header, three answers, nothing after the last line end
        // Lines end in CR LF, so splitting on LF leaves the CR at the end of each line and an
        // empty last part.
        QCOMPARE(answerLines[2], QByteArray("16.12.2026;10:30:00;\"Lena; \"\"Lu\"\"\";Winkel;Übung;3;L1F03.006;Scheitel;"
                                            "Lückentext;0,00;2,00;ja;nein;" + loginAccount().toUtf8() + "\r"));
        const AnswersRead answers = readAnswers(own(kAccountAnswersPrefix));
        QCOMPARE(answers.lines.size(), 3);
        QCOMPARE(answers.lines[0].type, QStringLiteral("Mono Choice"));
        QCOMPARE(answers.lines[2].file, QStringLiteral("L1F05.004"));
        QCOMPARE(answers.lines[2].earned, 2.5);

        // The tool check comes after the file checks, so those still run on machines without
        // poppler.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils are not installed");
        const QString text = m_dir->path() + QStringLiteral("/blatt.txt");
        QVERIFY(poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), sheet, text}));
        const QString content = QString::fromUtf8(readFile(text).value_or(QByteArray()));
        for (const QString& expected : {QStringLiteral("Ergebnisblatt"), QStringLiteral("Lena; \"Lu\""),
                                        QStringLiteral("16.12.2026, 10:30 Uhr"),
                                        QStringLiteral("Winkel – Winkel erkennen und messen"), QStringLiteral("Übung"),
                                        QStringLiteral("Winkelarten <b>"), QStringLiteral("2,50 von 4,00"),
                                        QStringLiteral("5,50 von 9,00"), QStringLiteral("Erreicht: 61,11 %"),
                                        QStringLiteral("davon aufgegeben: 1"),
                                        QStringLiteral("Gut.")})
            QVERIFY2(content.contains(expected), qPrintable(expected + QStringLiteral(" fehlt in:\n") + content));
        // pdftotext ends each page with a form feed, so one form feed means one page.
        QCOMPARE(content.count(QStringLiteral("\f")), 1); // one page

        // The first page as a picture: something is printed on it, the head
        // picture (the logo's teal) included.
        const QString prefix = m_dir->path() + QStringLiteral("/seite");
        QVERIFY(poppler(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), sheet, prefix}));
        const QImage page(prefix + QStringLiteral("-1.png"));
        QVERIFY(!page.isNull());
        // Counted at 50 dpi: more than 500 dark pixels means text is printed, and more than 100
        // pixels with green and blue well above red means the logo is there.
        int dark = 0;
        int teal = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                dark += c.lightness() < 128;
                teal += c.green() > c.red() + 60 && c.blue() > c.red() + 40;
            }
        }
        QVERIFY2(dark > 500, qPrintable(QString::number(dark)));
        QVERIFY2(teal > 100, qPrintable(QString::number(teal)));
        // When the environment variable names a file, the whole sheet is also rendered there at 80
        // dpi for looking at by eye.
        if (const QByteArray keep = qgetenv("WINKORA_SHEET_PICTURE"); !keep.isEmpty()) {
            QVERIFY(poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                                         QStringLiteral("80"), QStringLiteral("-singlefile"), sheet,
                                                         QString::fromLocal8Bit(keep)}));
        }
    }

    // The totals are the sums of the rows, whatever the run's totals say
    // (a fallback choice once added a point to them only); a repetition of
    // the error file is marked on the sheet and in the results file.
    void theRowsAddUpAndARepetitionIsMarked()
    {
        // Skipped at once, since every check here reads the sheet's text.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils are not installed");
        m_state.answers = {{2, "Winkelarten", 3, 3, false, "L1F02.001", 1}, {3, "Messen", 1, 3, false, "L1F03.004", 4}};
        m_state.earnedPoints = 4;
        // The rows add up to 4 of 6, so the expected 66,67 % and the total line both come from the
        // rows, not from the 5 possible points set here or from the 80 passed as the end's value.
        m_state.possiblePoints = 5; // one point more than the rows
        m_state.workingFolder = QStringLiteral("C:\\VEK-TMP\\");
        // The lesson path lies in the working folder, written in another case, and the sheet and
        // both files are expected to mark the run as a repetition.
        m_state.lessonFilePath = QStringLiteral("c:\\vek-tmp\\wfehler.vek");
        keepLessonResult(m_state, m_prompt, {80, {}, false}, {}, m_finished);
        const QString text = m_dir->path() + QStringLiteral("/summe.txt");
        QVERIFY(poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_state.lastResultSheet, text}));
        const QString content = QString::fromUtf8(readFile(text).value_or(QByteArray()));
        // Matches every "x,yy von a,bb" on the sheet. Three matches are expected: the two answer
        // rows and then the total.
        static const QRegularExpression pointsOf(QStringLiteral("(\\d+),(\\d\\d) von (\\d+),(\\d\\d)"));
        QList<std::pair<double, double>> rows;
        for (const auto& m : pointsOf.globalMatch(content))
            rows.append({m.captured(1).toDouble() + m.captured(2).toDouble() / 100,
                         m.captured(3).toDouble() + m.captured(4).toDouble() / 100});
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[2], std::make_pair(rows[0].first + rows[1].first, rows[0].second + rows[1].second));
        QVERIFY2(content.contains(QStringLiteral("Erreicht: 66,67 %")), qPrintable(content));
        QVERIFY2(content.contains(QStringLiteral("Wiederholung der Fehlerdatei")), qPrintable(content));
        const QList<QStringList> lines = readResultLines(own(kAccountResultsPrefix));
        QCOMPARE(lines.size(), 1);
        // Columns 5 to 7 hold earned, possible and percentage; column 10 holds the repetition
        // flag.
        QCOMPARE(lines[0].mid(5, 3), (QStringList{"4,00", "6,00", "66,67"}));
        QCOMPARE(lines[0][10], QStringLiteral("ja"));
        const AnswersRead answers = readAnswers(own(kAccountAnswersPrefix));
        QCOMPARE(answers.lines.size(), 2);
        QVERIFY(answers.lines[0].repetition && answers.lines[1].repetition);
    }

    void theLessonsGridPictureHeadsTheSheet()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("poppler-utils are not installed");
        // A plain red picture stands in for the grid picture, so its pixels can be told apart from
        // the logo's teal.
        QImage grid(120, 90, QImage::Format_RGB32);
        grid.fill(QColor(220, 20, 20));
        const QString picture = m_dir->path() + QStringLiteral("/GITTER.BMP");
        QVERIFY(grid.save(picture, "BMP"));
        keepLessonResult(m_state, m_prompt, {61.11, {}, false}, picture, m_finished);
        const QString prefix = m_dir->path() + QStringLiteral("/gitter");
        QVERIFY(poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                                     QStringLiteral("-singlefile"), m_state.lastResultSheet, prefix}));
        const QImage page(prefix + QStringLiteral(".png"));
        int red = 0;
        // Only the top quarter of the page's right half is searched, where the head picture is
        // expected.
        for (int y = 0; y < page.height() / 4; ++y) {
            for (int x = page.width() / 2; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                red += c.red() > 180 && c.green() < 80 && c.blue() < 80;
            }
        }
        QVERIFY2(red > 500, qPrintable(QString::number(red)));
    }

    void sheetsOfTheSameSecondNeverReplaceEachOther()
    {
        const LessonEnd end{61.11, {}, false};
        keepLessonResult(m_state, m_prompt, end, {}, m_finished);
        const QString first = m_state.lastResultSheet;
        // The same finish time twice: the second sheet gets "_2" before ".pdf", the first stays on
        // disk, and both lines are kept.
        keepLessonResult(m_state, m_prompt, end, {}, m_finished);
        QVERIFY(first.endsWith(QStringLiteral("10-30-00.pdf")));
        QVERIFY(m_state.lastResultSheet.endsWith(QStringLiteral("10-30-00_2.pdf")));
        QVERIFY(QFileInfo::exists(first));
        QCOMPARE(readResultLines(own(kAccountResultsPrefix)).size(), 2);
    }

    void aLongRunStillFitsTwoPages()
    {
        m_state.answers.clear();
        // Question numbers (i + 1) / 2 give 24 questions, each appearing twice; odd i are the
        // given-up tries. The headings end in 1 to 48, so "Frage 48" is the last row.
        for (int i = 1; i <= 48; ++i) // every question given up once and answered again
            m_state.answers.append({(i + 1) / 2, QStringLiteral("Eine recht lange Überschrift der Frage %1").arg(i), 1, 2,
                                    i % 2 == 1, QStringLiteral("F%1.001").arg(i), 1});
        const QString sheet = m_dir->path() + QStringLiteral("/lang.pdf");
        QFile file(sheet);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Writes straight to a file, bypassing the class folder, so only the layout is under test.
        QVERIFY(writeResultSheet(finishedLesson(m_state, {50, {}, false}, {}, m_finished), file));
        file.close();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils are not installed");
        const QString text = m_dir->path() + QStringLiteral("/lang.txt");
        QVERIFY(poppler(QStringLiteral("pdftotext"), {sheet, text}));
        const QString content = QString::fromUtf8(readFile(text).value_or(QByteArray()));
        // Two form feeds mean exactly two pages.
        QCOMPARE(content.count(u'\f'), 2);
        // The last question and the total are not lost at a page break.
        QVERIFY(content.contains(QStringLiteral("Frage 48")));
        QVERIFY(content.contains(QStringLiteral("Erreicht: 50,00 %")));
    }

    void switchedOffOrUnwritableNothingIsWrittenOrThePupilIsTold()
    {
        const LessonEnd end{61.11, {}, false};
        // Switched off: no file appears in the class folder, and no sheet is remembered.
        m_state.results->enabled = false;
        keepLessonResult(m_state, m_prompt, end, {}, m_finished);
        QVERIFY(QDir(m_state.results->folder).isEmpty());
        QVERIFY(m_state.lastResultSheet.isEmpty());

        m_state.results = std::nullopt; // tests and tools that set nothing
        keepLessonResult(m_state, m_prompt, end, {}, m_finished);
        QVERIFY(m_prompt.texts().isEmpty());

        // The class folder cannot take it (here: it is a file): the result
        // waits in the outbox, the pupil is told so in one sentence and can
        // look at the sheet meanwhile.
        const QString blocked = m_dir->path() + QStringLiteral("/belegt");
        // A file stands where the class folder should be, so the folder cannot be created or
        // written.
        QVERIFY(replaceFile(blocked, "x"));
        m_state.results = ResultSettings{true, blocked};
        keepLessonResult(m_state, m_prompt, end, {}, m_finished);
        QCOMPARE(m_prompt.texts(), QStringList{resulttext::handedInLater()});
        QCOMPARE(m_prompt.texts()[0],
                 QStringLiteral("Dein Ergebnis ist gespeichert und wird abgegeben, sobald der Klassenordner wieder "
                                "erreichbar ist."));
        QCOMPARE(m_prompt.entries()[0].icon, PromptIcon::Information);
        QVERIFY(m_state.lastResultSheet.startsWith(m_state.outboxFolder));
        QVERIFY(QFileInfo(m_state.lastResultSheet).size() > 1000);

        // Not even the outbox can keep it: one message naming the folder.
        m_prompt.clear();
        m_state.lastResultSheet.clear();
        // The outbox now lies under that file too, so it cannot be created either.
        m_state.outboxFolder = blocked + QStringLiteral("/ausgang");
        keepLessonResult(m_state, m_prompt, end, {}, m_finished);
        QCOMPARE(m_prompt.texts(), QStringList{resulttext::notSaved(blocked)});
        QCOMPARE(m_prompt.entries()[0].icon, PromptIcon::Exclamation);
        QVERIFY(m_state.lastResultSheet.isEmpty());

        // No question answered (only information pages): nothing to keep.
        m_prompt.clear();
        m_state.results = ResultSettings{true, m_dir->path() + QStringLiteral("/leer")};
        m_state.answers.clear();
        // With no answers left, nothing is written, even though the folder exists and taking
        // results is switched on.
        QDir().mkpath(m_state.results->folder);
        keepLessonResult(m_state, m_prompt, end, {}, m_finished);
        QVERIFY(QDir(m_state.results->folder).isEmpty());
        QVERIFY(m_prompt.texts().isEmpty());
    }

    void ergebnisOffersOnlyAnExistingSheet()
    {
        QList<QUrl> opened;
        bool opens = true;
        // Records every URL it is asked to open and reports success or failure through opens,
        // standing in for the system's viewer.
        const DocumentOpener open = [&](const QUrl& url) {
            opened.append(url);
            return opens;
        };
        offerResultSheet(m_state, m_prompt, open); // no sheet yet
        QVERIFY(m_prompt.texts().isEmpty());

        keepLessonResult(m_state, m_prompt, {61.11, {}, false}, {}, m_finished);
        // Without a scripted answer, the prompt's answer is "Nein", so the offer is shown but
        // nothing is opened.
        offerResultSheet(m_state, m_prompt, open); // "Nein"
        QCOMPARE(m_prompt.texts(), QStringList{resulttext::offerSheet()});
        QCOMPARE(m_prompt.entries()[0].title, QStringLiteral("Ergebnis"));
        QVERIFY(opened.isEmpty());

        m_prompt.scriptYesNo(true);
        offerResultSheet(m_state, m_prompt, open);
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(m_state.lastResultSheet)});

        m_prompt.clear();
        opens = false; // no PDF viewer on the machine
        m_prompt.scriptYesNo(true);
        offerResultSheet(m_state, m_prompt, open);
        // When opening fails, a second message follows, naming the sheet by its native path.
        QCOMPARE(m_prompt.texts(), (QStringList{resulttext::offerSheet(), resulttext::cannotOpen(m_state.lastResultSheet)}));
        QVERIFY(m_prompt.texts().last().endsWith(QDir::toNativeSeparators(m_state.lastResultSheet)));

        m_prompt.clear();
        // Once the sheet is gone, nothing is offered at all.
        QFile::remove(m_state.lastResultSheet); // the teacher moved it away
        offerResultSheet(m_state, m_prompt, open);
        QVERIFY(m_prompt.texts().isEmpty());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    ProgramState m_state;
    RecordingPrompt m_prompt;
    // One fixed finish time for every test, so sheet names end in "10-30-00.pdf".
    const QDateTime m_finished{QDate(2026, 12, 16), QTime(10, 30)};
};

QTEST_MAIN(ResultSheetTest)
#include "resultsheet_tests.moc"
