/*
 * Turns the finished lesson into a FinishedLesson record, and from it a summary line, one line per
 * answer and an HTML result sheet rendered as an A4 PDF. keepLessonResult() links these steps: it
 * renders the sheet into memory, hands everything in to the results folder or the outbox and tells
 * the pupil the outcome. It records the saved sheet in state.lastResultSheet, which
 * offerResultSheet() later reads to offer opening it. The head picture reaches the PDF through
 * kPictureUrl, which must match the img source in the HTML.
 */
#include "resultsheet.h"

#include "classfolder.h"
#include "errorfile.h"
#include "forms.h"
#include "picture.h"
#include "prompt.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace wk {

namespace {

QString points(double value)
{
    // Points are written with a comma as the decimal separator.
    return formatPoints(value, u',');
}

// Line breaks and runs of blanks become one blank, markup plain text.
QString oneLine(const QString& text)
{
    // Also trims both ends and escapes markup characters, so "a &\r\n  b" shows as the text "a &
    // b".
    return text.simplified().toHtmlEscaped();
}

// Must equal the img src in resultSheetHtml(); writeResultSheet() registers the head picture under
// this URL.
const QUrl kPictureUrl(QStringLiteral("bild:kopf"));

QImage headPicture(const FinishedLesson& lesson)
{
    // With no grid picture, or one that fails to load, the logo is used instead.
    if (!lesson.gridPicture.isEmpty()) {
        QImage picture = loadPicture(lesson.gridPicture);
        if (!picture.isNull())
            return picture;
    }
    return artPicture(QStringLiteral("logo"), QSize(256, 256)).toImage();
}

} // namespace

int FinishedLesson::gaveUpCount() const
{
    return static_cast<int>(std::count_if(answers.begin(), answers.end(), [](const auto& a) { return a.gaveUp; }));
}

QString modeName(std::optional<LessonMode> mode)
{
    if (!mode)
        return {};
    switch (*mode) {
    case LessonMode::Test: return QStringLiteral("Test");
    case LessonMode::Uebung: return QStringLiteral("Übung");
    case LessonMode::Kurs: return QStringLiteral("Kurs");
    }
    return {};
}

FinishedLesson finishedLesson(const ProgramState& state, const LessonEnd& end, const QString& gridPicture,
                              const QDateTime& finished)
{
    FinishedLesson f;
    f.pupil = state.pupilName;
    f.finished = finished;
    f.lessonName = state.lesson.head.name.trimmed();
    f.lessonHeading = state.lesson.head.heading.trimmed();
    f.mode = modeName(state.lesson.head.lessonMode());
    // Marks the run as a repetition when the lesson file is the pupil's error file in the working
    // folder.
    f.repetition = ErrorFile(state.workingFolder).isErrorFile(state.lessonFilePath);
    f.answers = state.answers;
    // The totals are the sums of the rows, so the sheet always adds up.
    for (const AnsweredQuestion& a : f.answers) {
        f.earned += a.earned;
        f.possible += a.possible;
    }
    // E.g. 7 of 9 points gives 77.777… and so 77.78; with no possible points the lesson end's
    // percentage is kept.
    f.percentage = f.possible > 0 ? round2(f.earned / f.possible * 100) : end.percentage;
    // The judgement text is derived from this summed percentage rather than taken from
    // end.resultText.
    f.judgementText = lessonJudgementText(state.lesson, f.percentage);
    f.gridPicture = gridPicture;
    return f;
}

ResultLine resultLineOf(const FinishedLesson& f)
{
    ResultLine line;
    line.finished = f.finished;
    line.pupil = f.pupil;
    // A lesson without a name is listed under its heading.
    line.lesson = f.lessonName.isEmpty() ? f.lessonHeading : f.lessonName;
    line.mode = f.mode;
    line.points = f.earned;
    line.possible = f.possible;
    line.percentage = f.percentage;
    line.answered = static_cast<int>(f.answers.size());
    line.gaveUp = f.gaveUpCount();
    line.repetition = f.repetition;
    return line;
}

QList<AnswerLine> answerLinesOf(const FinishedLesson& f)
{
    // The summary supplies the fields every answer line shares, so all lines of one lesson agree
    // on date, pupil, lesson, mode and repetition.
    const ResultLine summary = resultLineOf(f);
    QList<AnswerLine> lines;
    lines.reserve(f.answers.size());
    for (const AnsweredQuestion& a : f.answers) {
        AnswerLine line;
        line.finished = summary.finished;
        line.pupil = summary.pupil;
        line.lesson = summary.lesson;
        line.mode = summary.mode;
        line.number = a.number;
        line.file = a.file;
        line.heading = a.heading;
        line.type = questionTypeName(a.type);
        line.earned = a.earned;
        line.possible = a.possible;
        line.gaveUp = a.gaveUp;
        line.repetition = summary.repetition;
        lines.append(line);
    }
    return lines;
}

