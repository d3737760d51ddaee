#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace wk {

class ProgramState;
class Prompt;

// What the frame of every question window reads from a question file,
// whatever the type's own layout looks like.
struct CommonFields {
    QString heading;
    QString questionText;
    QString tip1Text;
    QString tip2Text;
    double points = 0;
    double tip1Deduction = 0;
    double tip2Deduction = 0;
    double lexiconDeduction = 0;
    double pictureDeduction = 0;
    QString questionPicture;
    QString previewPicture;
    QString pictureCredit;
    QString previewCaption;
    bool courier = false;
    QString prefaceText;
    QString prefaceHeading;
    QString extraPicture;
    QString extraPictureCaption;
    int pictureBorder = 0;
    double pictureScale = 1;
};

// The frame's part of a question file whose layout carries every common
// field under the usual names (Mono and Multiple Choice, the open question).
template <class Question>
CommonFields commonFieldsOf(const Question& q)
{
    CommonFields c;
    c.heading = q.heading;
    c.questionText = q.questionText;
    c.tip1Text = q.tip1Text;
    c.tip2Text = q.tip2Text;
    c.points = q.points;
    c.tip1Deduction = q.tip1Deduction;
    c.tip2Deduction = q.tip2Deduction;
    c.lexiconDeduction = q.lexiconDeduction;
    c.pictureDeduction = q.pictureDeduction;
    c.questionPicture = q.questionPicture;
    c.previewPicture = q.previewPicture;
    c.pictureCredit = q.pictureCredit;
    c.previewCaption = q.previewCaption;
    c.courier = q.courierFlag.toNumber() == 1;
    c.prefaceText = q.prefaceText;
    c.prefaceHeading = q.prefaceHeading;
    c.extraPicture = q.extraPicture;
    c.extraPictureCaption = q.extraPictureCaption;
    c.pictureBorder = static_cast<int>(q.pictureBorder.toNumber());
    c.pictureScale = q.pictureScale;
    return c;
}

namespace frame {

// Number texts of the messages, with the German decimal comma: " 2",
// " 2,5", " ,5", "-,5".
QString numberText(double value);
QString roundedNumberText(double value);
QString trimmed(const QString& numberText);

// "Du akzeptierst einen Abzug von " amount " P ?" for tips, and for the
// picture viewer and the lexicon.
QString tipDeductionQuestion(double deduction);
QString viewerDeductionQuestion(double deduction);

// Help turns free for a pupil at 50 % or below (not in Test mode, and not
// before any points were possible).
bool freeHelp(const ProgramState& state);

// Asks for the deduction (when it is not 0) and charges it on Yes.
bool chargeAid(ProgramState& state, Prompt& prompt, double deduction, bool tipStyle);

// Place of the question picture: upright pictures are brought to the
// largest height, wide ones only shrunk to the largest width.
struct PictureLayout {
    QSizeF size;
    double left = 0;
};
PictureLayout questionPicture(QSizeF loadedTwips, double scale);
inline constexpr int kWindowWidth = 9600;
inline constexpr int kTextWidthWithoutPicture = 9060;
int questionTextWidth(std::optional<double> pictureWidth);

// Points panel: while pressed the points still to be had, after release
// the full points.
QString pointsPressed(double questionPoints);
QString pointsReleased(double fullPoints);
QString pointsAtOpening(double fullPoints);

QString typeHelpTitle(const QString& questionPath);
QString outsideProgramQuestion(const QString& description);
QString outsideProgramFailure(const QString& command);
// Hover text of the window background while an outside program is offered.
QString outsideProgramHover(const QString& command);

// The word filter of the answer boxes: when an entry of ZOTE.ASC in the
// program folder is contained in the text (ignoring case), the pupil is told
// so in two boxes and true comes back; the caller then empties the text.
// A missing or unreadable list finds nothing.
bool wordFilterRejects(const ProgramState& state, Prompt& prompt, const QString& text);

// Hover texts of the frame.
namespace hover {
QString points();
QString tips();
QString typeHelp();
QString submit();
QString defer();
QString lexicon();
QString notes();
QString preview();
} // namespace hover

} // namespace frame

// The end of every evaluation: points booked, menu labels, error file.
struct Completion {
    // Books the question points (never below 0) into the earned points,
    // once: false for a question booked before.
    static bool book(ProgramState& state);
    // Whether the question goes to the error file.
    static bool needsErrorFile(const ProgramState& state);
    // Adds it to the error file when needed; false if that failed.
    static bool feedErrorFile(const ProgramState& state);
};

// Feedback window contents chosen by outcome and question index.
struct Feedback {
    enum class Outcome { All, Some, None };
    Outcome outcome;
    QString caption;
    quint32 colour;
    QString text;
};
// Captions for (odd index, even index) in the order All, None, Some.
struct FeedbackCaptions {
    QString allOdd, allEven, noneOdd, noneEven, someOdd, someEven;
};
Feedback chooseFeedback(double questionPoints, double fullPoints, int questionIndex,
                        const FeedbackCaptions& captions, const QString& textAll, const QString& textOtherwise);

} // namespace wk
