/*
 * Shows the help text in a read-only box below a caption bar, with buttons that search the text,
 * step through the hits and open a keyword list laid over it. HelpSearch holds the text as read,
 * with its CR LF pairs, and decides the hits and which step buttons are live. The box holds a copy
 * with single line breaks, so select turns file positions into box positions. Every search action
 * ends in showSearchState, which brings the buttons and the selection in line with m_search. load
 * has to run before the window shows, because showEvent searches the loaded text once for the
 * caller's word.
 */
#include "frmhilfe.h"

#include "helpfile.h"
#include "programstate.h"
#include "prompt.h"
#include "threed.h"
#include "twips.h"
#include "vbcolor.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace wk {

namespace {

// The window has no title bar of its own; its caption stands in a bar
// across the top, and the designed layout lies below it.
constexpr int kCaptionHeight = 300;
constexpr int kWidth = 9210;
constexpr int kClientHeight = 6075;

// Places a control in twips below the caption bar, so y = 0 lands 300 twips down.
QRect below(int x, int y, int w, int h)
{
    return Twips::rect(x, y + kCaptionHeight, w, h);
}

SSCommand* button(QWidget* parent, const QString& caption, const char* name, QRect place)
{
    auto* b = new SSCommand(parent, caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    b->setFont(sansSerif(8.25)); // grows with the zoom like the rest of the window
    return b;
}

// The text box shows CR LF as one line break; hit positions count both.
QString shownText(const QString& text)
{
    // CR LF is replaced before any lone CR; in the other order each CR LF would become two breaks.
    // Example: "a\r\nb" becomes "a\nb".
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

// position is 1-based. Each CR LF pair whose CR sits before index position - 1 takes one off,
// because the box holds the pair as one character. Example: in "a\r\nb" the 'b' is at index 3;
// position 4 counts the pair at 1 and gives 3, so select uses 2, where 'b' stands in "a\nb".
int shownPosition(const QString& text, int position)
{
    int pairs = 0;
    for (int i = 0; i + 1 < position && i + 1 < text.size(); ++i) {
        if (text[i] == u'\r' && text[i + 1] == u'\n')
            ++pairs;
    }
    return position - pairs;
}

} // namespace

// The window's height is the designed client height plus the caption bar.
frmhilfe::frmhilfe(ProgramState& state, Prompt& prompt, QWidget* parent)
    : WinkoraDialog(state, prompt, kWidth, kClientHeight + kCaptionHeight, bgr(0xC0C0C0), parent)
{
    setObjectName(QStringLiteral("frmhilfe"));
    setWindowTitle(QStringLiteral("Hilfe"));

    m_caption = new QLabel(QStringLiteral("Hilfe"), this);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setGeometry(Twips::rect(0, 0, kWidth, kCaptionHeight));
    m_caption->setFont(sansSerif(9.75, true));
    m_caption->setIndent(Twips::px(90));
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setBackColour(m_caption, bgr(0x800000));
    setTextColour(m_caption, Qt::white);

    m_txtHilfe = new QPlainTextEdit(this);
    m_txtHilfe->setObjectName(QStringLiteral("txtHilfe"));
    m_txtHilfe->setGeometry(below(0, 0, 9132, 5172));
    m_txtHilfe->setReadOnly(true);
    m_txtHilfe->setFont(arial(12, true));
    m_txtHilfe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    useClassicLook(m_txtHilfe);
    m_txtHilfe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = m_txtHilfe->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    m_txtHilfe->setPalette(pal);

    m_cmdSuchen = button(this, QStringLiteral("Suchen"), "cmdSuchen", below(240, 5280, 1215, 615));
    // Beside "Suchen", where it can be clicked.
    m_cmdStichwort = button(this, QStringLiteral("Stichwort"), "cmdStichwort", below(1680, 5280, 1215, 615));
    m_cmdSucheab = button(this, QStringLiteral("Eine Suchstelle zurück"), "cmdSucheab", below(3240, 5280, 2892, 252));
    m_cmdSucheauf = button(this, QStringLiteral("Eine Suchstelle weiter"), "cmdSucheauf", below(3240, 5520, 2892, 252));
    // The step buttons are only 252 twips tall, so they lose their padding; they stay off until
    // showSearchState turns them on.
    for (SSCommand* step : {m_cmdSucheab, m_cmdSucheauf}) {
        step->setPadding(0);
        step->setEnabled(false);
    }
    auto* image1 = new QLabel(this);
    image1->setGeometry(below(6960, 5280, 600, 480));
    image1->setPixmap(artPicture(QStringLiteral("help_book"), image1->size()));
    m_cmdEnde = button(this, QStringLiteral("Zurück"), "cmdEnde", below(7680, 5280, 1332, 612));

    // The keyword frame covers the whole client area and stays hidden until openKeywordList shows
    // it and raises it over the text.
    m_fraStichwort = new QGroupBox(helptext::keywordFrameCaption(), this);
    m_fraStichwort->setObjectName(QStringLiteral("FraStichwort"));
    m_fraStichwort->setGeometry(below(0, 0, 9132, kClientHeight));
    m_fraStichwort->setFont(sansSerif(9.75));
    m_fraStichwort->setAutoFillBackground(true);
    m_fraStichwort->hide();

    m_lstStichwort = new QListWidget(m_fraStichwort);
    m_lstStichwort->setObjectName(QStringLiteral("LstStichwort"));
    m_lstStichwort->setGeometry(Twips::rect(120, 240, 8775, 4875));
    useClassicLook(m_lstStichwort);
    m_lstStichwort->setFont(arial(12, true));
    QPalette listPal = m_lstStichwort->palette();
    listPal.setColor(QPalette::Base, bgr(0xE0E0E0));
    listPal.setColor(QPalette::Text, bgr(0x0000FF));
    m_lstStichwort->setPalette(listPal);
    auto* image2 = new QLabel(m_fraStichwort);
    image2->setGeometry(Twips::rect(120, 5280, 504, 504));
    image2->setPixmap(artPicture(QStringLiteral("help_book"), image2->size()));
    m_ssCmd1 = button(m_fraStichwort, QStringLiteral("Stichwort suchen"), "SSCmd1", Twips::rect(720, 5280, 1812, 492));
    m_ssCmd2 = button(m_fraStichwort, QStringLiteral("Abbrechen"), "SSCmd2", Twips::rect(7080, 5280, 1812, 492));

    connect(m_cmdSuchen, &QPushButton::clicked, this, &frmhilfe::searchClicked);
    connect(m_cmdSucheauf, &QPushButton::clicked, this, &frmhilfe::stepForward);
    connect(m_cmdSucheab, &QPushButton::clicked, this, &frmhilfe::stepBack);
    connect(m_cmdStichwort, &QPushButton::clicked, this, &frmhilfe::openKeywordList);
    connect(m_cmdEnde, &QPushButton::clicked, this, [this] {
        unsetCursor();
        accept();
    });
    // A single click only picks the keyword; a double-click also runs the search, as "Stichwort
    // suchen" does.
    connect(m_lstStichwort, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_search.chooseKeyword(item->text()); });
    connect(m_lstStichwort, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_search.chooseKeyword(item->text());
        keywordSearch();
    });
    connect(m_ssCmd1, &QPushButton::clicked, this, &frmhilfe::keywordSearch);
    connect(m_ssCmd2, &QPushButton::clicked, this, &frmhilfe::closeKeywordList);
}

