// A teacher tries questions and lessons of a course source in the pupil's
// own windows. A scripted pupil answers right with the mouse and the
// keyboard at the windows' places; afterwards the teacher's course is
// unchanged byte for byte and nothing was written outside the try-out's
// temporary folders.
#include "copyfolder.h"
#include "frm0.h"
#include "frm1.h"
#include "frm2.h"
#include "frm3.h"
#include "frm4.h"
#include "frm6.h"
#include "frm7.h"
#include "frm9.h"
#include "frmmenue.h"
#include "recordingprompt.h"
#include "threed.h"
#include "twips.h"
#include "tryout.h"
#include "tryouttexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

using namespace wk;
using namespace wk::teacher;
using wk::course::testing::copyFolder;

namespace {

// Every file under a folder with its bytes.
std::map<QString, QByteArray> filesUnder(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files[path.mid(folder.size())] = file.readAll();
    }
    return files;
}

QStringList names(const std::map<QString, QByteArray>& files)
{
    QStringList list;
    for (const auto& [name, bytes] : files)
        list.append(name);
    return list;
}

// A pupil who answers every window right, with presses and releases of the
// mouse at the places of the controls on their window and keys to the
// control that holds the focus, as a real pupil would. Each action is
// played from the event loop, so a window it opens is answered in turn.
class Pupil : public QObject {
public:
    QStringList seen;     // the question windows met, by class
    QStringList problems; // what did not behave as a pupil expects
    QString quitIn;       // presses F10 in the first window of this class
    QString deferIn;      // defers the first window of this class
    double zoom = 0;      // the zoom the pupil's windows had

    Pupil()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { act(); });
        m_timer.start(10);
    }

