#include "questionwindowsregistry.h"

#include "frm1.h"

namespace wk {

void registerQuestionWindows()
{
    registerMonoChoice();
}

} // namespace wk