QString resultSheetHtml(const FinishedLesson& f)
{
    QString lesson = oneLine(f.lessonName);
    // The heading is added after an en dash only when it differs from the name; with no name the
    // heading stands alone.
    if (!f.lessonHeading.isEmpty() && f.lessonHeading != f.lessonName)
        lesson += (lesson.isEmpty() ? QString() : QStringLiteral(" – ")) + oneLine(f.lessonHeading);

    QString html = QStringLiteral(
        "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
        "<td valign=\"middle\"><p style=\"font-size:24pt; font-weight:bold; color:#137a70\">Ergebnisblatt</p>"
        "<p style=\"font-size:11pt; color:#555555\">Winkora – Geometrie</p></td>"
        "<td align=\"right\" valign=\"middle\"><img src=\"bild:kopf\" height=\"110\"></td>"
        "</tr></table><br>");

    auto row = [](const QString& label, const QString& value) {
        return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(label, value);
    };
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\">");
    html += row(QStringLiteral("Name:"), oneLine(f.pupil));
    html += row(QStringLiteral("Datum:"), f.finished.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(", ")
                                              + f.finished.toString(QStringLiteral("HH:mm")) + QStringLiteral(" Uhr"));
    html += row(QStringLiteral("Lektion:"), lesson);
    if (!f.mode.isEmpty())
        html += row(QStringLiteral("Art:"), f.mode.toHtmlEscaped());
    if (f.repetition)
        html += row(QStringLiteral("Durchgang:"), QStringLiteral("Wiederholung der Fehlerdatei"));
    html += QStringLiteral("</table><br>");

    // With no answers, the question table and its totals row are left out.
    if (f.answers.isEmpty()) {
        html += QStringLiteral("<p>Es wurden keine Fragen beantwortet.</p>");
    } else {
        html += QStringLiteral(
            "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"5\" "
            "style=\"border-collapse:collapse; border-color:#8aa9a5\">"
            "<tr style=\"background-color:#d9efec\"><th width=\"8%\">Nr.</th><th align=\"left\">Frage</th>"
            "<th width=\"22%\" align=\"right\">Punkte</th><th width=\"18%\">Aufgegeben</th></tr>");
        for (const AnsweredQuestion& a : f.answers) {
            html += QStringLiteral("<tr><td align=\"center\">%1</td><td>%2</td><td align=\"right\">%3 von %4</td>"
                                   "<td align=\"center\">%5</td></tr>")
                        .arg(QString::number(a.number), oneLine(a.heading), points(a.earned), points(a.possible),
                             a.gaveUp ? QStringLiteral("ja") : QStringLiteral("nein"));
        }
        // The totals are the sums computed in finishedLesson(), so they match the rows above.
        html += QStringLiteral("<tr style=\"background-color:#f2f2f2\"><td></td><td><b>Gesamt</b></td>"
                               "<td align=\"right\"><b>%1 von %2</b></td><td align=\"center\">%3</td></tr></table><br>")
                    .arg(points(f.earned), points(f.possible), QString::number(f.gaveUpCount()));
    }

    html += QStringLiteral("<p style=\"font-size:16pt\"><b>Erreicht: %1 %</b></p>").arg(points(f.percentage));
    html += QStringLiteral("<p>Beantwortete Fragen: %1, davon aufgegeben: %2</p>")
                .arg(QString::number(f.answers.size()), QString::number(f.gaveUpCount()));
    // A blank judgement text leaves out its paragraph.
    if (!f.judgementText.trimmed().isEmpty())
        html += QStringLiteral("<p style=\"font-size:13pt; color:#137a70\"><i>%1</i></p>").arg(oneLine(f.judgementText));
    return html;
}

bool writeResultSheet(const FinishedLesson& f, QIODevice& device)
{
    PdfPage page;
    page.title = QStringLiteral("Ergebnisblatt %1 – %2").arg(f.pupil, f.lessonName);
    page.images = {{kPictureUrl, headPicture(f)}};
    return writeHtmlPdf(resultSheetHtml(f), page, device);
}

