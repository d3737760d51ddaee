#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace wk {

inline constexpr const char* kHelpTextFileName = "VEKHELP.ASC";
inline constexpr const char* kKeywordFileName = "VEKHELP.LIS";

// VEKHELP.ASC: the whole help text, scrambled, on the first line. Scrambled
// text holds no line break (CR and LF become control codes), so the text's
// own line breaks fit on that one line. Lines after the first are ignored.
struct HelpTextResult {
    std::optional<QString> text;
    QString error;
};
HelpTextResult parseHelpText(const QByteArray& bytes);
HelpTextResult readHelpText(const QString& windowsPath);
QByteArray writeHelpText(const QString& text);

// VEKHELP.LIS: one keyword per line, plain code page 1252; every line, an
// empty one too, is an entry.
QStringList parseKeywords(const QByteArray& bytes);
std::optional<QStringList> readKeywords(const QString& windowsPath);
QByteArray writeKeywords(const QStringList& keywords);

} // namespace wk
