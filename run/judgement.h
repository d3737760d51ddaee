#pragma once

#include "lessonfile.h"

#include <QString>

#include <array>
#include <optional>

namespace wk {

class ProgramState;

// Colours the judgement window uses, as &H00BBGGRR& values.
namespace colour {
inline constexpr quint32 kRed = 0x0000FF;
inline constexpr quint32 kYellow = 0x00FFFF;
inline constexpr quint32 kGreen = 0x008000;
inline constexpr quint32 kBlue = 0xFF0000;
inline constexpr quint32 kWhite = 0xFFFFFF;
inline constexpr quint32 kBlack = 0x000000;
} // namespace colour

// What the judgement window shows, computed from the program state.
struct Judgement {
    double percentage = 0;  // rounded to two decimals
    int shownNumber = 0;    // its integer part
    int picture = 4;        // band picture 0..4
    quint32 fill = colour::kBlue;
    quint32 textColour = colour::kWhite;
    QString text;           // number followed by the band's text
    int barWidthTwips = 0;
};

inline constexpr int kBarFrameTwips = 4560;

Judgement judge(std::optional<LessonMode> mode, double possible, double earned, int answered);
Judgement judge(const ProgramState& state);

// Rounds half away from zero to two decimals.
double round2(double value);

// The lesson end: the final percentage, the lesson's own judgement text and
// what becomes of the error file.
struct LessonEnd {
    double percentage = 0;
    QString resultText;
    bool deleteErrorFile = false; // otherwise the pupil may be told to repeat it
    bool withPoints = false;      // the lesson asked questions worth points
};

QString lessonJudgementText(const Lesson& lesson, double percentage);
LessonEnd lessonEnd(const ProgramState& state);

QString repeatErrorFileMessage();
QString allAnsweredMessage();

} // namespace wk
