/*
 * Building blocks shared by the program's windows. Font helpers pass their sizes through
 * Twips::points, widgets are placed by twips rectangles, labels get a coloured text on a
 * transparent background, SVG art is rendered from resources, and the program can be ended.
 * WinkoraDialog is the frameless, modal, fixed-size base dialog. It refuses to open once
 * ProgramState::endRequested is set, and it routes the quit keys through confirmQuit and
 * endProgram.
 */
#include "forms.h"

#include "programstate.h"
#include "prompt.h"
#include "quit.h"
#include "twips.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace wk {

namespace {
// Every font helper converts its size with Twips::points. sansSerif gives the same Arial face as
// arial.
QFont face(const char* family, double points, bool bold)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(Twips::points(points));
    f.setBold(bold);
    return f;
}
} // namespace

QFont arial(double points, bool bold) { return face("Arial", points, bold); }
QFont courier(double points, bool bold) { return face("Courier New", points, bold); }
QFont sansSerif(double points, bool bold) { return face("Arial", points, bold); }

void placeTwips(QWidget* widget, int x, int y, int w, int h)
{
    widget->setGeometry(Twips::rect(x, y, w, h));
}

// The text colour is set through the palette's WindowText role, and the background stays
// translucent so the parent's colour shows behind.
QLabel* placeLabel(QWidget* parent, int x, int y, int w, int h, const QString& text, const QFont& font,
                   const QColor& colour, Qt::Alignment align, bool wordWrap)
{
    auto* label = new QLabel(text, parent);
    placeTwips(label, x, y, w, h);
    label->setFont(font);
    label->setAlignment(align);
    label->setWordWrap(wordWrap);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// Returns a null pixmap when the named resource does not load as SVG or the size is empty. Callers
// such as the sign-on OK button test isNull and then keep their text.
QPixmap artPicture(const QString& name, QSize size)
{
    QSvgRenderer renderer(QStringLiteral(":/art/%1.svg").arg(name));
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QPixmap pixmap(size);
    // Filled with transparency first, because a new QPixmap holds undefined contents and the SVG
    // need not cover every pixel.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

void endProgram(ProgramState& state)
{
    // The flag is set first, so that any WinkoraDialog::execModal reached while the loops unwind
    // returns Rejected at once instead of opening.
    state.endRequested = true;
    // Close from the innermost window outwards so each modal loop returns.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        // A widget can refuse close. hide then still ends its modal loop, which keeps
        // activeModalWidget from returning the same widget again and again.
        modal->close();
        if (modal->isVisible())
            modal->hide();
    }
    QApplication::closeAllWindows();
}

WinkoraDialog::WinkoraDialog(ProgramState& state, Prompt& prompt, int widthTwips, int heightTwips,
                             const QColor& background, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_state(state)
    , m_prompt(prompt)
{
    setFixedSize(Twips::size(widthTwips, heightTwips));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    setPalette(pal);
    setAutoFillBackground(true);
    setModal(true);
}

// Centres on the primary screen's available area. With no primary screen, the window stays where
// it is.
void WinkoraDialog::centre()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

int WinkoraDialog::execModal()
{
    // Once the program is ending, no further dialog opens.
    if (m_state.endRequested)
        return QDialog::Rejected;
    centre();
    return exec();
}

void WinkoraDialog::keyPressEvent(QKeyEvent* event)
{
    if (isQuitKey(event->key())) {
        if (confirmQuit(m_prompt))
            endProgram(m_state);
        return;
    }
    // Esc closes only when m_escapeCloses is set, and then through accept, not reject.
    if (event->key() == Qt::Key_Escape) {
        if (m_escapeCloses)
            accept();
        return; // Esc never closes a window that has no cancel of its own
    }
    QDialog::keyPressEvent(event);
}

} // namespace wk
