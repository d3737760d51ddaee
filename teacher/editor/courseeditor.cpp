/*
 * Shows and edits a CourseDocument with a lesson list of six rows, a question list and a FieldForm
 * in a scroll area. In the question list, row 0 is the lesson's own data and the rows below are
 * its questions. Edits go only into the document. The view is redrawn from the document's opened
 * and lessonChanged signals, so undo and redo update it the same way typing does. m_lesson and
 * m_question (-1 for the lesson form) name what is shown. m_refreshing keeps list rebuilding from
 * feeding back into the selection handlers, and trying out or playing writes a snapshot to a
 * temporary folder for hooks set from outside.
 */
#include "courseeditor.h"

#include "fieldform.h"

#include "fielddescriptions.h"
#include "prompt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace wk::teacher {

using namespace wk::course;

namespace {

// Item data flag for a row with at least one finding that is not a hint.
constexpr int kProblemRole = Qt::UserRole + 1;

// Example: "Lektion 2: Brüche", or just "Lektion 2" when Name is empty.
QString lessonTitle(const SourceLesson& l)
{
    const QString name = l.head.value(QStringLiteral("Name")).toString();
    return QStringLiteral("Lektion %1%2").arg(l.index).arg(name.isEmpty() ? QString() : QStringLiteral(": ") + name);
}

// Made once, from the style of the first widget passed, and reused afterwards.
QIcon warningIcon(const QWidget* w)
{
    static const QIcon icon = w->style()->standardIcon(QStyle::SP_MessageBoxWarning);
    return icon;
}

// Errors and password traps alike count; only hints do not.
bool hasErrorOrTrap(const QList<Finding>& findings)
{
    for (const Finding& f : findings) {
        if (f.level != Finding::Level::Hint)
            return true;
    }
    return false;
}

} // namespace

// Maps a drop to a target row. It returns -1 when the list is empty or the dragged row is invalid.
// A drop outside any item gives the last row, and any other drop gives the row under the cursor.
// Example: count 5, from 2, a drop below the last item (at -1) gives 4.
int dropTarget(int from, int at, int count)
{
    if (count <= 0 || from < 0 || from >= count)
        return -1;
    if (at < 0 || at >= count)
        return count - 1;
    return at;
}

