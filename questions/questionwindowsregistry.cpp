/*
 * Registers the seven question window types with the question dispatch by calling each window's
 * registration function in turn.
 */
#include "questionwindowsregistry.h"

#include "frm1.h"
#include "frm2.h"
#include "frm3.h"
#include "frm4.h"
#include "frm6.h"
#include "frm7.h"
#include "frm9.h"

namespace wk {

void registerQuestionWindows()
{
    registerMonoChoice();
    registerMultipleChoice();
    registerOpenQuestion();
    registerMatching();
    registerGapText();
    registerPictures();
    registerLongMatch();
}

} // namespace wk