void frmhilfe::load()
{
    const QString caption = helptext::caption(m_state.helpFileName);
    setWindowTitle(caption);
    m_caption->setText(caption);
    const HelpTextResult read = readHelpText(m_state.programFolder + u'\\' + QString::fromLatin1(kHelpTextFileName));
    // An empty file is as good as none: the pupil is told, not left with a
    // blank page.
    if (!read.text || read.text->trimmed().isEmpty())
        m_prompt.message(helptext::noHelpFile(m_state.helpFileName));
    // A missing file still leaves an empty text, so the search and the box work on the same text.
    m_search.setText(read.text.value_or(QString()));
    m_shownText = shownText(m_search.text());
    m_txtHilfe->setPlainText(m_shownText);
}

void frmhilfe::showEvent(QShowEvent* event)
{
    WinkoraDialog::showEvent(event);
    // This runs only the first time the window shows; later shows keep the pupil's selection.
    if (m_activated)
        return;
    // The search word of the caller is selected as the window comes up; an
    // empty one puts the cursor at the start.
    m_activated = true;
    unsetCursor();
    const QString& word = m_state.helpSearchWord;
    // The search is case-sensitive, and a word not found gives -1, which leaves the selection and
    // the focus as they are.
    const qsizetype at = word.isEmpty() ? 0 : m_search.text().indexOf(word, 0, Qt::CaseSensitive);
    if (at >= 0) {
        select(static_cast<int>(at), static_cast<int>(word.size()));
        m_txtHilfe->setFocus();
    }
}