// InternalMove only gives the drag its look; the real move happens in dropEvent through
// moveRequested.
QuestionList::QuestionList(QWidget* parent) : QListWidget(parent)
{
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void QuestionList::dropEvent(QDropEvent* event)
{
    const int from = currentRow();
    const QModelIndex at = indexAt(event->position().toPoint());
    const int to = dropTarget(from, at.isValid() ? at.row() : -1, count());
    // The list never moves the item itself. IgnoreAction also keeps the drag source from removing
    // the dragged row, and the document's move rebuilds the list instead.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (to >= 0 && to != from)
        emit moveRequested(from, to);
}

void QuestionList::keyPressEvent(QKeyEvent* event)
{
    // Alt+Up or Alt+Down moves the current row by one. At either end of the list nothing is
    // emitted, but the key is still consumed.
    if (event->modifiers() == Qt::AltModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        const int from = currentRow();
        const int to = from + (event->key() == Qt::Key_Up ? -1 : 1);
        if (from >= 0 && to >= 0 && to < count())
            emit moveRequested(from, to);
        return;
    }
    QListWidget::keyPressEvent(event);
}

// Draws a small sketch of a question type from fractions of the size, so it scales: a grey ground,
// a navy caption bar over the top 14%, and shapes for the type. Example: at 96×72 the caption is
// about 10 px high. Unknown codes get only the ground and the caption.
QPixmap questionTypePicture(int typeCode, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(0xc0, 0xc0, 0xc0));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();
    p.setPen(QPen(QColor(0x00, 0x00, 0x80), 1));
    p.fillRect(QRectF(0, 0, w, h * 0.14), QColor(0x00, 0x00, 0x80)); // the caption
    p.setBrush(Qt::white);
    const auto line = [&](double x, double y, double len) { p.drawLine(QPointF(x, y), QPointF(x + len, y)); };
    switch (typeCode) {
    case 0: // text with a picture
        for (int k = 0; k < 5; ++k)
            line(w * 0.08, h * (0.3 + 0.1 * k), w * 0.45);
        p.drawRect(QRectF(w * 0.6, h * 0.28, w * 0.32, h * 0.45));
        break;
    case 1:
    case 2: // answers with round or square marks
        for (int k = 0; k < 4; ++k) {
            const QRectF mark(w * 0.08, h * (0.25 + 0.17 * k), h * 0.1, h * 0.1);
            // Type 1 gets round marks and type 2 square ones.
            typeCode == 1 ? p.drawEllipse(mark) : p.drawRect(mark);
            line(w * 0.25, h * (0.3 + 0.17 * k), w * 0.6);
        }
        break;
    case 3:
    case 7: // statements with answer boxes
        for (int k = 0; k < 4; ++k) {
            // Type 3 has short statements with narrow boxes; type 7 has shorter lines with wider
            // boxes.
            line(w * 0.08, h * (0.32 + 0.17 * k), typeCode == 3 ? w * 0.45 : w * 0.3);
            p.drawRect(QRectF(typeCode == 3 ? w * 0.6 : w * 0.45, h * (0.25 + 0.17 * k), typeCode == 3 ? w * 0.3 : w * 0.47,
                              h * 0.12));
        }
        break;
    case 4: // a question and one answer box
        for (int k = 0; k < 3; ++k)
            line(w * 0.08, h * (0.3 + 0.1 * k), w * 0.8);
        p.drawRect(QRectF(w * 0.08, h * 0.65, w * 0.84, h * 0.14));
        break;
    case 6: // text with gaps and choice panels
        for (int k = 0; k < 3; ++k) {
            line(w * 0.08, h * (0.3 + 0.12 * k), w * 0.25);
            p.drawRect(QRectF(w * 0.36, h * (0.25 + 0.12 * k), w * 0.16, h * 0.08));
            line(w * 0.55, h * (0.3 + 0.12 * k), w * 0.35);
        }
        for (int k = 0; k < 4; ++k)
            p.drawRect(QRectF(w * (0.08 + 0.22 * k), h * 0.72, w * 0.18, h * 0.1));
        break;
    case 9: // pictures over targets, sources below
        for (int k = 0; k < 3; ++k) {
            p.drawRect(QRectF(w * (0.1 + 0.3 * k), h * 0.22, w * 0.22, h * 0.22));
            p.drawRect(QRectF(w * (0.1 + 0.3 * k), h * 0.68, w * 0.22, h * 0.22));
        }
        break;
    default: break;
    }
    return pixmap;
}

