/*
 * Builds four dialogs of the lesson run: the judgement window filled from judge(state), the
 * end-of-lesson result window showing a given text, the feedback window after an answer and the
 * preface window before a question. Each constructor lays out child widgets at fixed twip
 * positions on a grey WinkoraDialog of fixed size and connects its button to accept(). The
 * feedback window is filled in steps: setFeedback() after construction sets text, colour and
 * picture, a caption change copies the window title into the headline, and showEvent() trims the
 * text just before it appears.
 */
#include "judgementwindows.h"

#include "judgement.h"
#include "picture.h"
#include "programstate.h"
#include "threed.h"
#include "twips.h"
#include "vbcolor.h"

#include <QShowEvent>

namespace wk {

namespace {

// A plain child widget whose only visible content is its background colour; it serves as the
// judgement bar and as the preface shadow and panel, and its parent deletes it.
QWidget* filledShape(QWidget* parent, const QColor& colour)
{
    auto* shape = new QWidget(parent);
    setBackColour(shape, colour);
    return shape;
}

const QColor kGrey = bgr(0xC0C0C0);

} // namespace

frmUrteil::frmUrteil(ProgramState& state, Prompt& prompt, QWidget* parent)
    : WinkoraDialog(state, prompt, 4830, 3255, kGrey, parent)
{
    setObjectName(QStringLiteral("frmUrteil"));
    setEscapeCloses(true);
    // Computed once here, so the window shows the state as it was when constructed and does not
    // follow later changes.
    const Judgement j = judge(state);

    m_lbl1 = placeLabel(this, 120, 120, 4590, 1935, j.text, arial(14.25, true), bgr(j.textColour));
    m_lbl1->setObjectName(QStringLiteral("lbl1"));

    // The frame is 4560 wide, the same as kBarFrameTwips; the bar is created after it at the same
    // left edge, so it paints over the frame's left part up to barWidthTwips.
    auto* frame = new QLabel(this);
    placeTwips(frame, 120, 2160, 4560, 375);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_shp1 = filledShape(this, bgr(j.fill));
    m_shp1->setObjectName(QStringLiteral("SHP1"));
    placeTwips(m_shp1, 120, 2160, j.barWidthTwips, 372);

    auto* imgShow = new QLabel(this);
    placeTwips(imgShow, 4200, 2670, 525, 435);
    // The band number picks the picture by name, e.g. picture 4 loads "band_4".
    imgShow->setPixmap(artPicture(QStringLiteral("band_%1").arg(j.picture), imgShow->size()));

    auto* close = new SSCommand(this, QStringLiteral("OK"));
    placeTwips(close, 2160, 2700, 732, 492);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

frmdemo::frmdemo(ProgramState& state, Prompt& prompt, const QString& resultText, QWidget* parent)
    : WinkoraDialog(state, prompt, 7110, 5565, kGrey, parent)
{
    setObjectName(QStringLiteral("frmdemo"));
    auto* imgdemo = new QLabel(this);
    placeTwips(imgdemo, 240, 720, 2175, 3975);
    imgdemo->setPixmap(artPicture(QStringLiteral("teacher_result"), imgdemo->size()));

    // The stored text breaks lines as LF CR; the label shows plain lines.
    QString shown = resultText;
    shown.remove(u'\r');
    // An opaque teal label: white text on the window's grey could not be read.
    m_lblIMG = new QLabel(shown, this);
    m_lblIMG->setObjectName(QStringLiteral("lblIMG"));
    placeTwips(m_lblIMG, 2400, 120, 4692, 3612);
    m_lblIMG->setFont(arial(9.75));
    m_lblIMG->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lblIMG->setWordWrap(true);
    // The 120-twip margin is converted to pixels, since QLabel margins are in pixels.
    m_lblIMG->setMargin(Twips::px(120));
    setTextColour(m_lblIMG, Qt::white);
    setBackColour(m_lblIMG, bgr(0x808000));

    // The icon stands beside "OK": at 3240,4920 the button would cover it.
    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    placeTwips(m_image1, 4320, 4860, 480, 480);
    m_image1->setPixmap(artPicture(QStringLiteral("result_icon"), m_image1->size()));

    auto* ok = new SSCommand(this, QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("cmdOK"));
    placeTwips(ok, 3000, 4800, 1092, 612);
    // As the default button, Enter accepts the window as well.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

frmresponse::frmresponse(ProgramState& state, Prompt& prompt, QWidget* parent)
    : WinkoraDialog(state, prompt, 6810, 3765, kGrey, parent)
{
    setObjectName(QStringLiteral("frmresponse"));
    setEscapeCloses(true);
    m_lblresponse = new SSPanel(this);
    m_lblresponse->setObjectName(QStringLiteral("lblresponse"));
    placeTwips(m_lblresponse, 120, 120, 4815, 3495);
    m_lblresponse->setFont(arial(12, true));
    // Clicking the feedback text also accepts the window, just as "Weiter" does.
    connect(m_lblresponse, &SSPanel::clicked, this, &QDialog::accept);

    m_image = new QLabel(this);
    // Scaled so the pixmap fills whichever of the three geometries setFeedback() gives the label.
    m_image->setScaledContents(true);

    // Starts empty; changeEvent() fills it whenever the window title is set.
    m_headline = placeLabel(this, 5040, 120, 1695, 600, {}, arial(10.5, true), Qt::black, Qt::AlignCenter);
    m_headline->setObjectName(QStringLiteral("headline"));

    auto* command1 = new SSCommand(this, QStringLiteral("Weiter"));
    command1->setObjectName(QStringLiteral("command1"));
    placeTwips(command1, 5040, 2880, 1695, 855);
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);
}

// Strips one blank or one CR LF pair at a time from each end until neither is left; e.g. " \r\n Hi
// \r\n" becomes "Hi". A lone CR, a lone LF, an LF CR pair or a tab stops the stripping.
QString frmresponse::trimFeedback(const QString& text)
{
    QString t = text;
    for (;;) {
        if (t.startsWith(u' '))
            t.remove(0, 1);
        else if (t.startsWith(QStringLiteral("\r\n")))
            t.remove(0, 2);
        else
            break;
    }
    for (;;) {
        if (t.endsWith(u' '))
            t.chop(1);
        else if (t.endsWith(QStringLiteral("\r\n")))
            t.chop(2);
        else
            break;
    }
    return t;
}

void frmresponse::setFeedback(const QString& text, const QColor& colour, bool earnedPoints,
                              const QString& lessonPicture)
{
    m_lblresponse->setText(text);
    m_lblresponse->setForeColor(colour);
    // An empty path skips loading; a picture that fails to load is null, so the built-in picture
    // chosen by earnedPoints is shown instead.
    const QImage own = lessonPicture.isEmpty() ? QImage() : loadPicture(lessonPicture);
    if (!own.isNull()) {
        placeTwips(m_image, 5040, 840, 1692, 1692);
        m_image->setPixmap(QPixmap::fromImage(own));
    } else if (earnedPoints) {
        placeTwips(m_image, 5040, 720, 1692, 1812);
        m_image->setPixmap(artPicture(QStringLiteral("feedback_full"), m_image->size()));
    } else {
        placeTwips(m_image, 5040, 720, 1695, 1935);
        m_image->setPixmap(artPicture(QStringLiteral("feedback_none"), m_image->size()));
    }
}

void frmresponse::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowTitleChange) {
        // The longest captions take three lines: set smaller to fit the box.
        m_headline->setFont(arial(10.5, true));
        m_headline->setText(windowTitle());
        fitLabelFont(m_headline);
    }
    WinkoraDialog::changeEvent(event);
}

