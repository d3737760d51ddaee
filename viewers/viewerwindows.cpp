/*
 * Puts this folder's show functions into the shared registries, so the question dispatch, the aids
 * and the menu open these windows.
 */
#include "viewerwindows.h"

#include "frm0.h"
#include "frmhilfe.h"
#include "frminformation.h"
#include "menuwindows.h"
#include "pictureviewers.h"
#include "questionwindows.h"
#include "studywindows.h"
#include "tipwindows.h"

namespace wk {

void registerViewerWindows()
{
    // The information page is added under key 0.
    QuestionWindows::instance().add(0, openInfoPage);
    AidWindows& aids = AidWindows::instance();
    aids.tip1 = showTip1;
    aids.tip2 = showTip2;
    aids.pictureViewer = showPictureViewer;
    aids.extraPicture = showExtraPicture;
    aids.lexicon = showLexicon;
    aids.notes = showNotes;
    MenuWindows::instance().help = showHelpViewer;
    MenuWindows::instance().about = showAboutWindow;
    aids.handedOverPicture = showHandedOverPicture;
}

} // namespace wk