CourseEditor::CourseEditor(CourseDocument& document, Prompt& prompt, QWidget* parent)
    : QWidget(parent), m_doc(document), m_prompt(prompt)
{
    // The left pane holds the lessons, the questions and their buttons. The right pane holds the
    // title, the try-out buttons and the form.
    auto* splitter = new QSplitter(this);
    auto* outer = new QHBoxLayout(this);
    outer->addWidget(splitter);

    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(new QLabel(QStringLiteral("Lektionen"), left));
    m_lessons = new QListWidget(left);
    m_lessons->setObjectName(QStringLiteral("lessons"));
    m_lessons->setAccessibleName(QStringLiteral("Lektionen"));
    // Tall enough for the six lesson rows plus 24 pixels of frame.
    m_lessons->setMaximumHeight(m_lessons->fontMetrics().lineSpacing() * 6 + 24);
    leftLayout->addWidget(m_lessons);
    leftLayout->addWidget(new QLabel(QStringLiteral("Fragen der Lektion"), left));
    m_questions = new QuestionList(left);
    m_questions->setObjectName(QStringLiteral("questions"));
    m_questions->setAccessibleName(QStringLiteral("Fragen der Lektion"));
    leftLayout->addWidget(m_questions, 1);
    m_count = new QLabel(left);
    m_count->setObjectName(QStringLiteral("questionCount"));
    leftLayout->addWidget(m_count);
    auto* buttons = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("Neue Frage …"), left);
    m_add->setObjectName(QStringLiteral("addQuestion"));
    m_duplicate = new QPushButton(QStringLiteral("Duplizieren"), left);
    m_remove = new QPushButton(QStringLiteral("Löschen"), left);
    buttons->addWidget(m_add);
    buttons->addWidget(m_duplicate);
    buttons->addWidget(m_remove);
    leftLayout->addLayout(buttons);

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    auto* bar = new QHBoxLayout;
    m_title = new QLabel(right);
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_title->setFont(bold);
    bar->addWidget(m_title, 1);
    m_try = new QPushButton(QStringLiteral("Ausprobieren"), right);
    m_try->setToolTip(QStringLiteral("Öffnet die Frage im echten Fragefenster, wie eine Schülerin sie sieht"));
    m_play = new QPushButton(QStringLiteral("Lektion spielen"), right);
    m_play->setToolTip(QStringLiteral("Startet die ganze Lektion wie im Schülerprogramm"));
    bar->addWidget(m_try);
    bar->addWidget(m_play);
    rightLayout->addLayout(bar);
    m_scroll = new QScrollArea(right);
    m_scroll->setWidgetResizable(true);
    rightLayout->addWidget(m_scroll, 1);
    // The right pane takes three parts of extra width for each one the left pane takes.
    splitter->setStretchFactor(1, 3);

    // Ignored while a refresh sets the row itself, so rebuilding the lists never triggers
    // showLesson.
    connect(m_lessons, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing && row >= 0)
            showLesson(row);
    });
    connect(m_questions, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row 0 is the lesson form, so it becomes question -1.
        if (!m_refreshing && row >= 0)
            showQuestionAt(row - 1);
    });
    // The document moves the question and emits lessonChanged before showQuestionAt runs.
    // showQuestionAt then selects the moved question at its new place.
    connect(m_questions, &QuestionList::moveRequested, this, [this](int from, int to) {
        // Row 0 is the lesson's own form.
        if (from < 1 || to < 1)
            return;
        m_doc.moveQuestion(m_lesson, from - 1, to - 1);
        showQuestionAt(to - 1);
    });
    connect(m_add, &QPushButton::clicked, this, &CourseEditor::chooseAndAddQuestion);
    connect(m_duplicate, &QPushButton::clicked, this, &CourseEditor::duplicateQuestion);
    connect(m_remove, &QPushButton::clicked, this, &CourseEditor::removeQuestion);
    connect(m_try, &QPushButton::clicked, this, &CourseEditor::tryQuestion);
    connect(m_play, &QPushButton::clicked, this, &CourseEditor::playLesson);
    // A newly opened course always starts at lesson 0's own form.
    connect(&m_doc, &CourseDocument::opened, this, [this] {
        m_lesson = 0;
        m_question = -1;
        refreshLessons();
        refreshQuestions();
        rebuildForm();
    });
    // A removed question, or an undone add, can leave m_question past the end. In that case it is
    // clamped to the last question, or -1, and the form is rebuilt.
    connect(&m_doc, &CourseDocument::lessonChanged, this, [this](int lesson) {
        if (lesson != m_lesson) {
            // Only undo and redo change a lesson not shown: show what they did.
            showLesson(lesson);
            return;
        }
        refreshLessons();
        const int count = int(m_doc.lesson(lesson).questions.size());
        // Example: question 4 is chosen and an undo leaves 4 questions, so m_question becomes 3.
        if (m_question >= count) {
            m_question = count - 1;
            refreshQuestions();
            rebuildForm();
            return;
        }
        refreshQuestions();
        // Undo may have put another question under the chosen row.
        const QString file = m_question >= 0 ? m_doc.lesson(lesson).questions[m_question].file() : QString();
        // The form is rebuilt only when a different file now sits under the chosen row. Otherwise
        // values and findings are refreshed in the existing form, which keeps the widget being
        // typed into.
        if (file != m_formFile)
            rebuildForm();
        else
            refreshForm();
    });
    // Fills the view when the document was opened before the editor was made.
    if (m_doc.isOpen()) {
        refreshLessons();
        refreshQuestions();
        rebuildForm();
    }
    updateButtons();
}

