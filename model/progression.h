// The progress indicator as the long loops of the program drive it: a range
// from 0, a current value, shown or hidden. The window draws it; everything
// else (the dump tool, the tests, the benchmark) passes one that shows nothing.
#pragma once

namespace tirlou {

class Progression {
public:
    virtual ~Progression() = default;
    virtual void Maximum(int) { }
    virtual void Valeur(int) { }
    virtual void Visible(bool) { }
};

// An indicator that shows nothing.
Progression &SansProgression();

} // namespace tirlou
