// The fonts the window asks for, by family name.
#pragma once

namespace tirlou {

// Maps the families that fontconfig does not know (Comic Sans MS, MS Sans
// Serif, Tahoma) to the closest installed ones. Call it before the first
// widget is made.
void SubstituerPolices();

} // namespace tirlou