void frmresponse::showEvent(QShowEvent* event)
{
    // Trimming at show time covers text set through lblresponse() directly as well as through
    // setFeedback().
    m_lblresponse->setText(trimFeedback(m_lblresponse->text()));
    WinkoraDialog::showEvent(event);
}

frmVorab::frmVorab(ProgramState& state, Prompt& prompt, const QString& heading, const QString& text,
                   QWidget* parent)
    : WinkoraDialog(state, prompt, 9600, 7200, kGrey, parent)
{
    setObjectName(QStringLiteral("frmVorab"));
    // The shadow is created first and offset by 180, so the panel created next covers it and only
    // its lower and right edges show; both are 240 smaller than the window.
    auto* shadow = filledShape(this, bgr(0x404040));
    placeTwips(shadow, 180, 180, 9600 - 240, 7200 - 240);
    auto* panel = filledShape(this, bgr(0x808000));
    placeTwips(panel, 0, 0, 9600 - 240, 7200 - 240);

    // Centred across the window width: (9600 − 7932) / 2 = 834.
    auto* hint = placeLabel(this, (9600 - 7932) / 2, 120, 7932, 612, heading, arial(10.5), Qt::white,
                            Qt::AlignHCenter | Qt::AlignTop);
    hint->setObjectName(QStringLiteral("lblHinweisVorab"));
    auto* body = placeLabel(this, 480, 960, 9600 - 1000, 5000, text, arial(12, true), Qt::white);
    body->setObjectName(QStringLiteral("lblVorab"));

    auto* next = new SSCommand(this, QStringLiteral("Weiter"));
    next->setObjectName(QStringLiteral("cmdVorabWeiter"));
    // The button ends 240 inside the panel's corner: x 7560 + 1560 = 9120 against the panel's
    // right edge at 9360, and y 6120 + 600 = 6720 against its bottom at 6960.
    placeTwips(next, 9600 - 240 - 1800, 7200 - 240 - 840, 1560, 600);
    connect(next, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace wk
