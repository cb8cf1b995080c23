#pragma once

#include "checkin_controller.h"

namespace corvalen::session {

// Shows the whole running session in the check-in controls: the list with its newest lines in
// view, the check-in count and the traffic count (after a session was opened or brought back).
void showSession(const CheckInWidgets& widgets, const RunningNet& net);

} // namespace corvalen::session
