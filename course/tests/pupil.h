#pragma once

// A pupil for tests that play a course through the real windows.
#include "frm0.h"
#include "frm1.h"
#include "frm2.h"
#include "frm3.h"
#include "frm4.h"
#include "frm6.h"
#include "frm7.h"
#include "frm9.h"
#include "judgementwindows.h"
#include "threed.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <optional>

namespace wk::testing {

// Answers whatever window opens: "Weiter" on information pages, the right
// option on Mono Choice questions, the right boxes on Multiple Choice (or
// with errors when asked to), on open questions a wrong answer until the
// fallback choice comes and then its right option; closes every other
// window.
class Pupil : public QObject {
public:
    Pupil()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { act(); });
        m_timer.start(5);
    }
    QStringList seen;
    // Multiple Choice: tick these positions instead of the right ones.
    std::optional<std::array<bool, 5>> multiTicks;
    QString openAnswer = QStringLiteral("45");
    bool openRight = false; // answer open questions with their first right answer
    QStringList flashed; // what the flash word showed first
    // Zuordnung lang: once scored, presses "Zurückstellen" before "Weiter".
    bool deferAfterScoring = false;
    QString resultText;    // what the last result window said
    QString judgementText; // what the last judgement window said

    // A press and release of the left button at the middle of the widget,
    // given to its top-level window as the mouse would give it.
    static void clickAt(QWidget* widget)
    {
        QWidget* top = widget->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
    }

private:
    void act()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // The menu stays open for the whole program; the test plays on it.
        if (!modal || !modal->isVisible() || modal->objectName() == QStringLiteral("frmMenue"))
            return;
        if (auto* page = qobject_cast<frm0*>(modal)) {
            seen << QStringLiteral("frm0");
            while (page->imgVor()->isVisible())
                page->next();
            later(page->cmdOK());
        } else if (auto* mono = qobject_cast<frm1*>(modal)) {
            if (mono->continueButton()->isVisible()) {
                later(mono->continueButton());
                return;
            }
            seen << QStringLiteral("frm1");
            for (int k = 0; k < 5; ++k) {
                if (mono->question().keys[k] == 1)
                    mono->option(k)->setChecked(true);
            }
            later(mono->submitButton());
        } else if (auto* multi = qobject_cast<frm2*>(modal)) {
            if (multi->continueButton()->isVisible()) {
                later(multi->continueButton());
                return;
            }
            seen << QStringLiteral("frm2");
            for (int k = 0; k < 5; ++k) {
                const bool tick = multiTicks ? (*multiTicks)[k] : multi->question().keys[k].toNumber() == 1;
                multi->checkBox(k)->setChecked(tick);
            }
            later(multi->submitButton());
        } else if (auto* open = qobject_cast<frm4*>(modal)) {
            if (open->continueButton()->isVisible()) {
                later(open->continueButton());
            } else if (open->fallbackFrame()->isVisible()) {
                seen << QStringLiteral("fraZusatz");
                for (int k = 0; k < 5; ++k) {
                    if (open->question().fallbackKeys[k] == 1)
                        open->fallbackOption(k)->setChecked(true);
                }
                later(open->fallbackSubmit());
            } else {
                seen << QStringLiteral("frm4");
                open->answerBox()->setPlainText(openRight ? open->question().rightAnswers[0] : openAnswer);
                later(open->submitButton());
            }
        } else if (auto* longMatch = qobject_cast<frm7*>(modal)) {
            playLongMatch(longMatch);
        } else if (auto* window = qobject_cast<QuestionWindow*>(modal); window && window->continueButton()->isVisible()) {
            later(window->continueButton());
        } else if (auto* matching = qobject_cast<frm3*>(modal)) {
            seen << QStringLiteral("frm3");
            for (int i = 0; i < 5; ++i) {
                if (matching->field(i)->isVisible() && !matching->locked(i))
                    matching->field(i)->setText(matching->setup().accepted[i][0]);
            }
            later(matching->submitButton());
        } else if (auto* gaps = qobject_cast<frm6*>(modal)) {
            seen << QStringLiteral("frm6");
            fillGaps(gaps);
            later(gaps->submitButton());
        } else if (auto* pictures = qobject_cast<frm9*>(modal)) {
            seen << QStringLiteral("frm9");
            // With the keyboard: Space on a source picks it up, Space on a frame puts it down.
            for (int k = 1; k <= pictures->count(); ++k) {
                QTest::keyClick(pictures->source(k), Qt::Key_Space);
                QTest::keyClick(pictures->target(k), Qt::Key_Space);
            }
            later(pictures->submitButton());
        } else {
            seen << modal->objectName();
            if (auto* result = qobject_cast<frmdemo*>(modal))
                resultText = result->lblIMG()->text();
            if (auto* judgement = qobject_cast<frmUrteil*>(modal))
                judgementText = judgement->lbl1()->text();
            modal->close();
        }
    }
    // Marks each gap by its digit and clicks the panel holding its entry.
    static void fillGaps(frm6* window)
    {
        const GapTextQuestion& q = window->question();
        for (int n = 1; n <= static_cast<int>(q.gapCount.toNumber()); ++n) {
            QTest::keyClick(window, Qt::Key(Qt::Key_0 + n));
            for (int k = 0; k < 9; ++k) {
                if (window->panel(k)->isVisible() && q.gaps[k].choice == q.gaps[n - 1].expected) {
                    QTest::mouseClick(window->panel(k), Qt::LeftButton);
                    break;
                }
            }
        }
    }
    // Zuordnung lang: catches every falling word, or looks at the flash
    // word once and then writes the answers. The game clock is the test's.
    void playLongMatch(frm7* window)
    {
        if (window->continueButton()->isVisible()) {
            if (deferAfterScoring && m_deferTried != window) {
                m_deferTried = window;
                seen << QStringLiteral("Zurückstellen");
                clickAt(window->deferButton());
                return;
            }
            later(window->continueButton());
            return;
        }
        if (m_played == window)
            return;
        m_played = window;
        const LongMatchQuestion& q = window->question();
        if (window->tetrisFrame()->x() == 0) {
            seen << QStringLiteral("frm7-tetris");
            while (window->wordIndex() < 5) {
                window->advanceClock(3000);
                window->tetrisInput()->setText(q.firstAnswers[window->wordIndex()]);
                QTest::keyClick(window->tetrisInput(), Qt::Key_Return);
            }
            later(window->tetrisFinish());
            return;
        }
        if (window->flashButton()->isVisible()) {
            seen << QStringLiteral("frm7-blitz");
            window->flashButton()->click();
            window->advanceClock(2000);
            flashed << window->flashLabel()->text();
            window->advanceClock(60000);
        }
        for (int i = 0; i < 5; ++i)
            window->field(i)->setText(q.firstAnswers[i]);
        later(window->submitButton());
    }

    // Clicked from the event loop: a click that opens a modal window must
    // not block this timer, which answers that window too.
    static void later(QAbstractButton* button)
    {
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    }

    QTimer m_timer;
    QPointer<QObject> m_played; // a new window may take the place of the last
    QPointer<QObject> m_deferTried;
};

} // namespace wk::testing
