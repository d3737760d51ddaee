/*
 * A teacher's widget for one results folder: reload() reads the folder's result and answer lines
 * into m_data, and showAll() refills the three combo boxes and redraws the three tabs. The tabs
 * are a pupils × lessons table with the chosen pupil's result sheets, a bar chart and table of a
 * lesson's hardest questions, and one pupil's percentages over time. The date fields and the
 * lesson combo feed filter(), which all three views read. A file watcher and a three-second poll
 * of the folder's signature trigger reload() when the files change. The class table is exported as
 * PDF or CSV, and its current row drives deleting, after which the folder is read again.
 */
#include "resultsview.h"

#include "classfolder.h"
#include "coursefolder.h"
#include "paths.h"
#include "prompt.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeAxis>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QScatterSeries>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace wk::teacher {

namespace {

// The window title of every prompt this view shows.
const QString kTitle = QStringLiteral("Ergebnisse");

// Sorts by the number behind a cell (its last percentage), empty cells first.
class NumberItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    // Compares the number stored under Qt::UserRole, not the shown text. showTable stores -1 there
    // for a cell without runs, so those sort below any percentage from 0 to 100.
    bool operator<(const QTableWidgetItem& other) const override
    {
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};

// Day, month, year, then hours and minutes, as the sheet list and the cell tooltips show a moment.
QString dateTimeText(const QDateTime& t)
{
    return t.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

// Collapses runs of whitespace first, then cuts to length - 1 characters plus an ellipsis, so the
// result is never longer than length. Example: a 40-character heading with length 32 becomes 31
// characters and "…".
QString shortened(const QString& text, int length)
{
    const QString line = text.simplified();
    return line.size() <= length ? line : line.left(length - 1) + QStringLiteral("…");
}

// Two decimals with a German decimal comma: 1.5 becomes "1,50".
QString pointsText(double value)
{
    return QString::number(value, 'f', 2).replace(u'.', u',');
}

// Both tabs that show charts build a fresh chart this way on every redraw, so all of them share
// these settings.
QChart* newChart()
{
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

} // namespace

// Whichever folder holds the settings file, the course folder or the install folder, is the one
// whose settings give the results folder.
QString ResultsView::defaultResultsFolder(const QString& installFolder)
{
    // As Winkora decides: a course folder's own setting first, then the
    // installed one.
    const QString course = courseFolder(installFolder);
    const bool ownSetting = QFileInfo::exists(nativePath(resultSettingsFilePath(course)));
    return wk::resultsFolder(readResultSettings(ownSetting ? course : installFolder));
}

// Opening a sheet, choosing a folder and choosing a save path go through the stored callables
// m_open, m_chooseFolder and m_chooseSave. Whatever is stored there decides what those steps do;
// here they are the desktop opener and the Qt file dialogs.
ResultsView::ResultsView(Prompt& prompt, QWidget* parent)
    : QWidget(parent),
      m_prompt(prompt),
      m_open([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      m_chooseFolder([this](const QString& current) {
          return QFileDialog::getExistingDirectory(this, QStringLiteral("Ergebnisordner wählen"), current);
      }),
      m_chooseSave([this](const QString& suggested, const QString& filter) {
          return QFileDialog::getSaveFileName(this, QStringLiteral("Klassenübersicht speichern"), suggested, filter);
      })
{
    auto* layout = new QVBoxLayout(this);

    auto* folderRow = new QHBoxLayout;
    auto* folderLabel = new QLabel(QStringLiteral("Ergebnisordner:"));
    // Read-only: the folder changes only through chooseFolder or setResultsFolder.
    m_folderEdit = new QLineEdit;
    m_folderEdit->setObjectName(QStringLiteral("ordner"));
    m_folderEdit->setReadOnly(true);
    folderLabel->setBuddy(m_folderEdit);
    auto* choose = new QPushButton(QStringLiteral("Ordner wählen …"));
    choose->setObjectName(QStringLiteral("ordnerWaehlen"));
    auto* refresh = new QPushButton(QStringLiteral("Neu lesen"));
    refresh->setObjectName(QStringLiteral("neuLesen"));
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(m_folderEdit, 1);
    folderRow->addWidget(choose);
    folderRow->addWidget(refresh);
    layout->addLayout(folderRow);

    auto* filterRow = new QHBoxLayout;
    // Typed, so an empty field is simply no limit.
    auto dateEdit = [](const QString& name) {
        auto* edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
        edit->setToolTip(QStringLiteral("Leer: ohne Grenze"));
        edit->setMaxLength(10);
        // Wide enough for a date of the "TT.MM.JJJJ" form with one digit to spare, plus 16 pixels
        // of frame.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16);
        return edit;
    };
    m_from = dateEdit(QStringLiteral("von"));
    m_to = dateEdit(QStringLiteral("bis"));
    m_lesson = new QComboBox;
    m_lesson->setObjectName(QStringLiteral("lektion"));
    m_lesson->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* fromLabel = new QLabel(QStringLiteral("Von:"));
    fromLabel->setBuddy(m_from);
    auto* toLabel = new QLabel(QStringLiteral("Bis:"));
    toLabel->setBuddy(m_to);
    auto* lessonLabel = new QLabel(QStringLiteral("Lektion:"));
    lessonLabel->setBuddy(m_lesson);
    filterRow->addWidget(fromLabel);
    filterRow->addWidget(m_from);
    filterRow->addWidget(toLabel);
    filterRow->addWidget(m_to);
    filterRow->addWidget(lessonLabel);
    filterRow->addWidget(m_lesson);
    filterRow->addStretch(1);
    layout->addLayout(filterRow);

    m_problems = new QLabel;
    m_problems->setObjectName(QStringLiteral("hinweise"));
    m_problems->setWordWrap(true);
    m_problems->setStyleSheet(QStringLiteral("color: #9a3412"));
    m_problems->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_problems);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("ansichten"));
    layout->addWidget(m_tabs, 1);

    // The class
    auto* classPage = new QWidget;
    auto* classLayout = new QVBoxLayout(classPage);
    auto* split = new QSplitter;
    m_classTable = new QTableWidget;
    m_classTable->setObjectName(QStringLiteral("klasse"));
    m_classTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_classTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sorting stays on for the user; showTable switches it off while it fills the rows and back on
    // afterwards.
    m_classTable->setSortingEnabled(true);
    m_classTable->verticalHeader()->hide();
    // Each column takes the width of its widest "last / best" text.
    m_classTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_classTable->setToolTip(QStringLiteral("Je Lektion: letzter / bester Durchgang. Doppelklick öffnet das "
                                            "Ergebnisblatt."));
    m_sheets = new QListWidget;
    m_sheets->setObjectName(QStringLiteral("blaetter"));
    m_sheets->setToolTip(QStringLiteral("Doppelklick öffnet das Ergebnisblatt."));
    auto* sheetsBox = new QWidget;
    auto* sheetsLayout = new QVBoxLayout(sheetsBox);
    sheetsLayout->setContentsMargins(0, 0, 0, 0);
    auto* sheetsLabel = new QLabel(QStringLiteral("Ergebnisblätter:"));
    sheetsLabel->setBuddy(m_sheets);
    sheetsLayout->addWidget(sheetsLabel);
    sheetsLayout->addWidget(m_sheets);
    split->addWidget(m_classTable);
    split->addWidget(sheetsBox);
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    auto* legend = new QLabel(QStringLiteral("Je Lektion: letzter / bester Durchgang in Prozent, gefärbt nach den "
                                             "Urteilsstufen der Lektion (grün: gut, rot: noch schwach)."));
    legend->setWordWrap(true);
    classLayout->addWidget(legend);
    classLayout->addWidget(split, 1);
    auto* actions = new QHBoxLayout;
    // Creates each action button with its object name and adds it to the row in call order, so the
    // PDF and CSV buttons stand left of the stretch and the delete buttons right of it.
    auto button = [&](const QString& text, const QString& name) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        actions->addWidget(b);
        return b;
    };
    auto* pdf = button(QStringLiteral("Als PDF speichern …"), QStringLiteral("pdf"));
    auto* csv = button(QStringLiteral("Als CSV speichern …"), QStringLiteral("csv"));
    actions->addStretch(1);
    auto* deletePupil = button(QStringLiteral("Ergebnisse dieses Kindes löschen …"), QStringLiteral("kindLoeschen"));
    auto* deleteBefore = button(QStringLiteral("Alles vor einem Tag löschen …"), QStringLiteral("vorTagLoeschen"));
    classLayout->addLayout(actions);
    m_tabs->addTab(classPage, QStringLiteral("Klasse"));

    // The questions of a lesson
    auto* questionPage = new QWidget;
    auto* questionLayout = new QVBoxLayout(questionPage);
    auto* questionRow = new QHBoxLayout;
    m_questionLesson = new QComboBox;
    m_questionLesson->setObjectName(QStringLiteral("fragenLektion"));
    m_questionLesson->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* questionLabel = new QLabel(QStringLiteral("Lektion:"));
    questionLabel->setBuddy(m_questionLesson);
    questionRow->addWidget(questionLabel);
    questionRow->addWidget(m_questionLesson);
    questionRow->addStretch(1);
    questionLayout->addLayout(questionRow);
    m_questionChart = new QChartView(newChart());
    m_questionChart->setObjectName(QStringLiteral("fragen"));
    m_questionChart->setRenderHint(QPainter::Antialiasing);
    m_questionTable = new QTableWidget;
    m_questionTable->setObjectName(QStringLiteral("fragenTabelle"));
    m_questionTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_questionTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_questionTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_questionTable->verticalHeader()->hide();
    m_questionTable->horizontalHeader()->setStretchLastSection(true);
    m_questionTable->setToolTip(QStringLiteral("Doppelklick oder Eingabetaste öffnet die Frage im Editor."));
    auto* questionSplit = new QSplitter(Qt::Vertical);
    questionSplit->addWidget(m_questionChart);
    questionSplit->addWidget(m_questionTable);
    questionSplit->setStretchFactor(0, 3);
    questionSplit->setStretchFactor(1, 1);
    // The starting share between chart and table; the stretch factors decide how later resizing is
    // split.
    questionSplit->setSizes({650, 250});
    questionLayout->addWidget(questionSplit, 1);
    m_tabs->addTab(questionPage, QStringLiteral("Fragen"));

    // One pupil
    auto* pupilPage = new QWidget;
    auto* pupilLayout = new QVBoxLayout(pupilPage);
    auto* pupilRow = new QHBoxLayout;
    m_pupil = new QComboBox;
    m_pupil->setObjectName(QStringLiteral("kind"));
    m_pupil->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* pupilLabel = new QLabel(QStringLiteral("Vorname:"));
    pupilLabel->setBuddy(m_pupil);
    pupilRow->addWidget(pupilLabel);
    pupilRow->addWidget(m_pupil);
    pupilRow->addStretch(1);
    pupilLayout->addLayout(pupilRow);
    m_historyChart = new QChartView(newChart());
    m_historyChart->setObjectName(QStringLiteral("verlauf"));
    m_historyChart->setRenderHint(QPainter::Antialiasing);
    pupilLayout->addWidget(m_historyChart, 1);
    m_tabs->addTab(pupilPage, QStringLiteral("Verlauf"));

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_status);

