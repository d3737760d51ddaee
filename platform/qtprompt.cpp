#include "qtprompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace wk {

namespace {

QMessageBox::Icon toQt(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Exclamation: return QMessageBox::Warning;
    case PromptIcon::Critical: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QString titleOrProgram(const QString& title)
{
    return title.isEmpty() ? Prompt::programTitle() : title;
}

} // namespace

void QtPrompt::message(const QString& text, PromptIcon icon, const QString& title)
{
    QMessageBox box(toQt(icon), titleOrProgram(title), text, QMessageBox::NoButton, QApplication::activeWindow());
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

bool QtPrompt::askYesNo(const QString& text, PromptIcon icon, const QString& title)
{
    QMessageBox box(toQt(icon), titleOrProgram(title), text, QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<QString> QtPrompt::input(const QString& text, const QString& title, const QString& initial,
                                       bool secret)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(titleOrProgram(title));
    dialog.setLabelText(text);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (secret)
        dialog.setTextEchoMode(QLineEdit::Password);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void QtPrompt::beep()
{
    QApplication::beep();
}

} // namespace wk
