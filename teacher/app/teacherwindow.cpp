/*
 * Builds the main window of the teacher program. A start page opens, takes over or creates a
 * course; an editor tab works on the one CourseDocument the window owns; and a file menu saves,
 * builds and quits. All questions and messages go through the Prompt given at construction.
 * Opening or creating a course records its absolute path in a recent list kept in QSettings.
 * Before the document is replaced or the window closes, unsaved changes are offered for saving.
 * Building works on a snapshot of the document as it is in memory, so unsaved edits are built too.
 */
#include "teacherwindow.h"

#include "courseeditor.h"
#include "fieldform.h"

#include "coursefolder.h"
#include "coursetool.h"
#include "prompt.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace wk::teacher {

using namespace wk::course;

namespace {

// QSettings key under which the recent-course folders are kept as a string list.
const QString kRecentKey = QStringLiteral("zuletzt");

// Puts errors first, then warnings, then hints, one per line, each with its German label. An empty
// report gives an empty string.
QString reportText(const Report& r)
{
    QStringList lines;
    for (const QString& e : r.errors)
        lines << QStringLiteral("Fehler: ") + e;
    for (const QString& w : r.warnings)
        lines << QStringLiteral("Warnung: ") + w;
    for (const QString& h : r.hints)
        lines << QStringLiteral("Hinweis: ") + h;
    return lines.join(u'\n');
}

} // namespace

