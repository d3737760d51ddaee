/*
 * Builds the sign-on dialog: a picture from the program folder, a prompt label, a name field and
 * an OK button, all placed in twips. The field starts with state.pupilName selected and is kept in
 * proper case while the pupil types. Enter and the button both lead to onOk, which stores the name
 * in the state and then either accepts or shows signOnRefusal's message and stays open. Here the
 * quit keys end the program without the question the base dialog asks, and Esc does nothing.
 */
#include "frmhallo.h"

#include "imagecache.h"
#include "paths.h"
#include "picture.h"
#include "programstate.h"
#include "prompt.h"
#include "quit.h"
#include "signon.h"
#include "threed.h"
#include "twips.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace wk {

frmHallo::frmHallo(ProgramState& state, Prompt& prompt, QWidget* parent)
    : WinkoraDialog(state, prompt, 6030, 4695, Qt::white, parent)
{
    setObjectName(QStringLiteral("frmHallo"));

    m_imgHallo = new QLabel(this);
    m_imgHallo->setObjectName(QStringLiteral("imgHallo"));
    // The label is placed before the picture is loaded, because its size is the size the picture
    // is fitted to.
    placeTwips(m_imgHallo, 0, 0, 6024, 3888);
    // A link out of the program folder shows nothing, as a missing picture.
    QImage hallo = pictureAtSizeKept(pathInFolder(state.programFolder, QStringLiteral("HALLO.BMP")),
                                     m_imgHallo->size(), ImageCache::user());
    if (!hallo.isNull())
        m_imgHallo->setPixmap(QPixmap::fromImage(std::move(hallo)));

    QLabel* askName = placeLabel(this, 15, 3840, 4980, 375, QStringLiteral("Dein Vorname bitte!"), sansSerif(12),
                                Qt::black, Qt::AlignHCenter | Qt::AlignTop);
    setAccessibleName(QStringLiteral("Anmeldung"));

    m_txtUser = new QLineEdit(this);
    m_txtUser->setObjectName(QStringLiteral("txtUser"));
    placeTwips(m_txtUser, 840, 4140, 3855, 510);
    m_txtUser->setFrame(false);
    m_txtUser->setFont(courier(22.5, true));
    // kMaxPupilName caps what can be typed before signOnRefusal ever sees it.
    m_txtUser->setMaxLength(kMaxPupilName);
    // A palette rather than a style sheet: the first style sheet of a
    // program costs a noticeable part of its start-up.
    QPalette colours = m_txtUser->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    m_txtUser->setPalette(colours);
    m_txtUser->setText(state.pupilName);
    // Selected, so the first key typed replaces the name held from before.
    m_txtUser->selectAll();
    nameByLabel(m_txtUser, askName);
    connect(m_txtUser, &QLineEdit::textEdited, this, &frmHallo::onTextEdited);
    connect(m_txtUser, &QLineEdit::returnPressed, this, &frmHallo::onOk);

    m_cmdOK = new SSCommand(this, QStringLiteral("OK"));
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    placeTwips(m_cmdOK, 4920, 4080, 1092, 612);
    // When the art loads, the icon replaces the OK text; otherwise the text button remains.
    const QPixmap ok = artPicture(QStringLiteral("signon_ok"), Twips::size(700, 450));
    if (!ok.isNull()) {
        m_cmdOK->setText(QString());
        m_cmdOK->setIcon(ok);
        m_cmdOK->setIconSize(ok.size());
    }
    // Not auto-default, so Enter in the field does not also press the button and call onOk a
    // second time.
    m_cmdOK->setAutoDefault(false);
    m_cmdOK->setAccessibleName(QStringLiteral("OK"));
    connect(m_cmdOK, &QPushButton::clicked, this, &frmHallo::onOk);
    m_txtUser->setFocus();
}

void frmHallo::onTextEdited(const QString& text)
{
    // textEdited fires only for the pupil's own edits, so the setText below does not call this
    // again. The caret is saved because setText moves it to the end, and restoring it lets typing
    // in the middle continue in place. Only a changed text is written back.
    const int caret = m_txtUser->cursorPosition();
    const QString proper = properCase(text);
    if (proper != text) {
        m_txtUser->setText(proper);
        m_txtUser->setCursorPosition(caret);
    }
}

void frmHallo::onOk()
{
    const QString typed = m_txtUser->text();
    // Stored before the check, so the state holds the typed name whether or not it is refused.
    m_state.pupilName = typed;
    if (const auto refusal = signOnRefusal(typed)) {
        m_prompt.message(*refusal, PromptIcon::Critical);
        m_txtUser->setFocus();
        return;
    }
    accept();
}

void frmHallo::keyPressEvent(QKeyEvent* event)
{
    // Here the quit keys end the program without asking.
    if (isQuitKey(event->key())) {
        endProgram(m_state);
        return;
    }
    // Esc is swallowed here, before WinkoraDialog could accept the dialog with it.
    if (event->key() == Qt::Key_Escape)
        return;
    WinkoraDialog::keyPressEvent(event);
}

} // namespace wk