bool writeHtmlPdf(const QString& html, const PdfPage& layout, QIODevice& device)
{
    // At 300 dpi the writer's width and height are the printable A4 area inside the 18 mm and 15
    // mm margins, in device pixels.
    QPdfWriter writer(&device);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(layout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(18, 15, 18, 15), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Winkora"));
    writer.setTitle(layout.title);

    QTextDocument document;
    // Laying out against the writer measures text at its resolution, so page breaks match what is
    // painted into the PDF.
    document.documentLayout()->setPaintDevice(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(11);
    document.setDefaultFont(font);
    // Images are registered before setHtml() so the img tags find them by URL.
    for (const auto& [url, image] : layout.images)
        document.addResource(QTextDocument::ImageResource, url, image);
    document.setHtml(html);
    const QSizeF page(writer.width(), writer.height());
    document.setPageSize(page);

    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    // Each page shifts the painter up by i page heights and draws only the slice starting at i ×
    // height; for i = 2 the slice from two page heights down lands at the top of the third page.
    const int pages = document.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        painter.translate(0, -i * page.height());
        document.drawContents(&painter, QRectF(0, i * page.height(), page.width(), page.height()));
        painter.restore();
    }
    // Returns false when finishing the PDF fails; a painter that cannot begin returned false
    // above.
    return painter.end();
}

namespace resulttext {
QString notSaved(const QString& folder)
{
    return QStringLiteral("Dein Ergebnis konnte nicht gespeichert werden.\r\nOrdner: %1\r\n"
                          "Bitte sage es deiner Lehrerin oder deinem Lehrer.")
        .arg(QDir::toNativeSeparators(folder));
}
QString handedInLater()
{
    return QStringLiteral("Dein Ergebnis ist gespeichert und wird abgegeben, sobald der Klassenordner wieder "
                          "erreichbar ist.");
}
QString offerSheet() { return QStringLiteral("Möchtest du dein letztes Ergebnisblatt ansehen?"); }
QString offerTitle() { return QStringLiteral("Ergebnis"); }
QString cannotOpen(const QString& sheet)
{
    // The path lets the teacher find the sheet without the viewer.
    return QStringLiteral("Das Ergebnisblatt konnte nicht geöffnet werden.\r\nDatei: %1")
        .arg(QDir::toNativeSeparators(sheet));
}
} // namespace resulttext

void keepLessonResult(ProgramState& state, Prompt& prompt, const LessonEnd& end, const QString& gridPicture,
                      const QDateTime& finished)
{
    // A lesson of information pages only asked nothing: there is no result.
    if (!state.results || !state.results->enabled || state.answers.isEmpty())
        return;
    const FinishedLesson lesson = finishedLesson(state, end, gridPicture, finished);
    Handin handin;
    handin.line = resultLineOf(lesson);
    handin.answers = answerLinesOf(lesson);
    // The buffer writes the PDF straight into handin.sheet.
    QBuffer sheet(&handin.sheet);
    sheet.open(QIODevice::WriteOnly);
    if (!writeResultSheet(lesson, sheet))
        handin.sheet.clear(); // the lines still go in
    // Without an outbox of the state's own, the default outbox folder is used.
    const QString outbox = state.outboxFolder.isEmpty() ? defaultOutboxFolder() : state.outboxFolder;
    const HandinOutcome outcome = handIn(*state.results, handin, outbox);
    // lastResultSheet changes only when the hand-in reports a sheet path; a delivered hand-in
    // without a sheet still warns that the result was not saved, with the folder it went to.
    switch (outcome.kind) {
    case HandinOutcome::Kind::Delivered:
        if (!outcome.sheetPath.isEmpty())
            state.lastResultSheet = outcome.sheetPath;
        if (handin.sheet.isEmpty())
            prompt.message(resulttext::notSaved(outcome.folder), PromptIcon::Exclamation);
        break;
    case HandinOutcome::Kind::Queued:
        if (!outcome.sheetPath.isEmpty())
            state.lastResultSheet = outcome.sheetPath;
        prompt.message(resulttext::handedInLater(), PromptIcon::Information);
        break;
    case HandinOutcome::Kind::Lost:
        prompt.message(resulttext::notSaved(outcome.folder), PromptIcon::Exclamation);
        break;
    }
}

void offerResultSheet(const ProgramState& state, Prompt& prompt, const DocumentOpener& open)
{
    // Nothing is offered when no sheet was kept or its file no longer exists.
    if (state.lastResultSheet.isEmpty() || !QFileInfo(state.lastResultSheet).isFile())
        return;
    if (!prompt.askYesNo(resulttext::offerSheet(), PromptIcon::Question, resulttext::offerTitle()))
        return;
    // Opening goes through the supplied opener; when it fails, the sheet's path is shown instead.
    if (!open(QUrl::fromLocalFile(state.lastResultSheet)))
        prompt.message(resulttext::cannotOpen(state.lastResultSheet), PromptIcon::Exclamation);
}

} // namespace wk
