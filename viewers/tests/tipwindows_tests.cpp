/*
 * Checks the two tip windows, frmHilfstext and frmHilfstext2, both reached through TipWindow. It
 * covers their fixed layouts in twips, how long text is cut, and how showTip1 and showTip2 open
 * them modally and close them. Each layout row gives the window size, the text label rectangle,
 * the font size in points and the picture rectangle, all compared after conversion through Twips.
 */
#include "programstate.h"
#include "recordingprompt.h"
#include "tipwindows.h"
#include "twips.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace wk;

class TipWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Fails the test if a tip window it opened is still alive.
    void cleanup() { QCOMPARE(QApplication::topLevelWidgets().size(), 0); }

    void layouts_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRect>("text");
        QTest::addColumn<double>("points");
        QTest::addColumn<QRect>("picture");
        // Tip 1 puts the picture at x 0 with the text from 1560; tip 2 puts the text at 120 with
        // the picture from 3360.
        QTest::newRow("tip 1: teacher left of the text")
            << 1 << QSize(5430, 3285) << QRect(1560, 120, 3732, 2652) << 9.75 << QRect(0, 480, 1692, 2532);
        QTest::newRow("tip 2: teacher right of the text")
            << 2 << QSize(5190, 3210) << QRect(120, 120, 3372, 2772) << 12.0 << QRect(3360, 960, 1452, 2052);
    }
    void layouts()
    {
        QFETCH(int, tip);
        QFETCH(QSize, window);
        QFETCH(QRect, text);
        QFETCH(double, points);
        QFETCH(QRect, picture);
        ProgramState state;
        RecordingPrompt prompt;
        std::unique_ptr<TipWindow> w;
        if (tip == 1)
            w = std::make_unique<frmHilfstext>(state, prompt);
        else
            w = std::make_unique<frmHilfstext2>(state, prompt);
        QCOMPARE(w->size(), Twips::size(window.width(), window.height()));
        QCOMPARE(w->lblHilfstext()->geometry(), Twips::rect(text.x(), text.y(), text.width(), text.height()));
        QCOMPARE(w->lblHilfstext()->font().pointSizeF(), Twips::points(points));
        QCOMPARE(w->picture()->geometry(), Twips::rect(picture.x(), picture.y(), picture.width(), picture.height()));
        QVERIFY(!w->picture()->pixmap().isNull());
        // Both layouts show white text on the same fixed background colour.
        QCOMPARE(w->lblHilfstext()->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(w->lblHilfstext()->palette().color(QPalette::Window), QColor(0, 0x80, 0x80));
    }

    void longTextWrapsAndIsCutAtTheLabel()
    {
        ProgramState state;
        RecordingPrompt prompt;
        frmHilfstext w(state, prompt);
        const QString text = QStringLiteral("Ein Winkel besteht aus zwei Schenkeln und einem Scheitelpunkt. ").repeated(30);
        w.setText(text);
        QVERIFY(w.lblHilfstext()->wordWrap());
        // The label keeps its fixed 3732 x 2652 twips however long the text is.
        QCOMPARE(w.lblHilfstext()->height(), Twips::px(2652));
        QCOMPARE(w.lblHilfstext()->width(), Twips::px(3732));
        // A wrapped height above the label's height shows that the text needs more room than it
        // gets, so the rest is cut off.
        QVERIFY(w.lblHilfstext()->heightForWidth(w.lblHilfstext()->width()) > w.lblHilfstext()->height());
    }

    void tipsOpenOneAfterTheOtherAndCloseOnClickOrEsc()
    {
        ProgramState state;
        RecordingPrompt prompt;
        QStringList seen;
        // Other keys such as A leave tip 1 open, while a left click on its text closes it.
        whenModal([&](QWidget* modal) {
            auto* w = qobject_cast<frmHilfstext*>(modal);
            QVERIFY(w);
            seen << w->lblHilfstext()->text();
            QTest::keyClick(w, Qt::Key_A); // other keys do nothing
            QVERIFY(w->isVisible());
            QTest::mouseClick(w->lblHilfstext(), Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        showTip1(state, prompt, nullptr, "Miss mit dem Geodreieck.");
        // Tip 2 closes with Esc.
        whenModal([&](QWidget* modal) {
            auto* w = qobject_cast<frmHilfstext2*>(modal);
            QVERIFY(w);
            seen << w->lblHilfstext()->text();
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        });
        showTip2(state, prompt, nullptr, "Die Summe ist 180 Grad.");
        whenModal([&](QWidget* modal) {
            auto* w = qobject_cast<frmHilfstext*>(modal);
            QVERIFY(w);
            // A right click on the picture also closes tip 1; this third text is not collected, so
            // seen holds only the first two.
            QTest::mouseClick(w->picture(), Qt::RightButton);
            QVERIFY(!w->isVisible());
        });
        showTip1(state, prompt, nullptr, "noch einmal");
        QCOMPARE(seen, (QStringList{"Miss mit dem Geodreieck.", "Die Summe ist 180 Grad."}));
        // No tip raises a message box.
        QVERIFY(prompt.entries().isEmpty());
    }

private:
    void whenModal(std::function<void(QWidget*)> check)
    {
        // The zero-delay timer fires inside the modal loop that showTip1 or showTip2 runs.
        QTimer::singleShot(0, this, [check] {
            QWidget* modal = QApplication::activeModalWidget();
            check(modal);
            if (modal && modal->isVisible())
                modal->close(); // a failed check must not leave the test waiting
        });
    }
};

QTEST_MAIN(TipWindowsTest)
#include "tipwindows_tests.moc"