    connect(choose, &QPushButton::clicked, this, &ResultsView::chooseFolder);
    connect(refresh, &QPushButton::clicked, this, &ResultsView::reload);
    // Checked when editing ends rather than on each keystroke. A non-empty text that no date form
    // reads is reported in the status line, anything else clears that line, and every view is
    // redrawn either way.
    for (QLineEdit* bound : {m_from, m_to}) {
        connect(bound, &QLineEdit::editingFinished, this, [this, bound] {
            const QString typed = bound->text().trimmed();
            if (!typed.isEmpty() && !boundDate(bound).isValid())
                tell(QStringLiteral("„%1“ ist kein Datum. Bitte so schreiben: 01.08.2026").arg(typed));
            else
                tell({});
            showAll();
        });
    }
    // The class table, the questions and the history all honour this lesson filter, so all are
    // redrawn.
    connect(m_lesson, &QComboBox::currentIndexChanged, this, [this] { showAll(); });
    connect(m_questionLesson, &QComboBox::currentIndexChanged, this, [this] { showQuestions(); });
    connect(m_pupil, &QComboBox::currentIndexChanged, this, [this] { showHistory(); });
    connect(m_classTable, &QTableWidget::cellDoubleClicked, this, &ResultsView::openCell);
    // The question's file is kept only on the row's first cell, so it is read from column 0
    // whichever cell was activated.
    connect(m_questionTable, &QTableWidget::itemActivated, this, [this](QTableWidgetItem* item) {
        requestQuestion(m_questionTable->item(item->row(), 0)->data(Qt::UserRole).toString());
    });
    // The sheet list follows the current cell: a name cell lists all the pupil's sheets, a lesson
    // cell only that lesson's.
    connect(m_classTable, &QTableWidget::currentCellChanged, this, [this] { showSheets(); });
    connect(m_sheets, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { openSheet(item->data(Qt::UserRole).toString()); });
    connect(pdf, &QPushButton::clicked, this, [this] { saveAs(true); });
    connect(csv, &QPushButton::clicked, this, [this] { saveAs(false); });
    connect(deletePupil, &QPushButton::clicked, this, &ResultsView::deletePupil);
    connect(deleteBefore, &QPushButton::clicked, this, &ResultsView::deleteBefore);

