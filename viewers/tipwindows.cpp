/*
 * Builds the modal tip dialogs: a teacher picture and a boxed, word-wrapped text label, each
 * placed in twips from a Layout. The two subclasses differ only in their Layout numbers. showTip1
 * and showTip2 create one on the stack, set the text and block until it closes. Both labels pass
 * mouse events through, so a click anywhere reaches the dialog's own handlers.
 */
#include "tipwindows.h"

#include "twips.h"
#include "vbcolor.h"

#include <QMouseEvent>

namespace wk {

TipWindow::TipWindow(ProgramState& state, Prompt& prompt, QWidget* parent, const Layout& layout)
    : WinkoraDialog(state, prompt, layout.width, layout.height, bgr(0xC0C0C0), parent)
{
    setEscapeCloses(true);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("picture"));
    placeTwips(m_picture, layout.picture.x(), layout.picture.y(), layout.picture.width(), layout.picture.height());
    m_picture->setPixmap(artPicture(QStringLiteral("teacher"), m_picture->size()));
    // Passing clicks through lets a click on the picture close the window as well.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_lblHilfstext = new QLabel(this);
    m_lblHilfstext->setObjectName(QStringLiteral("lblHilfstext"));
    placeTwips(m_lblHilfstext, layout.text.x(), layout.text.y(), layout.text.width(), layout.text.height());
    m_lblHilfstext->setFont(sansSerif(layout.fontPoints));
    m_lblHilfstext->setWordWrap(true);
    m_lblHilfstext->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblHilfstext->setFrameStyle(QFrame::Box | QFrame::Plain);
    setBackColour(m_lblHilfstext, bgr(0x808000));
    setTextColour(m_lblHilfstext, bgr(0xFFFFFF));
    m_lblHilfstext->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TipWindow::setText(const QString& text)
{
    // The label keeps its size: a text longer than it is cut off.
    m_lblHilfstext->setText(text);
}

void TipWindow::mousePressEvent(QMouseEvent* event)
{
    event->accept(); // so that the release comes here, wherever it was pressed
}

void TipWindow::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // The window closes on release, not on press, so a full click is needed.
    accept();
}

frmHilfstext::frmHilfstext(ProgramState& state, Prompt& prompt, QWidget* parent)
    : TipWindow(state, prompt, parent, {5430, 3285, QRect(1560, 120, 3732, 2652), 9.75, QRect(0, 480, 1692, 2532)})
{
    setObjectName(QStringLiteral("frmHilfstext"));
}

frmHilfstext2::frmHilfstext2(ProgramState& state, Prompt& prompt, QWidget* parent)
    : TipWindow(state, prompt, parent, {5190, 3210, QRect(120, 120, 3372, 2772), 12, QRect(3360, 960, 1452, 2052)})
{
    setObjectName(QStringLiteral("frmHilfstext2"));
}

void showTip1(ProgramState& state, Prompt& prompt, QWidget* parent, const QString& text)
{
    // execModal blocks until a click or Esc, and the window is destroyed on return.
    frmHilfstext window(state, prompt, parent);
    window.setText(text);
    window.execModal();
}

void showTip2(ProgramState& state, Prompt& prompt, QWidget* parent, const QString& text)
{
    frmHilfstext2 window(state, prompt, parent);
    window.setText(text);
    window.execModal();
}

} // namespace wk
