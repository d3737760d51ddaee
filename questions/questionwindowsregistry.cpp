#include "questionwindowsregistry.h"

#include "frm1.h"
#include "frm3.h"
#include "frm6.h"
#include "frm9.h"

namespace wk {

void registerQuestionWindows()
{
    registerMonoChoice();
    registerMatching();
    registerGapText();
    registerPictures();
}

} // namespace wk