private:
    void act()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (m_pending || !modal || !modal->isVisible())
            return;
        if (auto* menu = qobject_cast<frmMenue*>(modal)) {
            if (!menu->questionGrid()->isVisible())
                return;
            for (int i = 0; i < 24; ++i) {
                SSCommand* button = menu->questionButton(i);
                if (button->isVisible() && button->isEnabled()) {
                    later([button] { clickAt(button); });
                    return;
                }
            }
            return;
        }
        if (auto* page = qobject_cast<frm0*>(modal)) {
            note(modal);
            QWidget* next = page->imgVor()->isVisible() ? static_cast<QWidget*>(page->imgVor()) : page->cmdOK();
            later([next] { clickAt(next); });
            return;
        }
        if (auto* window = qobject_cast<QuestionWindow*>(modal)) {
            note(modal);
            if (seen.last() == quitIn) {
                quitIn.clear();
                later([window] { QTest::keyClick(window->windowHandle(), Qt::Key_F10); });
            } else if (seen.last() == deferIn && window->deferButton()) {
                deferIn.clear();
                later([window] { clickAt(window->deferButton()); });
            } else if (window->continueButton()->isVisible()) {
                later([window] { clickAt(window->continueButton()); });
            } else if (!m_answered.contains(modal)) {
                m_answered.append(modal);
                later([this, window] { answer(window); });
            }
            return;
        }
        // Feedback, pictures shown after the answer, judgement, result: the
        // button that closes them.
        for (const char* name : {"command1", "cmdEnde", "cmdOK", "cmdVorabWeiter"}) {
            if (auto* button = modal->findChild<SSCommand*>(QString::fromLatin1(name)); button && button->isVisible()) {
                later([button] { clickAt(button); });
                return;
            }
        }
        if (auto* button = modal->findChild<SSCommand*>(); button && button->isVisible())
            later([button] { clickAt(button); });
    }

    void note(QWidget* window)
    {
        const QString name = QString::fromLatin1(window->metaObject()->className()).remove(QStringLiteral("wk::"));
        if (seen.isEmpty() || seen.last() != name)
            seen.append(name);
        zoom = Twips::zoom();
    }

    void answer(QuestionWindow* window)
    {
        if (auto* mono = qobject_cast<frm1*>(window)) {
            for (int k = 0; k < 5; ++k) {
                if (mono->question().keys[k] == 1)
                    clickAt(mono->option(k));
            }
        } else if (auto* multi = qobject_cast<frm2*>(window)) {
            for (int k = 0; k < 5; ++k) {
                if (multi->question().keys[k].toNumber() == 1)
                    clickAt(multi->checkBox(k));
            }
        } else if (auto* open = qobject_cast<frm4*>(window)) {
            type(open->answerBox(), open->question().rightAnswers[0]);
        } else if (auto* matching = qobject_cast<frm3*>(window)) {
            for (int i = 0; i < 5; ++i) {
                if (matching->field(i)->isVisible() && matching->field(i)->isEnabled() && !matching->locked(i))
                    type(matching->field(i), matching->setup().accepted[i][0]);
            }
        } else if (auto* longMatch = qobject_cast<frm7*>(window)) {
            for (int i = 0; i < 5; ++i) {
                QLineEdit* field = longMatch->field(i);
                if (field->isVisible() && field->isEnabled() && !longMatch->question().firstAnswers[i].isEmpty())
                    type(field, longMatch->question().firstAnswers[i]);
            }
        } else if (auto* gaps = qobject_cast<frm6*>(window)) {
            const GapTextQuestion& q = gaps->question();
            for (int n = 1; n <= static_cast<int>(q.gapCount.toNumber()); ++n) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : gaps,
                                Qt::Key(Qt::Key_0 + n));
                for (int k = 0; k < 9; ++k) {
                    if (gaps->panel(k)->isVisible() && q.gaps[k].choice == q.gaps[n - 1].expected) {
                        clickAt(gaps->panel(k));
                        break;
                    }
                }
            }
        } else if (auto* pictures = qobject_cast<frm9*>(window)) {
            for (int k = 1; k <= pictures->count(); ++k)
                drag(pictures->source(k), pictures->target(k));
        }
        clickAt(window->submitButton());
    }

    // A click into the field gives it the focus; the keys go wherever the
    // focus is then.
    void type(QWidget* field, const QString& text)
    {
        clickAt(field);
        if (QApplication::focusWidget() != field) {
            problems.append(QStringLiteral("%1 took no focus from a click").arg(field->objectName()));
            return;
        }
        for (const QChar c : text)
            typeKey(QApplication::focusWidget(), c);
    }

    // One character as the keyboard gives it: its key, Shift for capitals,
    // and its text (umlauts, ß and ° included).
    static void typeKey(QWidget* widget, QChar c)
    {
        const QChar upper = c.toUpper();
        Qt::Key key = Qt::Key_unknown;
        if (upper >= u'A' && upper <= u'Z')
            key = Qt::Key(Qt::Key_A + (upper.unicode() - u'A'));
        else if (c >= u'0' && c <= u'9')
            key = Qt::Key(Qt::Key_0 + (c.unicode() - u'0'));
        else if (c == u' ')
            key = Qt::Key_Space;
        else if (upper == u'Ä')
            key = Qt::Key_Adiaeresis;
        else if (upper == u'Ö')
            key = Qt::Key_Odiaeresis;
        else if (upper == u'Ü')
            key = Qt::Key_Udiaeresis;
        else if (c == u'ß')
            key = Qt::Key_ssharp;
        else if (c == u'°')
            key = Qt::Key_degree;
        const Qt::KeyboardModifiers shift = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), shift);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), shift);
    }

    static QPoint onWindow(QWidget* widget, QPoint at) { return widget->mapTo(widget->window(), at); }

    static void clickAt(QWidget* widget)
    {
        QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
                          onWindow(widget, widget->rect().center()));
    }

    static void drag(QWidget* from, QWidget* to)
    {
        QWindow* window = from->window()->windowHandle();
        const QPoint start = onWindow(from, from->rect().center());
        const QPoint end = onWindow(to, to->rect().center());
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        QTest::mouseMove(window, (start + end) / 2);
        QTest::mouseMove(window, end);
        QTest::mouseRelease(window, Qt::LeftButton, {}, end);
    }

    // Played from the event loop: an action that opens a window waits in
    // it, while this pupil's timer answers that window.
    void later(std::function<void()> action)
    {
        m_pending = true;
        QTimer::singleShot(0, this, [this, action] {
            m_pending = false;
            action();
        });
    }

    QTimer m_timer;
    bool m_pending = false;
    QList<QPointer<QWidget>> m_answered;
};

} // namespace

