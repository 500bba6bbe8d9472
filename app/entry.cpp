// Placeholder until the program's start-up lands.
#include "app/entry.h"

namespace tarvenox {

int programEntry(int, char**, char**, const PresenterFactories&) { return 0; }

}  // namespace tarvenox
