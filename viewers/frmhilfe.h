#pragma once

#include "forms.h"
#include "helpsearch.h"

class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

namespace wk {

class SSCommand;

// The help viewer: the help text of VEKHELP.ASC, a search with stepping
// through the hits, and the keyword list of VEKHELP.LIS.
class frmhilfe : public WinkoraDialog {
    Q_OBJECT
public:
    frmhilfe(ProgramState& state, Prompt& prompt, QWidget* parent = nullptr);

    // Caption and help text; a missing help file is reported and the window
    // opens with an empty text.
    void load();

    // For tests.
    QLabel* captionBar() const { return m_caption; }
    QPlainTextEdit* txtHilfe() const { return m_txtHilfe; }
    SSCommand* cmdSuchen() const { return m_cmdSuchen; }
    SSCommand* cmdStichwort() const { return m_cmdStichwort; }
    SSCommand* cmdSucheab() const { return m_cmdSucheab; }
    SSCommand* cmdSucheauf() const { return m_cmdSucheauf; }
    SSCommand* cmdEnde() const { return m_cmdEnde; }
    QGroupBox* FraStichwort() const { return m_fraStichwort; }
    QListWidget* LstStichwort() const { return m_lstStichwort; }
    SSCommand* SSCmd1() const { return m_ssCmd1; }
    SSCommand* SSCmd2() const { return m_ssCmd2; }
    const HelpSearch& search() const { return m_search; }
    // The selected text of txtHilfe, line breaks as in the file.
    QString selectedText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void searchClicked();
    void stepForward();
    void stepBack();
    void openKeywordList();
    void keywordSearch();
    void closeKeywordList();
    void showSearchState();
    void select(int start, int length);

    HelpSearch m_search;
    QString m_shownText;
    QLabel* m_caption = nullptr;
    QPlainTextEdit* m_txtHilfe = nullptr;
    SSCommand* m_cmdSuchen = nullptr;
    SSCommand* m_cmdStichwort = nullptr;
    SSCommand* m_cmdSucheab = nullptr;
    SSCommand* m_cmdSucheauf = nullptr;
    SSCommand* m_cmdEnde = nullptr;
    QGroupBox* m_fraStichwort = nullptr;
    QListWidget* m_lstStichwort = nullptr;
    SSCommand* m_ssCmd1 = nullptr;
    SSCommand* m_ssCmd2 = nullptr;
    bool m_activated = false;
};

// Opens the help viewer modally (the menu's "Hilfe" and F1).
void showHelpViewer(ProgramState& state, Prompt& prompt, QWidget* parent);

} // namespace wk
