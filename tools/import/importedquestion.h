#pragma once

// One question as read from a question bank of a learning platform (Moodle
// XML or GIFT), before it is turned into a Winkora question. Texts are plain
// already; gaps stand in the text as gapMarker(k).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace wk::import {

enum class SourceKind {
    MultiChoice,
    TrueFalse,
    ShortAnswer,
    Numerical,
    Matching,
    Gaps,        // gapselect, ddwtos, cloze, GIFT's missing word
    Description,
    Unsupported, // typeName says which
};

struct ImportedAnswer {
    QString text;
    double fraction = 0; // percent, as the banks write it: 100 = right
    QString feedback;
    // Numerical answers: the value and its tolerance, or a range.
    double value = 0;
    double tolerance = 0;
    bool isNumber = false;
    QStringList images; // pictures inside the answer
};

struct ImportedPair {
    QString statement; // empty = a distractor answer
    QString answer;
};

struct ImportedGap {
    QString right;
    QStringList wrong; // further choices offered for this gap
    // What a gap of Winkora cannot hold, for the notes: further choices
    // with full credit, choices with partial credit (they count as wrong
    // here), and the feedback of each choice.
    QStringList alsoRight;
    QList<std::pair<QString, double>> partial;
    QList<std::pair<QString, QString>> feedback;
};

struct EmbeddedFile {
    QString name;
    QByteArray bytes;
};

struct ImportedQuestion {
    QString name;
    int line = 0;          // where the question starts in the source
    SourceKind kind = SourceKind::Unsupported;
    QString typeName;      // the bank's own type name, for messages
    QString text;          // plain text, line breaks as '\n'
    QStringList imageRefs; // the pictures the text refers to, in order
    QStringList media;     // sound and video the text plays: the question needs them
    QList<EmbeddedFile> files;
    QList<ImportedAnswer> answers;
    QList<ImportedPair> pairs;
    QList<ImportedGap> gaps;
    bool single = true;       // multichoice: one answer only
    bool useCase = false;     // shortanswer: upper and lower case count
    double defaultGrade = -1; // below 0: not given
    QString generalFeedback;
    QString correctFeedback;
    QString incorrectFeedback;
    QString partialFeedback;
    QStringList hints;
    QStringList notes; // what the reader already had to leave out
};

struct ParseResult {
    QList<ImportedQuestion> questions;
    QStringList messages; // problems not tied to one question
    QString category;     // the first category named, if any
};

// Gap k (1-based) in ImportedQuestion::text: one character from the private
// use area; the readers replace such characters in the input beforehand.
inline QChar gapMarker(int k) { return QChar(char16_t(0xE100 + k)); }
inline int gapNumber(QChar c)
{
    return c.unicode() > 0xE100 && c.unicode() < 0xE200 ? c.unicode() - 0xE100 : 0;
}
// Characters the readers use for themselves; taken out of every input.
inline bool isReservedChar(QChar c) { return c.unicode() >= 0xE000 && c.unicode() < 0xE200; }

// One gap from its choices as a bank gives them: the first full-credit
// choice is the filling, every other choice is offered beside it.
ImportedGap gapOf(const QList<ImportedAnswer>& choices);

// How messages name a question: its source line and name.
QString questionLabel(const ImportedQuestion& q);

struct PlainText;

// Where a text stands in its question, for the notes about what it loses.
enum class TextPlace { QuestionText, Answer, Statement, Feedback, GeneralFeedback, Hint };

// The text of `plain`; what it cannot keep is noted on `q`: links (their
// text stays), sound and video (in the question text they are what the
// question needs, so they go to q.media), and pictures unless `images`
// takes them.
QString keepText(ImportedQuestion& q, const PlainText& plain, TextPlace place, QStringList* images = nullptr);

} // namespace wk::import