    // Each change restarts the single-shot timer, so a burst of changes leads to one reload 300 ms
    // after the last of them.
    m_settle.setSingleShot(true);
    m_settle.setInterval(300);
    connect(&m_settle, &QTimer::timeout, this, &ResultsView::reload);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_settle.start(); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_settle.start(); });
    // A folder on a server often tells nothing of what other computers
    // write: a look at the two files' sizes every few seconds costs little.
    m_poll.setInterval(3000);
    // Rereads the folder only when its signature no longer matches the one read last.
    connect(&m_poll, &QTimer::timeout, this, &ResultsView::checkGrowth);

    // The course comes first: m_data.folder is still empty, so setCourseFolder draws nothing.
    // setResultsFolder then reads the results and draws them with the lessons' thresholds already
    // known.
    setCourseFolder(courseFolder(QCoreApplication::applicationDirPath()));
    setResultsFolder(defaultResultsFolder(QCoreApplication::applicationDirPath()));
}

void ResultsView::setResultsFolder(const QString& folder)
{
    // Only the folder is set here; reload() replaces the rest of m_data from that folder.
    m_data.folder = folder;
    m_folderEdit->setText(QDir::toNativeSeparators(folder));
    reload();
}

void ResultsView::setCourseFolder(const QString& programFolder)
{
    // Lessons that cannot be read are dropped by readCourseLessons, and their results then show
    // without colours and cannot open questions in the editor.
    m_course = readCourseLessons(programFolder);
    if (!m_data.folder.isEmpty())
        showAll();
}

// Rereads everything and rewires the watcher, since files may have been replaced. The problems
// label is hidden when the read found nothing wrong.
void ResultsView::reload()
{
    m_data = readResultsFolder(m_data.folder);
    m_problems->setText(m_data.problems.join(u'\n'));
    m_problems->setVisible(!m_data.problems.isEmpty());
    watch();
    showAll();
}

