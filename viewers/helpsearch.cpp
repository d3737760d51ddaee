/*
 * Holds the help viewer's texts, the keyword sort order and the search state. A search clears old
 * hits, collects up to kMaxHits 1-based positions of the searched text and makes the first one
 * current. forward and back then step through them, keeping the two button flags in step with the
 * current hit. selection turns the current hit into a 0-based range for highlighting.
 */
#include "helpsearch.h"

#include "prompt.h"

#include <algorithm>

namespace wk {

namespace helptext {
QString caption(const QString& helpFileName)
{
    return QStringLiteral("Hilfedatei: ") + helpFileName.toUpper();
}
QString noHelpFile(const QString& helpFileName)
{
    return QStringLiteral("Keine Hilfedatei ") + helpFileName
        + QStringLiteral(" vorhanden oder der Pfad stimmt nicht, schade. Bitte in dieser Sitzung nicht mehr aufrufen!");
}
QString noKeywordList() { return QStringLiteral("Keine Stichwortliste vorhanden!"); }
QString searchPrompt() { return QStringLiteral("Gib den Suchtext ein:"); }
QString tooShort() { return QStringLiteral("Ein Stichwort muss länger als ein Zeichen sein!"); }
QString found(int count)
{
    return u' ' + QString::number(count) + QStringLiteral(" Suchstelle(n) gefunden");
}
QString notFound(const QString& searched)
{
    return u'<' + searched + QStringLiteral(">  nicht vorhanden!");
}
QString noMoreHits() { return QStringLiteral("Keine weiteren Suchstellen!"); }
QString keywordFrameCaption()
{
    return QStringLiteral("Wort anklicken und dann \"Stichwort suchen\" drücken");
}
} // namespace helptext

namespace {
QString sortKey(const QString& keyword)
{
    QString key = keyword.toLower();
    // Lower case first, so "Ä" becomes "ä" and then "a"; "Ähnlich" sorts as "ahnlich".
    key.replace(u'ä', u'a').replace(u'ö', u'o').replace(u'ü', u'u').replace(QStringLiteral("ß"), QStringLiteral("ss"));
    return key;
}
} // namespace

QStringList sortedKeywords(QStringList keywords)
{
    std::stable_sort(keywords.begin(), keywords.end(), [](const QString& a, const QString& b) {
        const QString ka = sortKey(a);
        const QString kb = sortKey(b);
        // Keywords whose keys are equal fall back to the raw strings, so "Winkel" always comes
        // before "winkel"; identical strings keep their input order.
        return ka != kb ? ka < kb : a < b;
    });
    return keywords;
}

void HelpSearch::clearHits()
{
    m_forward = false;
    m_back = false;
    m_hits.clear();
    m_current = 0;
    m_length = 0;
}

void HelpSearch::search(Prompt& prompt)
{
    clearHits();
    const auto typed = prompt.input(helptext::searchPrompt());
    // Cancel or an empty entry ends quietly, with the old hits already cleared.
    if (!typed || typed->isEmpty())
        return;
    searchFor(*typed, prompt);
}

bool HelpSearch::searchFor(const QString& searched, Prompt& prompt)
{
    // Exactly one character is refused; the hits stay empty and the length stays 0.
    if (searched.size() == 1) {
        prompt.message(helptext::tooShort());
        return false;
    }
    m_length = static_cast<int>(searched.size());
    // Overlapping hits count: the next look starts one character later.
    for (qsizetype at = m_text.indexOf(searched, 0, Qt::CaseSensitive); at >= 0 && m_hits.size() < kMaxHits;
         at = m_text.indexOf(searched, at + 1, Qt::CaseSensitive))
        m_hits.append(static_cast<int>(at) + 1);
    if (m_hits.isEmpty()) {
        prompt.message(helptext::notFound(searched));
        return false;
    }
    prompt.message(helptext::found(hitCount()));
    // With a single hit both step buttons stay off.
    m_forward = hitCount() >= 2;
    m_current = 1;
    return true;
}

void HelpSearch::forward(Prompt& prompt)
{
    // At the last hit the box appears and the current hit stays.
    if (m_current >= hitCount()) {
        prompt.message(helptext::noMoreHits(), PromptIcon::Critical);
        return;
    }
    ++m_current;
    m_back = true;
    if (m_current == hitCount())
        m_forward = false;
}

void HelpSearch::back(Prompt& prompt)
{
    if (m_current <= 1) {
        prompt.message(helptext::noMoreHits(), PromptIcon::Critical);
        return;
    }
    --m_current;
    // "Forward" comes back only on arriving at the first hit.
    if (m_current == 1) {
        m_back = false;
        if (hitCount() >= 2)
            m_forward = true;
    }
}

bool HelpSearch::searchKeyword(Prompt& prompt)
{
    clearHits();
    if (!m_keyword || m_keyword->isEmpty())
        return false;
    return searchFor(*m_keyword, prompt);
}

std::optional<HelpSearch::Selection> HelpSearch::selection() const
{
    if (m_current < 1 || m_current > hitCount())
        return std::nullopt;
    // Example: a hit at position 5 with length 6 gives start 4, length 6.
    return Selection{m_hits[m_current - 1] - 1, m_length};
}

} // namespace wk
