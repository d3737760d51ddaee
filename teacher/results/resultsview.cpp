#include "resultsview.h"