// Every old path is dropped before the new ones are added, so a changed folder leaves no stale
// watches. The guards avoid passing Qt an empty list, which it warns about.
void ResultsView::watch()
{
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    // A file replaced by deleting is a new file: it is watched anew here.
    QStringList paths;
    for (const QString& path : {m_data.folder, m_data.folder + u'/' + kResultsFileName,
                                m_data.folder + u'/' + kAnswersFileName}) {
        // Each account's files are many; the folder and the polling see them.
        if (QFileInfo::exists(path))
            paths.append(path);
    }
    // Paths that do not exist are left out, since the watcher cannot watch them; the poll still
    // notices when such a file appears.
    if (!paths.isEmpty())
        m_watcher.addPaths(paths);
    // Starting the running poll timer again only restarts its three-second interval.
    m_poll.start();
}

void ResultsView::checkGrowth()
{
    // Compares a fresh signature of the folder with the one stored by the last read; any
    // difference reloads everything.
    if (classFolderSignature(m_data.folder) != m_data.signature)
        reload();
}

// Tries two forms: "01.08.2026" matches the first, and "1.8.2026" fails it but matches the second.
// An empty or unreadable field yields an invalid date, which the filter takes as no limit.
QDate ResultsView::boundDate(const QLineEdit* field)
{
    const QString typed = field->text().trimmed();
    QDate date = QDate::fromString(typed, QStringLiteral("dd.MM.yyyy"));
    return date.isValid() ? date : QDate::fromString(typed, QStringLiteral("d.M.yyyy"));
}

// Index 0 of the lesson combo is the "Alle Lektionen" entry, which means no lesson filter.
ResultsFilter ResultsView::filter() const
{
    ResultsFilter f;
    f.from = boundDate(m_from);
    f.to = boundDate(m_to);
    if (m_lesson->currentIndex() > 0)
        f.lesson = m_lesson->currentText();
    return f;
}

// The course's lessons in their order, then the lessons found only in result lines in the order
// they first appear, without duplicates.
QStringList ResultsView::knownLessons() const
{
    QStringList lessons;
    for (const CourseLesson& l : m_course)
        lessons.append(l.name);
    for (const ResultLine& r : m_data.results) {
        if (!lessons.contains(r.lesson))
            lessons.append(r.lesson);
    }
    return lessons;
}

