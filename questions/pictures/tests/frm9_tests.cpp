/*
 * Drives the frm9 picture-matching window end to end with Qt Test, on top of the QuestionDriveTest
 * fixture. init prepares a drive for question 009 and saves five single-colour 20×20 bitmaps. It
 * also routes enlarged pictures into m_shown and fills a default question: three pictures,
 * arrangement 0, 3 points, one attempt and one point off per wrong picture. Each test changes that
 * question, writes it with writeQuestion, then builds and loads a fresh window. It drives the
 * window with the mouse, the keyboard or the submit button, and the drag helper plays a whole
 * press, move and release sequence.
 */
#include "errorfile.h"
#include "files.h"
#include "frm9.h"
#include "programstate.h"
#include "questionwindows.h"
#include "questiondrive.h"
#include "recordingprompt.h"
#include "threed.h"
#include "twips.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace wk;

class Frm9Test : public wk::testing::QuestionDriveTest {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(resetDrive(QStringLiteral("009")));
        m_shown.clear();
        // Replaces the handing over of a picture for enlarging with a recorder. Each call logs the
        // width and height, 1 when the image has pixels and 0 otherwise, and the quoted caption,
        // so workOrderAndEnlargedPictures can compare plain strings.
        AidWindows::instance().handedOverPicture = [this](ProgramState&, Prompt&, QWidget*, const QString&,
                                                          const QImage& picture, QSize size, const QString& caption) {
            m_shown << QStringLiteral("%1x%2 %3 '%4'").arg(size.width()).arg(size.height()).arg(picture.width() > 0 ? 1 : 0)
                           .arg(caption);
        };
        // The colours follow the file numbers, so Q3.BMP is blue; a blue pixel in a frame later
        // proves that source 3 landed there.
        const QColor colours[5] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
        for (int k = 0; k < 5; ++k) {
            QImage image(20, 20, QImage::Format_RGB32);
            image.fill(colours[k]);
            QVERIFY(image.save(m_dir->filePath(QStringLiteral("Q%1.BMP").arg(k + 1)), "BMP"));
        }
        // Reset at every init, so no test sees changes another test made to the question.
        m_question = PicturesQuestion{};
        PicturesQuestion& q = m_question;
        q.titleLine = QStringLiteral("Dreiecke");
        q.heading = QStringLiteral("Dreiecksarten");
        q.workOrder = QStringLiteral("Ziehe jedes Dreieck unter seinen Namen.");
        for (int k = 0; k < 5; ++k) {
            q.sourcePictures[k] = Value::text(QStringLiteral("q%1.bmp").arg(k + 1).toLatin1());
            q.sourceCaptions[k] = QStringLiteral("Dreieck %1").arg(k + 1);
            q.topCaptions[k] = QStringLiteral("Name %1").arg(k + 1);
        }
        q.points = Value::number(3);
        q.attemptsAllowed = Value::number(1);
        q.deductionPerWrongPicture = 1;
        q.pictureCount = Value::number(3);
        q.arrangement = Value::number(0);
    }

    void layoutOfThreeFourAndFiveColumns()
    {
        // Each case's sourcesInColumns must match the arrangement table row for its count and
        // number: row 0 for three, row 4 for four, and row 1 for five.
        struct Case {
            int count;
            int arrangement;
            std::array<int, 5> sourcesInColumns;
        } cases[] = {
            {3, 0, {3, 2, 1}},
            {4, 4, {1, 4, 3, 2}},
            {5, 1, {4, 1, 3, 5, 2}},
        };
        for (const Case& c : cases) {
            m_question.pictureCount = Value::number(c.count);
            m_question.arrangement = Value::number(c.arrangement);
            writeQuestion();
            frm9 window(m_state, m_prompt);
            QVERIFY(window.load());
            window.show();
            for (int k = 1; k <= 5; ++k) {
                // Slots beyond the picture count must stay hidden, so all five slots are checked
                // in every case.
                const bool used = k <= c.count;
                QCOMPARE(window.target(k)->isVisible(), used);
                QCOMPARE(window.topPicture(k)->isVisible(), used);
                QCOMPARE(window.source(k)->isVisible(), used);
                QCOMPARE(window.sourceCaption(k)->isVisible(), used);
                if (!used)
                    continue;
                const int left = columnLeft(c.count, k);
                QCOMPARE(window.target(k)->geometry(), Twips::rect(left, 2760, 1590, 1590));
                QCOMPARE(window.topCaption(k)->text(), QStringLiteral("Name %1").arg(k));
                const int s = c.sourcesInColumns[k - 1];
                // A 990-wide source sits 300 in from its column's left, which centres it under the
                // 1590-wide picture: (1590 − 990) / 2 = 300. For three columns, column 1 starts at
                // 1208, so its source starts at 1508.
                QCOMPARE(window.source(s)->geometry(), Twips::rect(left + 300, 4800, 990, 990));
                QCOMPARE(window.sourceCaption(s)->x(), Twips::px(left));
                QCOMPARE(window.sourceCaption(s)->text(), QStringLiteral("Dreieck %1").arg(s));
            }
        }
    }

    void dragWithTheMouseAndTakeBack()
    {
        writeQuestion();
        frm9 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Under arrangement 0, source 3 stands leftmost; this drag releases it directly over
        // target 1.
        drag(window, 3, window.target(1), false);
        QVERIFY(!window.source(3)->isVisible());
        QVERIFY(!window.sourceCaption(3)->isVisible());
        QVERIFY(!window.target(1)->pixmap().isNull());
        QCOMPARE(window.target(1)->pixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
        // Drawn at the size of its frame, not stretched at every repaint.
        QCOMPARE(window.target(1)->pixmap().size(), window.target(1)->size());
        QCOMPARE(window.source(1)->pixmap().size(), window.source(1)->size());
        QCOMPARE(window.targetCaption(1)->text(), QStringLiteral("Dreieck 3"));
        QVERIFY(!window.dragPicture()->isVisible());

        // Onto an occupied frame: nothing changes, the source stays below.
        drag(window, 1, window.target(1), true);
        QVERIFY(window.source(1)->isVisible());
        QCOMPARE(window.placements().targets[0], 3);
        // Dropped beside every frame: nothing either.
        drag(window, 1, window.heading(), true);
        QVERIFY(window.source(1)->isVisible());
        // The next drag places the source then dragged.
        drag(window, 2, window.target(2), true);
        QCOMPARE(window.placements().targets[1], 2);
        QVERIFY(window.deferButton()->isEnabled()); // dragging does not stop deferring

        // A click on the frame takes its source back to its arranged place.
        QTest::mouseClick(window.target(1), Qt::LeftButton);
        // Source 3 goes back under column 1 because arrangement 0 placed it there: columnLeft(3,
        // 1) + 300 = 1508.
        QVERIFY(window.source(3)->isVisible());
        QCOMPARE(window.source(3)->x(), Twips::px(columnLeft(3, 1) + 300));
        QVERIFY(window.target(1)->pixmap().isNull());
        QCOMPARE(window.targetCaption(1)->text(), QString());
        QCOMPARE(window.placements().targets[0], 0);
    }

    void placeWithTheKeyboardAlone()
    {
        writeQuestion();
        frm9 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The first source in the row (source 3) takes the focus with Tab.
        window.setFocus();
        QWidget* first = nullptr;
        // Presses Tab until source 3 has the focus, at most 30 times, so a broken tab order fails
        // the comparison below instead of looping forever.
        for (int i = 0; i < 30 && QApplication::focusWidget() != window.source(3); ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.source(3));
        first = window.source(3);
        QCOMPARE(framePixel(first), QColor(0, 0, 192)); // a visible focus
        const auto spoken = [](QWidget* w, QAccessible::Text t) {
            return QAccessible::queryAccessibleInterface(w)->text(t);
        };
        QCOMPARE(spoken(first, QAccessible::Name), QStringLiteral("Bild 3: Dreieck 3"));
        // Space picks up with the keyboard what a mouse press would drag; heldSource keeps it
        // until a drop or a put-down.
        QTest::keyClick(first, Qt::Key_Space);
        QCOMPARE(window.heldSource(), 3);
        QCOMPARE(spoken(first, QAccessible::Description), QStringLiteral("aufgenommen"));
        // The tab order runs along the bottom row from left to right (sources 3, 2, 1 under
        // arrangement 0) and then on to the targets.
        QTest::keyClick(first, Qt::Key_Tab); // source 2
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // source 1
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // target 1
        QCOMPARE(QApplication::focusWidget(), window.target(1));
        QCOMPARE(spoken(window.target(1), QAccessible::Name), QStringLiteral("Rahmen unter Name 1"));
        QTest::keyClick(window.target(1), Qt::Key_Space);
        QCOMPARE(window.placements().targets[0], 3);
        // The drop is told, as the eye sees the picture in its frame.
        QCOMPARE(spoken(window.target(1), QAccessible::Description),
                 QStringLiteral("Bild 3: Dreieck 3 liegt jetzt unter Name 1"));
        QVERIFY(!window.source(3)->isVisible());
        QCOMPARE(window.heldSource(), 0);
        QCOMPARE(framePixel(window.target(1)), QColor(0, 0, 192));
        // Space on a filled frame takes the source back.
        QTest::keyClick(window.target(1), Qt::Key_Space);
        QVERIFY(window.source(3)->isVisible());
        QCOMPARE(window.placements().targets[0], 0);
        QVERIFY(spoken(window.target(1), QAccessible::Description).isEmpty());
        // Space again on a source puts it down; Esc does too.
        QTest::keyClick(window.source(2), Qt::Key_Space);
        QTest::keyClick(window.source(2), Qt::Key_Space);
        QCOMPARE(window.heldSource(), 0);
        // Picks up again and uses Escape, which must release the source without closing the
        // window.
        QTest::keyClick(window.source(2), Qt::Key_Space);
        QTest::keyClick(&window, Qt::Key_Escape);
        QCOMPARE(window.heldSource(), 0);
        QVERIFY(window.isVisible());
        // F1 has no meaning in this window.
        QTest::keyClick(&window, Qt::Key_F1);
        QVERIFY(m_prompt.entries().isEmpty());
    }

    void finalEvaluationShowsMarksAndTheSolutionRow()
    {
        writeQuestion();
        frm9 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        // Source 1 goes onto its own target and source 3 onto target 2, leaving target 3 empty.
        drag(window, 1, window.target(1), false);
        drag(window, 3, window.target(2), false);
        // With one attempt allowed, this first graded submission ends the question at once: 3
        // points − 2 errors × 1 = 1.
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(m_state.earnedPoints, 1.0); // two errors: column 2 wrong, column 3 empty
        QVERIFY(m_prompt.entries().isEmpty()); // no feedback window, no message
        const bool hit[3] = {true, false, false};
        // Only column 1 is a hit. Each column shows exactly one of its two marks, and every source
        // is moved under its own column and disabled.
        for (int k = 1; k <= 3; ++k) {
            const int left = columnLeft(3, k);
            QLabel* mark = hit[k - 1] ? window.okMark(k) : window.noMark(k);
            QLabel* other = hit[k - 1] ? window.noMark(k) : window.okMark(k);
            QVERIFY(mark->isVisible());
            QVERIFY(!other->isVisible());
            QCOMPARE(window.target(k)->accessibleDescription(),
                     hit[k - 1] ? QStringLiteral("richtig") : QStringLiteral("falsch"));
            QCOMPARE(mark->x(), Twips::px(left + 600));
            QVERIFY(window.source(k)->isVisible());
            QVERIFY(!window.source(k)->isEnabled());
            QCOMPARE(window.source(k)->x(), Twips::px(left + 300)); // 1, 2, 3 from the left now
            QVERIFY(!window.target(k)->isEnabled());
        }
        QVERIFY(window.continueButton()->isVisible());
        // After a graded answer with errors, the error list holds this question's file name.
        QCOMPARE(errorLines(), QStringList{"F2.009"});
        // Nothing can be taken back any more.
        QTest::mouseClick(window.target(1), Qt::LeftButton);
        QCOMPARE(window.placements().targets[0], 1);
    }

    // In a test nothing tells right from wrong: no marks, no solution row;
    // the pictures stay where the pupil put them, and nothing moves any more.
    void aTestShowsNoMarks()
    {
        // Puts the lesson into test mode. The score is the same 1 point as in the graded case, but
        // source 3 must stay where it was dropped.
        m_state.lesson.head.mode = Value::number(0);
        writeQuestion();
        frm9 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        drag(window, 1, window.target(1), false);
        drag(window, 3, window.target(2), false);
        const QPoint placed = window.source(3)->pos();
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(m_state.earnedPoints, 1.0);
        QVERIFY(window.continueButton()->isVisible());
        for (int k = 1; k <= 3; ++k) {
            QVERIFY(!window.okMark(k)->isVisible());
            QVERIFY(!window.noMark(k)->isVisible());
            QVERIFY(!window.target(k)->isEnabled());
        }
        QCOMPARE(window.source(3)->pos(), placed);
        QCOMPARE(window.placements().targets[1], 3);
        QVERIFY(!window.source(2)->isEnabled());
        // Unlike the graded case, nothing is written to the error list.
        QCOMPARE(errorLines(), QStringList{});
    }

    void retryKeepsThePlacements()
    {
        // Two attempts allowed make a retry possible.
        m_question.attemptsAllowed = Value::number(2);
        writeQuestion();
        frm9 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        // The recording prompt answers the give-up question with No, so that attempt is withdrawn
        // and the next submission counts as the first.
        QTest::mouseClick(window.submitButton(), Qt::LeftButton); // nothing placed: "Nein"
        QCOMPARE(m_prompt.texts(), QStringList{"Willst du tatsächlich aufgeben und die Punkte verschenken?"});
        // Source 2 on target 1 is wrong and targets 2 and 3 are empty. That gives 3 errors, with
        // attempts 1 < 2 and one attempt left, hence the singular message.
        drag(window, 2, window.target(1), false);
        QTest::mouseClick(window.submitButton(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts().last(), QStringLiteral("Achtung, 3 Fehler; überlege noch einmal! Du hast noch 1 Versuch. "));
        QCOMPARE(window.placements().targets[0], 2);
        // After a retry the defer button is disabled, unlike after a mere drag.
        QVERIFY(!window.deferButton()->isEnabled());
        QVERIFY(!window.okMark(1)->isVisible());
        QVERIFY(!window.noMark(1)->isVisible());
    }

    void workOrderAndEnlargedPictures()
    {
        // Any top picture hides the work order behind its button; q4.bmp names one of the bitmaps
        // saved in init.
        m_question.topPictures[0] = QStringLiteral("q4.bmp");
        writeQuestion();
        frm9 window(m_state, m_prompt);
        QVERIFY(window.load());
        window.show();
        QVERIFY(!window.questionText()->isVisible());
        QVERIFY(window.workOrderButton()->isVisible());
        // The work order is shown only while the button is held down.
        QTest::mousePress(window.workOrderButton(), Qt::LeftButton);
        QVERIFY(window.questionText()->isVisible());
        QCOMPARE(window.questionText()->text(), m_question.workOrder);
        QCOMPARE(window.questionText()->geometry(), Twips::rect(600, 600, 8295 + 60, 1710 + 60));
        QTest::mouseRelease(window.workOrderButton(), Qt::LeftButton);
        QVERIFY(!window.questionText()->isVisible());

        // Right clicks enlarge. Source 2 is shown at 3465 square, and top picture 1 and the filled
        // target 3 at 3975 square, all without caption; the empty target 1 adds no entry.
        QTest::mouseClick(window.source(2), Qt::RightButton);
        QTest::mouseClick(window.topPicture(1), Qt::RightButton);
        QTest::mouseClick(window.target(1), Qt::RightButton); // empty: nothing
        drag(window, 1, window.target(3), false);
        QTest::mouseClick(window.target(3), Qt::RightButton); // target 3 like the others
        QCOMPARE(m_shown, (QStringList{"3465x3465 1 ''", "3975x3975 1 ''", "3975x3975 1 ''"}));

        // Without top pictures the work order stays and its button goes.
        m_question.topPictures[0].clear();
        writeQuestion();
        frm9 plain(m_state, m_prompt);
        QVERIFY(plain.load());
        plain.show();
        QVERIFY(plain.questionText()->isVisible());
        // Shown without the button, the text box is 1710 − 240 high, against 1710 + 60 when the
        // button shows it.
        QCOMPARE(plain.questionText()->height(), Twips::px(1710 - 240));
        QVERIFY(!plain.workOrderButton()->isVisible());
    }

    void badFilesTakeTheFailurePath()
    {
        // Counts outside 3..5, a missing file and a file that does not load as a bitmap must make
        // load fail with exactly one message. An empty source name still loads with that frame
        // empty and no message.
        struct Case {
            const char* name;
            double count;
            const char* source;
            bool opens;
        } cases[] = {
            {"six pictures", 6, "q1.bmp", false},
            {"two pictures", 2, "q1.bmp", false},
            {"a missing source picture", 3, "fehlt.bmp", false},
            {"a damaged source picture", 3, "kaputt.bmp", false},
            {"an unnamed source: an empty frame", 3, "", true},
        };
        // KAPUTT.BMP holds a short text instead of image data, so loading it as a picture fails.
        QVERIFY(replaceFile(m_dir->filePath("KAPUTT.BMP"), "BM kein Bild"));
        for (const Case& c : cases) {
            // Cleared for each case, so each case's message count stands on its own.
            m_prompt.clear();
            m_question.pictureCount = Value::number(c.count);
            m_question.sourcePictures[0] = Value::text(c.source);
            writeQuestion();
            frm9 window(m_state, m_prompt);
            QCOMPARE(window.load(), c.opens);
            QCOMPARE(m_prompt.texts().size(), c.opens ? 0 : 1);
        }
    }

private:
    // Presses on source s, moves with the button held and releases over
    // the drop place; the release goes to the source (which holds the mouse
    // while a button is down) or straight to the place.
    void drag(frm9& window, int s, QWidget* place, bool releaseOnSource)
    {
        QLabel* source = window.source(s);
        // Pressing must show the drag picture at once, before any move.
        QTest::mousePress(source, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(window.dragPicture()->isVisible());
        // Moves go to the source because it keeps the mouse while the button is down. The points
        // are worked out in window coordinates and mapped into the source.
        const QPoint halfway = source->mapFrom(&window, (source->geometry().center() + place->geometry().center()) / 2);
        QTest::mouseMove(source, halfway);
        const QPoint over = source->mapFrom(&window, place->geometry().center());
        QTest::mouseMove(source, over);
        // The drag picture must be centred on the place to within a Manhattan distance of two
        // pixels.
        QVERIFY((window.dragPicture()->geometry().center() - place->geometry().center()).manhattanLength() <= 2);
        if (releaseOnSource)
            QTest::mouseRelease(source, Qt::LeftButton, {}, over);
        else
            QTest::mouseRelease(place, Qt::LeftButton, {}, place->rect().center());
        QVERIFY(!window.dragPicture()->isVisible());
    }

    // Samples x = 5 at half height of a grabbed image of the widget; the keyboard test reads the
    // focus frame colour there.
    static QColor framePixel(QWidget* widget)
    {
        return widget->grab().toImage().pixelColor(5, widget->height() / 2);
    }

    void writeQuestion()
    {
        QString error;
        // Writes m_question as F2.009 into the drive directory, replacing the previous file, and
        // fails the test if the writer reported an error.
        QVERIFY(replaceFile(m_dir->filePath("F2.009"), writePicturesQuestion(m_question, &error)));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    PicturesQuestion m_question;
    QStringList m_shown;
};

QTEST_MAIN(Frm9Test)
#include "frm9_tests.moc"
