#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wk {

class Prompt;

// Texts of the help viewer.
namespace helptext {
QString caption(const QString& helpFileName);        // "Hilfedatei: VEKHELP.ASC"
QString noHelpFile(const QString& helpFileName);
QString noKeywordList();
QString searchPrompt();
QString tooShort();
QString found(int count);                            // " 3 Suchstelle(n) gefunden"
QString notFound(const QString& searched);           // "<Winkel>  nicht vorhanden!"
QString noMoreHits();
QString keywordFrameCaption();
} // namespace helptext

// The keywords as the sorted list shows them: alphabetical without regard to
// case, umlauts beside their plain letters, empty lines first.
QStringList sortedKeywords(QStringList keywords);

// Search and stepping of the help viewer: the hits of the last search, the
// current hit and which step buttons are enabled. Positions are 1-based
// character positions in the help text.
class HelpSearch {
public:
    static constexpr int kMaxHits = 1000;

    struct Selection {
        int start = 0; // 0-based
        int length = 0;
    };

    void setText(const QString& text) { m_text = text; }
    const QString& text() const { return m_text; }

    // Every search, keyword search and keyword-list opening starts here.
    void clearHits();
    // "Suchen": asks for the text with the input box and searches it.
    void search(Prompt& prompt);
    // Steps 3 to 6 of a search for the given text: refusal of one character,
    // the hits (overlapping, exact case, at most 1000), the count box or the
    // "nicht vorhanden" box. True when something was found.
    bool searchFor(const QString& searched, Prompt& prompt);
    void forward(Prompt& prompt);
    void back(Prompt& prompt);

    // The keyword list: a click chooses, the keyword search searches it.
    void chooseKeyword(const QString& keyword) { m_keyword = keyword; }
    const std::optional<QString>& keyword() const { return m_keyword; }
    // True when the keyword was found (the list is then emptied).
    bool searchKeyword(Prompt& prompt);

    bool forwardEnabled() const { return m_forward; }
    bool backEnabled() const { return m_back; }
    int hitCount() const { return static_cast<int>(m_hits.size()); }
    int currentHit() const { return m_current; }
    int searchLength() const { return m_length; }
    const QList<int>& hits() const { return m_hits; }
    // The current hit in the text, when there is one.
    std::optional<Selection> selection() const;

private:
    QString m_text;
    QList<int> m_hits;
    int m_current = 0;
    int m_length = 0;
    bool m_forward = false;
    bool m_back = false;
    std::optional<QString> m_keyword;
};

} // namespace wk
