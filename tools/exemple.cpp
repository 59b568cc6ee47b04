// placeholder, replaced below
#include "tests/fixture/ecriture.h"
int main() { return 0; }