// The six rows are made once and then only relabelled. A lesson is marked when its own findings or
// any question's findings hold something other than a hint. Setting the current row under
// m_refreshing keeps currentRowChanged from calling showLesson again.
void CourseEditor::refreshLessons()
{
    m_refreshing = true;
    if (m_lessons->count() != 6) {
        m_lessons->clear();
        for (int k = 0; k < 6; ++k)
            m_lessons->addItem(QString());
    }
    for (int k = 0; k < 6; ++k) {
        QListWidgetItem* item = m_lessons->item(k);
        const SourceLesson& l = m_doc.lesson(k);
        const auto& f = m_doc.findings(k);
        bool problem = hasErrorOrTrap(f.lesson);
        for (const auto& q : f.questions)
            problem = problem || hasErrorOrTrap(q);
        item->setText(lessonTitle(l) + (l.editable() ? QString() : QStringLiteral(" (beschädigt)")));
        item->setIcon(problem ? warningIcon(this) : QIcon());
        item->setData(kProblemRole, problem);
        item->setToolTip(problem ? QStringLiteral("Diese Lektion hat Probleme, die „Kurs prüfen“ melden würde")
                                 : QString());
    }
    m_lessons->setCurrentRow(m_lesson);
    m_refreshing = false;
}

// Trims or adds rows to match the question count plus one instead of clearing the list, and row 0
// cannot be dragged.
void CourseEditor::refreshQuestions()
{
    m_refreshing = true;
    const SourceLesson& l = m_doc.lesson(m_lesson);
    const auto& f = m_doc.findings(m_lesson);
    const int rows = int(l.questions.size()) + 1;
    while (m_questions->count() > rows)
        delete m_questions->takeItem(m_questions->count() - 1);
    while (m_questions->count() < rows)
        m_questions->addItem(QString());
    m_questions->item(0)->setText(QStringLiteral("Lektionsdaten"));
    m_questions->item(0)->setFlags(m_questions->item(0)->flags() & ~Qt::ItemIsDragEnabled);
    // Each label reads "3. <type name> · L1F03.001 · <first heading line> · 1,5 P". The heading
    // comes from Seite 1 Text for type 0 and from Überschrift otherwise, cut to 40 characters.
    // Points are shown for every type except 0, with up to six significant digits and a decimal
    // comma.
    for (int i = 0; i < l.questions.size(); ++i) {
        const SourceQuestion& q = l.questions[i];
        const auto code = questionTypeCode(q.file());
        const QString heading = q.fields.value(code == 0 ? QStringLiteral("Seite 1 Text") : QStringLiteral("Überschrift"))
                                    .toString()
                                    .section(u'\n', 0, 0)
                                    .trimmed();
        QString points;
        if (code && *code != 0)
            points = QStringLiteral(" · %1 P").arg(QString::number(q.fields.value(QStringLiteral("Punkte")).toDouble(), 'g', 6).replace(u'.', u','));
        QListWidgetItem* item = m_questions->item(i + 1);
        item->setText(QStringLiteral("%1. %2 · %3%4%5")
                          .arg(i + 1)
                          .arg(code ? questionTypeName(*code) : QStringLiteral("?"), q.file(),
                               heading.isEmpty() ? QString() : QStringLiteral(" · ") + heading.left(40), points));
        // QList::value gives an empty list when the findings hold fewer entries than the lesson
        // has questions.
        const bool problem = hasErrorOrTrap(f.questions.value(i));
        item->setIcon(problem ? warningIcon(this) : QIcon());
        item->setData(kProblemRole, problem);
    }
    m_questions->setCurrentRow(m_question + 1);
    m_count->setText(QStringLiteral("%1 von höchstens %2 Fragen").arg(l.questions.size()).arg(kMaxQuestions));
    m_refreshing = false;
    updateButtons();
}