// Keeps the previous choice when the same text is still offered. Otherwise the first entry is
// chosen, which is the "all" entry when one is given. Clearing and adding emit
// currentIndexChanged, which is why callers set m_filling first.
void ResultsView::fillCombo(QComboBox* combo, const QStringList& items, const QString& all)
{
    const QString current = combo->currentText();
    combo->clear();
    if (!all.isEmpty())
        combo->addItem(all);
    combo->addItems(items);
    const int index = combo->findText(current);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

// m_filling makes the combos' currentIndexChanged handlers return at once while the combos are
// refilled, so each view is drawn once at the end instead of once per change.
void ResultsView::showAll()
{
    if (m_filling)
        return;
    m_filling = true;
    // Every lesson someone finished, in the course's order.
    const ClassTable all = classTable(m_data.results, {}, m_course);
    fillCombo(m_lesson, all.lessons, QStringLiteral("Alle Lektionen"));
    // The question page offers only lessons with answer lines: course lessons in course order,
    // then any others in the order first answered.
    QStringList answered;
    for (const AnswerLine& a : m_data.answers) {
        if (!answered.contains(a.lesson))
            answered.append(a.lesson);
    }
    QStringList ordered;
    for (const CourseLesson& l : m_course) {
        if (answered.contains(l.name))
            ordered.append(l.name);
    }
    for (const QString& l : answered) {
        if (!ordered.contains(l))
            ordered.append(l);
    }
    fillCombo(m_questionLesson, ordered, {});
    fillCombo(m_pupil, allPupils(m_data.results, m_data.answers), {});
    m_filling = false;

    showTable();
    showQuestions();
    showHistory();
}

// m_table, not the widget, is what the exports and the sheet lookup read, so it must match the
// rows shown, including the empty rows added below.
void ResultsView::showTable()
{
    m_table = classTable(m_data.results, filter(), m_course);
    // A pupil with only a repetition or only answers has no cell to show,
    // but must be there to be chosen (for deleting, above all).
    QStringList withoutRuns = allPupils(m_data.results, m_data.answers);
    // Only pupils with no whole run at all, in the unfiltered table, get an empty row. A pupil
    // whose runs the filter excludes gets none here.
    for (const QString& key : classTable(m_data.results, {}, m_course).pupils)
        withoutRuns.removeOne(key);
    for (const QString& key : withoutRuns) {
        m_table.pupils.append(key);
        // One default cell, with runs 0, per lesson, so cells keeps one entry per lesson in every
        // row.
        m_table.cells.append(QList<ClassCell>(m_table.lessons.size()));
    }
    const QHash<QString, QString> earlier = earlierNames(m_data.results);
    const QString pupil = currentPupil();
    // With sorting on, each setItem could move rows while they are filled by index, scattering
    // items into the wrong rows.
    m_classTable->setSortingEnabled(false);
    m_classTable->clear();
    m_classTable->setRowCount(static_cast<int>(m_table.pupils.size()));
    m_classTable->setColumnCount(static_cast<int>(m_table.lessons.size()) + 1);
    m_classTable->setHorizontalHeaderLabels(QStringList{QStringLiteral("Vorname")} + m_table.lessons);
    for (int p = 0; p < m_table.pupils.size(); ++p) {
        auto* name = new QTableWidgetItem(m_table.pupils[p]);
        // Every item keeps the plain pupil key under UserRole + 1, because the shown name may
        // carry the warning mark and rows are reordered by sorting.
        name->setData(Qt::UserRole + 1, m_table.pupils[p]);
        if (const auto first = earlier.constFind(m_table.pupils[p]); first != earlier.cend()) {
            name->setText(m_table.pupils[p] + QStringLiteral(" ⚠"));
            name->setToolTip(QStringLiteral("Mit diesem Konto wurde vorher der Name „%1“ eingegeben.").arg(*first));
        }
        m_classTable->setItem(p, 0, name);
        for (int l = 0; l < m_table.lessons.size(); ++l) {
            const ClassCell& cell = m_table.cells[p][l];
            auto* item = new NumberItem(cellText(cell));
            // -1 for a cell without runs, so NumberItem sorts those below every percentage.
            item->setData(Qt::UserRole, cell.runs ? cell.last : -1.0);
            item->setData(Qt::UserRole + 1, m_table.pupils[p]);
            item->setTextAlignment(Qt::AlignCenter);
            if (cell.runs) {
                // Only lessons of the open course have thresholds. Cells of other lessons keep the
                // default background but still get black text and the tooltip.
                if (const CourseLesson* lesson = findLesson(m_course, m_table.lessons[l]))
                    item->setBackground(QColor(bandColour(judgementBand(cell.last, lesson->thresholds))));
                item->setForeground(Qt::black);
                item->setToolTip(QStringLiteral("%1 in %2: zuletzt %3 am %4, am besten %5; %6 Durchgänge")
                                     .arg(m_table.pupils[p], m_table.lessons[l], percentText(cell.last),
                                          dateTimeText(cell.lastFinished), percentText(cell.best),
                                          QString::number(cell.runs)));
            }
            m_classTable->setItem(p, l + 1, item);
        }
    }
    // Switching sorting back on re-sorts by the header's current sort column, so row numbers no
    // longer follow m_table.pupils.
    m_classTable->setSortingEnabled(true);
    // The pupil the teacher was at stays chosen.
    for (int row = 0; row < m_classTable->rowCount(); ++row) {
        if (m_classTable->item(row, 0)->data(Qt::UserRole + 1).toString() == pupil)
            m_classTable->setCurrentCell(row, 0);
    }
    showSheets();
}

// Any cell of a row gives its pupil, since every cell carries the key. Without a current cell the
// key is empty.
QString ResultsView::currentPupil() const
{
    const QTableWidgetItem* item = m_classTable->currentItem();
    return item ? item->data(Qt::UserRole + 1).toString() : QString();
}

void ResultsView::showSheets()
{
    m_sheets->clear();
    const QString pupil = currentPupil();
    if (pupil.isEmpty())
        return;
    const int column = m_classTable->currentColumn();
    // Column 0 holds the names, so lessons start at column 1. value() gives an empty lesson for a
    // column outside the list, which lists every sheet.
    const QString lesson = column > 0 ? m_table.lessons.value(column - 1) : QString();
    for (const ResultSheet& sheet : pupilSheets(m_data, pupil)) {
        if (!lesson.isEmpty() && sheet.lesson != lesson)
            continue;
        auto* item = new QListWidgetItem(dateTimeText(sheet.finished) + QStringLiteral(" – ") + sheet.lesson);
        item->setData(Qt::UserRole, sheet.path);
        m_sheets->addItem(item);
    }
}

// Setting the current cell makes showSheets refill the list at once through the currentCellChanged
// connection, so the count checked next is that of the clicked cell.
void ResultsView::openCell(int row, int column)
{
    m_classTable->setCurrentCell(row, column);
    if (m_sheets->count() == 0) {
        tell(QStringLiteral("Für %1 liegt hier kein Ergebnisblatt.").arg(currentPupil()));
        return;
    }
    // The newest sheet of that pupil (in that lesson); the list shows the others.
    m_sheets->setCurrentRow(0);
    // pupilSheets returns the newest sheet first, so row 0 is the newest.
    openSheet(m_sheets->item(0)->data(Qt::UserRole).toString());
}

void ResultsView::openSheet(const QString& path)
{
    // A false return from the opener means the file could not be opened, and the status line says
    // so.
    if (!m_open(QUrl::fromLocalFile(path)))
        tell(resulttext::cannotOpen(path));
}

void ResultsView::showQuestions()
{
    if (m_filling)
        return;
    // A new chart each time: axes taken off a chart leave their labels behind.
    QChart* chart = newChart();
    // The view is given the new chart before the old one is deleted. Deleting the old chart also
    // removes its series, sets and axes, and with them the connections made on the last draw.
    QChart* old = m_questionChart->chart();
    m_questionChart->setChart(chart);
    delete old;
    // Kept so a click or a table row always opens a question of the lesson the chart was drawn
    // for.
    m_statsLesson = m_questionLesson->currentText();
    ResultsFilter dates = filter();
    dates.lesson.clear(); // the lesson is chosen on this page
    // Comes back hardest first, which the table rows follow.
    m_stats = questionStatistics(m_data.answers, m_statsLesson, dates);
    // The bars run from the bottom up: the hardest question goes last, so it stands on top.
    std::reverse(m_stats.begin(), m_stats.end());
    chart->setTitle(m_stats.isEmpty() ? QStringLiteral("Keine Antworten")
                                      : QStringLiteral("%1: die schwersten Fragen oben").arg(m_statsLesson));

    auto* full = new QBarSet(QStringLiteral("Volle Punkte (% der Versuche)"));
    auto* mean = new QBarSet(QStringLiteral("Mittlere Punkte (% der möglichen)"));
    auto* gaveUp = new QBarSet(QStringLiteral("Aufgegeben (% der Versuche)"));
    full->setColor(QColor(QStringLiteral("#2f9e6b")));
    mean->setColor(QColor(QStringLiteral("#5b8fd9")));
    gaveUp->setColor(QColor(QStringLiteral("#e07a5f")));
    QStringList categories;
    for (const QuestionStats& s : m_stats) {
        full->append(s.fullShare() * 100);
        // The mean points as a share of the possible points of the last try: a mean of 1.5 of 2
        // points gives 75. A question with nothing possible shows 0.
        mean->append(s.possible > 0 ? s.meanPoints() / s.possible * 100 : 0);
        // Example: 3 give-ups in 12 tries gives 25 %. No tries gives 0 rather than a division by
        // zero.
        gaveUp->append(s.tries ? 100.0 * s.gaveUp / s.tries : 0);
        // A question with no place from a whole run shows a dash instead of a number.
        const QString number = s.number > 0 ? QString::number(s.number) : QStringLiteral("–");
        // The label uses the heading when there is one, else the file, cut to 32 characters.
        categories.append(QStringLiteral("%1. %2").arg(number, shortened(s.heading.isEmpty() ? s.file : s.heading, 32)));
    }
    auto* series = new QHorizontalBarSeries;
    series->append({full, mean, gaveUp});
    // The exact figures stand in the table below; labels on thin bars would overlap.
    chart->addSeries(series);
    auto* questions = new QBarCategoryAxis;
    questions->append(categories);
    chart->addAxis(questions, Qt::AlignLeft);
    series->attachAxis(questions);
    auto* percent = new QValueAxis;
    percent->setRange(0, 100);
    percent->setLabelFormat(QStringLiteral("%d %"));
    percent->setTickCount(6);
    chart->addAxis(percent, Qt::AlignBottom);
    series->attachAxis(percent);

    connect(series, &QHorizontalBarSeries::clicked, this, [this](int index, QBarSet*) { barClicked(index); });
    connect(series, &QHorizontalBarSeries::hovered, this, [this](bool on, int index, QBarSet*) {
        // Leaving a bar, or an index outside m_stats, clears the tooltip instead of keeping the
        // last question's.
        if (!on || index < 0 || index >= m_stats.size()) {
            m_questionChart->setToolTip({});
            return;
        }
        const QuestionStats& s = m_stats[index];
        m_questionChart->setToolTip(
            QStringLiteral("%1 (%2, %3)\n%4 Versuche, %5 mit vollen Punkten, %6-mal aufgegeben\nim Mittel %7 von %8 P")
                .arg(s.heading.simplified(), s.file, s.type, QString::number(s.tries), QString::number(s.full),
                     QString::number(s.gaveUp), pointsText(s.meanPoints()), pointsText(s.possible)));
    });
    const QStringList heads = {QStringLiteral("Nr."),       QStringLiteral("Frage"),
                               QStringLiteral("Fragetyp"),  QStringLiteral("Versuche"),
                               QStringLiteral("Volle Punkte"), QStringLiteral("Mittel"),
                               QStringLiteral("Aufgegeben")};
    m_questionTable->clear();
    m_questionTable->setColumnCount(static_cast<int>(heads.size()));
    m_questionTable->setHorizontalHeaderLabels(heads);
    m_questionTable->setRowCount(static_cast<int>(m_stats.size()));
    for (int row = 0; row < m_stats.size(); ++row) {
        // m_stats is in chart order, easiest first, so reading it from the end puts the hardest
        // question in the first row.
        const QuestionStats& s = m_stats[m_stats.size() - 1 - row]; // hardest first
        const QStringList cells = {
            s.number > 0 ? QString::number(s.number) : QStringLiteral("–"),
            s.heading.simplified() + QStringLiteral(" (") + s.file + u')',
            s.type,
            QString::number(s.tries),
            QStringLiteral("%1 (%2)").arg(QString::number(s.full), percentText(s.fullShare() * 100)),
            QStringLiteral("%1 von %2 P").arg(pointsText(s.meanPoints()), pointsText(s.possible)),
            QString::number(s.gaveUp),
        };
        for (int c = 0; c < cells.size(); ++c)
            m_questionTable->setItem(row, c, new QTableWidgetItem(cells[c]));
        // The question's file, which the itemActivated handler reads back to open it.
        m_questionTable->item(row, 0)->setData(Qt::UserRole, s.file);
    }
    // Sized after all rows are filled, so the widths fit every question.
    m_questionTable->resizeColumnsToContents();

    // Room for every question's three bars and its label.
    m_questionChart->setMinimumHeight(std::min<int>(100 + 20 * static_cast<int>(m_stats.size()), 320));
}

void ResultsView::barClicked(int index)
{
    // The index comes from the chart and matches m_stats because of the reversal in showQuestions.
    if (index >= 0 && index < m_stats.size())
        requestQuestion(m_stats[index].file);
}

void ResultsView::requestQuestion(const QString& file)
{
    // The editor opens questions by the lesson file's number, so a lesson not in the open course
    // cannot be opened and is reported instead.
    const CourseLesson* lesson = findLesson(m_course, m_statsLesson);
    if (!lesson) {
        tell(QStringLiteral("Die Lektion „%1“ gehört nicht zum geöffneten Kurs.").arg(m_statsLesson));
        return;
    }
    emit questionRequested(lesson->index, file);
}

// Rebuilds the chart the same way as showQuestions, for the same reason.
void ResultsView::showHistory()
{
    if (m_filling)
        return;
    QChart* chart = newChart();
    QChart* old = m_historyChart->chart();
    m_historyChart->setChart(chart);
    delete old;
    // The combo lists pupil keys, so the text is the key pupilHistory expects.
    const QString pupil = m_pupil->currentText();
    const QList<LessonHistory> history = pupilHistory(m_data.results, pupil, filter(), m_course);
    chart->setTitle(history.isEmpty() ? QStringLiteral("Keine Ergebnisse")
                                      : QStringLiteral("%1: Prozent je Lektion").arg(pupil));
    // The earliest and latest point over all lessons, which set the time axis range.
    QDateTime first;
    QDateTime last;
    for (const LessonHistory& h : history) {
        for (const HistoryPoint& p : h.points) {
            if (!first.isValid() || p.finished < first)
                first = p.finished;
            if (!last.isValid() || p.finished > last)
                last = p.finished;
        }
    }
    auto* time = new QDateTimeAxis;
    time->setFormat(QStringLiteral("dd.MM.yy"));
    time->setTitleText(QStringLiteral("Datum"));
    // With no points the range stays unset and the axes are drawn empty.
    if (first.isValid()) {
        // Half a day either side, so a single run is not drawn on the edge.
        time->setRange(first.addSecs(-12 * 3600), last.addSecs(12 * 3600));
    }
    chart->addAxis(time, Qt::AlignBottom);
    auto* percent = new QValueAxis;
    percent->setRange(0, 100);
    percent->setLabelFormat(QStringLiteral("%d %"));
    percent->setTitleText(QStringLiteral("Prozent"));
    chart->addAxis(percent, Qt::AlignLeft);
    for (const LessonHistory& h : history) {
        auto* line = new QLineSeries;
        line->setName(h.lesson);
        line->setPointsVisible(true);
        for (const HistoryPoint& p : h.points)
            line->append(double(p.finished.toMSecsSinceEpoch()), p.percentage);
        chart->addSeries(line);
        line->attachAxis(time);
        line->attachAxis(percent);
    }
}

void ResultsView::chooseFolder()
{
    // Starts the chooser at the current folder. An empty answer, a cancel, keeps the folder.
    const QString folder = m_chooseFolder(m_data.folder);
    if (!folder.isEmpty())
        setResultsFolder(folder);
}

void ResultsView::saveAs(bool pdf)
{
    // For example "Klassenuebersicht_2026-08-01.pdf", suggested inside the results folder.
    const QString name = QStringLiteral("Klassenuebersicht_%1.%2")
                             .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                                  pdf ? QStringLiteral("pdf") : QStringLiteral("csv"));
    const QString path = m_chooseSave(m_data.folder + u'/' + name,
                                      pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("CSV (*.csv)"));
    // An empty path means the dialog was cancelled, so nothing is written or said.
    if (path.isEmpty())
        return;
    // Both exports take m_table as last shown, with its filter and the empty rows added in
    // showTable.
    if (pdf ? exportPdf(path) : exportCsv(path))
        tell(QStringLiteral("Gespeichert: %1").arg(QDir::toNativeSeparators(path)));
    else
        m_prompt.message(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(path)),
                         PromptIcon::Exclamation, kTitle);
}