void frmhilfe::select(int start, int length)
{
    const QString& text = m_search.text();
    // Both ends are turned into 1-based positions, passed through shownPosition and turned back,
    // so each CR LF before an end moves it one place left.
    const int from = shownPosition(text, start + 1) - 1;
    const int to = shownPosition(text, start + length + 1) - 1;
    QTextCursor cursor(m_txtHilfe->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    m_txtHilfe->setTextCursor(cursor);
    m_txtHilfe->ensureCursorVisible();
}

QString frmhilfe::selectedText() const
{
    // QTextCursor reports line breaks inside a selection as U+2029; they are turned back into CR
    // LF.
    QString text = m_txtHilfe->textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

void frmhilfe::showSearchState()
{
    // The button states and any selected hit all come from m_search.
    m_cmdSucheauf->setEnabled(m_search.forwardEnabled());
    m_cmdSucheab->setEnabled(m_search.backEnabled());
    if (const auto hit = m_search.selection()) {
        select(hit->start, hit->length);
        m_txtHilfe->setFocus();
    }
}

void frmhilfe::searchClicked()
{
    // Old hits are dropped first, and the buttons follow at once.
    m_search.clearHits();
    showSearchState(); // both step buttons off while the input box is open
    m_search.search(m_prompt);
    showSearchState();
}

void frmhilfe::stepForward()
{
    m_search.forward(m_prompt);
    showSearchState();
}

void frmhilfe::stepBack()
{
    m_search.back(m_prompt);
    showSearchState();
}

void frmhilfe::openKeywordList()
{
    m_search.clearHits();
    showSearchState();
    m_lstStichwort->clear();
    const auto keywords = readKeywords(m_state.programFolder + u'\\' + QString::fromLatin1(kKeywordFileName));
    // When the keyword file is missing, this is reported and the frame stays hidden over a list
    // that is already empty.
    if (!keywords) {
        m_prompt.message(helptext::noKeywordList());
        return;
    }
    m_lstStichwort->addItems(sortedKeywords(*keywords));
    m_fraStichwort->show();
    // Raising puts the frame above its sibling widgets, the text box among them.
    m_fraStichwort->raise();
    m_lstStichwort->setFocus();
}

void frmhilfe::keywordSearch()
{
    m_search.clearHits();
    showSearchState();
    m_fraStichwort->hide();
    // The frame closes before the search runs, and the list is emptied only when searchKeyword
    // returns true.
    if (m_search.searchKeyword(m_prompt))
        m_lstStichwort->clear();
    showSearchState();
}

void frmhilfe::closeKeywordList()
{
    m_fraStichwort->hide();
    m_lstStichwort->clear();
}

void showHelpViewer(ProgramState& state, Prompt& prompt, QWidget* parent)
{
    // The window lives on the stack for one modal run, and load comes before execModal so that
    // showEvent finds the text.
    frmhilfe window(state, prompt, parent);
    window.load();
    window.execModal();
}

} // namespace wk
