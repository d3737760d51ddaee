#include "questionwindowsregistry.h"

#include "frm1.h"
#include "frm7.h"

namespace wk {

void registerQuestionWindows()
{
    registerMonoChoice();
    registerLongMatch();
}

} // namespace wk
