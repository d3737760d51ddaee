// The results page on its real widgets, driven as a teacher would: clicks
// and keys on the shown window, exports read back, deleting answered
// through the scripted prompt.
#include "classfolder.h"
#include "files.h"
#include "lessonfile.h"
#include "poppler.h"
#include "recordingprompt.h"
#include "resultsfixture.h"
#include "resultsview.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsTextItem>
#include <QLineEdit>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace wk;
using wk::testing::poppler;
using namespace wk::teacher;
using namespace wk::teacher::testing;

namespace {

// The folder of the logic's tests: its figures are summed there by hand.
void writeFixture(const QString& folder)
{
    // QVERIFY in a void helper ends only the helper on failure and records the failure; the
    // calling test goes on and fails later.
    QVERIFY(replaceFile(folder + "/Ergebnisse.csv", kResults));
    QVERIFY(replaceFile(folder + "/Antworten.csv", kAnswers));
    // Two of Anna's sheets and Ben's one; Ben's goes when he is deleted, Anna's two when the year
    // before 1.1.2027 goes.
    for (const char* sheet : {"Anna_Winkel_2026-12-01_10-00-00.pdf", "Anna_Winkel_2026-12-05_10-00-00.pdf",
                              "Ben_Dreiecke_2026-12-06_11-00-00.pdf"})
        QVERIFY(replaceFile(folder + "/" + sheet, "%PDF-1.4\n"));
}

// LEKTION1.VEK gives Winkel the index 1 that a click on a bar reports; the two lessons get
// different limits so a cell's colour shows which lesson's limits were used.
void writeCourse(const QString& program)
{
    Lesson lesson;
    lesson.head.mode = Value::number(1);
    lesson.questionFolder = "L\\";
    lesson.head.name = "Winkel";
    lesson.thresholds = {Value::number(90), Value::number(75), Value::number(50), Value::number(30), Value::number(10)};
    QVERIFY(replaceFile(program + "/LEKTION1.VEK", writeLesson(lesson)));
    lesson.head.name = "Dreiecke";
    lesson.thresholds = {Value::number(90), Value::number(80), Value::number(60), Value::number(40), Value::number(20)};
    QVERIFY(replaceFile(program + "/LEKTION2.VEK", writeLesson(lesson)));
}

} // namespace

