/*
 * Shows the Prompt questions as Qt dialogs parented to the active window, with German button
 * texts. Each box is built the same way: its text is made breakable and shown as plain text, its
 * icon is grown to the style's size, and its buttons are added by role. The box then runs with
 * exec(), and the clicked button is mapped back to the answer.
 */
#include "qtprompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

namespace wk {

namespace {

QMessageBox::Icon toQt(PromptIcon icon)
{
    // Exclamation maps to Qt's Warning icon; None falls through to no icon.
    switch (icon) {
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Exclamation: return QMessageBox::Warning;
    case PromptIcon::Critical: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A box wraps its text only at blanks: a very long word (a search word the
// pupil typed) would run out of it. Such a word may break anywhere; the
// break points are invisible.
QString breakableText(const QString& text)
{
    // A 30-letter word with no blank gets a zero-width space after its 24th letter, so it is shown
    // as 24 and then 6 letters; the run restarts at 1 because the letter after the break opens the
    // new run.
    constexpr int kLongestRun = 24;
    QString shown;
    shown.reserve(text.size() + text.size() / kLongestRun);
    int run = 0;
    for (QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestRun) {
            shown += QChar(0x200B);
            run = 1;
        }
        shown += c;
    }
    return shown;
}

// The style draws its message icons at a fixed size; on an enlarged program
// the icon grows like everything else (to the style's zoomed icon size).
void growIcon(QMessageBox& box)
{
    const QPixmap current = box.iconPixmap();
    if (current.isNull())
        return;
    const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    const QSizeF now = current.deviceIndependentSize();
    // Icons are only ever grown: one already at least as wide as the style's size is left as it
    // is.
    if (now.width() >= side)
        return;
    const qreal ratio = current.devicePixelRatio();
    // The pixmap is scaled in device pixels and then given back its ratio, so at ratio 2 and side
    // 32 it is drawn from 64 x 64 pixels but takes 32 x 32 on screen.
    QPixmap grown = current.scaled(QSize(side, side) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    grown.setDevicePixelRatio(ratio);
    box.setIconPixmap(grown);
}

QString titleOrProgram(const QString& title)
{
    return title.isEmpty() ? Prompt::programTitle() : title;
}

} // namespace

void QtPrompt::message(const QString& text, PromptIcon icon, const QString& title)
{
    QMessageBox box(toQt(icon), titleOrProgram(title), breakableText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // a search word "<b>" is no markup
    growIcon(box);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

bool QtPrompt::askYesNo(const QString& text, PromptIcon icon, const QString& title)
{
    QMessageBox box(toQt(icon), titleOrProgram(title), breakableText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    growIcon(box);
    QPushButton* yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape counts as Nein, so it answers false.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<bool> QtPrompt::askYesNoCancel(const QString& text, PromptIcon icon, const QString& title)
{
    QMessageBox box(toQt(icon), titleOrProgram(title), breakableText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    growIcon(box);
    QPushButton* yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return true;
    // Anything other than Ja or Nein counts as cancelled, including Escape, which is set to
    // Abbrechen.
    if (box.clickedButton() == no)
        return false;
    return std::nullopt;
}

std::optional<QString> QtPrompt::input(const QString& text, const QString& title, const QString& initial,
                                       bool secret)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(titleOrProgram(title));
    dialog.setLabelText(breakableText(text));
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (secret)
        dialog.setTextEchoMode(QLineEdit::Password);
    // A rejected dialog gives nullopt, while an accepted empty field gives an empty string, so
    // callers can tell the two apart.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void QtPrompt::beep()
{
    QApplication::beep();
}

} // namespace wk
