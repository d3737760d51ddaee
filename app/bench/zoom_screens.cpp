// Pictures of what grows with the zoom and what must fit, for looking at:
// the feedback window with every long headline, a message box, the
// information page of the demo course with its picture and after a press
// on the picture, the sign-on with its picture and a picture enlarged in
// the picture viewer, three question windows of the demo course and the
// menu, each at zoom 1 and 1.7.
//
//   zoom_screens PROGRAM_FOLDER OUTDIR
#include "forms.h"
#include "frm0.h"
#include "frm4.h"
#include "frm6.h"
#include "frm9.h"
#include "frmhallo.h"
#include "frmmenue.h"
#include "imagecache.h"
#include "picture.h"
#include "pictureviewers.h"
#include "judgementwindows.h"
#include "modalcloser.h"
#include "programstate.h"
#include "qtprompt.h"
#include "recordingprompt.h"
#include "twips.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>
#include <type_traits>

using namespace wk;

namespace {

void save(QWidget* window, const QString& file)
{
    QApplication::processEvents();
    window->grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: zoom_screens PROGRAM_FOLDER OUTDIR\n");
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    for (const double zoom : {1.0, 1.7}) {
        Twips::setZoom(zoom);
        applyZoomToApplication();
        const QString z = zoom == 1.0 ? QStringLiteral("zoom1") : QStringLiteral("zoom1.7");
        ProgramState state;
        RecordingPrompt prompt;
        const char* titles[] = {"Immerhin, wenn auch nicht alle Punkte  ... ", " Toll, das kann sich sehen lassen! ",
                                "Hat doch einigermaßen geklappt ... ", "Leider nicht alle Punkte!", "Einwandfrei!"};
        int n = 0;
        for (const char* title : titles) {
            frmresponse response(state, prompt);
            response.setWindowTitle(QString::fromUtf8(title));
            response.setFeedback(QStringLiteral("Das war schon ganz gut."), Qt::darkGreen, true);
            response.show();
            save(&response, QStringLiteral("%1/feedback-%2-%3.png").arg(out).arg(++n).arg(z));
        }

        // A message box, seen while it is open.
        {
            testing::ModalCloser closer;
            int boxes = 0;
            closer.inspect = [&](QWidget* box) {
                save(box, QStringLiteral("%1/messagebox-%2-%3.png").arg(out).arg(++boxes).arg(z));
            };
            QtPrompt qt;
            qt.message(QStringLiteral("<") + QString(60, u'W') + QStringLiteral(">  nicht vorhanden!"),
                       PromptIcon::Information, {});
            qt.message(QStringLiteral("Du hast die Punkte bereits verbraucht!"), PromptIcon::Critical, {});
        }

        // The demo course's first information page with its picture.
        state.lesson.questionFolder = program + QStringLiteral("/LEKTION0\\");
        state.lesson.head.mode = Value::number(2);
        state.lesson.questions = {QStringLiteral("L0I01.000")};
        frm0 page(state, prompt);
        if (page.load()) {
            page.show();
            if (!QTest::qWaitForWindowExposed(&page))
                std::fprintf(stderr, "the page did not come up\n");
            save(&page, QStringLiteral("%1/infopage-%2.png").arg(out, z));
            const QPoint onPicture = page.pic1()->geometry().center();
            QTest::mousePress(page.windowHandle(), Qt::LeftButton, {}, onPicture);
            save(&page, QStringLiteral("%1/infopage-pressed-%2.png").arg(out, z));
            QTest::mouseRelease(page.windowHandle(), Qt::LeftButton, {}, onPicture);
            save(&page, QStringLiteral("%1/infopage-released-%2.png").arg(out, z));
        }

        // Question windows of the demo course: Lückentext (its text box's
        // scroll bar, the 3-D buttons), Bilder zuordnen and the open question.
        state.lesson.questionFolder = program + QStringLiteral("/LEKTION2\\");
        const auto shoot = [&](auto tag, const char* file, const char* name) {
            using Window = typename decltype(tag)::type;
            testing::ModalCloser closer; // a preface before the question
            state.lesson.questions = {QString::fromLatin1(file)};
            Window window(state, prompt);
            if (!window.load())
                return;
            window.show();
            save(&window, QStringLiteral("%1/%2-%3.png").arg(out, QString::fromLatin1(name), z));
        };
        shoot(std::type_identity<frm6>{}, "L2F01.006", "lueckentext");
        shoot(std::type_identity<frm9>{}, "L2F02.009", "bilder");
        shoot(std::type_identity<frm4>{}, "L2F07.004", "offen");

        // The menu with its pictures, as the pupil sees it after signing on.
        {
            ProgramState menuState;
            menuState.programFolder = program;
            menuState.pupilName = QStringLiteral("Lena");
            frmMenue menu(menuState, prompt);
            menu.show();
            save(&menu, QStringLiteral("%1/menu-%2.png").arg(out, z));
        }

        // The sign-on, its picture drawn at the size it is shown.
        {
            ProgramState signOn;
            signOn.programFolder = program;
            frmHallo hallo(signOn, prompt);
            hallo.show();
            save(&hallo, QStringLiteral("%1/signon-%2.png").arg(out, z));
        }

        // A picture of the demo course enlarged, as Bilder zuordnen hands
        // one over with a right click.
        {
            testing::ModalCloser closer;
            closer.inspect = [&](QWidget* viewer) {
                save(viewer, QStringLiteral("%1/enlarged-%2.png").arg(out, z));
            };
            const QString path = program + QStringLiteral("/LEKTION1\\ARTEN.BMP");
            showHandedOverPicture(state, prompt, nullptr, path, loadPicture(path), QSize(1590 * 5 / 2, 1590 * 5 / 2),
                                  QString());
        }
    }
    return 0;
}
