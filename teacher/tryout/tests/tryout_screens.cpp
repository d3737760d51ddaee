// Pictures of try-outs, for looking at: each question of lesson 1 of a
// course source (the demo course has one of every type there) as the
// teacher's "Ausprobieren" opens it, and the lesson's grid as "Lektion
// spielen" shows it. Each window is photographed once it stands, then
// left with F10; the try's message is printed, and the time from the
// teacher's click to the window on screen (the course is built first).
//
//   tryout_screens OUTDIR [SOURCE]
#include "frmmenue.h"
#include "recordingprompt.h"
#include "tryout.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace wk;

namespace {

// Photographs the first window of the try that stands ready and leaves it.
class Photographer : public QObject {
public:
    explicit Photographer(QString file) : m_file(std::move(file))
    {
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(50);
    }

private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* menu = qobject_cast<frmMenue*>(modal); menu && !menu->questionGrid()->isVisible())
            return;
        if (openedMs < 0)
            openedMs = m_clock.elapsed();
        if (++m_ticks < 4) // a few ticks for pictures drawn after showing
            return;
        if (!m_done) {
            m_done = true;
            if (!modal->grab().save(m_file))
                std::fprintf(stderr, "cannot write %s\n", qPrintable(m_file));
        }
        QTest::keyClick(modal->windowHandle(), Qt::Key_F10);
    }

public:
    qint64 openedMs = -1; // within the 50 ms this looks

private:
    QString m_file;
    QElapsedTimer m_clock;
    QTimer m_timer;
    int m_ticks = 0;
    bool m_done = false;
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: tryout_screens OUTDIR [SOURCE]\n");
        return 2;
    }
    const QString out = args[1];
    const QString source = args.size() > 2 ? args[2] : QStringLiteral(WINKORA_COURSE_SOURCE);
    QDir().mkpath(out);

    QLabel teacher(QStringLiteral("Winkora für Lehrkräfte"));
    teacher.resize(800, 600);
    teacher.show();

    const char* names[] = {"0-info", "1-info", "2-mono", "3-multi", "4-offen", "5-zuordnung",
                           "6-geheimschrift", "7-bilder", "8-lueckentext"};
    int index = 0;
    for (const char* name : names) {
        RecordingPrompt prompt;
        prompt.scriptYesNo(true);
        Photographer photographer(out + QStringLiteral("/tryout-%1.png").arg(QString::fromLatin1(name)));
        const teacher::TryOutResult result = teacher::tryQuestion(source, 1, index++, prompt, &teacher);
        std::printf("%-16s opened after %4lld ms: %s\n", name, photographer.openedMs, qPrintable(result.message));
    }
    RecordingPrompt prompt;
    prompt.scriptYesNo(true);
    Photographer photographer(out + QStringLiteral("/tryout-lektion.png"));
    const teacher::TryOutResult result = teacher::playLesson(source, 1, prompt, &teacher);
    std::printf("%-16s opened after %4lld ms: %s\n", "Lektion", photographer.openedMs, qPrintable(result.message));
    return 0;
}