// Qt Test runs init before and cleanup after each private slot, so every test gets a new folder,
// course and view.
class ResultsViewTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Test mode points the standard locations at test folders, so the documents folder and
        // settings of the real user are not touched.
        QStandardPaths::setTestModeEnabled(true);
        m_dir = std::make_unique<QTemporaryDir>();
        // The space in the folder name is kept on purpose as part of the path the view must
        // handle.
        m_folder = m_dir->path() + "/Klasse 5a";
        m_program = m_dir->path() + "/kurs";
        QVERIFY(QDir().mkpath(m_folder) && QDir().mkpath(m_program));
        writeFixture(m_folder);
        writeCourse(m_program);
        // A fresh prompt drops the answers and recorded texts of the previous test.
        m_prompt = RecordingPrompt{};
        m_opened.clear();
        m_view = std::make_unique<ResultsView>(m_prompt);
        // Documents are recorded instead of opened, and the opener reports success.
        m_view->setDocumentOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
        // The course is set first, so the table that setResultsFolder shows at once already has
        // the course's order and colours.
        m_view->setCourseFolder(m_program);
        m_view->setResultsFolder(m_folder);
        // The tests click at real screen positions, so the window must be shown, large enough and
        // exposed before any test runs.
        m_view->resize(1100, 700);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        // Widgets are found by their object names; the view holds them as private pointers.
        m_table = m_view->findChild<QTableWidget*>("klasse");
        QVERIFY(m_table);
    }

    // The view, with its watcher and timers, is destroyed before the next init replaces the folder
    // it watches.
    void cleanup() { m_view.reset(); }

    void theTableShowsLastAndBestColouredByEachLessonsThresholds()
    {
        QCOMPARE(column(0), (QStringList{"Anna", "Ben", "Carla"}));
        QCOMPARE(m_table->horizontalHeaderItem(1)->text(), QStringLiteral("Winkel"));
        QCOMPARE(m_table->horizontalHeaderItem(2)->text(), QStringLiteral("Dreiecke"));
        const struct {
            int row, column;
            QString text;
            QString colour; // the lesson's band for the last percentage
        } cells[] = {
            {0, 1, "70,0 % / 90,0 %", "#e3f1b0"}, // Winkel 90/75/50/30/10: 70 is in the third band
            {1, 1, "40,0 % / 40,0 %", "#fde49a"}, // fourth band
            {1, 2, "55,0 % / 55,0 %", "#fde49a"}, // Dreiecke 90/80/60/40/20: also the fourth
            {2, 2, "80,0 % / 95,0 %", "#b7e4be"}, // second band
        };
        for (const auto& c : cells) {
            const QTableWidgetItem* item = m_table->item(c.row, c.column);
            QCOMPARE(item->text(), c.text);
            QCOMPARE(item->background().color(), QColor(c.colour));
        }
        QCOMPARE(m_table->item(0, 2)->text(), QString()); // Anna never played Dreiecke
        // A cell without runs gets no brush at all, not a band colour.
        QCOMPARE(m_table->item(0, 2)->background().style(), Qt::NoBrush);
        // The damaged line is named, the rest is shown.
        const auto* problems = m_view->findChild<QLabel*>("hinweise");
        QVERIFY(problems->isVisible());
        QVERIFY2(problems->text().contains("wurde eine beschädigte Zeile übersprungen"), qPrintable(problems->text()));
    }

    void aClickOnAColumnHeadSortsByItsLastPercentage()
    {
        // The click goes to the middle of the Winkel head through the header's viewport, as a
        // mouse would.
        QHeaderView* header = m_table->horizontalHeader();
        const QPoint winkel(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
        click(header->viewport(), winkel);
        // The first click sorts rising, with a cell without runs first: Carla (none), Ben 40, Anna
        // 70; the second reverses it.
        QCOMPARE(column(0), (QStringList{"Carla", "Ben", "Anna"})); // none, 40, 70
        click(header->viewport(), winkel);
        QCOMPARE(column(0), (QStringList{"Anna", "Ben", "Carla"}));
    }

    void theDateAndLessonFiltersNarrowTheTable()
    {
        auto* from = m_view->findChild<QLineEdit*>("von");
        // The click must give the field focus, or the key clicks would go elsewhere.
        click(from);
        QVERIFY(from->hasFocus());
        QTest::keyClicks(from, "1.1.2027");
        // Return applies the date: only Carla has runs from 1.1.2027 on, and the table has the
        // name column and Dreiecke.
        QTest::keyClick(from, Qt::Key_Return);
        QCOMPARE(column(0), QStringList{"Carla"});
        QCOMPARE(m_table->columnCount(), 2);

        // A slip is named and sets no limit.
        QTest::keyClick(from, Qt::Key_Backspace);
        QTest::keyClick(from, Qt::Key_Return);
        QCOMPARE(m_view->findChild<QLabel*>("status")->text(),
                 QStringLiteral("„1.1.202“ ist kein Datum. Bitte so schreiben: 01.08.2026"));
        QCOMPARE(column(0), (QStringList{"Anna", "Ben", "Carla"}));

        auto* to = m_view->findChild<QLineEdit*>("bis");
        from->clear();
        // Leaving the "von" field by clicking elsewhere applies its now empty text as no limit.
        click(to); // leaving the first field takes it as it is: empty, no limit
        QTest::keyClicks(to, "03.12.2026");
        QTest::keyClick(to, Qt::Key_Tab);
        QCOMPARE(column(0), (QStringList{"Anna", "Ben"}));
        // With the upper limit the 3rd, Anna's last run is that of the 3rd, 90 %, also her best.
        QCOMPARE(m_table->item(0, 1)->text(), QStringLiteral("90,0 % / 90,0 %")); // Anna's run of the 3rd is her last
        to->clear();
        // Clicking through both fields after clearing them applies the empty texts, so the lesson
        // test below starts without date limits.
        click(from);
        click(to);

        auto* lesson = m_view->findChild<QComboBox*>("lektion");
        QCOMPARE(lesson->currentText(), QStringLiteral("Alle Lektionen"));
        lesson->setFocus();
        // Down moves from "Alle Lektionen" to the first lesson; the table then has the name column
        // and Winkel only.
        QTest::keyClick(lesson, Qt::Key_Down);
        QCOMPARE(lesson->currentText(), QStringLiteral("Winkel"));
        QCOMPARE(column(0), (QStringList{"Anna", "Ben"}));
        QCOMPARE(m_table->columnCount(), 2);
    }

    void theQuestionBarsShowTheHandSummedFiguresHardestOnTop()
    {
        auto* chartView = m_view->findChild<QChartView*>("fragen");
        // Three bar sets share one horizontal series, one per figure, with one value per question
        // from bottom to top.
        auto* series = qobject_cast<QHorizontalBarSeries*>(chartView->chart()->series().value(0));
        QVERIFY(series);
        const QList<QBarSet*> sets = series->barSets();
        QCOMPARE(sets.size(), 3);
        // Bottom to top: A.001, B.004, C.006 (the hardest, on top).
        QCOMPARE(values(sets[0]), (QList<qreal>{75, 50, 20}));     // full points: 3/4, 2/4, 1/5
        // The mean points as a percentage of the possible 2: 0.8 of 2 is 40.
        QCOMPARE(values(sets[1]), (QList<qreal>{87.5, 62.5, 40})); // mean 1,75, 1,25, 0,8 of 2
        QCOMPARE(values(sets[2]), (QList<qreal>{0, 25, 20}));      // given up: 0/4, 1/4, 1/5
        auto* axis = qobject_cast<QBarCategoryAxis*>(chartView->chart()->axes(Qt::Vertical).value(0));
        QVERIFY(axis);
        QCOMPARE(axis->categories(), (QStringList{"1. Frage A.001", "2. Frage B.004", "3. Frage C.006"}));

        // Drawn again (the files grew), the old labels are gone from the picture.
        m_view->reload();
        const auto shownLabels = [&] {
            QStringList shown;
            for (const QGraphicsItem* item : m_view->findChild<QChartView*>("fragen")->scene()->items()) {
                const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
                if (text && text->isVisible() && text->toPlainText().contains(". Frage "))
                    shown.append(text->toPlainText());
            }
            shown.sort();
            return shown;
        };
        QTRY_COMPARE(shownLabels(), (QStringList{"1. Frage A.001", "2. Frage B.004", "3. Frage C.006"}));
    }

    void clickingABarAsksTheEditorForThatQuestion()
    {
        QSignalSpy asked(m_view.get(), &ResultsView::questionRequested);
        auto* tabs = m_view->findChild<QTabWidget*>("ansichten");
        // Tab 1 holds the question chart; QTRY_VERIFY waits until it is shown before positions are
        // taken.
        tabs->setCurrentIndex(1);
        auto* chartView = m_view->findChild<QChartView*>("fragen");
        QTRY_VERIFY(chartView->isVisible());
        QChart* chart = chartView->chart();
        QAbstractSeries* series = chart->series().value(0);
        // The middle bar (mean points, 40 %) of the top question, C.006.
        const QPointF inChart = chart->mapToPosition(QPointF(20, 2), series);
        const QPoint inView = chartView->mapFromScene(chart->mapToScene(inChart));
        click(chartView->viewport(), inView);
        QCOMPARE(asked.size(), 1);
        // The index comes from the course, 1 for LEKTION1.VEK, with the question's file name.
        QCOMPARE(asked[0][0].toInt(), 1); // LEKTION1.VEK
        QCOMPARE(asked[0][1].toString(), QStringLiteral("C.006"));
    }

    // The same figures as numbers; the keyboard opens a question too.
    void theQuestionTableListsTheFiguresAndOpensAQuestionByKey()
    {
        QSignalSpy asked(m_view.get(), &ResultsView::questionRequested);
        m_view->findChild<QTabWidget*>("ansichten")->setCurrentIndex(1);
        auto* table = m_view->findChild<QTableWidget*>("fragenTabelle");
        QTRY_VERIFY(table->isVisible());
        QCOMPARE(table->rowCount(), 3);
        QStringList first;
        for (int c = 0; c < table->columnCount(); ++c)
            first.append(table->item(0, c)->text());
        // Columns: number, text with file, type, tries, full with its share, mean of possible
        // points, given up; the hardest, C.006, stands in the first row.
        QCOMPARE(first, (QStringList{"3", "Frage C.006 (C.006)", "Mono Choice", "5", "1 (20,0 %)", "0,80 von 2,00 P", "1"}));
        QCOMPARE(table->item(2, 1)->text(), QStringLiteral("Frage A.001 (A.001)"));

        // The click gives the table focus; Down moves to the second row, B.004, and Return asks
        // for it.
        click(table->viewport(), table->visualItemRect(table->item(0, 1)).center());
        QVERIFY(table->hasFocus());
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0][1].toString(), QStringLiteral("B.004"));
    }

    void aPupilsHistoryIsALinePerLesson()
    {
        auto* pupil = m_view->findChild<QComboBox*>("kind");
        // Choosing the pupil in the combo box redraws the history with one line series per lesson
        // the pupil played.
        pupil->setCurrentText("Carla");
        QCOMPARE(pupil->currentText(), QStringLiteral("Carla"));
        const QList<QAbstractSeries*> series = m_view->findChild<QChartView*>("verlauf")->chart()->series();
        QCOMPARE(series.size(), 1);
        auto* line = qobject_cast<QLineSeries*>(series[0]);
        QCOMPARE(line->name(), QStringLiteral("Dreiecke"));
        QCOMPARE(line->count(), 2);
        QCOMPARE(line->at(0).y(), 95.0); // 8 January, then 10 January
        QCOMPARE(line->at(1).y(), 80.0);
        // x grows with the time of the run, so 8 January lies left of 10 January.
        QVERIFY(line->at(0).x() < line->at(1).x());
    }

    void aDoubleClickOpensThePupilsNewestSheetAndListsTheOthers()
    {
        const QRect anna = m_table->visualItemRect(m_table->item(0, 1));
        click(m_table->viewport(), anna.center());
        // The double click goes through the window handle at the cell's centre mapped into the
        // view, as for click.
        QTest::mouseDClick(m_view->windowHandle(), Qt::LeftButton, {}, m_table->viewport()->mapTo(m_view.get(), anna.center()));
        // Anna has two sheets in the folder; only the newest, of 5 December, is opened.
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(m_folder + "/Anna_Winkel_2026-12-05_10-00-00.pdf")});
        auto* sheets = m_view->findChild<QListWidget*>("blaetter");
        QCOMPARE(sheets->count(), 2);
        // The list holds all of her sheets newest first; each shows date, time and lesson.
        QCOMPARE(sheets->item(1)->text(), QStringLiteral("01.12.2026 10:00 – Winkel"));
    }

    void theExportsReadBack()
    {
        const QString csv = m_dir->path() + "/klasse.csv";
        QVERIFY(m_view->exportCsv(csv));
        // The exported file holds the same bytes classTableCsv gives for the table the view shows.
        QCOMPARE(readFile(csv).value(), classTableCsv(m_view->table()));

        const QString pdf = m_dir->path() + "/klasse.pdf";
        m_view->setSaveChooser([&](const QString& suggested, const QString&) {
            // The chooser must return a QString, so the QVERIFY, which returns on failure, runs
            // inside an immediately called void lambda.
            [&] { QVERIFY(suggested.startsWith(m_folder + "/Klassenuebersicht_")); }();
            return pdf;
        });
        click(m_view->findChild<QPushButton*>("pdf"));
        // A written PDF of over 1000 bytes is taken as more than a stub; its text is checked only
        // when pdftotext is installed.
        QVERIFY(QFileInfo(pdf).size() > 1000);
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("poppler-utils are not installed");
        const QString text = m_dir->path() + "/klasse.txt";
        QVERIFY(poppler("pdftotext", {"-layout", pdf, text}));
        const QString content = QString::fromUtf8(readFile(text).value_or(QByteArray()));
        for (const QString& expected : {QStringLiteral("Klassenübersicht"), QStringLiteral("Winkel"),
                                        QStringLiteral("Dreiecke"), QStringLiteral("Carla"),
                                        QStringLiteral("70,0 % / 90,0 %"), QStringLiteral("80,0 % / 95,0 %")})
            QVERIFY2(content.contains(expected), qPrintable(expected + " fehlt in:\n" + content));
    }

    void deletingAPupilAsksFirstAndSaysWhatWent()
    {
        // Clicking a cell selects the row whose pupil is deleted.
        click(m_table->viewport(), m_table->visualItemRect(m_table->item(1, 0)).center()); // Ben
        auto* remove = m_view->findChild<QPushButton*>("kindLoeschen");
        click(remove); // answered "Nein": nothing goes
        QCOMPARE(column(0), (QStringList{"Anna", "Ben", "Carla"}));

        m_prompt.clear();
        m_prompt.scriptYesNo(true);
        click(m_table->viewport(), m_table->visualItemRect(m_table->item(1, 0)).center());
        click(remove);
        QCOMPARE(m_prompt.texts(),
                 (QStringList{"Alle Ergebnisse von „Ben“ endgültig löschen?\r\nDas sind die Zeilen in den "
                              "Ergebnisdateien und die Ergebnisblätter im Ordner.",
                              // his two runs, his repetition and the damaged line under his name
                              "Gelöscht: 4 Ergebniszeilen, 4 Antwortzeilen und 1 Ergebnisblatt."}));
        QCOMPARE(column(0), (QStringList{"Anna", "Carla"}));
        QVERIFY(!QFile::exists(m_folder + "/Ben_Dreiecke_2026-12-06_11-00-00.pdf"));

        // Before a day: a typing slip is named, then the year goes.
        m_prompt.clear();
        // The first text is the input question; the second names the slip, and nothing is deleted.
        m_prompt.scriptInput(QStringLiteral("1.1.27x"));
        click(m_view->findChild<QPushButton*>("vorTagLoeschen"));
        QVERIFY(m_prompt.texts().value(1).startsWith("„1.1.27x“ ist kein Datum."));
        m_prompt.clear();
        m_prompt.scriptInput(QStringLiteral("1.1.2027"));
        m_prompt.scriptYesNo(true);
        click(m_view->findChild<QPushButton*>("vorTagLoeschen"));
        QCOMPARE(m_prompt.texts().last(),
                 QStringLiteral("Gelöscht: 3 Ergebniszeilen, 9 Antwortzeilen und 2 Ergebnisblätter."));
        QCOMPARE(column(0), QStringList{"Carla"});
    }

    // Pupils' programs hand in under their accounts: a row shows name and
    // account, a name typed under an account that used another before is
    // marked, and a pupil with only a repetition can be chosen and deleted.
    void accountsShowBesideNamesAndEveryPupilCanBeDeleted()
    {
        Handin dora;
        dora.line = {QDateTime(QDate(2026, 12, 7), QTime(8, 0)), "Dora", "Winkel", "Übung", 10, 10, 100, 3, 0};
        // deliverHandin writes under the current login account, so the row shows "Dora (account)".
        QVERIFY(deliverHandin(m_folder, dora, QDeadlineTimer(1000)).ok);
        Handin lena = dora;
        lena.line.pupil = "Lena";
        lena.line.finished = lena.line.finished.addDays(1);
        // Lena hands in only a repetition a day later under the same account: she is still listed,
        // marked, and can be chosen.
        lena.line.repetition = true;
        QVERIFY(deliverHandin(m_folder, lena, QDeadlineTimer(1000)).ok);
        m_view->reload();
        const QString me = loginAccount();
        QCOMPARE(column(0), (QStringList{"Anna", "Ben", "Carla", "Dora (" + me + ")", "Lena (" + me + ") ⚠"}));
        QCOMPARE(m_table->item(4, 0)->toolTip(), QStringLiteral("Mit diesem Konto wurde vorher der Name „Dora“ eingegeben."));

        // The first answer confirms deleting Lena; the second declines deleting the account's
        // other name, Dora.
        m_prompt.scriptYesNo(true);
        m_prompt.scriptYesNo(false); // not the account's other name
        click(m_table->viewport(), m_table->visualItemRect(m_table->item(4, 0)).center());
        click(m_view->findChild<QPushButton*>("kindLoeschen"));
        QCOMPARE(m_prompt.texts().value(1), "Unter dem Konto " + me + " stehen auch Ergebnisse mit anderem Namen: Dora ("
                                                + me + ").\r\nDiese auch löschen?");
        // Lena's repetition was her only line: 1 result line, no answers and no sheets.
        QCOMPARE(m_prompt.texts().value(2), QStringLiteral("Gelöscht: 1 Ergebniszeile, 0 Antwortzeilen und 0 Ergebnisblätter."));
        QCOMPARE(column(0), (QStringList{"Anna", "Ben", "Carla", "Dora (" + me + ")"}));
    }

    void theOpenViewFollowsWhatPupilsWrite()
    {
        // A pupil's program hands a lesson in: a new file of the account.
        Handin handin;
        handin.line = {QDateTime(QDate(2026, 12, 7), QTime(8, 0)), "Dora", "Winkel", "Übung", 10, 10, 100, 3, 0};
        // There is no reload here: the view must see the new file by itself.
        QVERIFY(deliverHandin(m_folder, handin, QDeadlineTimer(1000)).ok);
        const QString dora = "Dora (" + loginAccount() + ")";
        // Up to 8 s are allowed because the view reads again only after its settle or poll timer
        // fires.
        QTRY_COMPARE_WITH_TIMEOUT(column(0), (QStringList{"Anna", "Ben", "Carla", dora}), 8000);
        QCOMPARE(m_table->item(3, 1)->text(), QStringLiteral("100,0 % / 100,0 %"));
    }

    void aFolderThatIsGoneIsSaidSo()
    {
        // Switching to a missing folder empties the table instead of keeping the old rows, and
        // says why in the notes label.
        m_view->setResultsFolder(m_dir->path() + "/fehlt");
        QCOMPARE(m_table->rowCount(), 0);
        QCOMPARE(m_view->findChild<QLabel*>("hinweise")->text(),
                 "Den Ordner " + QDir::toNativeSeparators(m_dir->path() + "/fehlt") + " gibt es nicht (mehr).");
    }

