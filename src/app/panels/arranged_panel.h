#pragma once

namespace corvalen::app {

// A panel whose controls stand differently as its width allows. The main window asks it to
// choose again after its fonts changed, before measuring what it needs.
class ArrangedPanel {
public:
    virtual ~ArrangedPanel() = default;
    virtual void arrangeForWidth() = 0;
};

} // namespace corvalen::app
