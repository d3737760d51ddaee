#include "questionwindowsregistry.h"

#include "frm1.h"
#include "frm2.h"
#include "frm4.h"

namespace wk {

void registerQuestionWindows()
{
    registerMonoChoice();
    registerMultipleChoice();
    registerOpenQuestion();
}

} // namespace wk