private:
    // Texts of one column in the order the rows are shown, so after sorting they give the new
    // order.
    QStringList column(int c) const
    {
        QStringList texts;
        for (int row = 0; row < m_table->rowCount(); ++row)
            texts.append(m_table->item(row, c)->text());
        return texts;
    }

    // Values of a bar set from the first category, the bottom bar, upwards.
    static QList<qreal> values(const QBarSet* set)
    {
        QList<qreal> v;
        for (int i = 0; i < set->count(); ++i)
            v.append(set->at(i));
        return v;
    }

    // A press and release at a place of the shown window, routed by Qt to
    // whatever is there.
    void click(QWidget* widget, QPoint at = {})
    {
        // A null point means the widget's centre, so a click at exactly (0, 0) cannot be asked
        // for.
        if (at.isNull())
            at = widget->rect().center();
        QWidget* window = widget->window();
        const QPoint inWindow = widget->mapTo(window, at);
        // Sent to the window at mapped coordinates, Qt delivers it to whatever widget lies there,
        // focus changes included, as a real click would.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow);
    }

    // Recreated in each init, so every test gets its own temporary folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    QString m_program;
    RecordingPrompt m_prompt;
    QList<QUrl> m_opened;
    // Declared after m_prompt, so it is destroyed before the prompt it refers to.
    std::unique_ptr<ResultsView> m_view;
    QTableWidget* m_table = nullptr;
};

// QTEST_MAIN creates the application and runs each private slot; the moc include is needed because
// the QObject class is declared in this file.
QTEST_MAIN(ResultsViewTest)
#include "resultsview_tests.moc"