// Only lessons 0 to 5 are accepted, and a lesson always opens on its own form.
void CourseEditor::showLesson(int lessonIndex)
{
    if (lessonIndex < 0 || lessonIndex > 5)
        return;
    m_lesson = lessonIndex;
    m_question = -1;
    refreshLessons();
    refreshQuestions();
    rebuildForm();
}

// The index is clamped to the range from -1 to the last question. Example: with no questions, any
// index gives -1, the lesson form.
void CourseEditor::showQuestionAt(int question)
{
    const int count = int(m_doc.lesson(m_lesson).questions.size());
    m_question = std::clamp(question, -1, count - 1);
    refreshQuestions();
    rebuildForm();
}

// Finds the file case-insensitively among the lesson's questions. An unknown file or a closed
// document leaves the view as it is.
void CourseEditor::showQuestion(int lessonIndex, const QString& questionFile)
{
    if (!m_doc.isOpen() || lessonIndex < 0 || lessonIndex > 5)
        return;
    const auto& questions = m_doc.lesson(lessonIndex).questions;
    for (int i = 0; i < questions.size(); ++i) {
        if (questions[i].file().compare(questionFile, Qt::CaseInsensitive) == 0) {
            m_lesson = lessonIndex;
            refreshLessons();
            showQuestionAt(i);
            return;
        }
    }
}

// Replaces the scroll area's widget according to what is chosen. A damaged lesson gets an
// explanation, a name-only question gets a note, and the lesson data or a question gets a
// FieldForm. m_formFile is cleared first, so only an editable question sets it again.
void CourseEditor::rebuildForm()
{
    if (m_form)
        m_form->deleteLater();
    m_form = nullptr;
    m_formFile.clear();
    const SourceLesson& l = m_doc.lesson(m_lesson);
    if (!m_doc.isOpen()) {
        m_title->setText(QString());
        return;
    }
    if (!l.editable()) {
        auto* label = new QLabel(l.error + QStringLiteral("\n\nDie Datei bleibt unverändert, bis sie mit einem Texteditor "
                                                          "repariert ist. Die anderen Lektionen lassen sich bearbeiten."));
        label->setObjectName(QStringLiteral("damaged"));
        label->setWordWrap(true);
        m_scroll->setWidget(label);
        m_title->setText(lessonTitle(l));
        updateButtons();
        return;
    }
    if (m_question < 0) {
        m_form = new FieldForm(lessonFields(), {});
        m_title->setText(lessonTitle(l));
    } else if (l.questions[m_question].nameOnly) {
        // Only its name stands in the lesson: the file comes as it is.
        auto* label = new QLabel(QStringLiteral("Die Frage %1 steht nur mit ihrem Namen in der Lektion; der Kurs übernimmt "
                                                "die Datei unverändert aus dem Fragenordner. Zum Bearbeiten mit "
                                                "„Fertigen Kurs übernehmen …“ aus einem gebauten Kurs lesen.")
                                     .arg(l.questions[m_question].file()));
        label->setObjectName(QStringLiteral("nameOnly"));
        label->setWordWrap(true);
        m_scroll->setWidget(label);
        m_title->setText(l.questions[m_question].file());
        updateButtons();
        return;
    } else {
        const SourceQuestion& q = l.questions[m_question];
        const int code = questionTypeCode(q.file()).value_or(-1);
        m_form = new FieldForm(questionFields(code), questionGroups(code));
        // Remembered so that lessonChanged can tell whether another question now sits under the
        // chosen row.
        m_formFile = q.file();
        m_title->setText(QStringLiteral("%1 – %2").arg(questionTypeName(code), q.file()));
    }
    m_form->setPictureFolder(questionFolderPath(m_doc.folder(), l));
    // The target is decided from m_question at the time of the edit: -1 goes to the lesson head,
    // any other value to that question.
    connect(m_form, &FieldForm::edited, this, [this](const QString& field, const QJsonValue& value) {
        if (m_question < 0)
            m_doc.setLessonField(m_lesson, field, value);
        else
            m_doc.setQuestionField(m_lesson, m_question, field, value);
    });
    connect(m_form, &FieldForm::pictureRequested, this, &CourseEditor::pickPicture);
    m_scroll->setWidget(m_form);
    refreshForm();
    updateButtons();
}

