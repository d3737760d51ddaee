// The help viewer and the about window as the pupil uses them.
#include "files.h"
#include "frmhilfe.h"
#include "frminformation.h"
#include "helpfile.h"
#include "programstate.h"
#include "recordingprompt.h"
#include "threed.h"
#include "twips.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace wk;

namespace {

// Driven by hand instead of waiting 20 seconds.
class HandCountdown final : public Countdown {
public:
    // Records the interval asked for and keeps the callback; nothing runs until a test calls
    // fire().
    void start(int milliseconds, std::function<void()> done) override
    {
        startedWith = milliseconds;
        m_done = std::move(done);
    }
    // Dropping the callback makes running() false, and each call is counted.
    void stop() override { m_done = nullptr; ++stops; }
    bool running() const override { return bool(m_done); }
    // The callback is taken out before it is called, so running() is already false during the
    // call, and a start() made from inside it keeps its new callback instead of losing it.
    void fire()
    {
        auto done = m_done;
        m_done = nullptr;
        if (done)
            done();
    }
    int startedWith = 0;
    int stops = 0;

private:
    std::function<void()> m_done;
};

// The help text keeps CRLF breaks. The tests work out places in this string and compare them with
// the view, which holds LF only.
const QString kHelp = QStringLiteral("Hilfe zu Winkora\r\n\r\nEin Winkel hat zwei Schenkel.\r\nJeder Winkel hat einen "
                                     "Scheitel.\r\nDreiecke haben drei Winkel.");

} // namespace

class HelpAboutTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_state = ProgramState{};
        m_state.programFolder = m_dir->path();
        // The name is set in upper case, as the file is written. One test asks for it in lower
        // case instead.
        m_state.helpFileName = QStringLiteral("VEKHELP.ASC");
        m_prompt = RecordingPrompt{};
    }
    // Each window in these tests is a local, gone before cleanup runs, so a count above zero means
    // a window outlived its test.
    void cleanup() { QCOMPARE(QApplication::topLevelWidgets().size(), 0); }

    void helpOpensWithItsCaptionAndText()
    {
        writeHelp();
        // Asked for in lower case, the caption still shows the file as VEKHELP.ASC.
        m_state.helpFileName = QStringLiteral("vekhelp.asc");
        frmhilfe window(m_state, m_prompt);
        window.load();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.captionBar()->isVisible());
        QCOMPARE(window.captionBar()->text(), QStringLiteral("Hilfedatei: VEKHELP.ASC"));
        // The view holds kHelp with LF breaks and nothing more, so the "zweite Zeile" that
        // writeHelp appends does not show.
        QCOMPARE(window.txtHilfe()->toPlainText(), QString(kHelp).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY(window.txtHilfe()->isReadOnly());
        QVERIFY(m_prompt.texts().isEmpty());
        // Before any search, both step buttons are off.
        QVERIFY(!window.cmdSucheauf()->isEnabled());
        QVERIFY(!window.cmdSucheab()->isEnabled());
        // Every button can be clicked: inside the window and on top.
        for (QWidget* b : {static_cast<QWidget*>(window.cmdSuchen()), static_cast<QWidget*>(window.cmdStichwort()),
                           static_cast<QWidget*>(window.cmdSucheab()), static_cast<QWidget*>(window.cmdSucheauf()),
                           static_cast<QWidget*>(window.cmdEnde())}) {
            QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
            // childAt at each button's centre must return the button itself, so no other widget
            // covers it.
            QCOMPARE(window.childAt(b->geometry().center()), b);
        }
        QVERIFY(!window.FraStichwort()->isVisible());
        QTest::mouseClick(window.cmdEnde(), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }

    void helpSelectsTheSearchWordOfTheCaller()
    {
        writeHelp();
        m_state.helpSearchWord = QStringLiteral("Scheitel");
        frmhilfe window(m_state, m_prompt);
        window.load();
        window.show();
        QCOMPARE(window.selectedText(), QStringLiteral("Scheitel"));
        // The three CRLF pairs before "Scheitel" each shrink to one LF in the view, so the
        // selection starts 3 before its place in kHelp.
        QCOMPARE(window.txtHilfe()->textCursor().selectionStart(), kHelp.indexOf(QStringLiteral("Scheitel")) - 3);
    }

    void searchAndStepThroughTheHits()
    {
        writeHelp();
        frmhilfe window(m_state, m_prompt);
        window.load();
        window.show();
        // scriptInput answers the next input prompt with "Winkel". The recorded texts are the
        // prompt's question and then the hit count.
        m_prompt.scriptInput(QStringLiteral("Winkel"));
        QTest::mouseClick(window.cmdSuchen(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts(), (QStringList{"Gib den Suchtext ein:", " 3 Suchstelle(n) gefunden"}));

        struct Step {
            SSCommand* button;
            int hit;
            bool forward;
            bool back;
        };
        const int hits[] = {25, 58, 106}; // 1-based places of "Winkel", line breaks counted as two
        auto check = [&](int hit, bool forward, bool back) {
            QCOMPARE(window.selectedText(), QStringLiteral("Winkel"));
            // breaks counts the CRLF pairs before the hit. Example: hit 1 at 25 has two before it,
            // so selectionStart is 25 − 1 − 2 = 22, the 0-based place in the LF text.
            const int breaks = kHelp.left(hits[hit - 1]).count(QStringLiteral("\r\n"));
            QCOMPARE(window.txtHilfe()->textCursor().selectionStart(), hits[hit - 1] - 1 - breaks);
            QCOMPARE(window.cmdSucheauf()->isEnabled(), forward);
            QCOMPARE(window.cmdSucheab()->isEnabled(), back);
            // Focus on the text is checked only while the window is active, since focus cannot be
            // seen otherwise.
            QVERIFY(window.txtHilfe()->hasFocus() || !window.isActiveWindow());
        };
        check(1, true, false);
        // Each step clicks a button and gives the hit expected after it and the state of both
        // buttons. Forward is off at hit 3, the last; back is off at hit 1, the first.
        const Step steps[] = {
            {window.cmdSucheauf(), 2, true, true},
            {window.cmdSucheauf(), 3, false, true},
            {window.cmdSucheab(), 2, false, true}, // forward comes back only at the first hit
            {window.cmdSucheab(), 1, true, false},
            {window.cmdSucheauf(), 2, true, true},
        };
        for (const Step& s : steps) {
            QTest::mouseClick(s.button, Qt::LeftButton);
            check(s.hit, s.forward, s.back);
        }

        // A new search clears the hits; a miss leaves both steps off.
        m_prompt.scriptInput(QStringLiteral("winkel"));
        QTest::mouseClick(window.cmdSuchen(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts().last(), QStringLiteral("<winkel>  nicht vorhanden!"));
        QVERIFY(!window.cmdSucheauf()->isEnabled());
        QVERIFY(!window.cmdSucheab()->isEnabled());
        QCOMPARE(window.search().hitCount(), 0);
    }

    void keywordListSearchesTheChosenWord()
    {
        writeHelp();
        // The keyword file is unsorted and holds an empty entry; the list shows the entries
        // sorted, with the empty one first.
        QVERIFY(replaceFile(m_dir->filePath("VEKHELP.LIS"), writeKeywords({"Winkel", "", "Dreiecke", "Kreis"})));
        frmhilfe window(m_state, m_prompt);
        window.load();
        window.show();
        QListWidget* list = window.LstStichwort();
        auto entries = [list] {
            QStringList texts;
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
            return texts;
        };
        const QStringList sorted{"", "Dreiecke", "Kreis", "Winkel"};

        QTest::mouseClick(window.cmdStichwort(), Qt::LeftButton);
        QVERIFY(window.FraStichwort()->isVisible());
        QCOMPARE(window.FraStichwort()->title(), QStringLiteral("Wort anklicken und dann \"Stichwort suchen\" drücken"));
        QCOMPARE(entries(), sorted);
        // The list's text colour is pure red.
        QCOMPARE(list->palette().color(QPalette::Text), QColor(255, 0, 0));

        // A keyword that is not there: the frame goes, the list stays filled.
        clickEntry(list, 2);
        QTest::mouseClick(window.SSCmd1(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts(), QStringList{"<Kreis>  nicht vorhanden!"});
        QVERIFY(!window.FraStichwort()->isVisible());
        QTest::mouseClick(window.cmdStichwort(), Qt::LeftButton);
        QCOMPARE(entries(), sorted); // each keyword once

        // The empty line searches nothing.
        clickEntry(list, 0);
        QTest::mouseClick(window.SSCmd1(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts().size(), 1);

        // A double click searches at once; a hit empties the list.
        QTest::mouseClick(window.cmdStichwort(), Qt::LeftButton);
        // Row 1 is "Dreiecke". A single click selects the row first; the double click then
        // searches at once.
        const QRect row = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(m_prompt.texts().last(), QStringLiteral(" 1 Suchstelle(n) gefunden"));
        QCOMPARE(window.selectedText(), QStringLiteral("Dreiecke"));
        QVERIFY(!window.FraStichwort()->isVisible());
        QCOMPARE(list->count(), 0);

        // "Abbrechen" hides the frame and empties the list.
        QTest::mouseClick(window.cmdStichwort(), Qt::LeftButton);
        QTest::mouseClick(window.SSCmd2(), Qt::LeftButton);
        QVERIFY(!window.FraStichwort()->isVisible());
        QCOMPARE(list->count(), 0);
    }

    // An existing but empty file and a missing one get the same message. The first window sits in
    // its own block, so it is gone before the second is built.
    void missingFilesAreReported()
    {
        // An empty help file is reported like a missing one.
        QVERIFY(replaceFile(m_dir->filePath("VEKHELP.ASC"), QByteArray()));
        {
            frmhilfe window(m_state, m_prompt);
            window.load();
            QCOMPARE(m_prompt.texts(), QStringList{"Keine Hilfedatei VEKHELP.ASC vorhanden oder der Pfad stimmt nicht, "
                                                   "schade. Bitte in dieser Sitzung nicht mehr aufrufen!"});
        }
        QFile::remove(m_dir->filePath("VEKHELP.ASC"));
        m_prompt.clear();
        frmhilfe window(m_state, m_prompt);
        window.load();
        QCOMPARE(m_prompt.texts(), QStringList{"Keine Hilfedatei VEKHELP.ASC vorhanden oder der Pfad stimmt nicht, "
                                               "schade. Bitte in dieser Sitzung nicht mehr aufrufen!"});
        // The message is shown with no icon.
        QCOMPARE(m_prompt.entries()[0].icon, PromptIcon::None);
        window.show();
        QVERIFY(window.txtHilfe()->toPlainText().isEmpty());
        // With no keyword file beside the help file, the keyword button reports that and leaves
        // the frame hidden.
        QTest::mouseClick(window.cmdStichwort(), Qt::LeftButton);
        QCOMPARE(m_prompt.texts().last(), QStringLiteral("Keine Stichwortliste vorhanden!"));
        QVERIFY(!window.FraStichwort()->isVisible());
    }

    void quitKeysInTheHelpText()
    {
        writeHelp();
        frmhilfe window(m_state, m_prompt);
        window.load();
        window.show();
        QTest::keyClick(window.txtHilfe(), Qt::Key_F10); // answered "Nein"
        QVERIFY(window.isVisible());
        // With yes scripted, Pause asks the same question, sets endRequested and closes the
        // window.
        m_prompt.scriptYesNo(true);
        QTest::keyClick(window.txtHilfe(), Qt::Key_Pause);
        QCOMPARE(m_prompt.texts(), (QStringList{"Du willst aufhören?", "Du willst aufhören?"}));
        // Both questions carry the title "Abbruch des Programmes".
        QCOMPARE(m_prompt.entries()[0].title, QStringLiteral("Abbruch des Programmes"));
        QVERIFY(m_state.endRequested);
        QVERIFY(!window.isVisible());
    }

    void aboutShowsTheProgramAndTheWebAddress()
    {
        // The contact file has three lines: a mail address, a text, and a web address.
        QVERIFY(replaceFile(m_dir->filePath("KONTAKT.TXT"),
                            "kurs@example.org\r\nMehr Lernprogramme im Netz\r\nhttps://example.org/winkora\r\n"));
        HandCountdown countdown;
        QList<QUrl> opened;
        // The countdown and the URL opener are passed in; the lambda records each URL instead of
        // opening it and reports success.
        frmInformation window(m_state, m_prompt, nullptr, &countdown, [&](const QUrl& url) {
            opened << url;
            return true;
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.ssInfo()->isVisible());
        QVERIFY(window.ssInfo()->text().startsWith(QStringLiteral("Winkora\nHandlungsorientierte Geometrie\nVersion ")));
        const QImage shot = window.grab().toImage();
        // The window's corner and a point 6 pixels into the panel's top both show the teal (0,
        // 128, 128).
        QCOMPARE(QColor(shot.pixel(2, 2)), QColor(0, 128, 128));
        QCOMPARE(QColor(shot.pixel(window.ssInfo()->geometry().center().x(), window.ssInfo()->y() + 6)),
                 QColor(0, 128, 128));

        QPushButton* web = window.Command1();
        QVERIFY(web->isVisible());
        // The button's text is the third line of the contact file.
        QCOMPARE(web->text(), QStringLiteral("https://example.org/winkora"));
        QTest::mouseClick(web, Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/winkora"))});
        QVERIFY(window.isVisible()); // the address does not close the window
        window.close();
    }

    // The web button must stay hidden with no contact file, with only two lines, and when the
    // third line is a file URL.
    void aboutHidesTheButtonWithoutAWebAddress_data()
    {
        QTest::addColumn<QByteArray>("contact");
        QTest::newRow("no contact file") << QByteArray();
        QTest::newRow("mail address only") << QByteArray("kurs@example.org\r\nMehr im Netz\r\n");
        QTest::newRow("not a web page") << QByteArray("kurs@example.org\r\nMehr\r\nfile:///etc/passwd\r\n");
    }
    void aboutHidesTheButtonWithoutAWebAddress()
    {
        QFETCH(QByteArray, contact);
        // An empty row means no contact file is written at all.
        if (!contact.isEmpty())
            QVERIFY(replaceFile(m_dir->filePath("KONTAKT.TXT"), contact));
        HandCountdown countdown;
        frmInformation window(m_state, m_prompt, nullptr, &countdown, [](const QUrl&) { return true; });
        window.show();
        QVERIFY(!window.Command1()->isVisible());
        window.close();
    }

    void aboutClosesByTimeClickOrKey_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("after 20 seconds") << "time";
        QTest::newRow("click on the panel") << "panel";
        QTest::newRow("click on the window") << "window";
        QTest::newRow("any key") << "key";
        QTest::newRow("F10 too") << "F10";
    }
    // Every way of closing must accept the dialog, stop the countdown and raise no prompt.
    void aboutClosesByTimeClickOrKey()
    {
        QFETCH(QString, how);
        HandCountdown countdown;
        frmInformation window(m_state, m_prompt, nullptr, &countdown, [](const QUrl&) { return true; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window asks the countdown for 20000 ms.
        QCOMPARE(countdown.startedWith, 20000);
        QVERIFY(countdown.running());
        if (how == QLatin1String("time"))
            countdown.fire();
        else if (how == QLatin1String("panel"))
            QTest::mouseClick(window.ssInfo(), Qt::LeftButton, {}, QPoint(30, 30));
        else if (how == QLatin1String("window"))
            QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(3, 3));
        else if (how == QLatin1String("key"))
            QTest::keyClick(&window, Qt::Key_A);
        else
            QTest::keyClick(&window, Qt::Key_F10);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(!countdown.running()); // closing stops the timer
        QVERIFY(m_prompt.texts().isEmpty());
    }

    void aboutKeepsItsOwnTimer()
    {
        // Built without a countdown, the window uses its own timer1, which runs while the window
        // is shown and stops when it closes.
        frmInformation window(m_state, m_prompt);
        window.show();
        QVERIFY(window.timer1().running());
        window.close();
        QVERIFY(!window.timer1().running());
    }

private:
    // Writes kHelp through writeHelpText and appends one further CRLF line after it.
    void writeHelp() { QVERIFY(replaceFile(m_dir->filePath("VEKHELP.ASC"), writeHelpText(kHelp) + "zweite Zeile\r\n")); }

    static void clickEntry(QListWidget* list, int row)
    {
        // Clicks the centre of the row on the list's viewport, where clicks on items are received.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    ProgramState m_state;
    RecordingPrompt m_prompt;
};

QTEST_MAIN(HelpAboutTest)
#include "helpabout_tests.moc"
