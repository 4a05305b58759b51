#include "platform/ErrorLine.h"

#include "platform/Printable.h"

#include <iostream>

namespace mh {

void sayLine(const std::string& line)
{
    // File names from the command line and the stores may hold anything: no control byte reaches the terminal.
    const std::string whole = "murkhollow: " + controlsEscaped(line) + "\n";
    // One write of the whole line: std::cerr hands it to stdio in one call, which takes the stream's
    // lock for it, so another thread's line cannot come in between.
    std::cerr.write(whole.data(), static_cast<std::streamsize>(whole.size()));
}

}  // namespace mh
