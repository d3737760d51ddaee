#pragma once

#include <QString>

#include <optional>

namespace wk {

inline constexpr int kMaxPupilName = 12;

// First letter of every word upper case, all others lower case.
QString properCase(const QString& text);

// The refusal for a typed name, or nullopt when the name is accepted.
std::optional<QString> signOnRefusal(const QString& typed);

} // namespace wk
