// Pictures of the Zuordnung lang window in its word games, for looking at:
// falling words mid-fall and finished, the secret writing with its practice
// frame, the perforated statements, the flash banner.
//
//   frm7_screens OUTDIR [ZOOM]
#include "files.h"
#include "frm7.h"
#include "programstate.h"
#include "recordingprompt.h"
#include "symbolfont.h"
#include "threed.h"
#include "twips.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace wk;

namespace {

// A five-slot circle question with colour help level 1, two attempts and 5 points; each scene
// copies it and changes only what its game needs.
LongMatchQuestion circleQuestion()
{
    LongMatchQuestion q;
    q.titleLine = QStringLiteral("Kreis");
    q.heading = QStringLiteral("Teile des Kreises");
    q.questionText = QStringLiteral("Schreibe zu jeder Beschreibung den Fachbegriff.");
    q.statements = {"Strecke vom Mittelpunkt zur Kreislinie", "Strecke durch den Mittelpunkt von Rand zu Rand",
                    "Strecke zwischen zwei Punkten der Kreislinie", "Gerade, die den Kreis in genau einem Punkt berührt",
                    "Die Länge der ganzen Kreislinie"};
    q.firstAnswers = {"Radius", "Durchmesser", "Sehne", "Tangente", "Umfang"};
    q.tip1Text = QStringLiteral("Radius, Durchmesser, Sehne, Tangente, Umfang");
    q.points = 5;
    q.attemptsAllowed = 2;
    q.questionFontSize = 14;
    q.colourHelpLevel = 1;
    return q;
}

// Shared by all scenes: every scene rewrites the same KREIS.007 in the temporary folder and then
// builds a fresh window from the same state and prompt.
struct Shots {
    QString out;
    QTemporaryDir dir;
    ProgramState state;
    RecordingPrompt prompt;

    Shots(const QString& outDir) : out(outDir)
    {
        state.lesson.head.mode = Value::number(1);
        state.lesson.head.tipsSwitch = Value::number(1);
        // The question folder is stored with a trailing backslash separator, and the file name is
        // appended to it.
        state.lesson.questionFolder = dir.path() + u'\\';
        state.lesson.questions = {"KREIS.007"};
    }
    void write(const LongMatchQuestion& q) { replaceFile(dir.filePath("KREIS.007"), writeLongMatchQuestion(q)); }
    // Pending events are processed first, so layout and repaint catch up with the latest changes
    // before grab(); the file name is printed for whoever runs the tool.
    void save(QWidget* window, const char* name)
    {
        QApplication::processEvents();
        const QString file = out + u'/' + QString::fromLatin1(name) + QStringLiteral(".png");
        window->grab().save(file);
        std::printf("%s\n", qPrintable(file));
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: frm7_screens OUTDIR [ZOOM]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    if (argc >= 3)
        Twips::setZoom(QString::fromLocal8Bit(argv[2]).toDouble());
    // With the manual clock, time moves only in the advanceClock steps below, so each picture
    // shows the same moment on every run.
    frm7::setManualClock(true);
    Shots shots(out);

    {
        LongMatchQuestion q = circleQuestion();
        q.variantCode = 2;
        q.questionText = QStringLiteral("Fang die fallenden Begriffe: Schreibe zu jeder Beschreibung den Fachbegriff.");
        shots.write(q);
        frm7 window(shots.state, shots.prompt);
        window.load();
        window.show();
        window.tetrisInput()->setText(QStringLiteral("Radius"));
        // Nine seconds into the fall the first word is still on its way, which is the moment the
        // first picture shows.
        window.advanceClock(9000);
        window.tetrisInput()->setText(QStringLiteral("Radius"));
        shots.save(&window, "frm7-falling");
        // Each word is entered with Return as the keyboard sends it, one word per falling
        // statement, so the game reaches its finished state.
        for (const char* word : {"Radius", "Durchmesser", "Sehne", "Tangente", "Umfang"}) {
            window.tetrisInput()->setText(QString::fromUtf8(word));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(window.tetrisInput(), &enter);
        }
        shots.save(&window, "frm7-falling-finished");
    }
    {
        LongMatchQuestion q = circleQuestion();
        q.secretWriting = 1;
        // A start text with a gap for the second field, shown beside its coded statement.
        q.startTexts[1] = QStringLiteral("Durch_____");
        shots.write(q);
        frm7 window(shots.state, shots.prompt);
        window.load();
        window.show();
        shots.save(&window, "frm7-secret");
        // Tip 1 opens the practice frame in secret-writing mode; the first alphabet button fills
        // its input line.
        window.tip1()->click();
        window.alphabetButton(0)->click();
        shots.save(&window, "frm7-secret-practice");
        // The whole code: capitals, small letters, digits and marks at once.
        QString all;
        // Four alphabet groups joined by blanks; trimmed drops the last blank.
        for (int k = 0; k < 4; ++k)
            all += alphabetText(k) + u' ';
        window.secretInput()->setText(all.trimmed());
        shots.save(&window, "frm7-secret-alphabet");
    }
    {
        // A font file that does not exist in the temporary folder, so no symbol font is found and
        // the statements come out perforated; the list is cleared afterwards so the flash scene
        // uses the default candidates again.
        setSymbolFontFiles({shots.dir.filePath("keine-schrift.ttf")});
        LongMatchQuestion q = circleQuestion();
        q.secretWriting = 1;
        shots.write(q);
        frm7 window(shots.state, shots.prompt);
        window.load();
        window.show();
        window.field(0)->setText(QStringLiteral("Rad"));
        // QChar(31) is the hole mark, as in perforated start texts.
        window.field(2)->setText(QStringLiteral("Se") + QChar(31) + QStringLiteral("ne"));
        shots.save(&window, "frm7-perforated");
        setSymbolFontFiles({});
    }
    {
        LongMatchQuestion q = circleQuestion();
        q.flashSpeed = 150;
        q.freeFlashes = 1;
        shots.write(q);
        frm7 window(shots.state, shots.prompt);
        window.load();
        window.show();
        window.activateWindow();
        // A window that did not become active only earns a warning; the pictures are still taken.
        if (!QTest::qWaitForWindowActive(&window))
            std::fprintf(stderr, "the window did not become active\n");
        window.field(1)->setFocus();
        window.field(1)->setText(QStringLiteral("Durch"));
        window.flashButton()->click();
        // Two seconds of the concentration notice, then the first answer "Radius" stands 6 × 150
        // ms; 10 ms later the second answer covers field 2, which holds the cursor.
        window.advanceClock(2000 + 6 * 150 + 10);
        shots.save(&window, "frm7-flash");
        window.advanceClock(60000); // over: the cursor is back in field 2
        shots.save(&window, "frm7-flash-over");
        // Field index 1 is the second field on screen; its focus shows whether the flash handed
        // the cursor back.
        std::printf("cursor back in field 2: %s\n", window.field(1)->hasFocus() ? "yes" : "no");
    }
    return 0;
}
