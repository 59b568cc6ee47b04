// What the program does about Qt 6.4's Wayland client (window/wayland.cpp).
#pragma once

namespace tirlou {

// The status the program ends with, given once its event loop is over.
// Under Wayland the process ends right there, without Qt's teardown, where
// that client can wait for good: one of its event threads may be left in
// wl_display_read_events for a read that no other thread will do.
int Terminer(int statut);

} // namespace tirlou
