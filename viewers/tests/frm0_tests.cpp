/*
 * Drives the info page window frm0 through a temporary question folder. Each test writes a
 * SEITE.000 file with writeInfoPage, builds the window on the shared state and a recording prompt,
 * and checks the layout, paging by mouse and keys, font sizes, the drawing of pictures and the
 * reports on damaged files. init gives each test a fresh folder and state with one question,
 * SEITE.000, in lesson mode 1; the damage test switches to mode 0, which adds the Test warning.
 * The table-driven layout test calls info::pictureTop and info::picturePlace directly, without any
 * window.
 */
#include "files.h"
#include "frm0.h"
#include "infolayout.h"
#include "programstate.h"
#include "recordingprompt.h"
#include "threed.h"
#include "twips.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace wk;

class Frm0Test : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_state = ProgramState{};
        // The trailing backslash matters: the damage test builds the expected path by appending
        // the file name straight to this folder.
        m_state.lesson.questionFolder = m_dir->path() + u'\\';
        m_state.lesson.head.mode = Value::number(1);
        m_state.lesson.questions = {"SEITE.000"};
        m_prompt = RecordingPrompt{};
    }

    // Each row gives a picture's natural size in twips and its top as read from the page. The
    // expected value is the rectangle picturePlace returns. Every expected rectangle ends on the
    // right at 9360, that is 9600 − 240.
    void layoutRules_data()
    {
        QTest::addColumn<QSizeF>("natural");
        QTest::addColumn<double>("topAsRead");
        QTest::addColumn<QRectF>("expected");
        // 7000×3500 is cut to a width of 5625, and the 2:1 ratio gives a height of 2812.5; a left
        // edge of 3735 plus 5625 is 9360.
        QTest::newRow("landscape wider than the box") << QSizeF(7000, 3500) << 0.0 << QRectF(3735, 600, 5625, 2812.5);
        // Portrait pictures stop above the arrows and "Weiter" (top 6000).
        QTest::newRow("portrait fills the height above the arrows")
            << QSizeF(1500, 3000) << 0.0 << QRectF(9600 - 240 - 2670, 600, 2670, 5340);
        // The portrait row ends at 600 + 5340 = 5940. This 3000×3000 picture starts at 3870, so it
        // is shrunk to 2070 square to end at the same 5940.
        QTest::newRow("a low picture is made smaller")
            << QSizeF(3000, 3000) << 3000.0 << QRectF(9600 - 240 - 2070, 3870, 2070, 2070);
        // It fits as it is and is only moved: its left edge is 6360 = 9360 − 3000, and a top read
        // as 300 comes out as 420.
        QTest::newRow("small landscape keeps its size") << QSizeF(3000, 1500) << 300.0 << QRectF(6360, 420, 3000, 1500);
        QTest::newRow("top 600 is used as 750") << QSizeF(3000, 1500) << 600.0 << QRectF(6360, 870, 3000, 1500);
    }
    void layoutRules()
    {
        QFETCH(QSizeF, natural);
        QFETCH(double, topAsRead);
        QFETCH(QRectF, expected);
        // pictureTop turns the top as read into the top that is used, and picturePlace scales and
        // places the natural size from there.
        QCOMPARE(info::picturePlace(natural, info::pictureTop(topAsRead)), expected);
    }

    void onePageWithoutPicture()
    {
        writePage(1, {"Ein Punkt hat keine Ausdehnung.\r\n\r\n"}, {});
        frm0 window(m_state, m_prompt);
        QVERIFY(window.load());
        QVERIFY(window.imgVor()->isHidden());
        QVERIFY(window.imgZurueck()->isHidden());
        // With no picture on the page, the text takes the full width of 8800 twips.
        QCOMPARE(window.txtInfo()->width(), Twips::px(8800));
        QCOMPARE(window.txtInfo()->text(), QStringLiteral("Ein Punkt hat keine Ausdehnung."));
        QCOMPARE(window.fontSize(), 14.0); // base 12 + 2 fits

        // OK counts the page in answeredCount and accepts the dialog.
        QTest::mouseClick(window.cmdOK(), Qt::LeftButton);
        QCOMPARE(m_state.answeredCount, 1);
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    void pagingWithPicturesAndExtraText()
    {
        // The shown rectangle is the first layout row's, with its height of 2812.5 rounded to
        // 2813.
        QImage picture(700, 350, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(m_dir->filePath("strecke.bmp"), "BMP"));
        writePage(3, {"Seite eins", "Seite zwei", "Seite drei"}, {"Strecke.bmp", "", ""}, "Mehr dazu");
        frm0 window(m_state, m_prompt);
        window.show();
        QVERIFY(window.load());
        QVERIFY(window.imgVor()->isVisible());
        QVERIFY(window.lblMore()->isVisible());
        QCOMPARE(window.pic1()->geometry(), Twips::rect(3735, 600, 5625, 2813));
        // The text gets the width the picture leaves: 9600 − 5625 − 900 = 3075 twips.
        QCOMPARE(window.txtInfo()->width(), Twips::px(9600 - 5625 - 900));

        // A real press and release at the picture's place: the extra text
        // stands while the button is down, the page comes back after.
        const QPoint onPicture = window.pic1()->geometry().center();
        // Press and release go to the window handle at the picture's centre, not to a widget, so
        // the target is found by position, as with a real mouse.
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, onPicture);
        QVERIFY(window.lblCopyright()->isVisible());
        QCOMPARE(window.lblCopyright()->text(), QStringLiteral("Mehr dazu"));
        QVERIFY(!window.txtInfo()->isVisible() && !window.pic1()->isVisible());
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, onPicture);
        QVERIFY(!window.lblCopyright()->isVisible());
        QVERIFY(window.txtInfo()->isVisible() && window.pic1()->isVisible());
        // Released elsewhere, the same.
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, onPicture);
        // Released at (5, 5), away from the picture, the extra text still goes away and the page
        // comes back.
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!window.lblCopyright()->isVisible());
        QVERIFY(window.pic1()->isVisible());
        // No widget may keep the mouse grabbed after a release outside the picture.
        QVERIFY(!QWidget::mouseGrabber());

        // page() counts from 0, so one click forward gives page 1 and the second text.
        QTest::mouseClick(window.imgVor(), Qt::LeftButton);
        QCOMPARE(window.page(), 1);
        QVERIFY(window.imgZurueck()->isVisible());
        QCOMPARE(window.txtInfo()->text(), QStringLiteral("Seite zwei"));
        QVERIFY(window.txtInfo()->isVisible() && !window.lblCopyright()->isVisible());
        // The pointer on the forward arrow names it; on the last page the
        // arrow goes, and its text with it.
        const QPoint onArrow = window.imgVor()->geometry().center();
        // Moving the pointer over the forward arrow shows lblhilfe with the arrow's name.
        QTest::mouseMove(window.windowHandle(), onArrow);
        QVERIFY(window.lblhilfe()->isVisible());
        QCOMPARE(window.lblhilfe()->text().trimmed(), QStringLiteral("Nächster Schritt in der Beschreibung"));
        // A press and release at the arrow's centre act as a click and reach the last page, index
        // 2.
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, onArrow);
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, onArrow);
        QCOMPARE(window.page(), 2);
        QVERIFY(!window.imgVor()->isVisible());
        QVERIFY(!window.lblhilfe()->isVisible());
        // Two steps back from page 2 reach page 0, where the back arrow hides and the forward one
        // shows again.
        QTest::mouseClick(window.imgZurueck(), Qt::LeftButton);
        QTest::mouseClick(window.imgZurueck(), Qt::LeftButton);
        QCOMPARE(window.page(), 0);
        QVERIFY(!window.imgZurueck()->isVisible());
        QVERIFY(window.imgVor()->isVisible());
    }

    // By keys: the first page puts the focus on the forward arrow, so Space
    // reads on rather than end the page; M held shows the extra text, + the
    // larger text; on the last page the focus is on "Weiter".
    void pagingByKeys()
    {
        QImage picture(700, 350, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(m_dir->filePath("strecke.bmp"), "BMP"));
        writePage(2, {"Seite eins", "Seite zwei"}, {"Strecke.bmp", ""}, "Mehr dazu");
        frm0 window(m_state, m_prompt);
        window.show();
        QVERIFY(window.load());
        // The focus checks need an active window, so the test waits for one first.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QApplication::focusWidget(), window.imgVor());
        // To accessibility, the forward arrow is a button named "Nächste Seite", and the picture
        // carries the page's extra text as its description.
        QAccessibleInterface* arrow = QAccessible::queryAccessibleInterface(window.imgVor());
        QCOMPARE(arrow->role(), QAccessible::Button);
        QCOMPARE(arrow->text(QAccessible::Name), QStringLiteral("Nächste Seite"));
        QCOMPARE(QAccessible::queryAccessibleInterface(window.pic1())->text(QAccessible::Description),
                 QStringLiteral("Mehr dazu"));

        // The keys are sent to the arrow because it holds the focus.
        QTest::keyPress(window.imgVor(), Qt::Key_M);
        QVERIFY(window.lblCopyright()->isVisible());
        QVERIFY(!window.pic1()->isVisible());
        QTest::keyRelease(window.imgVor(), Qt::Key_M);
        QVERIFY(window.pic1()->isVisible() && !window.lblCopyright()->isVisible());
        QVERIFY(!QWidget::mouseGrabber());
        const double remembered = window.rememberedFontSize();
        // + gives the remembered size plus 2.
        QTest::keyClick(window.imgVor(), Qt::Key_Plus);
        QCOMPARE(window.fontSize(), remembered + 2);

        // With two pages, one Space from page 0 reaches page 1, the last.
        QTest::keyClick(window.imgVor(), Qt::Key_Space);
        QCOMPARE(window.page(), 1);
        QCOMPARE(window.txtInfo()->text(), QStringLiteral("Seite zwei"));
        QCOMPARE(QApplication::focusWidget(), window.cmdOK());
        // PageUp sent to OK goes back to page 0. PageDown is then sent to whatever holds the focus
        // at that point.
        QTest::keyClick(window.cmdOK(), Qt::Key_PageUp);
        QCOMPARE(window.page(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(window.page(), 1);
        // Return on OK ends the page once, so answeredCount goes from 0 to 1.
        QTest::keyClick(window.cmdOK(), Qt::Key_Return);
        QCOMPARE(m_state.answeredCount, 1);
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    // Enlarged, a picture whose drawing lies beside it is drawn afresh at the
    // size shown, not stretched from its bitmap; without one the bitmap is.
    void aPictureIsDrawnFromItsDrawingAtTheSizeShown()
    {
        QImage bitmap(60, 60, QImage::Format_RGB32);
        bitmap.fill(Qt::red);
        // The bitmap on disk, the name on the page and the drawing's name differ in case, and the
        // test still expects the picture and its drawing to be found.
        QVERIFY(bitmap.save(m_dir->filePath("KREIS.BMP"), "BMP"));
        writePage(1, {"Ein Kreis"}, {"Kreis.bmp"});
        // Zoom 1.7 makes the control larger than the 60-pixel bitmap. The zoom is set back to 1.0
        // at the end so later tests run at the normal scale.
        Twips::setZoom(1.7);
        // Two passes, each with a fresh window: first with the SVG drawing beside the bitmap, then
        // with it removed.
        for (const bool drawing : {true, false}) {
            // The drawing is a blue square with a 2-unit black bar from x = 29 to 31, down its
            // middle.
            if (drawing)
                QVERIFY(replaceFile(m_dir->filePath("kreis.bmp.svg"),
                                    "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='60'>"
                                    "<rect width='60' height='60' fill='#0000ff'/>"
                                    "<rect x='29' y='0' width='2' height='60' fill='#000000'/></svg>"));
            else
                QFile::remove(m_dir->filePath("kreis.bmp.svg"));
            frm0 window(m_state, m_prompt);
            QVERIFY(window.load());
            const QImage shown = window.pic1()->pixmap().toImage();
            QCOMPARE(shown.size(), window.pic1()->size());
            // The corner pixel shows which source was used: blue means the drawing, red means the
            // bitmap.
            QCOMPARE(shown.pixelColor(4, 4), drawing ? QColor(Qt::blue) : QColor(Qt::red));
            if (drawing) {
                // The thin line stays thin and crisp: drawn, not smeared.
                const int mid = shown.width() / 2;
                QCOMPARE(shown.pixelColor(mid, shown.height() / 2), QColor(Qt::black));
                QCOMPARE(shown.pixelColor(mid - shown.width() / 20, shown.height() / 2), QColor(Qt::blue));
            }
        }
        Twips::setZoom(1.0);
    }

    void longTextShrinksAndTheMouseResizesIt()
    {
        // The first page holds "Viereck " 60 times, the whole repeated 8 times, so 480 words that
        // cannot fit at the base size. The second page is short.
        writePage(2, {QString(60, u'x').replace(u'x', QStringLiteral("Viereck ")).repeated(8), "kurz"}, {});
        frm0 window(m_state, m_prompt);
        window.show();
        QVERIFY(window.load());
        const double fitted = window.fontSize();
        // The fitted size must lie below the 14 that a short text gets (12 + 2) and be at least 6.
        QVERIFY2(fitted < 14 && fitted >= 6, qPrintable(QString::number(fitted)));
        QCOMPARE(window.rememberedFontSize(), fitted);
        // A left press gives fitted + 2, and a right press then gives fitted − 2, not fitted. Each
        // press counts from the remembered size, and Escape goes back to it.
        QTest::mousePress(window.txtInfo(), Qt::LeftButton);
        QCOMPARE(window.fontSize(), fitted + 2);
        QTest::mousePress(window.txtInfo(), Qt::RightButton);
        QCOMPARE(window.fontSize(), fitted - 2);
        QTest::keyClick(&window, Qt::Key_Escape);
        QCOMPARE(window.fontSize(), fitted);
        // After paging the remembered size stays as it was.
        window.next();
        QCOMPARE(window.rememberedFontSize(), fitted);
        QCOMPARE(window.fontSize(), fitted + 2);
    }

    void damagedFileTakesTheFailurePath()
    {
        // The second line opens a quote that is never closed, so the page cannot be read.
        QVERIFY(replaceFile(m_dir->filePath("SEITE.000"), "Titel\r\n2,\"abc"));
        m_state.lesson.head.mode = Value::number(0);
        // With no parent window, openInfoPage handles the failure itself. The page still counts as
        // answered, and in mode 0 both the damage message and the Test warning appear.
        const QuestionOutcome outcome = openInfoPage(m_state, m_prompt, nullptr);
        QCOMPARE(outcome, QuestionOutcome::Answered);
        QCOMPARE(m_state.answeredCount, 1);
        const QString path = m_state.lesson.questionFolder + "SEITE.000";
        QCOMPARE(m_prompt.texts(), (QStringList{
            path + " hat eine fehlerhafte Datenstruktur. Vermutlich Handarbeit mit einem Editor. Die Frage wird ausgelassen.",
            "Im Test könnte der Punktestand fehlerhaft sein, bitte dies bei der Bewertung beachten!"}));
    }

    void aMissingFirstPictureIsDamage()
    {
        // A first-page picture that is not in the folder makes load return false.
        writePage(1, {"Text"}, {"FEHLT.BMP"});
        frm0 window(m_state, m_prompt);
        QVERIFY(!window.load());
        QCOMPARE(m_prompt.texts().size(), 1); // Übung: no Test warning
    }

private:
    // Fills an InfoPage with the page count, colour scheme 1 and base font 12. Texts and pictures
    // go to the pages by index, and the extra text goes to the first page only. The result is
    // written as SEITE.000, and any error text from writeInfoPage fails the test.
    void writePage(int pages, const QStringList& texts, const QStringList& pictures, const QString& extra = {})
    {
        InfoPage page;
        page.titleLine = QStringLiteral("Info");
        page.pageCount = Value::number(pages);
        page.colourScheme = Value::number(1);
        page.baseFontSize = Value::number(12);
        for (int i = 0; i < texts.size(); ++i)
            page.pages[i].text = texts[i];
        for (int i = 0; i < pictures.size(); ++i)
            page.pages[i].picture = pictures[i];
        page.pages[0].extraText = extra;
        QString error;
        QVERIFY(replaceFile(m_dir->filePath("SEITE.000"), writeInfoPage(page, &error)));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    ProgramState m_state;
    RecordingPrompt m_prompt;
};

QTEST_MAIN(Frm0Test)
#include "frm0_tests.moc"