// Puts the current values and findings into the existing form. The lesson defaults come from a
// default Lesson, as in the document. An index past the end leaves the form unchanged.
void CourseEditor::refreshForm()
{
    if (!m_form)
        return;
    const SourceLesson& l = m_doc.lesson(m_lesson);
    if (m_question < 0) {
        static const QJsonObject defaults = [] {
            Lesson empty;
            ToJson json;
            visitLesson(empty, json);
            return json.object();
        }();
        m_form->setValues(l.head.values, defaults);
        m_form->setFindings(m_doc.findings(m_lesson).lesson);
    } else if (m_question < l.questions.size()) {
        const SourceQuestion& q = l.questions[m_question];
        const TypeOps* type = typeOf(q.file());
        m_form->setValues(q.fields.values, type ? type->defaults : QJsonObject());
        m_form->setFindings(m_doc.findings(m_lesson).questions.value(m_question));
    }
}

// Adding and duplicating need an editable lesson below kMaxQuestions, and removing and trying out
// need a chosen question. Playing needs at least one question, and the try and play buttons also
// need their hook.
void CourseEditor::updateButtons()
{
    const bool open = m_doc.isOpen() && m_doc.lesson(m_lesson).editable();
    const int count = open ? int(m_doc.lesson(m_lesson).questions.size()) : 0;
    m_add->setEnabled(open && count < kMaxQuestions);
    m_duplicate->setEnabled(open && m_question >= 0 && count < kMaxQuestions);
    m_remove->setEnabled(open && m_question >= 0);
    m_try->setEnabled(open && m_question >= 0 && bool(m_tryHook));
    m_play->setEnabled(open && count > 0 && bool(m_playHook));
}

// Setting or clearing a hook updates the button that depends on it.
void CourseEditor::setTryQuestionHook(TryQuestionHook hook)
{
    m_tryHook = std::move(hook);
    updateButtons();
}

void CourseEditor::setPlayLessonHook(PlayLessonHook hook)
{
    m_playHook = std::move(hook);
    updateButtons();
}

// The document returns -1 for a full lesson, and the teacher is then told the limit. On success
// the new question is shown.
void CourseEditor::addQuestion(int typeCode)
{
    const int index = m_doc.addQuestion(m_lesson, typeCode);
    if (index < 0) {
        m_prompt.message(QStringLiteral("Eine Lektion hat höchstens %1 Fragen.").arg(kMaxQuestions), PromptIcon::Exclamation);
        return;
    }
    showQuestionAt(index);
}

void CourseEditor::chooseAndAddQuestion()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Neue Frage"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Welche Art von Frage?"), &dialog));
    auto* list = new QListWidget(&dialog);
    list->setIconSize(QSize(96, 72));
    // Each entry carries its type code in Qt::UserRole, and a double click accepts like the add
    // button.
    for (int code : questionTypeCodes()) {
        auto* item = new QListWidgetItem(QIcon(questionTypePicture(code, QSize(96, 72))),
                                         questionTypeName(code) + u'\n' + questionTypeHelp(code), list);
        item->setData(Qt::UserRole, code);
    }
    // The second type in the list is chosen at the start.
    list->setCurrentRow(1);
    layout->addWidget(list);
    auto* box = new QDialogButtonBox(&dialog);
    box->addButton(QStringLiteral("Hinzufügen"), QDialogButtonBox::AcceptRole);
    box->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(box);
    dialog.resize(640, 700);
    if (dialog.exec() == QDialog::Accepted && list->currentItem())
        addQuestion(list->currentItem()->data(Qt::UserRole).toInt());
}

