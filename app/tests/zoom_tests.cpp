// What the pupil sees at the designed size and enlarged: every text stands
// whole inside its label, and everything a window shows grows with the zoom.
#include "forms.h"
#include "frm1.h"
#include "frm7.h"
#include "frmmenue.h"
#include "judgementwindows.h"
#include "modalcloser.h"
#include "programstate.h"
#include "qtprompt.h"
#include "recordingprompt.h"
#include "threed.h"
#include "twips.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

using namespace wk;
using wk::testing::ModalCloser;

namespace {

// Builds the failure text for a label; e.g. a text 130x18 at 4,2 in a 120x20 contents rect shows
// the text running 14 pixels past the right edge.
QString describe(const QLabel* label)
{
    const QRect text = labelTextRect(label);
    return QStringLiteral("%1 \"%2\": text %3x%4 at %5,%6 in %7x%8")
        .arg(label->objectName(), label->text())
        .arg(text.width())
        .arg(text.height())
        .arg(text.x())
        .arg(text.y())
        .arg(label->contentsRect().width())
        .arg(label->contentsRect().height());
}

// What a message box shows, seen while it is open: its text label and the
// box, the font and the icon.
struct BoxLook {
    // Set only when the label is found and both the label widget and the bottom-right corner of
    // its text lie inside the box.
    bool textInside = false;
    bool textFits = false;
    // Zero when the label is missing; iconWidth likewise stays 0 without an icon pixmap, so a
    // missing widget shows up as a failed comparison.
    double fontPoints = 0;
    int iconWidth = 0;
};

// Shows a real information box through QtPrompt and reads it inside the closer's inspect hook,
// which fills look by reference while the box is open; the values are only used after message()
// has returned.
BoxLook lookAtMessage(const QString& text)
{
    BoxLook look;
    ModalCloser closer;
    closer.inspect = [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return;
        // Found by the internal object names QMessageBox gives its text and icon labels.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        auto* icon = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        look.textFits = label && labelTextFits(label);
        // The text's bottom-right corner is mapped separately, so a text reaching past its label
        // is caught even when the label itself sits inside the box.
        look.textInside = label && box->rect().contains(QRect(label->mapTo(box, QPoint(0, 0)), label->size()))
                          && box->rect().contains(label->mapTo(box, labelTextRect(label).bottomRight()));
        look.fontPoints = label ? QFontInfo(label->font()).pointSizeF() : 0;
        // The device-independent size keeps a pixmap drawn at a device pixel ratio of 2 from
        // counting as twice as wide.
        look.iconWidth = icon && !icon->pixmap().isNull() ? icon->pixmap().deviceIndependentSize().toSize().width() : 0;
    };
    QtPrompt prompt;
    prompt.message(text, PromptIcon::Information, {});
    return look;
}

} // namespace

class ZoomTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Resetting the unique_ptr deletes the previous test's directory, so each test starts with
        // empty drives.
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("WINKORA_DRIVES", m_dir->path().toUtf8());
        QDir().mkpath(m_dir->path() + "/drive_c/VEK-TMP");
        m_state = ProgramState{};
        m_state.programFolder = m_dir->path();
        m_state.workingFolder = QStringLiteral("C:\\VEK-TMP\\");
        m_state.pupilName = QStringLiteral("Lena");
        m_prompt = RecordingPrompt{};
    }

    void cleanup()
    {
        // Runs after each test function and each data row, so a zoom of 1.7 never leaks into the
        // next row or test; the application is refreshed after the zoom is set.
        Twips::setZoom(1.0);
        applyZoomToApplication();
    }

    void everyLongTextFitsItsLabel_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("zoom 1") << 1.0;
        QTest::newRow("zoom 1.7") << 1.7;
    }
    void everyLongTextFitsItsLabel()
    {
        QFETCH(double, zoom);
        // The zoom is set before it is applied and before any window is built, so every window
        // below is created at this zoom.
        Twips::setZoom(zoom);
        applyZoomToApplication();

        // The feedback window's headline with the longest captions of every type.
        for (const char* title : {"Immerhin, wenn auch nicht alle Punkte  ... ", " Toll, das kann sich sehen lassen! ",
                                  "Hat doch einigermaßen geklappt ... ", "Leider nicht alle Punkte!", "Einwandfrei!"}) {
            frmresponse response(m_state, m_prompt);
            response.setWindowTitle(QString::fromUtf8(title));
            response.show();
            QVERIFY2(labelTextFits(response.headline()), qPrintable(describe(response.headline())));
        }

        // The colour-help note of Zuordnung lang.
        frm7 longMatch(m_state, m_prompt);
        QCOMPARE(longMatch.colourHint()->text(), QStringLiteral("Keine Rechtschreibhilfe in dieser Aufgabe."));
        QVERIFY2(labelTextFits(longMatch.colourHint()), qPrintable(describe(longMatch.colourHint())));

        // The menu's points once both totals have two digits.
        frmMenue menu(m_state, m_prompt);
        // Two-digit totals with decimals give the widest points text the label has to hold.
        m_state.earnedPoints = 88.5;
        m_state.possiblePoints = 99.75;
        menu.updatePoints();
        QVERIFY(menu.lblPunkte()->text().endsWith(QStringLiteral(" P")));
        QVERIFY2(labelTextFits(menu.lblPunkte()), qPrintable(describe(menu.lblPunkte())));

        // A very long search word in the "nicht vorhanden!" box.
        const BoxLook look = lookAtMessage("<" + QString(90, u'W') + ">  nicht vorhanden!");
        QVERIFY(look.textFits);
        QVERIFY(look.textInside);
    }

    // At the automatic zoom message boxes, option buttons and the captions
    // without a size of their own grow like the windows.
    void whatNoWindowSizesGrowsWithTheZoom()
    {
        struct Look {
            double boxFont = 0;
            int boxIcon = 0;
            int radio = 0;
            double tipFont = 0;
            double insertFont = 0;
        };
        // Measures the same five values at one zoom; every window and box is made after the zoom
        // is applied, so each reads its sizes at that zoom.
        auto lookAt = [this](double zoom) {
            Twips::setZoom(zoom);
            applyZoomToApplication();
            Look look;
            const BoxLook box = lookAtMessage(QStringLiteral("Du hast die Punkte bereits verbraucht!"));
            look.boxFont = box.fontPoints;
            look.boxIcon = box.iconWidth;
            frm1 mono(m_state, m_prompt);
            QRadioButton* option = mono.option(0);
            QStyleOptionButton opt;
            opt.initFrom(option);
            look.radio = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, option).width();
            frm7 longMatch(m_state, m_prompt);
            look.tipFont = QFontInfo(longMatch.continueButton()->font()).pointSizeF();
            look.insertFont = QFontInfo(longMatch.insertButton()->font()).pointSizeF();
            return look;
        };
        const Look small = lookAt(1.0);
        const Look large = lookAt(1.7);
        // Accepts a growth of 1.5 to 1.9 times around the zoom of 1.7; e.g. a 9-point font must
        // become 13.5 to 17.1 points.
        auto grown = [](double a, double b) { return b >= a * 1.5 && b <= a * 1.9; };
        QVERIFY2(grown(small.boxFont, large.boxFont), qPrintable(QString("%1 %2").arg(small.boxFont).arg(large.boxFont)));
        // The icon width must also be non-zero, since grown(0, 0) holds and a missing icon would
        // pass otherwise.
        QVERIFY2(small.boxIcon > 0 && grown(small.boxIcon, large.boxIcon),
                 qPrintable(QString("%1 %2").arg(small.boxIcon).arg(large.boxIcon)));
        QVERIFY2(grown(small.radio, large.radio), qPrintable(QString("%1 %2").arg(small.radio).arg(large.radio)));
        QVERIFY2(grown(small.tipFont, large.tipFont), qPrintable(QString("%1 %2").arg(small.tipFont).arg(large.tipFont)));
        QVERIFY(grown(small.insertFont, large.insertFont));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    ProgramState m_state;
    RecordingPrompt m_prompt;
};

QTEST_MAIN(ZoomTest)
#include "zoom_tests.moc"
