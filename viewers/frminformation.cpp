/*
 * Builds and runs the about window: a panel with the about text and, when the course contact has a
 * web address, a button that opens it. The constructor takes the injected countdown and URL
 * opener, or falls back to the window's own timer and the desktop opener. showEvent starts the
 * countdown unless it is already running, and done stops it before the dialog closes. Any key, a
 * press on the window or on the panel, or the timeout closes it with Accepted. showAboutWindow
 * creates the window on the stack and runs it modally.
 */
#include "frminformation.h"

#include "coursecontact.h"
#include "programstate.h"
#include "threed.h"
#include "twips.h"
#include "vbcolor.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#ifndef WINKORA_VERSION
#define WINKORA_VERSION "0"
#endif

namespace wk {

void TimerCountdown::start(int milliseconds, std::function<void()> done)
{
    // Drops the callback of any earlier start, so a restart never fires an old done beside the new
    // one.
    QObject::disconnect(m_connection);
    m_timer.setSingleShot(true);
    m_timer.setInterval(milliseconds);
    // The callback is moved into the lambda and lives in the connection until the next start
    // replaces it.
    m_connection = QObject::connect(&m_timer, &QTimer::timeout, [done = std::move(done)] { done(); });
    m_timer.start();
}

QString aboutText(const QString& version)
{
    // %1 takes the version; with the fallback define the panel reads "Version 0".
    return QStringLiteral("Winkora\n"
                          "Handlungsorientierte Geometrie\n"
                          "Version %1\n\n"
                          "Ein Geometriekurs für die Klassen 5 bis 7:\n"
                          "Punkte und Strecken, Winkel, Dreiecke,\n"
                          "Vierecke, Symmetrie und der Kreis.\n\n"
                          "Üben mit Rückmeldung, Tests mit Urteil\n"
                          "und eine Fehlerdatei zum Wiederholen.\n\n"
                          "Lehrkräfte bauen eigene Lektionen\n"
                          "mit dem Kurswerkzeug winkora-kurs.")
        .arg(version);
}

// m_ownTimer is declared before m_countdown, so it already exists when m_countdown may point at
// it; the default opener hands the address to the desktop's default program.
frmInformation::frmInformation(ProgramState& state, Prompt& prompt, QWidget* parent, Countdown* countdown,
                               UrlOpener openUrl)
    : WinkoraDialog(state, prompt, 6735, 5985, bgr(0x808000), parent)
    , m_countdown(countdown ? countdown : &m_ownTimer)
    , m_openUrl(openUrl ? std::move(openUrl) : UrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); }))
{
    setObjectName(QStringLiteral("frmInformation"));
    setFocusPolicy(Qt::StrongFocus);

    m_ssInfo = new SSPanel(this);
    m_ssInfo->setObjectName(QStringLiteral("ssInfo"));
    placeTwips(m_ssInfo, 120, 120, 6495, 5775);
    m_ssInfo->setText(aboutText(QStringLiteral(WINKORA_VERSION)));
    m_ssInfo->setFont(arial(12, true));
    m_ssInfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_ssInfo->setMargin(Twips::px(240));
    QPalette pal = m_ssInfo->palette();
    pal.setColor(QPalette::Window, bgr(0x808000));
    pal.setColor(QPalette::WindowText, Qt::white);
    m_ssInfo->setPalette(pal);
    // The filter closes the window on a press on the panel, whatever the panel itself does with
    // the press.
    m_ssInfo->installEventFilter(this);

    const CourseContact contact = readCourseContact(state.programFolder);
    // The button is a child of the panel, so its twip place is measured from the panel's corner,
    // not the window's.
    m_command1 = new QPushButton(contact.webAddress, m_ssInfo);
    m_command1->setObjectName(QStringLiteral("Command1"));
    placeTwips(m_command1, 1080, 5160, 4215, 495);
    m_command1->setFont(arial(12));
    m_command1->setFocusPolicy(Qt::NoFocus); // every key goes to the window and closes it
    m_command1->setCursor(Qt::PointingHandCursor);
    // With no web address the button stays hidden, and a click there lands on the panel and closes
    // the window.
    m_command1->setVisible(!contact.webAddress.isEmpty());
    connect(m_command1, &QPushButton::clicked, this,
            [this, address = contact.webAddress] { m_openUrl(QUrl(address)); });
}

void frmInformation::showEvent(QShowEvent* event)
{
    WinkoraDialog::showEvent(event);
    setFocus();
    // A second show does not restart the 20 seconds.
    if (!m_countdown->running())
        m_countdown->start(kCloseAfterMs, [this] { accept(); });
}

void frmInformation::done(int result)
{
    // Every way of closing passes here, so the timer cannot call accept once the window is done.
    m_countdown->stop();
    WinkoraDialog::done(result);
}

void frmInformation::keyPressEvent(QKeyEvent* event)
{
    // Every key, Escape and Enter included, closes with Accepted.
    event->accept();
    accept();
}

void frmInformation::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    accept();
}

bool frmInformation::eventFilter(QObject* watched, QEvent* event)
{
    // Only the panel's own presses are swallowed; a press on the button is the button's event, so
    // it still opens the address.
    if (watched == m_ssInfo && event->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return WinkoraDialog::eventFilter(watched, event);
}

void showAboutWindow(ProgramState& state, Prompt& prompt, QWidget* parent)
{
    // execModal blocks until the window closes; the window is destroyed on return.
    frmInformation window(state, prompt, parent);
    window.execModal();
}

} // namespace wk