TeacherWindow::TeacherWindow(Prompt& prompt, QWidget* parent) : QMainWindow(parent), m_prompt(prompt)
{
    m_tabs = new QTabWidget(this);
    setCentralWidget(m_tabs);

    auto* start = new QWidget;
    auto* layout = new QVBoxLayout(start);
    auto* heading = new QLabel(QStringLiteral("Winkora für Lehrkräfte"), start);
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    heading->setFont(big);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(QStringLiteral("Eigene Lektionen für Winkora schreiben, ausprobieren und bauen."), start));
    // Each start-page button gets its help text twice, as a tooltip and as a grey label below it,
    // and is made 1.5 times its usual height. A click runs the slot and then settleFocus, because
    // the dialog the slot opens may have taken the focus away.
    const auto button = [&](const QString& text, const QString& help, auto slot) {
        auto* b = new QPushButton(text, start);
        b->setToolTip(help);
        b->setMinimumHeight(b->sizeHint().height() * 3 / 2);
        connect(b, &QPushButton::clicked, this, [this, slot] {
            slot();
            settleFocus();
        });
        layout->addWidget(b);
        auto* h = new QLabel(help, start);
        h->setStyleSheet(QStringLiteral("color: #606060;"));
        layout->addWidget(h);
        return b;
    };
    button(QStringLiteral("Kurs öffnen …"), QStringLiteral("Einen Kursordner mit LEKTION0.json bis LEKTION5.json öffnen"), [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Kursordner öffnen"));
        if (!folder.isEmpty())
            openSource(folder);
    });
    button(QStringLiteral("Fertigen Kurs übernehmen …"),
           QStringLiteral("Einen gebauten Programmordner (LEKTION0.VEK …) lesen und als neuen Kursordner anlegen"), [this] {
               const QString program = QFileDialog::getExistingDirectory(this, QStringLiteral("Programmordner wählen"));
               if (program.isEmpty())
                   return;
               const QString source = QFileDialog::getExistingDirectory(this, QStringLiteral("Leeren Ordner für den Kurs wählen"));
               if (!source.isEmpty())
                   openProgramFolder(program, source);
           });
    button(QStringLiteral("Neuer Kurs …"), QStringLiteral("Einen leeren Kurs in einem neuen Ordner beginnen"), [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Leeren Ordner für den Kurs wählen"));
        if (!folder.isEmpty())
            newCourse(folder);
    });
    layout->addWidget(new QLabel(QStringLiteral("Zuletzt bearbeitet:"), start));
    m_recent = new QListWidget(start);
    m_recent->setObjectName(QStringLiteral("recent"));
    m_recent->setAccessibleName(QStringLiteral("Zuletzt bearbeitet"));
    // Activating an entry opens its text as a folder path, so the list must hold plain paths.
    connect(m_recent, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { openSource(item->text()); });
    layout->addWidget(m_recent, 1);
    m_tabs->addTab(start, QStringLiteral("Start"));

    // The editor works on the same document the window owns, so saving, undo and the title always
    // refer to the course shown in the editor.
    m_editor = new CourseEditor(m_doc, m_prompt);
    m_tabs->addTab(m_editor, QStringLiteral("Kurs bearbeiten"));
    // The editor tab stays disabled until the document emits opened, which enables and shows it.
    m_tabs->setTabEnabled(1, false);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
    QAction* saveAction = file->addAction(QStringLiteral("&Speichern"), this, [this] { save(); });
    saveAction->setShortcut(QKeySequence::Save);
    saveAction->setObjectName(QStringLiteral("save"));
    QAction* buildAction = file->addAction(QStringLiteral("Kurs &bauen …"), this, [this] {
        const QString target = QFileDialog::getExistingDirectory(this, QStringLiteral("Programmordner für den Kurs wählen"));
        if (!target.isEmpty())
            buildInto(target);
        // The build dialog bypasses the start-page button helper, so focus is settled here as
        // well.
        settleFocus();
    });
    buildAction->setObjectName(QStringLiteral("build"));
    QAction* schoolAction = file->addAction(QStringLiteral("In den Schulkurs bauen"), this, [this] {
        const QString folder = schoolCourseFolder();
        if (!folder.isEmpty()
            && m_prompt.askYesNo(QStringLiteral("Den Kurs in den Kursordner der Schule „%1“ bauen? Winkora spielt ihn dann "
                                                "auf diesem Rechner.")
                                     .arg(folder),
                                 PromptIcon::Question))
            buildInto(folder);
    });
    // Whether the school action shows is decided once, while the window is built; a KURS.INI that
    // appears later does not show it.
    schoolAction->setVisible(!schoolCourseFolder().isEmpty());
    file->addSeparator();
    // Closing goes through closeEvent, which asks about unsaved changes.
    file->addAction(QStringLiteral("&Beenden"), this, &QWidget::close)->setShortcut(QKeySequence::Quit);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    // The undo and redo actions come from the document's own stack, so their labels and enabled
    // states follow it.
    QAction* undo = m_doc.undoStack()->createUndoAction(this, QStringLiteral("Rückgängig:"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = m_doc.undoStack()->createRedoAction(this, QStringLiteral("Wiederholen:"));
    redo->setShortcut(QKeySequence::Redo);
    edit->addAction(undo);
    edit->addAction(redo);
    // The stack's clean state is what the title's asterisk shows, so saving or undoing back to the
    // saved state removes it.
    connect(m_doc.undoStack(), &QUndoStack::cleanChanged, this, &TeacherWindow::updateTitle);
    connect(&m_doc, &CourseDocument::opened, this, [this] {
        m_tabs->setTabEnabled(1, true);
        m_tabs->setCurrentIndex(1);
        updateTitle();
    });
    refreshRecent();
    updateTitle();
    resize(1200, 800);
}

void TeacherWindow::addPage(const QString& title, QWidget* page) { m_tabs->addTab(page, title); }

void TeacherWindow::showQuestion(int lessonIndex, const QString& questionFile)
{
    // With no course open there is no form to select, so the request is ignored.
    if (!m_doc.isOpen())
        return;
    m_editor->showQuestion(lessonIndex, questionFile);
    m_tabs->setCurrentWidget(m_editor);
}

void TeacherWindow::updateTitle()
{
    QString title = QStringLiteral("Winkora für Lehrkräfte");
    // Example: a modified course in /x/kurs gives "kurs * – Winkora für Lehrkräfte".
    if (m_doc.isOpen())
        title = QDir(m_doc.folder()).dirName() + (m_doc.isModified() ? QStringLiteral(" *") : QString()) +
                QStringLiteral(" – ") + title;
    setWindowTitle(title);
}

QStringList TeacherWindow::recentCourses() const
{
    return QSettings().value(kRecentKey).toStringList();
}

void TeacherWindow::remember(const QString& folder)
{
    // Moves the folder to the front, drops any earlier copy and keeps at most 8 entries. Example:
    // with A, B, C stored, remembering B gives B, A, C.
    QStringList recent = recentCourses();
    recent.removeAll(folder);
    recent.prepend(folder);
    QSettings().setValue(kRecentKey, recent.mid(0, 8));
    refreshRecent();
}

void TeacherWindow::refreshRecent()
{
    m_recent->clear();
    // Folders that no longer exist are hidden from the list but stay in the settings.
    for (const QString& f : recentCourses()) {
        if (QFileInfo(f).isDir())
            m_recent->addItem(f);
    }
}

// After a dialog the focus comes back into the window: on the first
// control of the page that shows when the one it left is gone.
void TeacherWindow::settleFocus()
{
    // If the focused widget is still visible and inside this window, the focus is left where it
    // is.
    activateWindow();
    const QWidget* focused = QApplication::focusWidget();
    if (focused && focused->isVisible() && isAncestorOf(focused))
        return;
    QWidget* page = m_tabs->currentWidget();
    // Walks the focus chain from the current page until it wraps back to the page or ends. It
    // takes the first visible, enabled descendant that accepts Tab focus. If there is none, the
    // tab widget itself gets the focus.
    for (QWidget* next = page->nextInFocusChain(); next && next != page; next = next->nextInFocusChain()) {
        if (page->isAncestorOf(next) && next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    m_tabs->setFocus(Qt::OtherFocusReason);
}

bool TeacherWindow::openSource(const QString& folder)
{
    if (m_doc.isModified()) {
        // No answer means cancel and stops the opening. Yes saves first and stops if saving fails.
        // No discards the changes.
        const auto answer = m_prompt.askYesNoCancel(QStringLiteral("Die Änderungen am Kurs speichern?"), PromptIcon::Question);
        if (!answer || (*answer && !save()))
            return false;
    }
    if (!m_doc.open(folder)) {
        m_prompt.message(QStringLiteral("Der Ordner „%1“ fehlt.").arg(folder), PromptIcon::Exclamation);
        return false;
    }
    // The absolute path is stored, so one course opened through different relative paths appears
    // once.
    remember(QDir(folder).absolutePath());
    QStringList damaged;
    // A course has six lessons, 0 to 5. A lesson that cannot be edited adds its error text to the
    // list. The folder still opens, and the other lessons stay editable.
    for (int k = 0; k < 6; ++k) {
        if (!m_doc.lesson(k).editable())
            damaged << m_doc.lesson(k).error;
    }
    if (!damaged.isEmpty())
        m_prompt.message(QStringLiteral("Diese Dateien sind beschädigt und bleiben unverändert; die anderen Lektionen lassen "
                                        "sich bearbeiten:\n")
                             + damaged.join(u'\n'),
                         PromptIcon::Exclamation);
    return true;
}

bool TeacherWindow::openProgramFolder(const QString& programFolder, const QString& sourceFolder)
{
    QDir source(sourceFolder);
    // mkpath creates the target folder if it is missing. The folder must then be empty, so nothing
    // already there is overwritten.
    if (!source.mkpath(QStringLiteral(".")) || !source.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) {
        m_prompt.message(QStringLiteral("Bitte einen leeren Ordner für den Kurs wählen."), PromptIcon::Exclamation);
        return false;
    }
    QStringList problems;
    QDirIterator it(programFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Paths stay relative to the program folder, so files in subfolders keep their place in
        // the new source folder.
        const QString relative = QDir(programFolder).relativeFilePath(path);
        const QString upper = relative.toUpper();
        const QString target = source.filePath(relative);
        // The target's folder is made for every file, even one that is skipped below.
        QDir().mkpath(QFileInfo(target).absolutePath());
        // Only .VEK files at the top level, matched in any letter case, become lessons. Example:
        // lektion2.vek is written as LEKTION2.json. A dump error skips that file, and its warnings
        // and error are kept for the single message at the end.
        if (!relative.contains(u'/') && upper.endsWith(QStringLiteral(".VEK"))) {
            const DumpResult d = dumpFile(path);
            problems << d.warnings;
            if (!d.error.isEmpty()) {
                problems << d.error;
                continue;
            }
            QFile out(source.filePath(QFileInfo(relative).completeBaseName().toUpper() + QStringLiteral(".json")));
            if (out.open(QIODevice::WriteOnly))
                out.write(d.text);
        } else if (!relative.contains(u'/') && (upper == u"VEKHELP.ASC" || upper == u"VEKHELP.LIS" || upper == u"ZOTE.ASC")) {
            const DumpResult d = dumpFile(path);
            QFile out(target + QStringLiteral(".utf8"));
            if (d.error.isEmpty() && out.open(QIODevice::WriteOnly))
                out.write(d.text);
        } else if (typeOf(QFileInfo(path).fileName()) || upper.endsWith(QStringLiteral(".INI"))
                   || upper == u"WINKORA" || QFileInfo::exists(path + QStringLiteral(".svg"))) {
            continue; // questions live in the lessons; a bitmap comes back from its drawing
        } else {
            // Any other file is copied unchanged.
            QFile::copy(path, target);
        }
    }
    if (!problems.isEmpty())
        m_prompt.message(problems.join(u'\n'), PromptIcon::Exclamation);
    // Problems are shown together before the new folder opens through the usual path, which also
    // asks about unsaved changes in the current course.
    return openSource(sourceFolder);
}

bool TeacherWindow::newCourse(const QString& folder)
{
    QString error;
    // create fills error when it refuses, for example for a folder that already holds a course.
    if (!m_doc.create(folder, &error)) {
        m_prompt.message(error, PromptIcon::Exclamation);
        return false;
    }
    remember(QDir(folder).absolutePath());
    return true;
}

bool TeacherWindow::save()
{
    // With no course open there is nothing to save, and the save counts as done.
    if (!m_doc.isOpen())
        return true;
    // Any error means nothing is reported as saved and the unused-picture question is skipped.
    const QStringList errors = m_doc.save();
    if (!errors.isEmpty()) {
        m_prompt.message(errors.join(u'\n'), PromptIcon::Critical);
        return false;
    }
    const QStringList unused = m_doc.unusedPictures();
    if (!unused.isEmpty()) {
        QStringList names;
        for (const QString& f : unused)
            names << QDir(m_doc.folder()).relativeFilePath(f);
        if (m_prompt.askYesNo(QStringLiteral("Diese Bilder benutzt der Kurs nicht mehr:\n%1\nSollen sie gelöscht werden?")
                                  .arg(names.join(u'\n')),
                              PromptIcon::Question)) {
            for (const QString& f : unused)
                QFile::remove(f);
        }
    }
    return true;
}

bool TeacherWindow::buildInto(const QString& programFolder)
{
    QTemporaryDir snapshot;
    // The snapshot is written from the document in memory. An unusable temporary folder becomes
    // the error text, and the build stops before it starts.
    QString error = snapshot.isValid() ? m_doc.writeSnapshot(snapshot.path()) : QStringLiteral("Kein vorläufiger Ordner.");
    if (!error.isEmpty()) {
        m_prompt.message(error, PromptIcon::Critical, QStringLiteral("Kurs bauen"));
        return false;
    }
    // The temporary snapshot folder is removed when snapshot goes out of scope on return.
    const Report r = buildCourse(snapshot.path(), programFolder);
    const QString text = reportText(r);
    // Without errors the counts are shown, with any warnings or hints on the lines below. With
    // errors only the report is shown, as critical.
    if (r.errors.isEmpty())
        m_prompt.message(QStringLiteral("Kurs gebaut: %1 Lektionen, %2 Fragen, %3 Bilder gezeichnet.")
                                 .arg(r.lessons)
                                 .arg(r.questions)
                                 .arg(r.pictures)
                             + (text.isEmpty() ? QString() : u'\n' + text),
                         PromptIcon::Information, QStringLiteral("Kurs bauen"));
    else
        m_prompt.message(text, PromptIcon::Critical, QStringLiteral("Kurs bauen"));
    return r.errors.isEmpty();
}

QString writableSchoolFolder(const QString& installFolder)
{
    QFile setting(QDir(installFolder).filePath(kCourseSettingFileName));
    if (!setting.open(QIODevice::ReadOnly))
        return {};
    // At most 64 KiB of the setting file is read and parsed. The named folder is returned as an
    // absolute path only if it exists as a folder this user may write into.
    const QString folder = parseCourseSetting(setting.read(64 * 1024), installFolder);
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && info.isWritable() ? info.absoluteFilePath() : QString();
}

QString TeacherWindow::schoolCourseFolder() const
{
    // The setting is looked up next to the running program.
    return writableSchoolFolder(QCoreApplication::applicationDirPath());
}

void TeacherWindow::closeEvent(QCloseEvent* event)
{
    if (m_doc.isModified()) {
        const auto answer = m_prompt.askYesNoCancel(
            QStringLiteral("Der Kurs hat ungespeicherte Änderungen. Vor dem Beenden speichern?"), PromptIcon::Question);
        // Same three-way answer as in openSource. Ignoring the event keeps the window open with
        // its changes.
        if (!answer || (*answer && !save())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

} // namespace wk::teacher