bool ResultsView::exportPdf(const QString& path)
{
    // QSaveFile writes beside the target and replaces it only on commit, so a failed export leaves
    // any earlier file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    PdfPage page;
    page.title = QStringLiteral("Klassenübersicht");
    // More than three lesson columns are laid out on a landscape page.
    page.landscape = m_table.lessons.size() > 3;
    if (!writeHtmlPdf(classTableHtml(m_table, m_course, m_data.folder, filter()), page, file)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool ResultsView::exportCsv(const QString& path)
{
    QSaveFile file(path);
    const QByteArray csv = classTableCsv(m_table);
    // Stops at the first failing step. A short write returns false without commit, so the
    // uncommitted file is discarded.
    return file.open(QIODevice::WriteOnly) && file.write(csv) == csv.size() && file.commit();
}

// Works on the current row's pupil key. A pupil who typed other names under the same account is
// offered for deleting as a whole account.
void ResultsView::deletePupil()
{
    const QString pupil = currentPupil();
    if (pupil.isEmpty()) {
        m_prompt.message(QStringLiteral("Bitte zuerst in der Tabelle ein Kind wählen."), PromptIcon::Information,
                         kTitle);
        return;
    }
    // The account behind the chosen row, and the other names typed under it.
    QString account;
    QStringList otherNames;
    // The account of the pupil's last matching result line. Answer lines are used only when no
    // result line names one, and then the first match counts.
    for (const ResultLine& r : m_data.results) {
        if (pupilKey(r) == pupil)
            account = r.account;
    }
    for (const AnswerLine& a : m_data.answers) {
        if (account.isEmpty() && pupilKey(a) == pupil)
            account = a.account;
    }
    if (!account.isEmpty()) {
        for (const QString& key : allPupils(m_data.results, m_data.answers)) {
            // Other keys of that account are found by the suffix " (account)".
            if (key != pupil && key.endsWith(QStringLiteral(" (%1)").arg(account)))
                otherNames.append(key);
        }
    }
    if (!m_prompt.askYesNo(QStringLiteral("Alle Ergebnisse von „%1“ endgültig löschen?\r\nDas sind die Zeilen in "
                                          "den Ergebnisdateien und die Ergebnisblätter im Ordner.")
                               .arg(pupil),
                           PromptIcon::Question, kTitle))
        return;
    bool wholeAccount = false;
    // The second question comes only when other names exist. Answering no deletes this key's lines
    // alone.
    if (!otherNames.isEmpty()) {
        wholeAccount = m_prompt.askYesNo(
            QStringLiteral("Unter dem Konto %1 stehen auch Ergebnisse mit anderem Namen: %2.\r\nDiese auch löschen?")
                .arg(account, otherNames.join(QStringLiteral(", "))),
            PromptIcon::Question, kTitle);
    }
    const DeleteOutcome outcome =
        wholeAccount ? deleteAccountLines(m_data.folder, account) : deletePupilLines(m_data.folder, pupil);
    // Reported either way: an information when the deletion succeeded, a warning when it did not.
    m_prompt.message(deletedText(outcome, outcome.sheetFiles),
                     outcome.ok ? PromptIcon::Information : PromptIcon::Exclamation, kTitle);
    // The files have changed, so the folder is read again and every view redrawn.
    reload();
}

void ResultsView::deleteBefore()
{
    // The end of the school year: the summer before is the usual cut.
    const QDate today = QDate::currentDate();
    // The first of August before today: in March that is the first of August of the previous year,
    // in October that of the current year.
    const QDate suggested(today.month() >= 8 ? today.year() : today.year() - 1, 8, 1);
    const auto typed = m_prompt.input(QStringLiteral("Alle Ergebnisse vor diesem Tag löschen (TT.MM.JJJJ):"), kTitle,
                                      suggested.toString(QStringLiteral("dd.MM.yyyy")));
    // No answer means the prompt was cancelled.
    if (!typed)
        return;
    // The same two date forms as boundDate, "01.08.2026" first, then "1.8.2026".
    QDate before = QDate::fromString(typed->trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!before.isValid())
        before = QDate::fromString(typed->trimmed(), QStringLiteral("d.M.yyyy"));
    if (!before.isValid()) {
        m_prompt.message(QStringLiteral("„%1“ ist kein Datum. Bitte so schreiben: %2")
                             .arg(*typed, suggested.toString(QStringLiteral("dd.MM.yyyy"))),
                         PromptIcon::Exclamation, kTitle);
        return;
    }
    if (!m_prompt.askYesNo(QStringLiteral("Alle Ergebnisse vor dem %1 endgültig löschen?\r\nDas sind die Zeilen in "
                                          "den Ergebnisdateien und die Ergebnisblätter im Ordner.")
                               .arg(before.toString(QStringLiteral("dd.MM.yyyy"))),
                           PromptIcon::Question, kTitle))
        return;
    const DeleteOutcome outcome = deleteLinesBefore(m_data.folder, before);
    // Sheets whose lines went before (or never came) go by the date in their names.
    const int removed = outcome.sheetFiles + (outcome.ok ? removeFiles(sheetsBefore(m_data.folder, before)) : 0);
    m_prompt.message(deletedText(outcome, removed), outcome.ok ? PromptIcon::Information : PromptIcon::Exclamation,
                     kTitle);
    reload();
}

// The status line below the tabs. An empty text clears it.
void ResultsView::tell(const QString& text)
{
    m_status->setText(text);
}

} // namespace wk::teacher