class TryOutTest : public QObject {
    Q_OBJECT

private slots:
    // The user's folders lie in a scratch folder, so a file written where
    // it does not belong shows.
    void initTestCase()
    {
        QVERIFY(m_scratch.isValid());
        m_home = m_scratch.path() + QStringLiteral("/home");
        m_tmp = m_scratch.path() + QStringLiteral("/tmp");
        QVERIFY(QDir().mkpath(m_home) && QDir().mkpath(m_tmp));
        qputenv("HOME", QFile::encodeName(m_home));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home + QStringLiteral("/.local/share")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home + QStringLiteral("/.config")));
        qputenv("TMPDIR", QFile::encodeName(m_tmp));
        qunsetenv("WINKORA_DRIVES");
    }

    // The teacher's course: lesson 1 of the demo course, which has a
    // question of every type.
    void init()
    {
        m_source = m_scratch.path() + QStringLiteral("/quelle");
        QDir(m_source).removeRecursively();
        const QString demo = QStringLiteral(WINKORA_COURSE_SOURCE);
        QVERIFY(QDir().mkpath(m_source));
        QVERIFY(QFile::copy(demo + QStringLiteral("/LEKTION1.json"), m_source + QStringLiteral("/LEKTION1.json")));
        QVERIFY(copyFolder(demo + QStringLiteral("/LEKTION1"), m_source + QStringLiteral("/LEKTION1")));
        m_before = filesUnder(m_source);
        m_prompt = RecordingPrompt{};
    }

    // Nothing of a try stays behind: the course is as it was, the user's
    // folders are empty, the temporary folders are gone.
    void cleanup()
    {
        QCOMPARE(filesUnder(m_source) == m_before, true);
        QCOMPARE(names(filesUnder(m_home)), QStringList{});
        QCOMPARE(QDir(m_tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void eachTypeOpensInItsWindowAndReportsItsPoints_data()
    {
        QTest::addColumn<int>("question");
        QTest::addColumn<QString>("window");
        QTest::addColumn<double>("points");
        QTest::addColumn<QStringList>("told"); // what the window's own boxes said
        QTest::newRow("Informationsseite") << 0 << "frm0" << 0.0 << QStringList{};
        QTest::newRow("Mono Choice") << 2 << "frm1" << 2.0 << QStringList{};
        QTest::newRow("Multiple Choice") << 3 << "frm2" << 3.0 << QStringList{};
        QTest::newRow("Offene Frage") << 4 << "frm4" << 2.0 << QStringList{};
        QTest::newRow("Zuordnung") << 5 << "frm3" << 5.0 << QStringList{};
        QTest::newRow("Zuordnung lang in Geheimschrift")
            << 6 << "frm7" << 4.0 << QStringList{QStringLiteral("Klasse, du hast die Geheimschrift geknackt!")};
        QTest::newRow("Bilder zuordnen") << 7 << "frm9" << 5.0 << QStringList{};
        QTest::newRow("Lückentext") << 8 << "frm6" << 5.0 << QStringList{QStringLiteral("Super, alle Ergänzungen stimmen!")};
    }
    void eachTypeOpensInItsWindowAndReportsItsPoints()
    {
        QFETCH(int, question);
        QFETCH(QString, window);
        QFETCH(double, points);
        QFETCH(QStringList, told);
        Pupil pupil;
        const TryOutResult result = tryQuestion(m_source, 1, question, m_prompt, nullptr);
        QCOMPARE(pupil.seen, QStringList{window});
        QCOMPARE(pupil.problems, QStringList{});
        QCOMPARE(m_prompt.texts(), told);
        // The windows have the pupil's size on this screen; the teacher's
        // program keeps its own zoom.
        QCOMPARE(pupil.zoom, Twips::fitting(QGuiApplication::primaryScreen()->availableGeometry().size()));
        QCOMPARE(Twips::zoom(), 1.0);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.message,
                 window == u"frm0" ? QStringLiteral("Eine Informationsseite hat keine Punkte.")
                                   : QStringLiteral("Erreicht: %1 von %1 P").arg(points));
        QCOMPARE(result.earned, points);
        QCOMPARE(result.possible, points);
    }

    // A try that ends before an answer says so. F10 ends the try, and only
    // the try: the teacher's window stays open.
    void aTryEndedEarlySaysHow_data()
    {
        QTest::addColumn<bool>("wholeLesson");
        QTest::addColumn<int>("question");
        QTest::addColumn<bool>("quit"); // else deferred
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("message");
        QTest::newRow("F10 in Ausprobieren") << false << 2 << true << "frm1" << "Abgebrochen. Erreicht: 0 von 2 P";
        QTest::newRow("F10 in Lektion spielen")
            << true << 0 << true << "frm1" << "Lektion abgebrochen nach 2 von 12 Fragen. Erreicht: 0 von 2 P";
        QTest::newRow("Zurückstellen") << false << 6 << false << "frm7"
                                       << "Zurückgestellt: Die Frage bleibt offen, noch keine Punkte.";
    }
    void aTryEndedEarlySaysHow()
    {
        QFETCH(bool, wholeLesson);
        QFETCH(int, question);
        QFETCH(bool, quit);
        QFETCH(QString, window);
        QFETCH(QString, message);
        QWidget teacher;
        teacher.show();
        QVERIFY(QTest::qWaitForWindowExposed(&teacher));
        m_prompt.scriptYesNo(true);
        Pupil pupil;
        (quit ? pupil.quitIn : pupil.deferIn) = window;
        const TryOutResult result = wholeLesson ? playLesson(m_source, 1, m_prompt, &teacher)
                                                : tryQuestion(m_source, 1, question, m_prompt, &teacher);
        QCOMPARE(pupil.seen.last(), window);
        QCOMPARE(m_prompt.texts(), quit ? QStringList{QStringLiteral("Du willst aufhören?")} : QStringList{});
        QVERIFY(teacher.isVisible());
        QVERIFY(result.ok);
        QCOMPARE(result.message, message);
        QCOMPARE(result.earned, 0.0);
    }

    // A source that does not build is named with the build's own message;
    // a damaged other lesson does not stop a try of this one.
    void brokenSourcesAreReported_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("lesson");
        QTest::addColumn<int>("question");
        QTest::addColumn<QString>("message");
        QTest::newRow("the lesson tried") << "LEKTION1.json" << 1 << 2
                                          << "Der Kurs lässt sich so nicht ausprobieren:\nLEKTION1.json: Zeile 2: ";
        QTest::newRow("another lesson") << "LEKTION3.json" << 1 << 0 << "Eine Informationsseite hat keine Punkte.";
        QTest::newRow("a lesson without source") << "" << 4 << 0 << "Die Lektion 4 gibt es in diesem Kurs nicht.";
        QTest::newRow("a question beyond the list") << "" << 1 << 12 << "Die Lektion 1 hat keine Frage 13.";
    }
    void brokenSourcesAreReported()
    {
        QFETCH(QString, file);
        QFETCH(int, lesson);
        QFETCH(int, question);
        QFETCH(QString, message);
        if (!file.isEmpty()) {
            QFile damaged(m_source + u'/' + file);
            QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            damaged.write("{\n  \"Name\": \"Winkel\" \"Modus\": 1\n}\n");
            damaged.close();
            m_before = filesUnder(m_source);
        }
        Pupil pupil;
        const TryOutResult result = tryQuestion(m_source, lesson, question, m_prompt, nullptr);
        QCOMPARE(result.ok, message.startsWith(u"Eine"));
        QVERIFY2(result.message.startsWith(message), qPrintable(result.message));
    }

    // A short lesson with a password, played through the pupil's menu from
    // the password to the result window.
    void aLessonIsPlayedToItsEnd()
    {
        QFile file(m_source + QStringLiteral("/LEKTION1.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject lesson = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        const QJsonArray all = lesson.value(QStringLiteral("Fragen")).toArray();
        lesson.insert(QStringLiteral("Fragen"), QJsonArray{all[0], all[2], all[4]});
        lesson.insert(QStringLiteral("Passwort"), QStringLiteral("Leuchtturm"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(lesson).toJson());
        file.close();
        m_before = filesUnder(m_source);

        m_prompt.scriptInput(QStringLiteral("leuchtturm"));
        Pupil pupil;
        const TryOutResult result = playLesson(m_source, 1, m_prompt, nullptr);
        QCOMPARE(pupil.seen, (QStringList{QStringLiteral("frm0"), QStringLiteral("frm1"), QStringLiteral("frm4")}));
        QCOMPARE(m_prompt.texts(), QStringList{QStringLiteral("Gib das Passwort ein!")});
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.message, QStringLiteral("Lektion beendet. Erreicht: 4 von 4 P"));
        QCOMPARE(result.earned, 4.0);
        QCOMPARE(result.possible, 4.0);
    }

    void pointsReadTheGermanWay_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("half") << 2.5 << "2,5";
        QTest::newRow("quarter") << 0.25 << "0,25";
        QTest::newRow("rounded to hundredths") << 1.005 + 1e-9 << "1,01";
        QTest::newRow("nothing") << 0.0 << "0";
        QTest::newRow("ten") << 10.0 << "10";
    }
    void pointsReadTheGermanWay()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(tryouttext::points(value), text);
    }

private:
    QTemporaryDir m_scratch;
    QString m_home;
    QString m_tmp;
    QString m_source;
    std::map<QString, QByteArray> m_before;
    RecordingPrompt m_prompt;
};

QTEST_MAIN(TryOutTest)
#include "tryout_tests.moc"
