/*
 * Hands out one shared indicator whose inherited methods all do nothing.
 */
#include "model/progression.h"

namespace tirlou {

Progression &SansProgression()
{
    static Progression rien;
    return rien;
}

} // namespace tirlou