void CourseEditor::duplicateQuestion()
{
    const int index = m_doc.duplicateQuestion(m_lesson, m_question);
    if (index >= 0)
        showQuestionAt(index);
}

void CourseEditor::removeQuestion()
{
    if (m_question < 0)
        return;
    // QList::value gives an empty question for an index past the end, so the prompt never reads
    // out of range.
    const QString file = m_doc.lesson(m_lesson).questions.value(m_question).file();
    if (!m_prompt.askYesNo(QStringLiteral("Die Frage %1 löschen? (Rückgängig macht es wieder gut.)").arg(file),
                           PromptIcon::Question))
        return;
    m_doc.removeQuestion(m_lesson, m_question);
    // lessonChanged may already have clamped m_question. Example: removing the last of three
    // questions (index 2) leaves m_question at 1, and min(1, 1) shows question 1.
    showQuestionAt(std::min(m_question, int(m_doc.lesson(m_lesson).questions.size()) - 1));
}

void CourseEditor::pickPicture(const QString& field)
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Bild wählen"), QString(),
                                                      QStringLiteral("Bilder (*.png *.jpg *.jpeg *.bmp *.svg *.wmf)"));
    if (file.isEmpty())
        return;
    QString error;
    // addPicture copies the file and returns the name a field stores. Only then is that name set
    // as the field's value, as an undoable edit.
    const QString name = m_doc.addPicture(m_lesson, file, &error);
    if (name.isEmpty()) {
        m_prompt.message(error, PromptIcon::Exclamation);
        return;
    }
    if (m_question < 0)
        m_doc.setLessonField(m_lesson, field, name);
    else
        m_doc.setQuestionField(m_lesson, m_question, field, name);
    // The form gets its picture folder again, which addPicture may just have created.
    m_form->setPictureFolder(questionFolderPath(m_doc.folder(), m_doc.lesson(m_lesson)));
}

void CourseEditor::tryQuestion()
{
    if (!m_tryHook || m_question < 0)
        return;
    // QTemporaryDir removes the folder when this function returns, so the hook must finish using
    // the snapshot before it returns its result.
    QTemporaryDir snapshot;
    const QString error = snapshot.isValid() ? m_doc.writeSnapshot(snapshot.path())
                                             : QStringLiteral("Kein Platz für einen vorläufigen Ordner.");
    if (!error.isEmpty()) {
        m_prompt.message(error, PromptIcon::Exclamation, QStringLiteral("Ausprobieren"));
        return;
    }
    const TryOutResult r = m_tryHook(snapshot.path(), m_lesson, m_question, this);
    m_prompt.message(r.message, r.ok ? PromptIcon::Information : PromptIcon::Exclamation, QStringLiteral("Ausprobieren"));
}

void CourseEditor::playLesson()
{
    // No question is needed here: the whole shown lesson is played from a snapshot in a temporary
    // folder, removed again on return.
    if (!m_playHook)
        return;
    QTemporaryDir snapshot;
    const QString error = snapshot.isValid() ? m_doc.writeSnapshot(snapshot.path())
                                             : QStringLiteral("Kein Platz für einen vorläufigen Ordner.");
    if (!error.isEmpty()) {
        m_prompt.message(error, PromptIcon::Exclamation, QStringLiteral("Lektion spielen"));
        return;
    }
    const TryOutResult r = m_playHook(snapshot.path(), m_lesson, this);
    m_prompt.message(r.message, r.ok ? PromptIcon::Information : PromptIcon::Exclamation, QStringLiteral("Lektion spielen"));
}

} // namespace wk::teacher
